#pragma once
// The main loop's command table: which key runs which command.
#include "editor/state/editor.h"
#include "pc/keyboard.h"

namespace editor {

// Runs the command of the first row of the table that answers this key; false
// when no row does (the key is then ignored).
bool RunCommand(Editor &e, pc::Key key);

}  // namespace editor
