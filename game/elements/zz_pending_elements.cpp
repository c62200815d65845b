// Weak stand-ins for operations of other parts of the game that are still being written, so the
// element operations link on their own. Every real definition replaces its stand-in at link time.
#include <string>

#include "game/game.h"
#include "game/oop/oop.h"

#define OVV_PENDING __attribute__((weak))

namespace game {

OVV_PENDING bool SendMessage(Game&, int16_t, const std::string&, bool) { return false; }
OVV_PENDING void RunObject(Game&, int16_t, int16_t&, const std::string&) {}

}  // namespace game
