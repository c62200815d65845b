// Weak stand-ins for operations of other parts of the game that are still being written, so
// start-up links and runs end to end on its own. Every real definition replaces its stand-in.
#include "game/editor/editor.h"
#include "game/elements/element_table.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/platform/video.h"
#include "game/world/file_format.h"
#include "game/world/world.h"

#define OVV_PENDING __attribute__((weak))

namespace game {

void InitVideo(Game& g);
void InitInput(Game& g);

OVV_PENDING void InitVideo(Game&) {}
OVV_PENDING void InitInput(Game&) {}
OVV_PENDING void InstallSound(Game&) {}
OVV_PENDING void RemoveSound(Game&) {}
OVV_PENDING void DetectControllers(Game&) {}
OVV_PENDING bool ChooseController(Game&) { return true; }
OVV_PENDING bool ChooseVideoMode(Game&) { return true; }
OVV_PENDING void SetVideoMode(Game&, int16_t, uint8_t) {}
OVV_PENDING void RestoreVideo(Game&) {}
OVV_PENDING void ShowCursor(Game& g) { g.pc.screen.cursorVisible = true; }
OVV_PENDING void HideCursor(Game& g) { g.pc.screen.cursorVisible = false; }
OVV_PENDING void SetBorder(Game& g, uint8_t colour) { g.pc.screen.border = colour; }
OVV_PENDING void SetWindowArea(Game&, int16_t, int16_t, int16_t, int16_t) {}
OVV_PENDING void BuildElementTable(Game& g, bool) {
  g.elements.defs[kPlayer].glyph = 2;
  g.elements.defs[kPlayer].colour = 0x1F;
}
OVV_PENDING void ResetElementMemory(Game&) {}

// Until the title menu is there: show the start world's title board and leave.
OVV_PENDING void TitleMenu(Game& g) {
  if (g.settings.startWorld.empty()) return;
  if (!LoadWorld(g, g.settings.startWorld, ".OVV", true)) NewWorld(g);
}

}  // namespace game
