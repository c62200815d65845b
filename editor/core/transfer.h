#pragma once
// Bringing boards in from single-board files and sending the current board out
// to one (the Transport menu, T), and placing a ready-made object from a
// library (F5).
#include "editor/state/editor.h"

namespace editor {

void TransportMenu(Editor &e);
// F5: a library file and one of its objects chosen, and the object placed at
// the cursor.
void ObjectLibrary(Editor &e);
// Places a library object's stat text (attribute in byte 0) at the cursor as an
// object; false when nothing was placed (empty text, the player's cell, or no
// free slot for a cell without a stat).
bool PlaceLibraryObject(Editor &e, const StatBytes &statText);

}  // namespace editor
