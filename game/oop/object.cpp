// The Object element: its tick runs the program and walks, its touch and its glyph.
#include <algorithm>

#include "game/engine/board_ops.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/world/shared.h"

namespace game {

void TickObject(Game& g, int16_t statId) {
  auto& board = g.world.board;
  if (statId < 0 || statId > std::min<int>(board.statCount, kMaxStat)) return;
  int16_t id = statId;
  // A halted program (position -1) is skipped, yet the object still walks. A run may remove stats,
  // so the index it gives back replaces the old one; -1 means the object is gone.
  if (board.stats[id].programPos >= 0)
    id = RunObjectTracked(g, id, board.stats[id].programPos, " ");
  if (id < 0) return;
  const Stat& s = board.stats[id];
  if (s.stepX == 0 && s.stepY == 0) return;
  const int tx = s.x + s.stepX, ty = s.y + s.stepY;
  // The grid test has to come first, because it guards the index into tiles.
  if (InGrid(static_cast<int16_t>(tx), static_cast<int16_t>(ty)) &&
      g.elements[board.tiles[tx][ty].element].walkable) {
    MoveStat(g, id, static_cast<int16_t>(tx), static_cast<int16_t>(ty));
  } else {
    SendMessage(g, static_cast<int16_t>(-id), "THUD", false);
  }
}

void TouchObject(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  const int16_t s = StatIndexAt(g, x, y);
  if (s > 0) SendMessage(g, static_cast<int16_t>(-s), "TOUCH", false);
}

uint8_t DrawObject(Game& g, int16_t x, int16_t y) {
  const int16_t s = StatIndexAt(g, x, y);
  // The glyph is the stat's p1, which #CHAR sets; a cell without a stat shows the element table's
  // glyph.
  return s >= 0 ? g.world.board.stats[s].p1 : g.elements[kObject].glyph;
}

}  // namespace game
