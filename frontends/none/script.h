#pragma once
// The headless run's script: one command a line.
//
//   key NAME     one key press: a printable character, or Up Down Left Right Home End PgUp PgDn
//                Ins Del Enter Esc Space Tab Backspace F1..F10, optionally with Shift+, Ctrl+ or
//                Alt+ in front (Shift+Right, Alt+T, Ctrl+Y)
//   type TEXT    the characters of TEXT, to the end of the line, as key presses
//   wait N       N timer ticks pass
//   screen FILE  the screen is written to FILE
//   # ...        a comment (also after the argument of key, wait and screen)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keyboard.h"

namespace frontends {

struct ScriptStep {
  enum class Kind { Key, Wait, Screen };
  Kind kind = Kind::Key;
  pc::Key key;
  uint8_t modifiers = 0;  // pc::mods held while the key is read
  uint64_t ticks = 0;
  std::string file;
  int line = 0;
};

struct Script {
  std::vector<ScriptStep> steps;
  std::string error;  // "line N: ..." when the script cannot be run
  bool ok() const { return error.empty(); }
};

Script ParseScript(std::string_view text);
// One line (without its line end) into steps; false with a message when it is not a command.
bool ParseScriptLine(std::string_view line, int lineNumber, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace frontends
