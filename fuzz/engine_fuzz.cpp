// A world from anywhere, played: the input is a world file followed by keys (its first byte
// says how many of the last bytes are keys). The game runs a few hundred ticks on the board the
// world starts on, with those keys, then with none for a while, then it is ended.
#include "fuzz/fuzz_support.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/game_loop.h"
#include "game/engine/world_file.h"
#include "game/world/file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t keyCount = std::min<size_t>(data[0], size - 1);
  const size_t worldSize = size - 1 - keyCount;
  fuzzing::Session& s = fuzzing::TheSession();
  s.WriteFile("FUZZ.OVV", data + 1, worldSize);
  // A world the reader refuses is the world target's business: here it would only show the
  // error window, so such inputs are dropped before any game is made and kept out of the corpus.
  {
    const std::vector<uint8_t> bytes(data + 1, data + 1 + worldSize);
    game::WorldFile parsed;
    if (game::ParseWorldBytes(bytes, false, parsed) != game::WorldFileError::None) return -1;
  }
  const std::vector<uint8_t> keys(data + 1 + worldSize, data + size);
  game::Game& g = s.NewGame(keys, 300);
  // Once the keys are used up the world goes on by itself for a while (the creatures and the
  // programs act, rather than the game asking again and again whether to end), then the game
  // is ended: Escape, and yes.
  s.frontend->fallback.assign(100, 0);
  s.frontend->fallback.push_back(27);
  s.frontend->fallback.push_back('Y');
  try {
    if (!game::LoadWorld(g, "FUZZ", ".OVV", false)) return 0;
    g.state.firstEntry = false;
    g.state.playElement = game::kPlayer;
    g.state.paused = false;
    game::ChangeBoard(g, g.world.info.currentBoard);
    game::EnterBoard(g);
    game::GameLoop(g, false);
  } catch (const fuzzing::TimeUp&) {
  }
  return 0;
}
