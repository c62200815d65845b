// A world or saved-game file from anywhere: loaded whole and title-only, every board expanded
// in turn, and saved again. Nothing may crash, hang or touch memory it does not own.
#include "fuzz/fuzz_support.h"
#include "game/engine/boards.h"
#include "game/engine/world_file.h"
#include "game/world/file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::Session& s = fuzzing::TheSession();
  s.WriteFile("FUZZ.OVV", data, size);
  for (bool titleOnly : {false, true}) {
    game::Game& g = s.NewGame({}, 5000);
    try {
      if (!game::LoadWorld(g, "FUZZ", ".OVV", titleOnly)) continue;
      for (int16_t b = 0; b <= g.world.boardCount; ++b) game::ChangeBoard(g, b);
      game::SaveWorld(g, "SAVED", ".OVS");
      game::LoadWorld(g, "SAVED", ".OVS", false);
    } catch (const fuzzing::TimeUp&) {
    }
  }
  return 0;
}
