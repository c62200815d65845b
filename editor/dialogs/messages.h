#pragma once
// Telling the user what went wrong: a box with the message that waits for a
// key, messages found before the screen is ready, shown once it is, the words
// of a file that cannot be read or written, and the box of a board that is
// full.
#include <string>

#include "editor/state/editor.h"

namespace editor {

// Shows the message over the current screen until a key is pressed; the screen
// then comes back as it was.
void ShowMessage(Editor &e, const std::string &text);
// Keeps a message for ShowPendingMessages (start-up, before the screen is set).
void PendingMessage(Editor &e, const std::string &text);
void ShowPendingMessages(Editor &e);

// After a failed read of fileName: "was not found", or what failed in DOS's
// words.
std::string ReadFailure(const pc::Dos &dos, const std::string &fileName);
// After a failed write of fileName: what failed, in the words of the file layer
// when it has them ("UNTITLED.OVV is read-only (DOS error 5)").
std::string WriteFailure(const pc::Dos &dos, const std::string &fileName);
// What a failed write left: "the old file is unchanged" or "nothing was
// written".
std::string WhatWasKept(const pc::Dos &dos, const std::string &fileName);
// Both in one sentence, for a message box.
std::string SaveFailure(const pc::Dos &dos, const std::string &fileName);

// The red box of an edit refused because the board would not fit its record:
// the change was not made. Waits for a key.
void BoardFullBox(Editor &e);

}  // namespace editor
