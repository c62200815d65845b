#pragma once
#include <string>

#include "pc/text_screen.h"

namespace pc {

// The visible page as text: 25 lines of 80 characters (code page 437 shown as Unicode, in
// UTF-8), one empty line, then 25 lines of the 80 attributes as two hex digits each.
std::string DumpScreen(const TextScreen& screen);

}  // namespace pc
