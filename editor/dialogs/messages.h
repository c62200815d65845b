#pragma once
// Telling the user what went wrong: a box with the message that waits for a
// key, messages found before the screen is ready, shown once it is, and the
// box of a board that is full.
#include <string>

#include "editor/state/editor.h"

namespace editor {

// Shows the message over the current screen until a key is pressed; the screen
// then comes back as it was.
void ShowMessage(Editor &e, const std::string &text);
// Keeps a message for ShowPendingMessages (start-up, before the screen is set).
void PendingMessage(Editor &e, const std::string &text);
void ShowPendingMessages(Editor &e);

// The red box of an edit refused because the board would not fit its record:
// the change was not made. Waits for a key.
void BoardFullBox(Editor &e);

}  // namespace editor
