#pragma once
// The machine in a web page (WebAssembly): the screen on a canvas, the keyboard from the page's
// key events, the speaker through Web Audio. It talks to the page's script (web/ovvek-page.js).
#include <memory>
#include <string>

#include "pc/machine.h"

namespace frontends {

std::unique_ptr<pc::Frontend> CreateWebFrontend(std::string& error);

}  // namespace frontends
