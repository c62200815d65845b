// Stand-ins for operations of other parts of the game that are not in the tree yet. Each is
// weak, so the real one replaces it wherever it is linked; none of them is the real thing.
#include <string>

#include "game/editor/zz_pending_editor.h"
#include "game/game.h"
#include "game/engine/board_ops.h"
#include "game/engine/sidebar.h"
#include "game/world/file_format.h"
#include "game/world/world.h"

namespace game {

namespace {
std::set<std::string>& Hits() {
  static std::set<std::string> hits;
  return hits;
}
}  // namespace

const std::set<std::string>& PendingHits() { return Hits(); }
void ClearPendingHits() { Hits().clear(); }

// Every operation that still has a stand-in here (the list shrinks as the real ones arrive).
const std::set<std::string>& PendingOperations() {
  static const std::set<std::string> names = {
      "ClearBoard",
      "NewWorld",
      "PackBoard",
      "UnpackBoard",
      "ChangeBoard",
      "FreeWorld",
      "SaveWorldAs",
      "CheckIoError",
      "ValidateBoardBlock",
      "BareWorldFileName",
      "FindFlag",
  };
  return names;
}
void NotePendingHit(const char* name) { Hits().insert(name); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

__attribute__((weak)) void ClearBoard(Game& g) {
  NotePendingHit("ClearBoard");
}

__attribute__((weak)) void NewWorld(Game& g) {
  NotePendingHit("NewWorld");
}

__attribute__((weak)) void PackBoard(Game& g) {
  NotePendingHit("PackBoard");
}

__attribute__((weak)) void UnpackBoard(Game& g, int16_t n) {
  NotePendingHit("UnpackBoard");
}

__attribute__((weak)) void ChangeBoard(Game& g, int16_t n) {
  NotePendingHit("ChangeBoard");
}

__attribute__((weak)) void FreeWorld(Game& g) {
  NotePendingHit("FreeWorld");
}

__attribute__((weak)) void SaveWorldAs(Game& g, const std::string& prompt, std::string& name, const std::string& extension) {
  NotePendingHit("SaveWorldAs");
  g.input.inputKey = 27;
}

__attribute__((weak)) bool CheckIoError(Game& g) {
  NotePendingHit("CheckIoError");
  return g.pc.dos.lastError != 0;
}

__attribute__((weak)) bool ValidateBoardBlock(const uint8_t* data, size_t size) {
  NotePendingHit("ValidateBoardBlock");
  return false;
}

__attribute__((weak)) std::string BareWorldFileName(const std::string& name) {
  NotePendingHit("BareWorldFileName");
  return name.find_first_of("/\\:.") == std::string::npos ? name : std::string();
}

__attribute__((weak)) int16_t FindFlag(Game& g, const std::string& name) {
  NotePendingHit("FindFlag");
  return -1;
}

#pragma GCC diagnostic pop

}  // namespace game
