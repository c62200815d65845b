// Editing the current board: patterns and the pattern buffer, plotting and
// grabbing, cursor moves, flood fill and replace-all, the colour clean-up, the
// markers and the Enter and colour commands.
#include "editor/core/editing.h"

#include <algorithm>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/board_view.h"
#include "editor/core/fade_tool.h"
#include "editor/core/stat_editor.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"

namespace editor {

namespace {

using namespace common;

// Patterns 7 to 15 map to buffer[0] to buffer[8]; 6 lies between the two ranges and selects
// nothing.
constexpr int kFirstSlotPattern = 7;
constexpr int kLastSlotPattern = 15;
constexpr int kJumpRows = 5;
constexpr int kJumpColumns = 10;
constexpr uint8_t kMark = '!';

// The elements of the built-in patterns 0..5, placed in the current colour.
constexpr uint8_t kBuiltInPatterns[] = {kSolid, kNormal, kBreakable, kWater, kEmpty, kLine};

// A pattern ready to plot. The stat pointer is borrowed from the buffer slot, so it must not be
// used once that slot changes.
struct Pattern {
  uint8_t element;
  uint8_t colour;
  const StatBytes *stat;  // null: the pattern carries no stat
};

// Built-in patterns take the current colour, while slots bring their own colour and stat. Returns
// false, with out untouched, for pattern 6 or a value out of range.
bool CurrentPattern(const Editor &e, Pattern &out) {
  if (e.editing.pattern >= 0 && e.editing.pattern < static_cast<int>(std::size(kBuiltInPatterns))) {
    out = {kBuiltInPatterns[e.editing.pattern], e.editing.currentColour, nullptr};
    return true;
  }
  const PatternSlot *slot = SelectedSlot(e);
  if (!slot) return false;
  out = {slot->element, slot->colour, slot->stat.empty() ? nullptr : &slot->stat};
  return true;
}

bool OnBoard(int x, int y) { return x >= 1 && x <= kBoardWidth && y >= 1 && y <= kBoardHeight; }

void ClampToBoard(int &x, int &y) {
  x = std::clamp(x, 1, kBoardWidth);
  y = std::clamp(y, 1, kBoardHeight);
}

}  // namespace

// Null for a built-in pattern or none. Callers that write to the slot test this first, then index
// the buffer themselves, because the pointer returned is const.
const PatternSlot *SelectedSlot(const Editor &e) {
  if (e.editing.pattern < kFirstSlotPattern || e.editing.pattern > kLastSlotPattern) return nullptr;
  return &e.editing.buffer[e.editing.pattern - kFirstSlotPattern];
}

// Every plotting command ends here, so the board edge, the player's cell and the stat limit are
// checked in one place. Nothing is redrawn; that is left to the caller.
void PlotAt(Editor &e, int x, int y, bool drawMode) {
  if (!OnBoard(x, y)) return;
  EditBoard &b = e.board;
  const int cell = CellIndex(x, y);
  if (HoldsPlayer(b, cell)) return;
  Pattern p;
  if (!CurrentPattern(e, p)) return;
  // Outside draw mode, a second plot of the same pattern erases the tile. Only element and colour
  // are compared, so a differing stat still counts as the same pattern.
  if (!drawMode && b.elementMap[cell] == p.element && b.colourMap[cell] == p.colour) {
    ClearCell(e, cell);
    return;
  }
  // Tested before the cell is touched, so a full board leaves the old tile and its stat whole.
  if (p.stat && b.statTotal >= kMaxStats) return;
  // The slot's bytes are copied before the cell's own stat goes, so that a
  // pattern is never read from a slot being emptied.
  const StatBytes bytes = p.stat ? *p.stat : StatBytes{};
  b.elementMap[cell] = p.element;
  b.colourMap[cell] = p.colour;
  RemoveStatAt(e, cell);
  if (p.stat) AddStatAt(e, cell, bytes);
}

// Makes no test for the player's stat; PlotAt has done that before it calls this.
void ClearCell(Editor &e, int cell) {
  e.board.elementMap[cell] = kEmpty;
  e.board.colourMap[cell] = 0;
  RemoveStatAt(e, cell);
}

void PlotAtCursor(Editor &e) {
  PlotAt(e, e.editing.cursorX, e.editing.cursorY, e.editing.drawMode);
}

// Does nothing unless a buffer slot is selected. The stat is copied, so later edits to the board
// tile don't reach the slot, and a tile without one empties the slot's old stat.
void GrabAtCursor(Editor &e) {
  if (!SelectedSlot(e)) return;
  const int cell = CellIndex(e.editing.cursorX, e.editing.cursorY);
  PatternSlot &slot = e.editing.buffer[e.editing.pattern - kFirstSlotPattern];
  slot.element = e.board.elementMap[cell];
  slot.colour = e.board.colourMap[cell];
  const StatBytes *s = StatOfCell(e.board, cell);
  slot.stat = s ? *s : StatBytes{};
}

// Both skip 6: forwards 5 goes to 7 and 15 to 0, backwards 7 goes to 5 and 0 to 15.
int NextPattern(int p) { return p == 5 ? 7 : p == 15 ? 0 : p + 1; }
int PreviousPattern(int p) { return p == 7 ? 5 : p == 0 ? 15 : p - 1; }

void MoveCursor(Editor &e, int dx, int dy) {
  // Passing true keeps a tile that already matches the pattern; the cursor's own draw mode could
  // erase it.
  if (e.loop.shiftHeld) PlotAt(e, e.editing.cursorX, e.editing.cursorY, true);
  e.editing.cursorX += dx;
  e.editing.cursorY += dy;
  ClampToBoard(e.editing.cursorX, e.editing.cursorY);
}

void JumpCursor(Editor &e, int direction) {
  int tx = e.editing.cursorX, ty = e.editing.cursorY;
  switch (direction) {
    case 1: ty -= kJumpRows; break;
    case 2: tx += kJumpColumns; break;
    case 3: ty += kJumpRows; break;
    case 4: tx -= kJumpColumns; break;
    default: return;
  }
  // Clamping the target first lets the loop below end: a jump up from row 3 aims at row 1 and
  // takes two steps, not five.
  ClampToBoard(tx, ty);
  while (e.editing.cursorX != tx || e.editing.cursorY != ty) {
    // The two comparisons give 1, 0 or -1, one cell towards the target. The starting cell is never
    // plotted, the target cell is.
    e.editing.cursorX += (tx > e.editing.cursorX) - (tx < e.editing.cursorX);
    e.editing.cursorY += (ty > e.editing.cursorY) - (ty < e.editing.cursorY);
    if (e.editing.drawMode) PlotAtCursor(e);
    DrawBlock(e, e.editing.cursorX, e.editing.cursorY);
  }
}

// Collects the cells joined to (x, y) by their sides, not corners, that share its element and
// colour. The board is only read, so plotting can't disturb the search.
std::vector<std::pair<int, int>> FloodRegion(const EditBoard &b, int x, int y) {
  std::vector<std::pair<int, int>> region;
  if (!OnBoard(x, y)) return region;
  const int start = CellIndex(x, y);
  const uint8_t element = b.elementMap[start], colour = b.colourMap[start];
  std::vector<bool> listed(kCells, false);
  region.emplace_back(x, y);
  listed[start] = true;
  // Each entry is expanded once, in list order; the list grows behind it.
  for (size_t i = 0; i < region.size(); ++i) {
    // Copied, not referenced, because emplace_back below may reallocate the list.
    const auto [cx, cy] = region[i];
    const std::pair<int, int> neighbours[] = {
        {cx + 1, cy}, {cx - 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
    for (const auto &[nx, ny] : neighbours) {
      if (!OnBoard(nx, ny)) continue;
      const int cell = CellIndex(nx, ny);
      if (listed[cell] || b.elementMap[cell] != element || b.colourMap[cell] != colour) continue;
      // Marked when listed rather than when expanded, so a cell reached from two neighbours enters
      // once.
      listed[cell] = true;
      region.emplace_back(nx, ny);
    }
  }
  return region;
}

void FloodFill(Editor &e, bool useFade) {
  const auto region = FloodRegion(e.board, e.editing.cursorX, e.editing.cursorY);
  const bool drawMode = e.editing.drawMode;
  const int cx = e.editing.cursorX, cy = e.editing.cursorY;
  // Draw mode is forced on for the fill; it and the cursor are put back afterwards.
  e.editing.drawMode = true;
  if (useFade) {
    FadeCells(e, region);
  } else {
    for (const auto &[x, y] : region) PlotAt(e, x, y, true);
  }
  e.editing.cursorX = cx;
  e.editing.cursorY = cy;
  e.editing.drawMode = drawMode;
  DrawBoardView(e);
}

void ReplaceAll(Editor &e) {
  EditBoard &b = e.board;
  const int start = CellIndex(e.editing.cursorX, e.editing.cursorY);
  if (HoldsPlayer(b, start)) return;
  // Saved before the loop, since the starting cell is itself overwritten along the way.
  const uint8_t element = b.elementMap[start], colour = b.colourMap[start];
  for (int y = 1; y <= kBoardHeight; ++y)
    for (int x = 1; x <= kBoardWidth; ++x) {
      const int cell = CellIndex(x, y);
      // Draw mode is passed as true so that replacing a tile with its own pattern doesn't erase
      // it.
      if (b.elementMap[cell] == element && b.colourMap[cell] == colour) PlotAt(e, x, y, true);
    }
  DrawBoardView(e);
}

void CleanColours(Editor &e) {
  EditBoard &b = e.board;
  for (int cell = 0; cell < kCells; ++cell) {
    const uint8_t element = b.elementMap[cell];
    if (element != kEmpty && element != kSolid) continue;
    const uint8_t colour = b.colourMap[cell];
    // The colour's top bit is moved from the background to the foreground, which then runs from 0
    // to 31. A solid of 0x1E becomes 0x0E, but 0x9E gives foreground 30, keeps its background and
    // is packed back as 0x9E. Empty cells become 0.
    int f = colour & 0x0F, bg = colour >> 4;
    if (bg > 7) {
      bg -= 8;
      f += 16;
    }
    if (element == kEmpty)
      f = bg = 0;
    else if (f <= 15)
      bg = 0;
    if (f > 15) {
      bg += 8;
      f -= 16;
    }
    b.colourMap[cell] = static_cast<uint8_t>(16 * bg + f);
  }
  DrawBoardView(e);
}

void MarkCells(Editor &e, int kind) {
  DrawBoardView(e);
  const EditBoard &b = e.board;
  for (int y = 1; y <= kBoardHeight; ++y)
    for (int x = 1; x <= kBoardWidth; ++x) {
      const int cell = CellIndex(x, y);
      const bool marked = kind == 9    ? b.elementMap[cell] == kFake
                          : kind == 10 ? StatOfCell(b, cell) != nullptr
                                       : false;
      // PutChar counts rows and columns from 1, Attr from 0 with the column first. Reading the
      // attribute back keeps the tile's colour under the mark.
      if (marked) PutChar(e, y, x, kMark, e.machine.screen.Attr(x - 1, y - 1, kWorkPage));
    }
  WaitForKey(e);
  // The marks were never copied to the clean page, so this redraw removes them.
  DrawBoardView(e);
}

void ColourCommand(Editor &e) {
  e.editing.currentColour = ColourPicker(e, e.editing.currentColour);
  // Built-in patterns read the current colour when plotted; only a slot needs it stored.
  if (!SelectedSlot(e)) return;
  PatternSlot &slot = e.editing.buffer[e.editing.pattern - kFirstSlotPattern];
  // A text tile's colour byte is its character.
  if (!IsTextElement(slot.element)) slot.colour = e.editing.currentColour;
}

void EnterCommand(Editor &e) {
  const int cell = CellIndex(e.editing.cursorX, e.editing.cursorY);
  EditBoard &b = e.board;
  if (IsTextElement(b.elementMap[cell]))
    b.colourMap[cell] = CharacterPicker(e, b.colourMap[cell]);
  else
    StatEditor(e, e.editing.cursorX, e.editing.cursorY);
  // Grabbing comes last so the slot receives the tile as edited.
  if (e.config.enterGrabs) GrabAtCursor(e);
}

}  // namespace editor
