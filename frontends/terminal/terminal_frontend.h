#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "pc/machine.h"

namespace frontends {

// The machine's screen in this terminal (ncursesw); null with a message when there is no
// usable terminal.
std::unique_ptr<pc::Frontend> CreateTerminalFrontend(std::string& error);
// The same on other streams, for a terminal of the type TERM names (benchmarks).
std::unique_ptr<pc::Frontend> CreateTerminalFrontendOn(FILE* out, FILE* in, std::string& error);

}  // namespace frontends
