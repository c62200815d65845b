/*
 * Starts the game from the command line. Help and version are answered first, then mistakes are
 * reported, and only after that is a machine made, a Game built on it and both handed to
 * RunGameProgram, whose result becomes the exit status. Mistakes found by the parser and the one
 * found here meet in options.error, so a single test prints either with the usage text and returns
 * 2.
 */
#include <cstdio>
#include <memory>

#include "common/file_names.h"
#include "common/version.h"
#include "frontends/home.h"
#include "frontends/launch.h"
#include "game/engine/startup.h"
#include "game/game.h"
#include "pc/dos.h"

namespace {

// The bundled world, started when no world is named in the player's folder.
constexpr const char* kBundledWorld = "BELLMOOR";

const char kGameOptions[] =
    "  --video=color|mono  answer the opening video question (colour or monochrome) without\n"
    "                      asking it\n"
    "  --play              play WORLD at once, from its current board, paused until the first\n"
    "                      move: no configuration questions (keyboard, and colour unless\n"
    "                      --video answers it) and no title; the program ends when the game does\n";

// A world to play is named on the command line: switches ("/T") name none.
bool NamesAWorld(const std::vector<std::string>& args) {
  // Empty arguments are passed over, so a command line holding only "" and switches counts as
  // naming no world.
  const pc::Dos dos;
  for (const std::string& a : args)
    if (!a.empty() && !common::IsSwitchArgument(a, dos.Exists(a))) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  frontends::Options options = frontends::ParseOptions(argc, argv);
  const std::string usage =
      frontends::UsageText("ovvek", "[--video=color|mono] [--play] [/T] [WORLD]", kGameOptions);
  // Tested before options.error, so a mistake beside --help or --version does not change the exit
  // status of 0.
  if (options.help) {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("ovvek %s\n", common::kVersion);
    return 0;
  }
  // --home names the bundled world when none is named.
  if (options.error.empty() && options.play && !options.home && !NamesAWorld(options.args))
    options.error = "--play needs the WORLD to play";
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
  // Declared after the machine it is built on, so it is destroyed before it.
  auto game = std::make_unique<game::Game>(*machine);
  // Without --video the preset answer keeps its initial value; "mono" gives 'M' and any other text
  // 'C'.
  if (!options.video.empty()) game->video.presetAnswer = options.video == "mono" ? 'M' : 'C';
  game->settings.fontFromCommandLine = !options.font.empty();
  game->settings.play = options.play;
  return game::RunGameProgram(*game, options.args);
}
