#pragma once
// Worlds, saved games and board files as the game reads and writes them, and the packed board
// block that the world also keeps in memory for every board that is not current. The bytes are
// the world format's (format/world_format.h); what is the game's own here is the board it
// expands a block into and the limits it holds a file to.
//
// Nothing here needs the running game: the fuzzers, the tests and the built-in editor's board
// import use these functions on plain buffers. None of them reads outside its buffer. Loading
// and saving the game's world with its on-screen indicators is game/engine/world_file.h.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "format/world_format.h"
#include "game/world/records.h"
#include "game/world/shared.h"

namespace game {

// ---- Sizes and records, as the format has them --------------------------------------------

using format::kBoardInfoSize;
using format::kMaxBlockSize;
using format::kStatRecordSize;
using format::kTitleSize;
using format::kWorldHeaderSize;
using format::kWorldInfoSize;
using format::ReadBoardInfo;
using format::ReadStat;
using format::ReadWorldInfo;
using format::WriteBoardInfo;
using format::WriteStat;
using format::WriteWorldInfo;

// Error numbers shown in the error window for files that are read but not usable.
constexpr int kErrorTruncated = 30;    // the file ends inside a record (a read fault)
constexpr int kErrorBadContents = 13;  // a record breaks the format's limits (invalid data)

// ---- Board blocks ------------------------------------------------------------------------

// True when the bytes are one complete board block within the format's limits: a title, tile
// runs covering the 1500 playfield cells, BoardInfo, a statCount of 0..150, and every stat
// record with its program text inside the block, each negative programLength naming an earlier
// stat. Bytes after the last stat are allowed (and ignored).
bool ValidateBoardBlock(const uint8_t* data, size_t size);

// Expands a block into board: title, playfield tiles, info, statCount and stats 0..statCount
// with fresh program blocks (shared where the block says so). The border ring is not touched.
// Program references of every stat slot are dropped first. Stat positions outside the grid are
// pulled onto its nearest cell and chain indices outside -1..150 become -1, so a stat read from
// any file can index the grid and the stat list directly. On an invalid block the result is
// false and board is not changed.
bool ReadBoardBlock(const uint8_t* data, size_t size, Board& board);

// The packed form of board. A stat whose program is the same block as that of an earlier stat
// (from stat 1 on; the last such stat wins) is written with programLength -index of that stat
// and no text. Should the block pass kMaxBlockSize, program texts that would not fit are left
// out (those stats are written with no program), so the block always fits its record. The board
// itself is not changed.
std::vector<uint8_t> BoardBytes(const Board& board);

// ---- World and board files ---------------------------------------------------------------

enum class WorldFileError {
  None,
  Truncated,      // the header or a board record runs past the end of the file
  Incompatible,   // first word negative and not -1
  TooManyBoards,  // boardCount above 100
  BadBoard,       // a board record's size or block breaks the format
};

struct WorldFile {
  int16_t boardCount = 0;
  WorldInfo info;
  std::vector<std::vector<uint8_t>> boards;  // boardCount + 1 validated blocks
};

// Reads the bytes of a world file (either header form). With titleOnly only board 0 is read and
// boardCount, currentBoard and playedFlag are set as for the title screen. A currentBoard outside
// 0..boardCount is read as 0. onBoard, when given, is called before each board record is read.
WorldFileError ParseWorldBytes(const std::vector<uint8_t>& bytes, bool titleOnly, WorldFile& out,
                               const std::function<void()>& onBoard = {});
// The bytes of a world file: the 512-byte header with marker -1, then a record per board.
// boards must hold boardCount + 1 blocks.
std::vector<uint8_t> WorldBytes(int16_t boardCount, const WorldInfo& info,
                                const std::vector<uint8_t>* boards);
std::vector<uint8_t> WorldBytes(const World& world);

// A board file (".OVB"): one board record. The block is returned when it is valid.
bool ParseBoardFile(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& block);
std::vector<uint8_t> BoardFileBytes(const std::vector<uint8_t>& block);

// A name taken from a world file (worldName) made safe to use as a file name: only the last
// path component is kept (after the last '/', '\\' or ':'), and what is left is "" when it is
// "." or "..", or holds a control character. The result names a file in the current directory
// or is empty.
std::string BareWorldFileName(const std::string& name);

}  // namespace game
