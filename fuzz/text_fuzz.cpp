// A plain text file from anywhere (a help file not in the resource file, or a text the editor
// loads): shown in a window with fuzzed keys, then loaded, edited with the same keys, saved and
// loaded again.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "game/platform/text_window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::FileAndKeys in = fuzzing::SplitInput(data, size);
  fuzzing::Session& s = fuzzing::TheSession();
  s.Clean();
  s.WriteFile("FUZZ.HLP", in.file.data(), in.file.size());
  std::vector<uint8_t> keys = in.keys;
  keys.push_back(27);
  keys.insert(keys.end(), in.keys.begin(), in.keys.end());
  game::Game& g = s.NewGame(keys, 3000);
  try {
    game::ShowHelpFile(g, "*FUZZ", "Fuzz");
    game::TextWindow window;
    game::LoadTextFile(g, "*FUZZ.HLP", window);
    if (window.lineCount > game::kMaxWindowLines) std::abort();
    for (int i = 0; i < window.lineCount; ++i)
      if (window.lines[static_cast<size_t>(i)].size() > game::kMaxWindowLineLength) std::abort();
    game::OpenWindow(g, window);
    game::EditWindow(g, window);
    game::CloseWindow(g, window);
    game::SaveTextFile(g, "FUZZ2.HLP", window);
    game::TextWindow again;
    game::LoadTextFile(g, "*FUZZ2.HLP", again);
    game::ClearWindow(window);
    game::ClearWindow(again);
  } catch (const fuzzing::TimeUp&) {
  }
  return 0;
}
