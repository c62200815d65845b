#pragma once
// The world format: worlds (.OVV), saved games (.OVS), exported boards (.OVB) and the packed board
// block, described once here beside the one reader and writer of their bytes. The game, the world
// editor and ovvworld all read and write worlds through this file and add only their own policy
// on top (what they keep of a board, the limits they hold, the marks they leave).
//
// Contents: the format (below) · sizes and limits · the records · the record bytes · the world
// header · board records · board blocks.
//
// THE FORMAT. Integers are little-endian, 16-bit ones signed. A string of at most N characters
// takes N + 1 bytes, the length byte first, and every byte is stored whatever the length.
//
// World file, and saved game (the same bytes with the play state in WorldInfo):
//
//   offset  size  field
//   0       2     marker -1 (FF FF). An older header has no marker: a first word of 0 or more
//                 is the boardCount, and WorldInfo follows at offset 2. Any other negative first
//                 word is no world.
//   2       2     boardCount: the highest board index, 0..100
//   4       275   WorldInfo
//   279     233   unused: zeros as the game writes them; the world editor puts its identification
//                 text here
//   512     ...   a board record for each board 0..boardCount, in order
//
// Board record, and the whole of a board file: a byte count n (0..32767), then a board block of
// exactly n bytes.
//
// Board block (also the form the game keeps every board in while it is not played):
//
//   size          field
//   51            title, at most 50 characters
//   3 per run     tile runs: count, element, colour. They cover the 60 x 25 cells row by row,
//                 each row from column 1 to 60 (the border is not stored). A count of 0 stands for
//                 256 cells; a run may pass the last cell, and the cells past it are ignored.
//   86            BoardInfo
//   2             statCount: the highest stat index, 0..150
//   33 + text     for each stat 0..statCount: its record, then programLength bytes of program
//                 text when programLength is positive. A negative programLength -n says that the
//                 stat uses the program of the earlier stat n, and no text follows.
//   ...           bytes after the last stat are allowed and mean nothing
//
// WorldInfo (275 bytes):
//
//   0 ammo · 2 gems · 4 keys, 7 bytes (blue .. white) · 11 health · 13 currentBoard · 15 torches
//   17 torchTicks · 19 energizerTicks · 21 reserved1, 2 bytes · 23 score · 25 worldName (20)
//   46 flags, 10 strings of 20 · 256 boardTime · 258 boardTimeStamp · 260 playedFlag
//   261 reserved2, 14 bytes. The world editor keeps a world's font program name in reserved2 from
//   its third byte (header offset 267): up to 12 characters, ended by a zero byte. It also marks
//   the worlds it writes with ":)" in reserved1 and "42" in boardTimeStamp.
//
// BoardInfo (86 bytes):
//
//   0 maxShots · 1 isDark · 2 exits north, south, west, east · 6 reenterWhenZapped
//   7 message (58) · 66 entryX · 67 entryY · 68 timeLimit · 70 reserved, 16 bytes
//
// Stat record (33 bytes):
//
//   0 x · 1 y · 2 stepX · 4 stepY · 6 cycle · 8 p1 · 9 p2 · 10 p3 · 11 follower · 13 leader
//   15 underElement · 16 underColour · 17 program reference, 4 bytes (meaningless in a file)
//   21 programPos · 23 programLength · 25 reserved, 8 bytes
//
// Every reader here is bounds-checked: it never reads outside the bytes it is given, and a block
// or header that breaks the format is refused with what broke it, before anything is taken.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/pstring.h"

namespace format {

using common::ByteReader;
using common::ByteWriter;
using common::PString;

// ---- Sizes and limits --------------------------------------------------------------------

constexpr int kBoardWidth = 60;
constexpr int kBoardHeight = 25;
constexpr int kCells = kBoardWidth * kBoardHeight;
constexpr int kMaxBoard = 100;  // boards 0..100
constexpr int kMaxStat = 150;   // stats 0..150
constexpr int kMaxFlags = 10;

constexpr size_t kWorldHeaderSize = 512;
constexpr size_t kWorldInfoSize = 275;
constexpr size_t kBoardInfoSize = 86;
constexpr size_t kStatRecordSize = 33;
constexpr int kTitleLength = 50;
constexpr size_t kTitleSize = 1 + kTitleLength;
constexpr int kNameLength = 20;  // the world name and each flag
constexpr int kMessageLength = 58;
constexpr size_t kRunSize = 3;
constexpr int kMaxRun = 255;  // cells in a run as written
// A board record's byte count is a signed 16-bit number: no block may be longer.
constexpr size_t kMaxBlockSize = 32767;
constexpr size_t kRecordCountSize = 2;  // the byte count before a board block
// The longest program a stat can say it has (its length is signed 16-bit).
constexpr int kMaxProgramLength = 32767;

constexpr int16_t kWorldMarker = -1;
constexpr size_t kInfoAt = 4;       // where WorldInfo starts after the marker and boardCount
constexpr size_t kOlderInfoAt = 2;  // and in the older header, after boardCount alone
// The unused bytes of a marked header after WorldInfo.
constexpr size_t kHeaderPadSize = kWorldHeaderSize - kInfoAt - kWorldInfoSize;
// Where the world name lies in a marked header, for whoever reads no more of a file than that.
constexpr size_t kWorldNameAt = kInfoAt + 25;

// ---- Records -----------------------------------------------------------------------------

struct Tile {
  uint8_t element = 0;
  uint8_t colour = 0;  // for the text elements, the character shown
  bool operator==(const Tile&) const = default;
};

struct BoardInfo {
  uint8_t maxShots = 255;
  uint8_t isDark = 0;  // 8-bit booleans stay bytes: a file's 2 must be written back as 2
  std::array<uint8_t, 4> exits{};  // north, south, west, east
  uint8_t reenterWhenZapped = 0;
  PString<kMessageLength> message;
  uint8_t entryX = 0;
  uint8_t entryY = 0;
  int16_t timeLimit = 0;
  std::array<uint8_t, 16> reserved{};
};

// The format's own stat record holds no program: the 4 bytes of a file's program reference are
// kept in programField.
struct NoProgram {};

// A stat's record, with room where the record has its program reference for what the record's
// holder keeps in memory instead (the game: the program block the stat runs). The defaults are
// those of a stat made from nothing: no follower, no leader.
template <class Program = NoProgram>
struct StatOf {
  uint8_t x = 0;
  uint8_t y = 0;
  int16_t stepX = 0;
  int16_t stepY = 0;
  int16_t cycle = 0;
  uint8_t p1 = 0;
  uint8_t p2 = 0;
  uint8_t p3 = 0;
  int16_t follower = -1;
  int16_t leader = -1;
  uint8_t underElement = 0;
  uint8_t underColour = 0;
  [[no_unique_address]] Program program{};
  std::array<uint8_t, 4> programField{};  // the program reference's bytes, kept as read
  int16_t programPos = 0;
  int16_t programLength = 0;
  std::array<uint8_t, 8> reserved{};
};
using Stat = StatOf<>;

// Where each field of a stat record lies, for those who keep stats as their bytes.
namespace stat {
constexpr int X = 0, Y = 1, StepX = 2, StepY = 4, Cycle = 6, P1 = 8, P2 = 9, P3 = 10, Follower = 11,
              Leader = 13, UnderElement = 15, UnderColour = 16, Program = 17, ProgramPos = 21,
              ProgramLength = 23, Reserved = 25;
}  // namespace stat

struct WorldInfo {
  int16_t ammo = 0;
  int16_t gems = 0;
  std::array<uint8_t, 7> keys{};
  int16_t health = 100;
  int16_t currentBoard = 0;
  int16_t torches = 0;
  int16_t torchTicks = 0;
  int16_t energizerTicks = 0;
  std::array<uint8_t, 2> reserved1{};
  int16_t score = 0;
  PString<kNameLength> worldName;
  std::array<PString<kNameLength>, kMaxFlags> flags{};
  int16_t boardTime = 0;
  int16_t boardTimeStamp = 0;
  uint8_t playedFlag = 0;
  std::array<uint8_t, 14> reserved2{};
};

// ---- Record bytes ------------------------------------------------------------------------

// A tile's two bytes as one number, in the order they lie in memory and in a run: tiles are
// compared and copied whole this way.
inline uint16_t TileBits(Tile t) {
  static_assert(sizeof(Tile) == sizeof(uint16_t));
  uint16_t v;
  std::memcpy(&v, &t, sizeof v);
  return v;
}

void WriteWorldInfo(ByteWriter& w, const WorldInfo& info);
// False, with info as it was, when the bytes end inside the record.
bool ReadWorldInfo(ByteReader& r, WorldInfo& info);
void WriteBoardInfo(ByteWriter& w, const BoardInfo& info);
bool ReadBoardInfo(ByteReader& r, BoardInfo& info);
// The stat's record with programLength as given (the block's writer decides it). Both leave the
// program its holder keeps alone.
template <class Program>
void WriteStat(ByteWriter& w, const StatOf<Program>& stat, int16_t programLength);
template <class Program>
bool ReadStat(ByteReader& r, StatOf<Program>& stat);

// The same at a pointer, for the board block's hot paths: the caller has checked that the bytes
// are there (a checked block, or room for the record). Put returns the byte after the record.
inline int16_t WordAt(const uint8_t* p) {
  uint16_t u;
  std::memcpy(&u, p, 2);
  if constexpr (std::endian::native != std::endian::little)
    u = static_cast<uint16_t>(u << 8 | u >> 8);
  return static_cast<int16_t>(u);
}
inline uint8_t* PutWord(uint8_t* p, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  if constexpr (std::endian::native != std::endian::little)
    u = static_cast<uint16_t>(u << 8 | u >> 8);
  std::memcpy(p, &u, 2);
  return p + 2;
}

namespace detail {

inline uint8_t* PutU8(uint8_t* p, uint8_t v) {
  *p = v;
  return p + 1;
}
template <size_t N>
uint8_t* PutBytes(uint8_t* p, const std::array<uint8_t, N>& a) {
  std::memcpy(p, a.data(), N);
  return p + N;
}
inline const uint8_t* GetU8(const uint8_t* p, uint8_t& v) {
  v = *p;
  return p + 1;
}
inline const uint8_t* GetI16(const uint8_t* p, int16_t& v) {
  v = WordAt(p);
  return p + 2;
}
template <size_t N>
const uint8_t* GetBytes(const uint8_t* p, std::array<uint8_t, N>& a) {
  std::memcpy(a.data(), p, N);
  return p + N;
}

}  // namespace detail

// A record is composed in place and written or read in one piece: boards are packed and
// unpacked on every board change, so these are inline.

inline uint8_t* PutBoardInfo(uint8_t* p, const BoardInfo& info) {
  p = detail::PutU8(p, info.maxShots);
  p = detail::PutU8(p, info.isDark);
  p = detail::PutBytes(p, info.exits);
  p = detail::PutU8(p, info.reenterWhenZapped);
  p = detail::PutU8(p, info.message.length);
  p = detail::PutBytes(p, info.message.bytes);
  p = detail::PutU8(p, info.entryX);
  p = detail::PutU8(p, info.entryY);
  p = PutWord(p, info.timeLimit);
  return detail::PutBytes(p, info.reserved);
}

inline void GetBoardInfo(const uint8_t* p, BoardInfo& info) {
  p = detail::GetU8(p, info.maxShots);
  p = detail::GetU8(p, info.isDark);
  p = detail::GetBytes(p, info.exits);
  p = detail::GetU8(p, info.reenterWhenZapped);
  p = detail::GetU8(p, info.message.length);
  p = detail::GetBytes(p, info.message.bytes);
  p = detail::GetU8(p, info.entryX);
  p = detail::GetU8(p, info.entryY);
  p = detail::GetI16(p, info.timeLimit);
  detail::GetBytes(p, info.reserved);
}

template <class Program>
uint8_t* PutStat(uint8_t* p, const StatOf<Program>& s, int16_t programLength) {
  p = detail::PutU8(p, s.x);
  p = detail::PutU8(p, s.y);
  p = PutWord(p, s.stepX);
  p = PutWord(p, s.stepY);
  p = PutWord(p, s.cycle);
  p = detail::PutU8(p, s.p1);
  p = detail::PutU8(p, s.p2);
  p = detail::PutU8(p, s.p3);
  p = PutWord(p, s.follower);
  p = PutWord(p, s.leader);
  p = detail::PutU8(p, s.underElement);
  p = detail::PutU8(p, s.underColour);
  p = detail::PutBytes(p, s.programField);
  p = PutWord(p, s.programPos);
  p = PutWord(p, programLength);
  return detail::PutBytes(p, s.reserved);
}

template <class Program>
void GetStat(const uint8_t* p, StatOf<Program>& s) {
  p = detail::GetU8(p, s.x);
  p = detail::GetU8(p, s.y);
  p = detail::GetI16(p, s.stepX);
  p = detail::GetI16(p, s.stepY);
  p = detail::GetI16(p, s.cycle);
  p = detail::GetU8(p, s.p1);
  p = detail::GetU8(p, s.p2);
  p = detail::GetU8(p, s.p3);
  p = detail::GetI16(p, s.follower);
  p = detail::GetI16(p, s.leader);
  p = detail::GetU8(p, s.underElement);
  p = detail::GetU8(p, s.underColour);
  p = detail::GetBytes(p, s.programField);
  p = detail::GetI16(p, s.programPos);
  p = detail::GetI16(p, s.programLength);
  detail::GetBytes(p, s.reserved);
}

template <class Program>
void WriteStat(ByteWriter& w, const StatOf<Program>& stat, int16_t programLength) {
  std::array<uint8_t, kStatRecordSize> record;
  PutStat(record.data(), stat, programLength);
  w.Bytes(record);
}

template <class Program>
bool ReadStat(ByteReader& r, StatOf<Program>& stat) {
  if (r.remaining() < kStatRecordSize) return r.Skip(kStatRecordSize);
  GetStat(r.here(), stat);
  return r.Skip(kStatRecordSize);
}

inline int16_t ProgramLengthOf(const uint8_t* record) {
  return WordAt(record + stat::ProgramLength);
}
// The bytes of program text that follow a stat record with this programLength.
inline size_t TextSize(int16_t programLength) {
  return programLength > 0 ? static_cast<size_t>(programLength) : 0;
}

// ---- The world header --------------------------------------------------------------------

struct WorldHeader {
  bool older = false;  // the header without the marker
  int16_t boardCount = 0;
  WorldInfo info;
  size_t padAt = kInfoAt + kWorldInfoSize;  // where the unused bytes after WorldInfo start
};

enum class HeaderError {
  None,
  Truncated,      // fewer than 512 bytes
  Incompatible,   // a first word that is negative and not the marker
  TooManyBoards,  // boardCount outside 0..100 (the header holds the boardCount read)
};

// Reads the 512-byte header at the start of bytes.
HeaderError ReadWorldHeader(const uint8_t* bytes, size_t size, WorldHeader& header);
// The 512 bytes of a header in its form; pad, when given, holds the bytes from padAt to 512
// (otherwise they are zeros).
void WriteWorldHeader(ByteWriter& w, const WorldHeader& header, const uint8_t* pad = nullptr);

// The world editor's name for a world's font program, in reserved2 from its third byte.
constexpr size_t kFontNameAt = kInfoAt + kWorldInfoSize - 12;  // 267
constexpr size_t kFontNameLength = 12;
// The font program a world file's header names: the characters from kFontNameAt up to a zero byte
// (at most 12 of them, the zero included in 13 bytes read). "" when the header is not marked, or
// the name holds a control character, a space or a character from 128 up. Only the bare name is
// kept, so the font can only be looked for beside the world.
std::string FontNameOf(const uint8_t* bytes, size_t size);
// Puts name (cut to 12 characters, padded with zero bytes) where FontNameOf finds it.
void SetFontName(WorldInfo& info, std::string_view name);

// ---- Board records -----------------------------------------------------------------------

enum class RecordError {
  None,
  Truncated,     // the byte count or the block runs past the end
  NegativeSize,  // a byte count below 0
};

// Reads the record at r: on success block and size are the bytes of its block (inside r's bytes).
RecordError ReadBoardRecord(ByteReader& r, const uint8_t*& block, size_t& size);
void WriteBoardRecord(ByteWriter& w, const uint8_t* block, size_t size);

// ---- Board blocks ------------------------------------------------------------------------

// What a reader accepts beyond the layout itself. The defaults are the format's own limits.
struct BlockLimits {
  int lowestStatCount = 0;
  int highestStatCount = kMaxStat;
  bool sharedFromEarlier = true;  // a negative programLength must name an earlier stat
};

enum class BlockFault {
  None,
  NoTitle,           // shorter than a title
  TilesCutShort,     // the runs end before the 1500 cells are covered
  InfoCutShort,      // no room for BoardInfo and statCount after the runs
  StatCount,         // statCount outside the limits (BlockParts::statCount holds it)
  StatCutShort,      // stat faultStat's record is cut short
  ProgramCutShort,   // stat faultStat's program text runs past the end
  SharedNotEarlier,  // stat faultStat names a program that is not an earlier stat's
};

// Where the parts of a checked block lie.
struct BlockParts {
  size_t info = 0;   // BoardInfo, after the tile runs
  size_t stats = 0;  // the first stat record, after BoardInfo and statCount
  size_t end = 0;    // the byte after the last stat's text
  int statCount = 0;
  int texts = 0;  // stats with program text of their own
  BlockFault fault = BlockFault::None;
  int faultStat = 0;
};

// A run may pass the last cell by up to 255 cells: room for the cells a block's runs cover.
constexpr int kRunCells = kCells + 256;

namespace detail {

inline int RunCells(const uint8_t* run) { return ((run[0] + 255) & 255) + 1; }  // 0 is 256 cells

// What becomes of the cells while the runs are walked: nothing (a check), row-major tiles, or two
// maps. Each walks the runs from `run` (up to `end`, a whole number of runs) and returns the
// byte after the run that covers the last cell, or null when the runs end first.
struct NoCells {
  const uint8_t* Walk(const uint8_t* run, const uint8_t* end) const {
    int cell = 0;
    while (cell < kCells) {
      // Four runs at a time while all four end before the last cell: a busy board is mostly
      // runs of one cell, and a loaded world is checked whole.
      if (end - run >= 12) {
        const int four = RunCells(run) + RunCells(run + 3) + RunCells(run + 6) + RunCells(run + 9);
        if (cell + four < kCells) {
          cell += four;
          run += 12;
          continue;
        }
      }
      if (run == end) return nullptr;
      cell += RunCells(run);
      run += kRunSize;
    }
    return run;
  }
};

struct RowCells {
  Tile* cells;  // kRunCells
  const uint8_t* Walk(const uint8_t* run, const uint8_t* end) const {
    static_assert(sizeof(Tile) == 2);
    int cell = 0;
    while (cell < kCells) {
      if constexpr (std::endian::native == std::endian::little) {
        // Four runs of one cell are taken in one step.
        if (cell <= kCells - 4 && end - run >= 12) {
          uint64_t a;
          uint32_t b;
          std::memcpy(&a, run, sizeof a);
          std::memcpy(&b, run + 8, sizeof b);
          if ((a & 0x00FF0000FF0000FFu) == 0x0001000001000001u && (b & 0xFF00u) == 0x0100u) {
            const uint64_t four = (a >> 8 & 0xFFFF) | (a >> 32 & 0xFFFF) << 16 |
                                  ((a >> 56) | static_cast<uint64_t>(b & 0xFF) << 8) << 32 |
                                  static_cast<uint64_t>(b >> 16) << 48;
            std::memcpy(static_cast<void*>(cells + cell), &four, sizeof four);
            cell += 4;
            run += 12;
            continue;
          }
        }
      }
      if (run == end) return nullptr;
      const int n = RunCells(run);
      const Tile t{run[1], run[2]};
      cells[cell] = t;
      if (n > 1) std::fill_n(cells + cell + 1, n - 1, t);
      cell += n;
      run += kRunSize;
    }
    return run;
  }
};

struct CellMaps {
  uint8_t* elements;  // kCells each
  uint8_t* colours;
  const uint8_t* Walk(const uint8_t* run, const uint8_t* end) const {
    // Stepped on pointers of their own: a store through one could be a store to any byte, the
    // walker's own pointers included.
    uint8_t* e = elements;
    uint8_t* c = colours;
    uint8_t* const last = elements + kCells;
    for (; e != last; run += kRunSize) {
      if (run == end) return nullptr;
      // Most runs of a busy board are one cell long.
      if (run[0] == 1) {
        *e++ = run[1];
        *c++ = run[2];
        continue;
      }
      const auto n = std::min<ptrdiff_t>(RunCells(run), last - e);
      e = std::fill_n(e, n, run[1]);
      c = std::fill_n(c, n, run[2]);
    }
    return run;
  }
};

inline bool Fail(BlockParts& parts, BlockFault fault, int stat = 0) {
  parts.fault = fault;
  parts.faultStat = stat;
  return false;
}

// No more than the check for the stats.
struct NoStats {
  void operator()(int, const uint8_t*, const uint8_t*) const {}
};

template <class Cells, class Stats = NoStats>
bool WalkBlock(const uint8_t* data, size_t size, const BlockLimits& limits, BlockParts& parts,
               const Cells& cells, Stats&& stats = {}) {
  parts = BlockParts{};
  if (data == nullptr || size < kTitleSize) return Fail(parts, BlockFault::NoTitle);
  const uint8_t* runs = data + kTitleSize;
  const uint8_t* runsEnd = cells.Walk(runs, runs + kRunSize * ((size - kTitleSize) / kRunSize));
  if (runsEnd == nullptr) return Fail(parts, BlockFault::TilesCutShort);
  size_t pos = static_cast<size_t>(runsEnd - data);

  if (size - pos < kBoardInfoSize + 2) return Fail(parts, BlockFault::InfoCutShort);
  parts.info = pos;
  const int statCount = WordAt(data + pos + kBoardInfoSize);
  parts.statCount = statCount;
  if (statCount < limits.lowestStatCount || statCount > limits.highestStatCount)
    return Fail(parts, BlockFault::StatCount);
  pos += kBoardInfoSize + 2;
  parts.stats = pos;

  // Walked on a pointer of its own rather than through a reader: a board has up to 151 stats.
  const uint8_t* p = data + pos;
  size_t left = size - pos;
  for (int i = 0; i <= statCount; ++i) {
    if (left < kStatRecordSize) return Fail(parts, BlockFault::StatCutShort, i);
    const uint8_t* const record = p;
    const int length = ProgramLengthOf(p);
    p += kStatRecordSize;
    left -= kStatRecordSize;
    if (length > 0) {
      if (left < static_cast<size_t>(length)) return Fail(parts, BlockFault::ProgramCutShort, i);
      p += length;
      left -= static_cast<size_t>(length);
      ++parts.texts;
    } else if (length < 0 && limits.sharedFromEarlier && -length >= i) {
      return Fail(parts, BlockFault::SharedNotEarlier, i);
    }
    stats(i, record, p);
  }
  parts.end = size - left;
  return true;
}

}  // namespace detail

// Checks a block against the layout and limits and finds its parts; false with parts.fault set
// when it breaks them. Inline, so that a reader with fixed limits walks as fast as it can.
inline bool CheckBlock(const uint8_t* data, size_t size, const BlockLimits& limits,
                       BlockParts& parts) {
  return detail::WalkBlock(data, size, limits, parts, detail::NoCells{});
}
// The same, also putting the cells of the runs in row order into cells (kRunCells of them; the
// first kCells are the board's), in the same pass.
inline bool CheckBlock(const uint8_t* data, size_t size, const BlockLimits& limits,
                       BlockParts& parts, Tile* cells) {
  return detail::WalkBlock(data, size, limits, parts, detail::RowCells{cells});
}
// The same, putting the board's kCells cells into two maps in row order, elements and colours,
// and handing each stat to eachStat(i, begin, end) as soon as it is checked: the bytes of its
// record and of the program text that follows it. What was handed on before a fault stays where it
// went.
template <class EachStat = detail::NoStats>
bool CheckBlock(const uint8_t* data, size_t size, const BlockLimits& limits, BlockParts& parts,
                uint8_t* elements, uint8_t* colours, EachStat&& eachStat = {}) {
  return detail::WalkBlock(data, size, limits, parts, detail::CellMaps{elements, colours},
                           eachStat);
}

// The title of a block of at least kTitleSize bytes.
inline void GetTitle(const uint8_t* data, PString<kTitleLength>& title) {
  title.length = data[0];
  std::memcpy(title.bytes.data(), data + 1, kTitleLength);
}

// The title of a block as text, for a list of boards: its characters up to its length, at most
// `kept` of them and only as many as the bytes hold (a block need not be checked).
std::string TitleText(const uint8_t* data, size_t size, size_t kept = kTitleLength);

// Calls each(count, element, colour) for the runs of a checked block, in order.
template <class Each>
void ForEachRun(const uint8_t* data, const BlockParts& parts, Each&& each) {
  for (size_t at = kTitleSize; at < parts.info; at += kRunSize)
    each(data[at], data[at + 1], data[at + 2]);
}

// Calls each(i, record, text, textSize) for stats 0..statCount of a checked block: its 33-byte
// record and the program text that follows it (textSize 0 when it has none of its own).
template <class Each>
void ForEachStat(const uint8_t* data, const BlockParts& parts, Each&& each) {
  const uint8_t* p = data + parts.stats;
  for (int i = 0; i <= parts.statCount; ++i) {
    const size_t text = TextSize(ProgramLengthOf(p));
    each(i, p, p + kStatRecordSize, text);
    p += kStatRecordSize + text;
  }
}

// Reads stats 0..statCount of a checked block into statAt(i) (a Stat, or a record made from one),
// calling each(i, stat, text, textSize) after each with the program text that follows its record.
template <class StatAt, class Each>
void ReadStats(const uint8_t* data, const BlockParts& parts, StatAt&& statAt, Each&& each) {
  const uint8_t* p = data + parts.stats;
  for (int i = 0; i <= parts.statCount; ++i) {
    auto& s = statAt(i);
    GetStat(p, s);
    p += kStatRecordSize;
    const size_t text = TextSize(s.programLength);
    each(i, s, p, text);
    p += text;
  }
}

inline uint8_t* PutTitle(uint8_t* p, const PString<kTitleLength>& title) {
  *p = title.length;
  std::memcpy(p + 1, title.bytes.data(), kTitleLength);
  return p + kTitleSize;
}

// The most bytes the runs of a board take: one run a cell.
constexpr size_t kMostRunBytes = kRunSize * kCells;

// Writes the runs of the board's cells, row by row, each run at most kMaxRun cells: cellAt(x, y)
// gives the tile of column x 1..60, row y 1..25. Returns the byte after the last run.
template <class CellAt>
uint8_t* PutRuns(uint8_t* p, CellAt&& cellAt) {
  // A tile is compared and copied as its two bytes, in the order they lie in the run.
  const auto bits = [&cellAt](int x, int y) { return TileBits(cellAt(x, y)); };
  uint16_t run = bits(1, 1);
  int count = 1;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = y == 1 ? 2 : 1; x <= kBoardWidth; ++x) {
      const uint16_t t = bits(x, y);
      if (t == run && count < kMaxRun) {
        ++count;
        continue;
      }
      p[0] = static_cast<uint8_t>(count);
      std::memcpy(p + 1, &run, sizeof run);
      p += kRunSize;
      run = t;
      count = 1;
    }
  }
  p[0] = static_cast<uint8_t>(count);
  std::memcpy(p + 1, &run, sizeof run);
  return p + kRunSize;
}

}  // namespace format
