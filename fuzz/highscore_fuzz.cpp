// A high-score file from anywhere: read, shown, a new score entered with a fuzzed name, saved,
// and the saved file must read back.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "game/engine/high_scores.h"
#include "game/game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::FileAndKeys in = fuzzing::SplitInput(data, size);
  fuzzing::Session& s = fuzzing::TheSession();
  s.Clean();
  // The last two file bytes give the score to enter (the file itself is 1590 bytes).
  int16_t score = 0;
  if (in.file.size() > 1590) {
    score = static_cast<int16_t>(in.file[in.file.size() - 2] | (in.file[in.file.size() - 1] << 8));
    in.file.resize(in.file.size() - 2);
  }
  s.WriteFile("FUZZ.OH", in.file.data(), in.file.size());
  game::Game& g = s.NewGame(in.keys, 3000);
  try {
    g.world.info.worldName = "FUZZ";
    game::LoadHighScores(g);
    g.pc.dos.Delete("FUZZ.OH");  // what is found there afterwards was written by the game
    game::ShowHighScores(g, 0);
    game::NewHighScore(g, score);
    std::vector<uint8_t> bytes;
    if (g.pc.dos.ReadFile("FUZZ.OH", bytes)) {
      game::HighScores table;
      game::HighScores before = g.highScores;
      if (!game::ParseHighScores(bytes, table)) std::abort();
      for (size_t i = 0; i < table.entries.size(); ++i)
        if (table.entries[i].name != before.entries[i].name ||
            table.entries[i].score != before.entries[i].score)
          std::abort();
    }
  } catch (const fuzzing::TimeUp&) {
  }
  return 0;
}
