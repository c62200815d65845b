// The main loop of the editor: one pass per key, the command table, the sidebar
// and the blinking cursor.
#include "editor/core/main_loop.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "editor/core/board_limit.h"
#include "editor/core/board_view.h"
#include "editor/core/command_table.h"
#include "editor/core/editing.h"
#include "editor/core/undo.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"

namespace editor {

namespace {

constexpr int kPollsPerPass = 25;
constexpr double kShiftTimeout = 0.1;  // seconds without a pass forget Shift
constexpr double kSecondsPerDay = 86400.0;
constexpr uint8_t kSidebar = 0x1F;  // white on blue

// Port 60h codes of the two Shift keys.
constexpr uint8_t kShiftMakes[] = {42, 54};
// Each release code is the press code plus 128: 42 gives 170 and 54 gives 182.
constexpr uint8_t kShiftBreaks[] = {170, 182};

// A quarter-second phase of the clock: the cursor shows in even phases.
long BlinkPhase(const Editor &e) { return static_cast<long>(std::floor(SecondsOfDay(e) * 4.0)); }

void FollowShift(Editor &e) {
  const double now = SecondsOfDay(e);
  double gone = now - e.loop.lastPassSeconds;
  if (gone < 0) gone += kSecondsPerDay;  // past midnight
  if (gone > kShiftTimeout) e.loop.shiftHeld = false;
  e.loop.lastPassSeconds = now;
  const uint8_t code = e.machine.keyboard.Port60();
  if (std::find(std::begin(kShiftMakes), std::end(kShiftMakes), code) != std::end(kShiftMakes))
    e.loop.shiftHeld = true;
  if (std::find(std::begin(kShiftBreaks), std::end(kShiftBreaks), code) != std::end(kShiftBreaks))
    e.loop.shiftHeld = false;
}

void NameWorldAfterFile(Editor &e) {
  if (e.config.worldNameIsFileName != 1) return;
  e.header.worldName = WorldNameOf(e.worldFileName);
}

// The last key of 25 polls: keys that piled up while a pass was busy are
// dropped, so that a held key does not run on after it is released.
std::optional<pc::Key> ReadPassKey(Editor &e) {
  std::optional<pc::Key> key;
  for (int i = 0; i < kPollsPerPass; ++i) {
    if (auto k = ReadKeyNoWait(e)) key = k;
    NameWorldAfterFile(e);
  }
  return key;
}

// Nothing to do: sleep until a key comes or the cursor is due to blink.
void WaitForKeyOrBlink(Editor &e) {
  const long phase = BlinkPhase(e);
  while (!e.machine.keyboard.Available() && BlinkPhase(e) == phase && !e.machine.quitRequested)
    e.machine.Idle();
}

void ClampCursor(Editor &e) {
  e.editing.cursorX = std::clamp(e.editing.cursorX, 1, kBoardWidth);
  e.editing.cursorY = std::clamp(e.editing.cursorY, 1, kBoardHeight);
}

}  // namespace

bool MainLoopPass(Editor &e) {
  if (e.loop.quit) return false;
  FollowShift(e);
  DrawBlock(e, e.editing.cursorX, e.editing.cursorY);
  DrawSidebar(e);
  DrawCursor(e);
  ShowWorkPage(e);
  const std::optional<pc::Key> key = ReadPassKey(e);
  if (!key) {
    WaitForKeyOrBlink(e);
    return !e.loop.quit;
  }
  // A command that would leave the board too large to save is not made.
  BoardSizeGuard guard(e);
  const pc::Key command = BeginCommand(e, *key);
  RunCommand(e, command);
  if (!e.loop.quit) {
    ClampCursor(e);
    if (e.editing.drawMode) PlotAtCursor(e);
  }
  guard.Refused();
  EndCommand(e);
  return !e.loop.quit;
}

void DrawSidebar(Editor &e) {
  for (int row = 1; row <= 25; ++row) PutText(e, row, 61, std::string(20, ' '), kSidebar);
  PutText(e, 2, 63, "VEK Tolvane", kSidebar);
  PutText(e, 3, 62, "v1.0", ComposeColour(9, 1));
  PutText(e, 3, 66, " world maker", ComposeColour(11, 1));
  static const uint8_t kSeparator[] = {250, 32,  196, 32,  196, 196, 32,  196, 196,
                                       196, 196, 32,  196, 196, 32,  196, 32,  250};
  for (int row : {1, 4, 8, 12, 16, 22, 25})
    for (size_t i = 0; i < sizeof kSeparator; ++i)
      PutChar(e, row, 62 + static_cast<int>(i), kSeparator[i], ComposeColour(9, 1));
  static const struct {
    int row;
    const char *key, *label;
  } kEntries[] = {{5, "N", "New"},          {6, "L", "Load"},        {7, "S", "Save"},
                  {9, "W", "World info"},   {10, "A", "Board info"}, {11, "Z", "Clear board"},
                  {13, "F", "Fade tool"},   {14, "Tab", "Draw"},     {15, "C", "Select color"},
                  {17, "F1", "Item"},       {18, "F2", "Creature"},  {19, "F3", "Terrain"},
                  {20, "F4", "Enter Text"}, {21, "F5", "Object Lib"}};
  for (const auto &m : kEntries) MenuEntry(e, m.row, m.key, m.label);
  if (!e.editing.drawMode) PutText(e, 14, 68, "Draw", ComposeColour(7, 1));
  PutText(e, 5, 72, " H ", ComposeColour(0, 3));
  PutText(e, 6, 72, " Q ", ComposeColour(0, 7));
  PutText(e, 7, 72, " I ", ComposeColour(0, 3));
  PutText(e, 5, 76, "Help", kSidebar);
  PutText(e, 6, 76, "Quit", kSidebar);
  PutText(e, 7, 76, "Info", kSidebar);
  PutChar(e, 23, 62 + e.editing.pattern, 25, kSidebar);
  static const uint8_t kPatterns[] = {219, 178, 177, 176, 32, 197};
  for (size_t i = 0; i < sizeof kPatterns; ++i)
    PutChar(e, 24, 62 + static_cast<int>(i), kPatterns[i], e.editing.currentColour);
  PutChar(e, 24, 66, e.config.charForEmpty,
          e.config.charForEmpty == 0 ? 0 : e.editing.currentColour);
  PutChar(e, 24, 79, 'D', e.editing.defaultColours ? kSidebar : ComposeColour(7, 1));
  DrawBufferSlots(e);
}

void DrawCursor(Editor &e) {
  if (BlinkPhase(e) % 2 != 0) return;
  const pc::TextScreen &s = e.machine.screen;
  const int col = e.editing.cursorX - 1, row = e.editing.cursorY - 1;
  const uint8_t attr = s.Attr(col, row, kWorkPage);
  const uint8_t ch = s.Char(col, row, kWorkPage);
  const bool plainCell = attr == 112 || (ch == 219 && (attr & 0x0F) != 7);
  PutChar(e, e.editing.cursorY, e.editing.cursorX, ch, plainCell ? 7 : 112);
}

}  // namespace editor
