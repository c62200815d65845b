#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "pc/bios_keys.h"
#include "pc/machine.h"

namespace frontends {

// The machine's screen in this terminal (ncursesw); null with a message when there is no
// usable terminal.
std::unique_ptr<pc::Frontend> CreateTerminalFrontend(std::string& error);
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
