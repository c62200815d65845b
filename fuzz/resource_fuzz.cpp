// A resource file (OVV.DAT) from anywhere: its directory read, every entry read, every entry
// shown as a help window with fuzzed keys (links followed as they come), and the exit screen.
#include "fuzz/fuzz_support.h"
#include "game/engine/startup.h"
#include "game/platform/text_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::FileAndKeys in = fuzzing::SplitInput(data, size);
  fuzzing::Session& s = fuzzing::TheSession();
  s.Clean();
  s.WriteFile("OVV.DAT", in.file.data(), in.file.size());
  game::Game& g = s.NewGame(in.keys, 3000);
  try {
    g.resources.fileName = "OVV.DAT";
    g.resources.dataDir.clear();
    g.resources = game::ResourceFile{};
    if (!game::ReadResourceDirectory(g)) return 0;
    const std::vector<std::string> names = g.resources.names;
    for (size_t i = 0; i < names.size(); ++i) {
      game::ReadResourceEntry(g, static_cast<int16_t>(i + 1));
      if (game::FindResource(g, names[i]) == 0) std::abort();
    }
    game::ReadResourceEntry(g, 0);
    game::ReadResourceEntry(g, static_cast<int16_t>(names.size() + 1));
    for (const std::string& name : names) game::ShowHelpFile(g, name, "Help");
    game::ExitScreen(g);
  } catch (const fuzzing::TimeUp&) {
  }
  return 0;
}
