#include <cstdio>
#include <memory>

#include "common/version.h"
#include "frontends/home.h"
#include "frontends/launch.h"
#include "game/engine/startup.h"
#include "game/game.h"

namespace {

// The bundled world, started when no world is named in the player's folder.
constexpr const char* kBundledWorld = "BELLMOOR";

const char kGameOptions[] =
    "  --video=color|mono  answer the opening video question (colour or monochrome) without\n"
    "                      asking it\n";

}  // namespace

int main(int argc, char** argv) {
  frontends::Options options = frontends::ParseOptions(argc, argv);
  const std::string usage =
      frontends::UsageText("ovvek", "[--video=color|mono] [/T] [WORLD]") + kGameOptions;
  if (options.help) {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("ovvek %s\n", common::kVersion);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "ovvek: %s\n%s", options.error.c_str(), usage.c_str());
    return 2;
  }
  if (options.home && !frontends::StartInHome("ovvek", options, kBundledWorld)) return 2;
  std::string error;
  std::unique_ptr<pc::Machine> machine = frontends::CreateMachine(options, error);
  if (!machine) {
    std::fprintf(stderr, "ovvek: %s\n", error.c_str());
    return 2;
  }
  auto game = std::make_unique<game::Game>(*machine);
  if (!options.video.empty()) game->video.presetAnswer = options.video == "mono" ? 'M' : 'C';
  game->settings.fontFromCommandLine = !options.font.empty();
  return game::RunGameProgram(*game, options.args);
}
