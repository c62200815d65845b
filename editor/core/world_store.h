#pragma once
// The world in the editor as the world format holds it (format/world_format.h):
// the header with the editor's own marks, board records (store entries,
// exported boards, the standard board) with the editor's re-encoding of a board
// it has opened, the board store, and the New and Clear board commands. Reading
// and writing the files themselves, with their progress display and messages,
// is editor/core/world_files.h.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

// ---- Worlds ------------------------------------------------------------------

// Everything a world file puts into the editor, gathered before any of it is
// taken over.
struct LoadedWorld {
  WorldHeader header;
  int boardTotal = 0;
  std::vector<std::vector<uint8_t>> records;
  std::vector<std::string> titles;
};

// The first 512 bytes of a world file into w. False when they are no world the
// editor reads: message is empty for a file that is not a world (which gets no
// message) and says why otherwise.
bool ReadWorldHeader(const std::vector<uint8_t> &head, LoadedWorld &w, std::string &message);
// Board k of a loaded world: its record (length word first) is checked in full
// and kept with its title. False with message when it cannot be used.
bool AddBoardRecord(LoadedWorld &w, int k, std::vector<uint8_t> record, std::string &message);
// The loaded world becomes the editor's, opened at its starting board.
void TakeOver(Editor &e, LoadedWorld &w, const std::string &fileName);

// The 512 bytes of the world header as the editor writes it into fileName (a
// world named after its file is named after the file it is written to).
std::vector<uint8_t> HeaderBytes(const Editor &e, const std::string &fileName);
// The bytes SaveWorldFile would write, without storing the current board or
// showing anything (the recovery copy).
std::vector<uint8_t> WorldFileBytes(Editor &e);

// The world name a file name gives (while the configuration names worlds
// after their files): the name without its extension.
std::string WorldNameOf(const std::string &fileName);

// ---- Board records -----------------------------------------------------------

// A board record holds at most this many bytes after its length word (a
// signed 16-bit count).
constexpr int kMaxBoardRecordBytes = static_cast<int>(format::kMaxBlockSize);
// The length of the current board's record as EncodeBoardRecord would make it
// (length word included), without making it.
size_t BoardRecordBytes(const Editor &e);
// A record of that length can be saved.
bool BoardFits(size_t recordBytes);
// The program text a stat's bytes carry, as much of it as a record can hold.
size_t ProgramTextBytes(const StatBytes &s);

// The current board as a board record (length word first); sets its size.
std::vector<uint8_t> EncodeBoardRecord(Editor &e);
// How the editor would write the board of a record: the record read and
// written again, empty when it is no board.
std::vector<uint8_t> EditorsForm(const std::vector<uint8_t> &record);
// Replaces the current board by a record; sets its title and size. False with
// why (what is wrong with the record) when it cannot be used; the board is then
// left as it was.
bool InstallBoardRecord(Editor &e, const std::vector<uint8_t> &record, std::string &why);
// The same with a message for a box: "The board cannot be used: " and why.
bool DecodeBoardRecord(Editor &e, const std::vector<uint8_t> &record, std::string &message);

// Run-length encoding of the tiles: count (1..255), element, colour.
std::vector<uint8_t> EncodeRuns(const EditBoard &b);

// ---- The board store ---------------------------------------------------------

// The current board into its store entry, and board k out of the store into the
// current board.
void StoreCurrentBoard(Editor &e);
bool OpenBoard(Editor &e, int k);

void NewEditorWorld(Editor &e);
void ClearCurrentBoard(Editor &e);
// Forgets every board record (exit and test run).
void DeleteSwapFiles(Editor &e);

// Stat slot bookkeeping of the current board.
void RemoveStatAt(Editor &e, int cell);
// False when every slot is taken.
bool AddStatAt(Editor &e, int cell, const StatBytes &bytes);

}  // namespace editor
