#pragma once
// The board view: how one tile looks, the redraws of the board and of the
// buffer slots, and the small cell tests every command makes.
#include <cstdint>

#include "editor/state/editor.h"

namespace editor {

struct Glyph {
  uint8_t ch = 0;
  uint8_t attr = 0;
};

// Bits of a line wall's neighbour mask.
namespace line {
constexpr int Up = 1, Right = 2, Down = 4, Left = 8;
}

// How a tile of this element, colour and stat (null: none) looks; lineMask is
// used by line walls only.
Glyph TileGlyph(const Editor &e, uint8_t element, uint8_t colour, const StatBytes *stat,
                int lineMask);
// The look of board cell (x, y), line wall connections included.
Glyph CellGlyph(const Editor &e, int x, int y);

// The character board cell (x, y) shows ('X' off the board).
uint8_t EditorGlyph(const Editor &e, int x, int y);

// Redraws board rows top..bottom, columns left..right (clamped) on a work page
// first restored from the clean page, then keeps the result as the clean page.
// Four zeros draw the nine buffer slots instead, over the work page as it is.
void DrawBoardRegion(Editor &e, int top, int left, int bottom, int right);
// One cell, the 3x3 block around a cell, the whole board, the nine buffer
// slots of the sidebar.
void DrawCell(Editor &e, int x, int y);
void DrawBlock(Editor &e, int x, int y);
void DrawBoardView(Editor &e);
void DrawBufferSlots(Editor &e);

// The stat of a cell (null when it has none or its slot is empty).
const StatBytes *StatOfCell(const EditBoard &b, int cell);

// The player's own stat (slot 1) stands on this cell.
inline bool HoldsPlayer(const EditBoard &b, int cell) {
  return cell >= 0 && cell <= kCells && b.statMap[cell] == 1;
}

inline bool IsTextElement(uint8_t element) { return element >= 47 && element <= 61; }

// A fresh stat: all zero except cycle and the three parameters.
StatBytes StatTemplate(int cycle, uint8_t p1, uint8_t p2, uint8_t p3);

}  // namespace editor
