#pragma once
// The headless run's script: one command a line.
//
//   key NAME     one key press: a printable character, or Up Down Left Right Home End PgUp PgDn
//                Ins Del Enter Esc Space Tab Backspace F1..F10, optionally with Shift+, Ctrl+ or
//                Alt+ in front (Shift+Right, Alt+T, Ctrl+Y)
//   type TEXT    the characters of TEXT, to the end of the line, as key presses
//   wait N       N timer ticks pass
//   screen FILE  the screen is written to FILE
//   click COL ROW          the left button pressed and released on a cell (1-based, as in the
//                          screen dumps: column 1..80, row 1..25)
//   rclick COL ROW         the same with the right button
//   drag COL ROW COL ROW   the left button pressed on the first cell, the pointer moved a cell at
//                          a time to the second, the button released there
//   wheel up|down          one notch of the mouse wheel
//   sleep MS               MS milliseconds of real time pass (for runs that meet other processes)
//   paste TEXT   TEXT to the end of the line, pasted at once as a window or terminal pastes
//                it; \n in it is a line end, \\ a backslash
//   # ...        a comment (also after the argument of key, wait and screen)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/devices.h"
#include "pc/keyboard.h"

namespace frontends {

struct ScriptStep {
  enum class Kind { Key, Wait, Screen, Mouse, Sleep, Paste };
  Kind kind = Kind::Key;
  pc::Key key;
  uint8_t modifiers = 0;  // pc::mods held while the key is read
  uint64_t ticks = 0;     // Wait: timer ticks; Sleep: milliseconds
  pc::MouseEvent mouse;
  std::string file;  // Screen: the file; Paste: the text (UTF-8)
  int line = 0;
};

struct Script {
  std::vector<ScriptStep> steps;
  std::string error;  // "line N: ..." when the script cannot be run
  bool ok() const { return error.empty(); }
};

Script ParseScript(std::string_view text);
// One line (without its line end) into steps; false with a message when it is not a command.
bool ParseScriptLine(std::string_view line, int lineNumber, std::vector<ScriptStep>& steps,
                     std::string& error);

}  // namespace frontends
