#pragma once
// The main loop: one pass per key read, the sidebar and the blinking cursor.
#include "editor/state/editor.h"

namespace editor {

// One pass: the screen brought up to date, the last of the keys waiting read
// and its command run (editor/core/command_table.h). False once the loop has
// ended.
bool MainLoopPass(Editor &e);
// Columns 61..80: the menu, the patterns and the buffer slots.
void DrawSidebar(Editor &e);
// The cursor, shown in every other quarter second.
void DrawCursor(Editor &e);

}  // namespace editor
