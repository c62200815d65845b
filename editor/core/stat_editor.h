#pragma once
// The stat parameter editor: the settings of the stat at a cell (its cycle,
// parameters, steps, what lies under it, its program), each row changed in
// place.
#include "editor/state/editor.h"

namespace editor {

// On the stat of board cell (x, y); nothing for a cell without a stat.
void StatEditor(Editor &e, int x, int y);

}  // namespace editor
