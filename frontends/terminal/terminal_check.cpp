// Whether the terminal can show the screen, asked of its description (terminfo) before curses
// starts: term.h stays in this file, as its capability macros (columns, lines) would clash with
// the names of the frontend.
#include <cstdlib>
#include <string>

#include "frontends/terminal/terminal_frontend.h"
// After everything else, so that its macros meet no other header.
#include <curses.h>
#include <term.h>

namespace frontends {

namespace {

// What a person can do instead, said after every reason the terminal cannot be used.
constexpr char kOtherDisplays[] =
    "\n  Or choose another display: --display=sdl for a window, or --display=none --script FILE"
    "\n  to run without one.";

}  // namespace

bool TerminalCanShowTheScreen(int fd, std::string& error) {
  const char* term = std::getenv("TERM");
  const std::string name = term ? term : "";
  if (name.empty()) {
    error = std::string(
                "this terminal cannot show the screen: TERM does not say what it is.\n"
                "  Set TERM to its type (TERM=xterm-256color for most terminals).") +
            kOtherDisplays;
    return false;
  }
  // The description is read for this question only: whatever terminal curses works on already
  // stays the current one.
  TERMINAL* const working = cur_term;
  int status = 0;
  if (setupterm(name.c_str(), fd, &status) != OK) {
    set_curterm(working);
    error = "this terminal cannot show the screen: Error opening terminal: " + name + ".\n" +
            (status < 0 ? "  The system has no terminal descriptions at all."
                        : "  The system has no description of TERM=" + name + ".") +
            "\n  Set TERM to a type it knows (TERM=xterm-256color for most terminals; toe -a lists"
            "\n  them), or install the description (Debian's ncurses-term holds many)." +
            kOtherDisplays;
    return false;
  }
  const char* place = tigetstr(const_cast<char*>("cup"));
  const bool canPlace = place != nullptr && place != reinterpret_cast<const char*>(-1);
  del_curterm(set_curterm(working));
  if (!canPlace) {
    error = "this terminal cannot show the screen: TERM=" + name +
            " cannot move the cursor about it.\n  Start in a terminal that can (an xterm-like "
            "one, TERM=xterm-256color)." +
            kOtherDisplays;
    return false;
  }
  return true;
}

}  // namespace frontends
