// Weak stand-ins for operations of other parts of the game that are still being written, so
// start-up links and runs end to end on its own. Every real definition replaces its stand-in.
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/video.h"

#define OVV_PENDING __attribute__((weak))

namespace game {

OVV_PENDING bool ChooseController(Game&) { return true; }
OVV_PENDING bool ChooseVideoMode(Game&) { return true; }

}  // namespace game
