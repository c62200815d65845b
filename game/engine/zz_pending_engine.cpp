// Weak stand-ins for operations of other parts of the game that are still being written, so the
// engine links and runs on its own. Every real definition replaces its stand-in at link time.
#include <string>

#include "game/editor/editor.h"
#include "game/editor/high_scores.h"
#include "game/elements/elements.h"
#include "game/engine/game_loop.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/platform/video.h"
#include "game/world/file_format.h"
#include "game/world/world.h"

#define OVV_PENDING __attribute__((weak))

namespace game {

OVV_PENDING void WriteAt(Game& g, int16_t column, int16_t row, uint8_t attribute, const std::string& text) {
  int pos = row * 80 + column;
  for (size_t i = 0; i < text.size() && i < 80; ++i, ++pos) {
    if (pos < 0 || pos >= 80 * 25) continue;
    g.pc.screen.Put(pos % 80, pos / 80, static_cast<uint8_t>(text[i]), attribute);
  }
}

OVV_PENDING void PlaySound(Game&, int16_t, const std::string&) {}
OVV_PENDING void StopSound(Game&) {}
OVV_PENDING std::string CompileTune(const std::string&) { return {}; }

OVV_PENDING bool TimerElapsed(Game& g, int16_t& stamp, int16_t interval) {
  const auto now = static_cast<int16_t>(g.pc.clock.Ticks() * 6);
  const auto elapsed = static_cast<uint16_t>(now - stamp);
  if (interval < 0 || elapsed >= static_cast<uint16_t>(interval)) {
    stamp = now;
    return true;
  }
  return false;
}

OVV_PENDING void ReadInput(Game& g) {
  InputState& in = g.input;
  in.inputDX = in.inputDY = 0;
  in.inputFire = false;
  in.inputKey = 0;
  g.pc.Poll();
  auto key = g.pc.keyboard.Read();
  if (!key) return;
  in.inputKey = key->ascii != 0 ? key->ascii : static_cast<uint8_t>(key->scan | 0x80);
  switch (in.inputKey) {
    case keys::Up: case '8': in.inputDY = -1; break;
    case keys::Down: case '2': in.inputDY = 1; break;
    case keys::Left: case '4': in.inputDX = -1; break;
    case keys::Right: case '6': in.inputDX = 1; break;
    default: return;
  }
  in.inputFire = (g.pc.keyboard.shiftFlags & 0x03) != 0;
}

OVV_PENDING void WaitKey(Game& g) {
  do {
    ReadInput(g);
    if (g.input.inputKey == 0) g.pc.Idle();
  } while (g.input.inputKey == 0);
}


OVV_PENDING void ChangeBoard(Game&, int16_t) {}
OVV_PENDING void NewWorld(Game&) {}
OVV_PENDING bool LoadWorld(Game&, const std::string&, const std::string&, bool) { return false; }

OVV_PENDING void SetFlag(Game&, const std::string&) {}
OVV_PENDING void ClearFlag(Game&, const std::string&) {}
OVV_PENDING int16_t FindFlag(Game&, const std::string&) { return -1; }


}  // namespace game

namespace game {
OVV_PENDING std::string BareWorldFileName(const std::string& name) {
  const size_t slash = name.find_last_of("/\\:");
  std::string bare = slash == std::string::npos ? name : name.substr(slash + 1);
  return bare == "." || bare == ".." ? std::string() : bare;
}
}  // namespace game

namespace game {
OVV_PENDING void InstallSound(Game&) {}
}  // namespace game
