#pragma once
// Telling the user what went wrong: a box with the message that waits for a
// key, and messages found before the screen is ready, shown once it is.
#include <string>

#include "editor/state/editor.h"

namespace editor {

// Shows the message over the current screen until a key is pressed; the screen
// then comes back as it was.
void ShowMessage(Editor &e, const std::string &text);
// Keeps a message for ShowPendingMessages (start-up, before the screen is set).
void PendingMessage(Editor &e, const std::string &text);
void ShowPendingMessages(Editor &e);

}  // namespace editor
