#pragma once
#include <memory>
#include <string>

#include "pc/machine.h"

namespace frontends {

// The machine's screen in this terminal (ncursesw); null with a message when there is no
// usable terminal.
std::unique_ptr<pc::Frontend> CreateTerminalFrontend(std::string& error);

}  // namespace frontends
