// Text entry mode (F4): typed characters become text tiles in the background
// of the current colour, with its own cursor keys that wrap around the board.
#include "editor/core/text_entry.h"

#include <algorithm>
#include <cmath>

#include "common/element_ids.h"
#include "editor/core/board_limit.h"
#include "editor/core/board_view.h"
#include "editor/core/editing.h"
#include "editor/core/main_loop.h"
#include "editor/dialogs/screen.h"

namespace editor {

namespace {

constexpr int kCaptionRow = 20;
constexpr int kCaptionColumn = 67;
constexpr uint8_t kCaptionAttr = 0x9F;  // blinking white on blue
constexpr uint8_t kBackspace = 8, kEnter = 13, kEsc = 27;

long BlinkPhase(const Editor &e) { return static_cast<long>(std::floor(SecondsOfDay(e) * 4.0)); }

// Sleeps until a key comes or the cursor is due to blink.
void AwaitKeyOrBlink(Editor &e) {
  const long phase = BlinkPhase(e);
  while (!e.machine.keyboard.Available() && BlinkPhase(e) == phase && !e.machine.quitRequested)
    e.machine.Idle();
}

int Wrap(int v, int last) { return v < 1 ? last : v > last ? 1 : v; }

// The text element of the current colour's background; black counts as
// white-on-black text.
uint8_t TextElement(uint8_t colour) {
  const int background = colour >> 4;
  return static_cast<uint8_t>(46 + (background == 0 ? 7 : background));
}

void NextCell(Editor &e) {
  if (++e.editing.cursorX > kBoardWidth) {
    e.editing.cursorX = 1;
    e.editing.cursorY = Wrap(e.editing.cursorY + 1, kBoardHeight);
  }
}

void TypeCharacter(Editor &e, uint8_t ch) {
  const int x = e.editing.cursorX, y = e.editing.cursorY;
  const int cell = CellIndex(x, y);
  if (!HoldsPlayer(e.board, cell)) {
    ClearCell(e, cell);
    e.board.elementMap[cell] = TextElement(e.editing.currentColour);
    e.board.colourMap[cell] = ch;
    DrawCell(e, x, y);
  }
  NextCell(e);
}

void Backspace(Editor &e) {
  if (e.editing.cursorX > 1) --e.editing.cursorX;
  const int cell = CellIndex(e.editing.cursorX, e.editing.cursorY);
  if (HoldsPlayer(e.board, cell)) return;
  ClearCell(e, cell);
  DrawCell(e, e.editing.cursorX, e.editing.cursorY);
}

// False when the key ends the mode.
bool ExtendedKey(Editor &e, uint8_t code) {
  switch (code) {
    case pc::scan::Up: e.editing.cursorY = Wrap(e.editing.cursorY - 1, kBoardHeight); return true;
    case pc::scan::Down: e.editing.cursorY = Wrap(e.editing.cursorY + 1, kBoardHeight); return true;
    case pc::scan::Left: e.editing.cursorX = Wrap(e.editing.cursorX - 1, kBoardWidth); return true;
    case pc::scan::Right: e.editing.cursorX = Wrap(e.editing.cursorX + 1, kBoardWidth); return true;
    case scan::AltUp: e.editing.cursorY = std::max(e.editing.cursorY - 5, 1); return true;
    case scan::AltDown:
      e.editing.cursorY = std::min(e.editing.cursorY + 5, kBoardHeight);
      return true;
    case scan::AltLeft: e.editing.cursorX = std::max(e.editing.cursorX - 10, 1); return true;
    case scan::AltRight:
      e.editing.cursorX = std::min(e.editing.cursorX + 10, kBoardWidth);
      return true;
    case pc::scan::Home: e.editing.cursorX = e.editing.cursorY = 1; return true;
    case pc::scan::End:
      e.editing.cursorX = kBoardWidth;
      e.editing.cursorY = kBoardHeight;
      return true;
    case pc::scan::F4: return false;
    default:
      // Any other extended key types its first byte, which is 0.
      TypeCharacter(e, 0);
      return true;
  }
}

// A key's character: Backspace erases, Enter starts the next row at the line
// start, anything else is typed.
void TypeKey(Editor &e, uint8_t ch, int lineStart) {
  switch (ch) {
    case kBackspace: Backspace(e); break;
    case kEnter:
      e.editing.cursorX = lineStart;
      e.editing.cursorY = Wrap(e.editing.cursorY + 1, kBoardHeight);
      break;
    default: TypeCharacter(e, ch); break;
  }
}

// The pointer types nothing: a click on the board moves the cursor there, and
// the lines typed after it start there.
void FollowClick(Editor &e, pc::Key key, int &lineStart) {
  const auto click = TakeClick(e, key);
  if (!click || click->button != 1 || click->col > kBoardWidth || click->row > kBoardHeight) return;
  DrawBlock(e, e.editing.cursorX, e.editing.cursorY);
  e.editing.cursorX = lineStart = click->col;
  e.editing.cursorY = click->row;
}

}  // namespace

void TextEntryMode(Editor &e) {
  int lineStart = e.editing.cursorX;
  for (;;) {
    DrawBlock(e, e.editing.cursorX, e.editing.cursorY);
    DrawSidebar(e);
    PutText(e, kCaptionRow, kCaptionColumn, "Enter text", kCaptionAttr);
    DrawCursor(e);
    ShowWorkPage(e);
    const auto key = ReadKeyNoWait(e);
    if (!key) {
      if (e.machine.quitRequested) return;
      AwaitKeyOrBlink(e);
      continue;
    }
    if (IsPointerKey(*key)) {
      FollowClick(e, *key, lineStart);
      continue;
    }
    // Each key is an edit of its own, and a paste is one, typed as its keys
    // would be: one that would leave the board too large to save is not made.
    BoardSizeGuard guard(e);
    if (IsScan(*key, pc::scan::Paste)) {
      for (const char c : e.input.pastedText) TypeKey(e, static_cast<uint8_t>(c), lineStart);
      guard.Refused();
      continue;
    }
    if (key->ascii == 0) {
      if (!ExtendedKey(e, key->scan)) break;
      guard.Refused();
      continue;
    }
    if (key->ascii == kEsc) {
      DrawBlock(e, e.editing.cursorX, e.editing.cursorY);
      return;
    }
    TypeKey(e, key->ascii, lineStart);
    guard.Refused();
  }
  DrawBlock(e, e.editing.cursorX, e.editing.cursorY);
}

}  // namespace editor
