#pragma once
// Text entry mode (F4): keys typed onto the board as text tiles in the current
// background colour, until Esc or F4.
#include "editor/state/editor.h"

namespace editor {

void TextEntryMode(Editor &e);

}  // namespace editor
