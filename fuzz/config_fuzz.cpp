// The configuration file and the command line from anywhere: the whole program run from start-up
// to its exit screen with fuzzed keys. The input is ovv.cfg, a zero byte, then the arguments
// separated by zero bytes; the first byte says how many of the last bytes are keys.
#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "game/engine/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::FileAndKeys in = fuzzing::SplitInput(data, size);
  fuzzing::Session& s = fuzzing::TheSession();
  s.Clean();
  auto split = std::find(in.file.begin(), in.file.end(), uint8_t{0});
  const std::vector<uint8_t> cfg(in.file.begin(), split);
  s.WriteFile("ovv.cfg", cfg.data(), cfg.size());
  std::vector<std::string> args;
  if (split != in.file.end()) {
    std::string arg;
    for (auto it = split + 1; it != in.file.end(); ++it) {
      if (*it == 0) {
        args.push_back(arg);
        arg.clear();
      } else {
        arg += static_cast<char>(*it);
      }
    }
    args.push_back(arg);
  }
  game::Game& g = s.NewGame(in.keys, 3000);
  s.frontend->fallback = {27, 'Y'};  // the title screen asks before the program ends
  try {
    g.resources.dataDir = "/nonexistent-ovv-data";
    game::RunGameProgram(g, args);
  } catch (const fuzzing::TimeUp&) {
  }
  return 0;
}
