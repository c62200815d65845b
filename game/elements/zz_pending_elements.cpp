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

OVV_PENDING bool InGrid(int16_t x, int16_t y) { return x >= 0 && x <= kBoardWidth + 1 && y >= 0 && y <= kBoardHeight + 1; }
OVV_PENDING bool OnPlayfield(int16_t x, int16_t y) { return x >= 1 && x <= kBoardWidth && y >= 1 && y <= kBoardHeight; }
OVV_PENDING Tile& TileAt(Game& g, int16_t x, int16_t y) {
  static Tile outside;
  outside = Tile{1, 0};
  return InGrid(x, y) ? g.world.board.tiles[x][y] : outside;
}
OVV_PENDING int16_t StatIndexAt(Game& g, int16_t x, int16_t y) {
  for (int i = 0; i <= g.world.board.statCount && i < kStatSlots; ++i)
    if (g.world.board.stats[i].x == x && g.world.board.stats[i].y == y) return static_cast<int16_t>(i);
  return -1;
}
OVV_PENDING int16_t Signum(int16_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
OVV_PENDING int16_t AbsDiff(int16_t a, int16_t b) { return a >= b ? a - b : b - a; }
OVV_PENDING void DrawTile(Game&, int16_t, int16_t) {}
OVV_PENDING void DrawBoardEdges(Game&) {}
OVV_PENDING void TransitionRedraw(Game&) {}
OVV_PENDING void AddStat(Game&, int16_t, int16_t, ElementId, uint8_t, int16_t, const Stat&) {}
OVV_PENDING void RemoveStat(Game&, int16_t) {}
OVV_PENDING void MoveStat(Game&, int16_t, int16_t, int16_t) {}
OVV_PENDING void DamageStat(Game&, int16_t) {}
OVV_PENDING void DestroyAt(Game&, int16_t, int16_t) {}
OVV_PENDING void Attack(Game&, int16_t, int16_t, int16_t) {}
OVV_PENDING bool Shoot(Game&, ElementId, int16_t, int16_t, int16_t, int16_t, int16_t) { return false; }
OVV_PENDING void RandomStep(Game&, int16_t& stepX, int16_t& stepY) { stepX = 1, stepY = 0; }
OVV_PENDING void SeekStep(Game&, int16_t, int16_t, int16_t& stepX, int16_t& stepY) { stepX = stepY = 0; }
OVV_PENDING void DisplayMessage(Game&, int16_t, const std::string&) {}
OVV_PENDING void EnterBoard(Game&) {}
OVV_PENDING void EnterPassage(Game&, int16_t, int16_t) {}

OVV_PENDING void UpdateSidebar(Game&) {}
OVV_PENDING bool AskYesNo(Game&, const std::string&) { return false; }
OVV_PENDING void DebugCommand(Game&) {}

OVV_PENDING void PlaySound(Game&, int16_t, const std::string&) {}
OVV_PENDING void StopSound(Game&) {}
OVV_PENDING std::string CompileTune(const std::string&) { return {}; }
OVV_PENDING bool TimerElapsed(Game&, int16_t&, int16_t) { return false; }
OVV_PENDING void WriteAt(Game&, int16_t, int16_t, uint8_t, const std::string&) {}
OVV_PENDING void ShowHelpFile(Game&, const std::string&, const std::string&) {}

OVV_PENDING void SaveWorldAs(Game&, const std::string&, std::string&, const std::string&) {}
OVV_PENDING void ChangeBoard(Game&, int16_t) {}

OVV_PENDING bool SendMessage(Game&, int16_t, const std::string&, bool) { return false; }
OVV_PENDING void RunObject(Game&, int16_t, int16_t&, const std::string&) {}

}  // namespace game
