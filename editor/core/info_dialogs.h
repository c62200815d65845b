#pragma once
// The Board Info and World Info dialogs (keys A and W of the main loop): the
// current board's settings and exits, the world's name, font, starting board,
// counters, keys and flags, each row changed in place.
#include "editor/state/editor.h"

namespace editor {

void BoardInfoDialog(Editor &e);
void WorldInfoDialog(Editor &e);

}  // namespace editor
