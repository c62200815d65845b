// Weak stand-ins for operations of other parts of the game that are still being written, so the
// engine links and runs on its own. Every real definition replaces its stand-in at link time.
#include <string>

#include "game/game.h"
#include "game/oop/oop.h"

#define OVV_PENDING __attribute__((weak))

namespace game {

OVV_PENDING void SetFlag(Game&, const std::string&) {}
OVV_PENDING void ClearFlag(Game&, const std::string&) {}
OVV_PENDING int16_t FindFlag(Game&, const std::string&) { return -1; }

}  // namespace game
