#pragma once
// The board switcher (B): the current board goes back into the store and the
// board chosen in the picker, or a board added, comes out of it.
#include "editor/state/editor.h"

namespace editor {

void BoardSwitcher(Editor &e);

}  // namespace editor
