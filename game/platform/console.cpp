// The console's text output on page 0 of the PC's screen.
#include "game/platform/console.h"

#include <algorithm>

#include "game/platform/platform.h"

namespace game {

namespace {

constexpr int kColumns = pc::TextScreen::kColumns;
constexpr int kRows = pc::TextScreen::kRows;

ConsoleState& State(Platform& p) { return p.console; }

// Window and cursor positions both count from 1, so each drops one: left 10 and cursorX 3 give
// screen column 11, counted from 0.
void PlaceCursor(Platform& p) {
  const ConsoleState& c = State(p);
  p.pc.screen.cursorCol = c.left - 1 + c.cursorX - 1;
  p.pc.screen.cursorRow = c.top - 1 + c.cursorY - 1;
  p.pc.screen.Touch();
}

// Put takes 0-based cells, so row - 1 is the target and plain row is the row below it. Going from
// the top down reads each row before it is overwritten.
void ScrollUp(Platform& p) {
  const ConsoleState& c = State(p);
  pc::TextScreen& s = p.pc.screen;
  for (int row = c.top; row < c.bottom; ++row) {
    for (int col = c.left; col <= c.right; ++col)
      s.Put(col - 1, row - 1, s.Char(col - 1, row), s.Attr(col - 1, row));
  }
  for (int col = c.left; col <= c.right; ++col) s.Put(col - 1, c.bottom - 1, ' ', c.attribute);
}

void LineFeed(Platform& p) {
  ConsoleState& c = State(p);
  // With top 5 and bottom 10 the last cursorY is 6: 4 + 6 is not below 10, so the window scrolls
  // and the cursor keeps its row. cursorX stays as it is either way.
  if (c.top - 1 + c.cursorY < c.bottom) {
    ++c.cursorY;
  } else {
    ScrollUp(p);
  }
}

void PutChar(Platform& p, uint8_t ch) {
  ConsoleState& c = State(p);
  switch (ch) {
    case '\r': c.cursorX = 1; return;
    case '\n': LineFeed(p); return;
    case 8:
      if (c.cursorX > 1) --c.cursorX;
      return;
    case 7: return;
    default: break;
  }
  p.pc.screen.Put(c.left - 1 + c.cursorX - 1, c.top - 1 + c.cursorY - 1, ch, c.attribute);
  // The wrap follows the last column at once, so text that exactly fills a row and then has a line
  // end leaves an empty row after it, and a character in the bottom right cell scrolls the window.
  if (c.left - 1 + c.cursorX < c.right) {
    ++c.cursorX;
  } else {
    c.cursorX = 1;
    LineFeed(p);
  }
}

}  // namespace

void ConsoleTextColour(Platform& p, uint8_t colour) {
  ConsoleState& c = State(p);
  // The background in bits 4 to 6 is kept, while blink is set or cleared by every call: 0x17 with
  // colour 0x1E gives 0x10 | 0x0E | 0x80 = 0x9E.
  c.attribute =
      static_cast<uint8_t>((c.attribute & 0x70) | (colour & 0x0F) | ((colour & 0x10) ? 0x80 : 0));
}

void ConsoleTextBackground(Platform& p, uint8_t colour) {
  ConsoleState& c = State(p);
  c.attribute = static_cast<uint8_t>((c.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void ConsoleSetAttribute(Platform& p, uint8_t attribute) { State(p).attribute = attribute; }
uint8_t ConsoleAttribute(Platform& p) { return State(p).attribute; }

void ConsoleWindow(Platform& p, int left, int top, int right, int bottom) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, kColumns);
  bottom = std::min(bottom, kRows);
  // Tested before the state is touched, so a refused window leaves the old one and its cursor in
  // force.
  if (left > right || top > bottom) return;
  ConsoleState& c = State(p);
  c.left = left;
  c.top = top;
  c.right = right;
  c.bottom = bottom;
  c.cursorX = c.cursorY = 1;
  PlaceCursor(p);
}

void ConsoleClear(Platform& p) {
  ConsoleState& c = State(p);
  for (int row = c.top; row <= c.bottom; ++row) {
    for (int col = c.left; col <= c.right; ++col)
      p.pc.screen.Put(col - 1, row - 1, ' ', c.attribute);
  }
  c.cursorX = c.cursorY = 1;
  PlaceCursor(p);
}

void ConsoleGotoXY(Platform& p, int x, int y) {
  ConsoleState& c = State(p);
  if (x < 1 || y < 1 || x > c.right - c.left + 1 || y > c.bottom - c.top + 1) return;
  c.cursorX = x;
  c.cursorY = y;
  PlaceCursor(p);
}

int ConsoleWhereX(Platform& p) { return State(p).cursorX; }
int ConsoleWhereY(Platform& p) { return State(p).cursorY; }

void ConsoleWrite(Platform& p, const std::string& text) {
  // PutChar moves only the console's own cursor; the screen's cursor follows once, after the whole
  // text.
  for (char ch : text) PutChar(p, static_cast<uint8_t>(ch));
  PlaceCursor(p);
}

void ConsoleWriteLine(Platform& p, const std::string& text) { ConsoleWrite(p, text + "\r\n"); }

bool ConsoleKeyPressed(Platform& p) {
  p.pc.Poll();
  return p.pc.keyboard.Available();
}

pc::Key ConsoleReadKey(Platform& p) {
  for (;;) {
    p.pc.Poll();
    if (auto key = p.pc.keyboard.Read()) return *key;
    p.pc.Idle();
  }
}

}  // namespace game
