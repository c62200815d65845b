#pragma once
// The editor's world and board files: loading and saving with the progress
// display, exported and standard board files and the Save dialog (the words of
// a file that cannot be read or written are editor/dialogs/messages.h). What
// the bytes hold is editor/core/world_store.h.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

// Reads a world file into the header, the tables and the board store, and opens
// the starting board. A file that is not a world is not loaded and the world
// stays as it was. Returns true when loaded; otherwise message says why (empty
// for "not a world", which gets no message). A loaded world whose font program
// could not be read gets the standard font and a message saying so.
bool LoadWorldFile(Editor &e, const std::string &fileName, std::string &message);
// The same for the bytes of a world file read already (a recovery copy).
bool LoadWorldBytes(Editor &e, const std::vector<uint8_t> &bytes, const std::string &fileName,
                    std::string &message);
// Writes the world (after storing the current board). False with message on
// failure; the old file is then untouched.
bool SaveWorldFile(Editor &e, const std::string &fileName, std::string &message);

// A board file (exported boards, the standard board) into the current board,
// and the current board into one.
bool ReadBoardFile(Editor &e, const std::string &fileName, std::string &message);
bool WriteBoardFile(Editor &e, const std::string &fileName, std::string &message);

// S: asks for a file name and saves.
void SaveDialog(Editor &e);

// The progress display of loading and saving ("Please wait, ..." and a bar of
// fraction 0..1).
void DrawProgress(Editor &e, const std::string &message, double fraction);

}  // namespace editor
