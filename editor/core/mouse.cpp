#include "editor/core/mouse.h"

#include <algorithm>

#include "editor/core/board_view.h"
#include "editor/core/editing.h"

namespace editor {

namespace {

constexpr int kSidebarLeft = 61;
constexpr int kSidebarSplit = 72;  // the right-hand entries of rows 5..7
constexpr int kPatternRowTop = 23, kPatternRowBottom = 24;
constexpr int kFirstPatternColumn = 62;  // pattern n is at this column + n
constexpr int kDefaultColoursColumn = 79;

pc::Key Char(char c) { return {static_cast<uint8_t>(c), 0}; }
pc::Key Scan(uint8_t s) { return {0, s}; }

// The key of the sidebar entry at a cell, or no key.
pc::Key SidebarKey(Editor &e, int col, int row) {
  const bool right = col >= kSidebarSplit;
  switch (row) {
    case 5: return Char(right ? 'H' : 'N');
    case 6: return Char(right ? 'Q' : 'L');
    case 7: return Char(right ? 'I' : 'S');
    case 9: return Char('W');
    case 10: return Char('A');
    case 11: return Char('Z');
    case 13: return Char('F');
    case 14: return Char('\t');
    case 15: return Char('C');
    case 17: return Scan(pc::scan::F1);
    case 18: return Scan(pc::scan::F2);
    case 19: return Scan(pc::scan::F3);
    case 20: return Scan(pc::scan::F4);
    case 21: return Scan(pc::scan::F5);
    default: break;
  }
  if (row != kPatternRowTop && row != kPatternRowBottom) return {};
  if (row == kPatternRowBottom && col == kDefaultColoursColumn) return Char('D');
  const int pattern = col - kFirstPatternColumn;
  if ((pattern >= 0 && pattern <= 5) || (pattern >= 7 && pattern <= 15))
    e.editing.pattern = pattern;
  return {};
}

void PlotCell(Editor &e, int x, int y) {
  PlotAt(e, x, y, true);
  DrawBlock(e, x, y);
}

// From the stroke's last cell to (x, y) a cell at a time, plotting each, as
// Shift and the arrows would.
void StrokeTo(Editor &e, int x, int y) {
  int cx = e.stroke.lastX, cy = e.stroke.lastY;
  PlotCell(e, cx, cy);
  while (cx != x || cy != y) {
    const int dx = x - cx, dy = y - cy;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Along the straight line: the larger distance moves every step.
    cx += std::abs(dx) * 2 >= steps ? (dx > 0) - (dx < 0) : 0;
    cy += std::abs(dy) * 2 >= steps ? (dy > 0) - (dy < 0) : 0;
    PlotCell(e, cx, cy);
  }
  e.stroke.lastX = x;
  e.stroke.lastY = y;
  e.editing.cursorX = x;
  e.editing.cursorY = y;
}

bool OnBoard(int x, int y) { return x >= 1 && x <= kBoardWidth && y >= 1 && y <= kBoardHeight; }

// One event; a key when it chose a sidebar entry.
pc::Key Carry(Editor &e, const pc::MouseEvent &ev) {
  const int x = ev.col + 1, y = ev.row + 1;
  switch (ev.kind) {
    case pc::MouseEvent::Kind::Press:
      e.stroke.drawing = false;  // a release the editor did not see
      if (OnBoard(x, y)) {
        e.editing.cursorX = x;
        e.editing.cursorY = y;
        if (ev.button == 1) {
          e.stroke.drawing = true;
          ++e.stroke.count;
          e.stroke.lastX = x;
          e.stroke.lastY = y;
        } else if (ev.button == 2) {
          GrabAtCursor(e);
        }
        return {};
      }
      if (ev.button == 1 && x >= kSidebarLeft) return SidebarKey(e, x, y);
      return {};
    case pc::MouseEvent::Kind::Move:
      if (e.stroke.drawing) {
        const int tx = std::clamp(x, 1, kBoardWidth);
        const int ty = std::clamp(y, 1, kBoardHeight);
        if (tx != e.stroke.lastX || ty != e.stroke.lastY) StrokeTo(e, tx, ty);
      }
      return {};
    case pc::MouseEvent::Kind::Release:
      if (ev.button == 1) e.stroke.drawing = false;
      return {};
    case pc::MouseEvent::Kind::Wheel:
      if (ev.wheel > 0)
        e.editing.pattern = NextPattern(e.editing.pattern);
      else if (ev.wheel < 0)
        e.editing.pattern = PreviousPattern(e.editing.pattern);
      return {};
  }
  return {};
}

}  // namespace

pc::Key TakePointerEvents(Editor &e) {
  const std::vector<pc::MouseEvent> events = std::move(e.input.pointerEvents);
  e.input.pointerEvents.clear();
  for (const pc::MouseEvent &ev : events) {
    const pc::Key k = Carry(e, ev);
    // What follows a chosen entry was meant for the screen it replaces.
    if (k.ascii != 0 || k.scan != 0) return k;
  }
  return {};
}

}  // namespace editor
