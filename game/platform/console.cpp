// The console's text output on page 0 of the PC's screen.
#include "game/platform/console.h"

#include <algorithm>

#include "game/game.h"

namespace game {

namespace {

constexpr int kColumns = pc::TextScreen::kColumns;
constexpr int kRows = pc::TextScreen::kRows;

ConsoleState& State(Game& g) { return g.settings.console; }

void PlaceCursor(Game& g) {
  const ConsoleState& c = State(g);
  g.pc.screen.cursorCol = c.left - 1 + c.cursorX - 1;
  g.pc.screen.cursorRow = c.top - 1 + c.cursorY - 1;
  g.pc.screen.Touch();
}

void ScrollUp(Game& g) {
  const ConsoleState& c = State(g);
  pc::TextScreen& s = g.pc.screen;
  for (int row = c.top; row < c.bottom; ++row) {
    for (int col = c.left; col <= c.right; ++col)
      s.Put(col - 1, row - 1, s.Char(col - 1, row), s.Attr(col - 1, row));
  }
  for (int col = c.left; col <= c.right; ++col) s.Put(col - 1, c.bottom - 1, ' ', c.attribute);
}

void LineFeed(Game& g) {
  ConsoleState& c = State(g);
  if (c.top - 1 + c.cursorY < c.bottom) {
    ++c.cursorY;
  } else {
    ScrollUp(g);
  }
}

void PutChar(Game& g, uint8_t ch) {
  ConsoleState& c = State(g);
  switch (ch) {
    case '\r': c.cursorX = 1; return;
    case '\n': LineFeed(g); return;
    case 8:
      if (c.cursorX > 1) --c.cursorX;
      return;
    case 7: return;
    default: break;
  }
  g.pc.screen.Put(c.left - 1 + c.cursorX - 1, c.top - 1 + c.cursorY - 1, ch, c.attribute);
  if (c.left - 1 + c.cursorX < c.right) {
    ++c.cursorX;
  } else {
    c.cursorX = 1;
    LineFeed(g);
  }
}

}  // namespace

void ConsoleTextColour(Game& g, uint8_t colour) {
  ConsoleState& c = State(g);
  c.attribute =
      static_cast<uint8_t>((c.attribute & 0x70) | (colour & 0x0F) | ((colour & 0x10) ? 0x80 : 0));
}

void ConsoleTextBackground(Game& g, uint8_t colour) {
  ConsoleState& c = State(g);
  c.attribute = static_cast<uint8_t>((c.attribute & 0x8F) | ((colour & 0x07) << 4));
}

void ConsoleSetAttribute(Game& g, uint8_t attribute) { State(g).attribute = attribute; }
uint8_t ConsoleAttribute(Game& g) { return State(g).attribute; }

void ConsoleWindow(Game& g, int left, int top, int right, int bottom) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, kColumns);
  bottom = std::min(bottom, kRows);
  if (left > right || top > bottom) return;
  ConsoleState& c = State(g);
  c.left = left;
  c.top = top;
  c.right = right;
  c.bottom = bottom;
  c.cursorX = c.cursorY = 1;
  PlaceCursor(g);
}

void ConsoleClear(Game& g) {
  ConsoleState& c = State(g);
  for (int row = c.top; row <= c.bottom; ++row) {
    for (int col = c.left; col <= c.right; ++col)
      g.pc.screen.Put(col - 1, row - 1, ' ', c.attribute);
  }
  c.cursorX = c.cursorY = 1;
  PlaceCursor(g);
}

void ConsoleGotoXY(Game& g, int x, int y) {
  ConsoleState& c = State(g);
  if (x < 1 || y < 1 || x > c.right - c.left + 1 || y > c.bottom - c.top + 1) return;
  c.cursorX = x;
  c.cursorY = y;
  PlaceCursor(g);
}

int ConsoleWhereX(Game& g) { return State(g).cursorX; }
int ConsoleWhereY(Game& g) { return State(g).cursorY; }

void ConsoleWrite(Game& g, const std::string& text) {
  for (char ch : text) PutChar(g, static_cast<uint8_t>(ch));
  PlaceCursor(g);
}

void ConsoleWriteLine(Game& g, const std::string& text) { ConsoleWrite(g, text + "\r\n"); }

bool ConsoleKeyPressed(Game& g) {
  g.pc.Poll();
  return g.pc.keyboard.Available();
}

pc::Key ConsoleReadKey(Game& g) {
  for (;;) {
    g.pc.Poll();
    if (auto key = g.pc.keyboard.Read()) return *key;
    g.pc.Idle();
  }
}

}  // namespace game
