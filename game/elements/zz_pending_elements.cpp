// Weak stand-ins for operations of other parts of the game that are still being written, so the
// element operations link on their own. Every real definition replaces its stand-in at link time.
#include <string>

#include "game/engine/board_ops.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/platform/video.h"
#include "game/world/file_format.h"
#include "game/world/world.h"

#define OVV_PENDING __attribute__((weak))

namespace game {

OVV_PENDING void DebugCommand(Game&) {}

OVV_PENDING void SaveWorldAs(Game&, const std::string&, std::string&, const std::string&) {}

OVV_PENDING bool SendMessage(Game&, int16_t, const std::string&, bool) { return false; }
OVV_PENDING void RunObject(Game&, int16_t, int16_t&, const std::string&) {}

}  // namespace game
