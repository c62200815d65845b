#pragma once
// The world in the editor: loading a world file into the board store, saving it
// back, board records (store entries, exported boards, the standard board), the
// run-length encoder, and the New, Clear board and Save commands.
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

// The bytes SaveWorldFile would write, without storing the current board or
// showing anything (the recovery copy).
std::vector<uint8_t> WorldFileBytes(Editor &e);

// A board record holds at most this many bytes after its length word (a
// signed 16-bit count).
constexpr int kMaxBoardRecordBytes = 32767;
// The length of the current board's record as EncodeBoardRecord would make it
// (length word included), without making it.
size_t BoardRecordBytes(const Editor &e);
// A record of that length can be saved.
bool BoardFits(size_t recordBytes);

// The world name a file name gives (while the configuration names worlds
// after their files): the name without its extension.
std::string WorldNameOf(const std::string &fileName);

// The current board as a board record (length word first); sets its size.
std::vector<uint8_t> EncodeBoardRecord(Editor &e);
// Replaces the current board by a record; sets its title and size. False with
// message when the record cannot be used (the board is then left as it was).
bool DecodeBoardRecord(Editor &e, const std::vector<uint8_t> &record, std::string &message);
// The same through a file (exported boards, the standard board).
bool ReadBoardFile(Editor &e, const std::string &fileName, std::string &message);
bool WriteBoardFile(Editor &e, const std::string &fileName, std::string &message);

// The current board into its store entry, and board k out of the store into the
// current board.
void StoreCurrentBoard(Editor &e);
bool OpenBoard(Editor &e, int k);

// Run-length encoding of the tiles: count (1..255), element, colour.
std::vector<uint8_t> EncodeRuns(const EditBoard &b);

void NewEditorWorld(Editor &e);
void ClearCurrentBoard(Editor &e);
// S: asks for a file name and saves.
void SaveDialog(Editor &e);
// Forgets every board record (exit and test run).
void DeleteSwapFiles(Editor &e);

// Stat slot bookkeeping of the current board.
void RemoveStatAt(Editor &e, int cell);
// False when every slot is taken.
bool AddStatAt(Editor &e, int cell, const StatBytes &bytes);

// The progress display of loading and saving ("Please wait, ..." and a bar of
// fraction 0..1).
void DrawProgress(Editor &e, const std::string &message, double fraction);

}  // namespace editor
