// The board view: the editor's own glyphs for every element, drawn straight
// into the work page, with the clean page kept as the view without cursor or
// dialogs.
#include <algorithm>
#include <array>

#include "common/element_ids.h"
#include "editor/core/board_view.h"
#include "editor/dialogs/screen.h"
#include "format/elements.h"

namespace editor {

namespace {

using namespace common;

// Characters of the elements drawn by a fixed character: the glyphs their tiles
// show in the game, but a mark of the editor's own where the game shows a blank
// or draws the element in ways of its own. TileGlyph draws some elements
// another way and never looks them up here.
constexpr std::array<uint8_t, kElementCount> kFixedGlyphs = [] {
  std::array<uint8_t, kElementCount> g{};
  for (size_t id = 0; id < g.size(); ++id) {
    const format::ElementData &element = format::kElements[id];
    // Elements the game gives no name and no glyph of their own.
    const bool unnamed = *element.name == 0 && element.glyph == ' ';
    g[id] = unnamed ? uint8_t{'X'} : element.glyph;
  }
  g[kBoardEdge] = 'E';
  g[kMonitor] = 'M';
  g[kStar] = '|';
  return g;
}();

constexpr std::array<uint8_t, 16> kLineGlyphs{249, 179, 196, 192, 179, 179, 218, 195,
                                              196, 217, 196, 193, 191, 180, 194, 197};

constexpr int kSlotRow = 24;
constexpr int kSlotColumn = 68;  // slot n is at this column + n

// A stat's step in cells; y grows downward, so (0, -1) points up.
struct Step {
  int x, y;
};

Step StepOf(const StatBytes &s) { return {StatWord(s, stat::StepX), StatWord(s, stat::StepY)}; }

uint8_t TransporterGlyph(const StatBytes *s) {
  if (!s) return '?';
  const Step d = StepOf(*s);
  if (d.x == 0 && d.y == -1) return '^';
  if (d.x == 0 && d.y == 1) return 'v';
  if (d.x == -1 && d.y == 0) return '<';
  if (d.x == 1 && d.y == 0) return '>';
  return '?';
}

uint8_t PusherGlyph(const StatBytes *s) {
  if (!s) return 30;
  const Step d = StepOf(*s);
  if (d.x == 0 && d.y == -1) return 30;
  if (d.x == 0 && d.y == 1) return 31;
  if (d.x == -1 && d.y == 0) return 17;
  if (d.x == 1 && d.y == 0) return 16;
  return '?';
}

bool IsLineAt(const EditBoard &b, int x, int y) { return b.elementMap[CellIndex(x, y)] == kLine; }

// Line walls join their line wall neighbours and the board's rim.
int LineMask(const EditBoard &b, int x, int y) {
  int mask = 0;
  if (y == 1 || IsLineAt(b, x, y - 1)) mask |= line::Up;
  if (x == kBoardWidth || IsLineAt(b, x + 1, y)) mask |= line::Right;
  if (y == kBoardHeight || IsLineAt(b, x, y + 1)) mask |= line::Down;
  if (x == 1 || IsLineAt(b, x - 1, y)) mask |= line::Left;
  return mask;
}

void PutGlyph(Editor &e, int row, int col, Glyph g) { PutChar(e, row, col, g.ch, g.attr); }

}  // namespace

const StatBytes *StatOfCell(const EditBoard &b, int cell) {
  if (cell < 0 || cell > kCells) return nullptr;
  const int k = b.statMap[cell];
  if (k <= 0 || k >= kStatTables || b.statSlots[k].empty()) return nullptr;
  return &b.statSlots[k];
}

// All other fields start at 0, the step included, so a pusher or transporter drawn from a bare
// template shows '?' until its step is set.
StatBytes StatTemplate(int cycle, uint8_t p1, uint8_t p2, uint8_t p3) {
  StatBytes s(kStatRecordBytes, 0);
  SetStatWord(s, stat::Cycle, static_cast<int16_t>(cycle));
  s[stat::P1] = p1;
  s[stat::P2] = p2;
  s[stat::P3] = p3;
  return s;
}

Glyph TileGlyph(const Editor &e, uint8_t element, uint8_t colour, const StatBytes *stat,
                int lineMask) {
  if (IsTextElement(element)) {
    const uint8_t attr =
        element == kTextWhite ? 0x0F : static_cast<uint8_t>((element - 46) * 16 + 15);
    return {colour, attr};
  }
  switch (element) {
    case kEmpty: return {e.config.charForEmpty, e.config.charForEmpty == 0 ? uint8_t{0} : colour};
    case kInvisible: return {e.config.charForInvisible, colour};
    case kTransporter: return {TransporterGlyph(stat), colour};
    case kLine: return {kLineGlyphs[lineMask & 15], colour};
    case kObject: return {stat && stat->size() > stat::P1 ? (*stat)[stat::P1] : uint8_t{0}, colour};
    case kPusher: return {PusherGlyph(stat), colour};
    default: break;
  }
  return {element < kElementCount ? kFixedGlyphs[element] : uint8_t{'X'}, colour};
}

Glyph CellGlyph(const Editor &e, int x, int y) {
  const EditBoard &b = e.board;
  const int cell = CellIndex(x, y);
  const uint8_t element = b.elementMap[cell];
  const int mask = element == kLine ? LineMask(b, x, y) : 0;
  return TileGlyph(e, element, b.colourMap[cell], StatOfCell(b, cell), mask);
}

uint8_t EditorGlyph(const Editor &e, int x, int y) {
  if (x < 1 || x > kBoardWidth || y < 1 || y > kBoardHeight) return 'X';
  return CellGlyph(e, x, y).ch;
}

void DrawBoardRegion(Editor &e, int top, int left, int bottom, int right) {
  if (top == 0 && left == 0 && bottom == 0 && right == 0) {
    DrawBufferSlots(e);
    return;
  }
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kBoardHeight);
  right = std::min(right, kBoardWidth);
  CopyPage(e, kCleanPage, kWorkPage);
  // The region lies inside the screen, so its cells go straight into the work
  // page: a whole board is 1500 of them, and the main loop redraws a block
  // every pass.
  pc::TextScreen &screen = e.machine.screen;
  uint8_t *page = screen.Page(kWorkPage);
  bool changed = false;
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y) {
      const Glyph g = CellGlyph(e, x, y);
      uint8_t *cell = page + ((y - 1) * pc::TextScreen::kColumns + (x - 1)) * 2;
      changed = changed || cell[0] != g.ch || cell[1] != g.attr;
      cell[0] = g.ch;
      cell[1] = g.attr;
    }
  if (changed) screen.Touch();
  CopyPage(e, kWorkPage, kCleanPage);
}

void DrawCell(Editor &e, int x, int y) { DrawBoardRegion(e, y, x, y, x); }

void DrawBlock(Editor &e, int x, int y) { DrawBoardRegion(e, y - 1, x - 1, y + 1, x + 1); }

void DrawBoardView(Editor &e) { DrawBoardRegion(e, 1, 1, kBoardHeight, kBoardWidth); }

void DrawBufferSlots(Editor &e) {
  for (int n = 1; n <= 9; ++n) {
    const PatternSlot &slot = e.editing.buffer[n - 1];
    // A line wall in a slot has no neighbours to join, so it shows as the
    // blink wall's cross.
    const uint8_t element = slot.element == kLine ? uint8_t{kBlinkWall} : slot.element;
    const StatBytes *stat = slot.stat.empty() ? nullptr : &slot.stat;
    PutGlyph(e, kSlotRow, kSlotColumn + n, TileGlyph(e, element, slot.colour, stat, 0));
  }
}

}  // namespace editor
