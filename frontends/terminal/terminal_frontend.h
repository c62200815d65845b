#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "pc/bios_keys.h"
#include "pc/machine.h"

namespace frontends {

// The machine's screen in this terminal (ncursesw); null with a message when there is no
// usable terminal. With controlKeysAreKeys, Ctrl+C and Ctrl+Z reach the program as keys instead
// of interrupting or suspending it.
std::unique_ptr<pc::Frontend> CreateTerminalFrontend(std::string& error,
                                                     bool controlKeysAreKeys = false);
// Whether this system can drive the terminal TERM names (on fd) well enough for a full screen:
// it must know the terminal, and the terminal must place its cursor anywhere. False with what
// is wrong and what to do in error. Asked before curses starts, which would end the program with
// a bare message of its own, or scroll garbage over a terminal that can only add lines.
bool TerminalCanShowTheScreen(int fd, std::string& error);
// A key as the terminal reports it: a named key and the modifiers held with it.
struct TerminalKey {
  pc::NamedKey key;
  uint8_t modifiers;
};
// A curses key code (KEY_UP, KEY_F(13), ...) as a key, or false when it is none we know.
bool CursesKey(int code, TerminalKey& out);
// The terminfo name of a modified key ("kRIT5" is Ctrl+Right) as a key.
bool ExtendedName(const char* name, TerminalKey& out);

// The same on other streams, for a terminal of the type TERM names (benchmarks).
std::unique_ptr<pc::Frontend> CreateTerminalFrontendOn(FILE* out, FILE* in, std::string& error);

}  // namespace frontends
