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
      "FindFlag",
  };
  return names;
}
void NotePendingHit(const char* name) { Hits().insert(name); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

__attribute__((weak)) int16_t FindFlag(Game& g, const std::string& name) {
  NotePendingHit("FindFlag");
  return -1;
}

#pragma GCC diagnostic pop

}  // namespace game
