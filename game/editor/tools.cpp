// The editor's placing tools: preparing a cell, plotting, the copy buffer and the flood fill.
#include <array>
#include <deque>

#include "game/editor/editor.h"
#include "game/engine/board_ops.h"
#include "game/game.h"

namespace game {

namespace {
// Playfield coordinates start at 1, so 0 and kBoardWidth + 1 are both outside.
bool InPlayfield(int16_t x, int16_t y) {
  return x >= 1 && x <= kBoardWidth && y >= 1 && y <= kBoardHeight;
}
// Does no range check; callers test InPlayfield first.
Tile& Cell(Game& g, int16_t x, int16_t y) { return g.world.board.tiles[x][y]; }
}  // namespace

void ResetElementMemory(Game& g) {
  for (auto& m : g.editor.elementMemory) m = ElementMemoryRecord{};
  // With p1 at 8 the reach in TickBear is 0, so such a bear moves only when the player shares its
  // row or column.
  g.editor.elementMemory[kBear].p1 = 8;
  g.editor.elementMemory[kObject].p1 = 1;
  g.elementsState.lastShotX = 0;
  g.elementsState.lastShotY = 0;
}

// Leaves elementMemory alone; ResetElementMemory resets that separately.
void ResetEditorState(Game& g) {
  auto& e = g.editor;
  e.cursorX = 30;
  e.cursorY = 12;
  e.mode = kEditorModeOff;
  e.patternIndex = 1;
  e.colour = 14;
  e.copyTile = Tile{kEmpty, 15};
  e.copyIsStat = false;
  e.copyStat = Stat{};
  e.modified = false;
  e.blinkPhase = 0;
  e.quit = false;
}

void RedrawAround(Game& g, int16_t x, int16_t y) {
  static constexpr int16_t kAround[5][2] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (const auto& d : kAround) {
    int16_t nx = static_cast<int16_t>(x + d[0]), ny = static_cast<int16_t>(y + d[1]);
    if (InPlayfield(nx, ny)) DrawTile(g, nx, ny);
  }
}

bool PrepareCell(Game& g, int16_t x, int16_t y) {
  // Set even when the cell then refuses to be cleared.
  g.editor.modified = true;
  bool cleared = ClearCellForPlacing(g, x, y);
  RedrawAround(g, x, y);
  return cleared;
}

bool RoomForStat(Game& g, int16_t x, int16_t y) {
  // Tested before PrepareCell, so a full stat list leaves the cell and the modified flag
  // untouched.
  if (g.world.board.statCount >= kMaxStat) return false;
  return PrepareCell(g, x, y);
}

void Plot(Game& g, int16_t x, int16_t y) {
  if (!InPlayfield(x, y)) return;
  auto& e = g.editor;
  // Pattern numbers start at 1, so pattern 1 is editorPatterns[0]. An index outside the range
  // selects the copy buffer.
  if (e.patternIndex >= 1 && e.patternIndex <= kEditorPatternCount) {
    if (PrepareCell(g, x, y))
      Cell(g, x, y) = Tile{g.elements.editorPatterns[static_cast<size_t>(e.patternIndex - 1)],
                           static_cast<uint8_t>(e.colour)};
  } else if (e.copyIsStat) {
    if (RoomForStat(g, x, y))
      AddStat(g, x, y, e.copyTile.element, e.copyTile.colour, e.copyStat.cycle, e.copyStat);
  } else if (PrepareCell(g, x, y)) {
    Cell(g, x, y) = e.copyTile;
  }
  // PrepareCell redrew the cell before the new tile was written, so it has to be drawn again.
  RedrawAround(g, x, y);
}

// Writes the tile without clearing the cell or setting modified; both are left to the caller. The
// tile also becomes the copy buffer, as a plain tile without a stat.
void SetCell(Game& g, int16_t x, int16_t y, ElementId element, uint8_t colour) {
  if (!InPlayfield(x, y)) return;
  Cell(g, x, y) = Tile{element, colour};
  g.editor.copyTile = Tile{element, colour};
  g.editor.copyIsStat = false;
  RedrawAround(g, x, y);
}

// The fill visits cells breadth first, neighbours north, south, west, east. Every cell waits in the
// queue at most once, so the whole connected area is filled however large it is.
void FloodFill(Game& g, int16_t x, int16_t y, Tile target) {
  if (!InPlayfield(x, y)) return;
  std::array<std::array<bool, kBoardHeight + 2>, kBoardWidth + 2> queued{};
  std::deque<std::array<int16_t, 2>> waiting{{x, y}};
  // Cells are marked when they enter the queue, not when they leave it; otherwise two neighbours
  // could both add the same cell.
  queued[static_cast<size_t>(x)][static_cast<size_t>(y)] = true;
  static constexpr int16_t kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  while (!waiting.empty()) {
    auto [cx, cy] = waiting.front();
    waiting.pop_front();
    Tile before = Cell(g, cx, cy);
    Plot(g, cx, cy);
    // If Plot left the tile as it was, the fill does not spread from here. Filling an area with
    // the tile it already consists of therefore ends at the first cell.
    if (Cell(g, cx, cy) == before) continue;
    for (const auto& s : kSteps) {
      int16_t nx = static_cast<int16_t>(cx + s[0]), ny = static_cast<int16_t>(cy + s[1]);
      if (!InPlayfield(nx, ny) || queued[static_cast<size_t>(nx)][static_cast<size_t>(ny)])
        continue;
      const Tile& t = Cell(g, nx, ny);
      if (t.element != target.element) continue;
      // Empty cells match whatever colour they carry. Other elements must match in colour too, so
      // a fill started on colour 14 stops at the same element in colour 9.
      if (target.element != kEmpty && t.colour != target.colour) continue;
      queued[static_cast<size_t>(nx)][static_cast<size_t>(ny)] = true;
      waiting.push_back({nx, ny});
    }
  }
}

}  // namespace game
