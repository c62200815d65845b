#pragma once
// The pointer in the editor: on the board a click moves the cursor, a drag with
// the left button plots as Shift+arrows do, the right button grabs the tile
// into the selected slot, the wheel steps the pattern; on the sidebar a click
// is the key of the entry clicked. Dialogs read clicks through TakeClick.
#include <optional>

#include "editor/state/editor.h"
#include "pc/keyboard.h"

namespace editor {

inline bool IsPointerKey(pc::Key k) { return k.ascii == 0 && k.scan == pc::scan::Mouse; }

// The main loop's pointer events; returns the key of a sidebar entry clicked,
// or no key ({0, 0}).
pc::Key TakePointerEvents(Editor &e);

// A button pressed at a 1-based column and row of the screen.
struct Click {
  int col = 0, row = 0;
  int button = 1;  // 1 left, 2 right, 4 middle
};
// For a dialog's key: the last button pressed among the events the pointer's
// key stands for; nothing for any other key.
std::optional<Click> TakeClick(Editor &e, pc::Key k);
// The same for a screen that scrolls: the wheel's notches among those events
// are added to wheel (negative up, positive down).
std::optional<Click> TakeClick(Editor &e, pc::Key k, int &wheel);

}  // namespace editor
