#pragma once
#include <memory>
#include <string>

#include "pc/machine.h"

namespace frontends {

// A window (SDL2) titled after the program, showing the screen in the machine's font, with the
// speaker's sound; null with a message when no window can be opened.
std::unique_ptr<pc::Frontend> CreateSdlFrontend(std::string& error,
                                                const std::string& title = "ovvek");

}  // namespace frontends
