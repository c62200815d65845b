#pragma once
// The pointer in the editor: on the board a click moves the cursor, a drag with
// the left button plots as Shift+arrows do, the right button grabs the tile
// into the selected slot, the wheel steps the pattern; on the sidebar a click
// is the key of the entry clicked. Dialogs read clicks through TakeClick
// (editor/dialogs/screen.h).
#include "editor/state/editor.h"
#include "pc/keyboard.h"

namespace editor {

// The main loop's pointer events; returns the key of a sidebar entry clicked,
// or no key ({0, 0}).
pc::Key TakePointerEvents(Editor &e);

}  // namespace editor
