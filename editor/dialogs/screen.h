#pragma once
// Writing on the editor's screen pages and reading its keys and clicks. Rows
// and columns are 1-based, as the editor's screens are laid out (row 1..25,
// column 1..80).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/state/editor.h"
#include "pc/keyboard.h"

namespace editor {

// Screen pages: everything is composed on the work page; the frontends show the
// visible page. The saved page keeps the work page behind the information
// screen, the clean page the board view and sidebar without the cursor.
constexpr int kWorkPage = 0;
constexpr int kVisiblePage = 1;
constexpr int kSavedPage = 2;
constexpr int kCleanPage = 3;

// One cell / a run of characters on the work page; cells outside the screen are
// dropped. (Inline: the board view writes every cell through it.)
inline void PutChar(Editor &e, int row, int col, uint8_t ch, uint8_t attr) {
  e.machine.screen.Put(col - 1, row - 1, ch, attr, kWorkPage);
}
void PutText(Editor &e, int row, int col, std::string_view text, uint8_t attr);
// Copies one page onto another (the work page to the visible page, saves and
// restores).
void CopyPage(Editor &e, int from, int to);
// The visible page becomes what the work page holds, and the frontend is given
// a look.
void ShowWorkPage(Editor &e);
// The same, put on screen at once: what is shown before long work (a load, a
// save) must be seen while it goes on.
void ShowWorkPageNow(Editor &e);
// Polls once; a key if one was waiting. Never waits.
std::optional<pc::Key> ReadKeyNoWait(Editor &e);
// Shows the work page, then waits (without spinning) until a key comes.
pc::Key WaitForKey(Editor &e);
// The same for a screen that scrolls: a turn of the wheel is a key too.
pc::Key WaitForKeyOrWheel(Editor &e);
// Seconds of the day from the machine's clock, with hundredths (the editor's
// TIMER).
double SecondsOfDay(const Editor &e);

inline bool IsPointerKey(pc::Key k) { return k.ascii == 0 && k.scan == pc::scan::Mouse; }

// A button pressed at a 1-based column and row of the screen.
struct Click {
  int col = 0, row = 0;
  int button = 1;  // 1 left, 2 right, 4 middle
};
// For a dialog's key: the last button pressed among the events the pointer's
// key stands for; nothing for any other key.
std::optional<Click> TakeClick(Editor &e, pc::Key k);
// The same for a screen that scrolls: the wheel's notches among those events
// are added to wheel (negative up, positive down).
std::optional<Click> TakeClick(Editor &e, pc::Key k, int &wheel);

inline bool IsScan(pc::Key k, uint8_t scan) { return k.ascii == 0 && k.scan == scan; }
inline bool IsChar(pc::Key k, uint8_t ch) { return k.ascii == ch && ch != 0; }
inline uint8_t UpperCase(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}
// Two names alike but for the case of their letters, as DOS compares names.
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperCase(static_cast<uint8_t>(a[i])) != UpperCase(static_cast<uint8_t>(b[i])))
      return false;
  return true;
}

// A number as the editor prints numbers: a leading space for zero and above,
// "-" below.
std::string NumberText(long value);

// Extended scan codes the editor reads besides those of pc::scan.
namespace scan {
constexpr uint8_t AltT = 20, AltX = 45, AltC = 46, AltUp = 152, AltLeft = 155, AltRight = 157,
                  AltDown = 160;
}  // namespace scan

}  // namespace editor
