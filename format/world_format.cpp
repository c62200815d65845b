// The one reader and writer of the world format's bytes (the format is told in world_format.h).
#include "format/world_format.h"

#include <algorithm>

#include "common/file_names.h"

namespace format {

void WriteWorldInfo(ByteWriter& w, const WorldInfo& info) {
  w.I16(info.ammo);
  w.I16(info.gems);
  w.Bytes(info.keys);
  w.I16(info.health);
  w.I16(info.currentBoard);
  w.I16(info.torches);
  w.I16(info.torchTicks);
  w.I16(info.energizerTicks);
  w.Bytes(info.reserved1);
  w.I16(info.score);
  w.String(info.worldName);
  for (const auto& flag : info.flags) w.String(flag);
  w.I16(info.boardTime);
  w.I16(info.boardTimeStamp);
  w.U8(info.playedFlag);
  w.Bytes(info.reserved2);
}

bool ReadWorldInfo(ByteReader& r, WorldInfo& info) {
  WorldInfo v;
  r.I16(v.ammo);
  r.I16(v.gems);
  r.Bytes(v.keys);
  r.I16(v.health);
  r.I16(v.currentBoard);
  r.I16(v.torches);
  r.I16(v.torchTicks);
  r.I16(v.energizerTicks);
  r.Bytes(v.reserved1);
  r.I16(v.score);
  r.String(v.worldName);
  for (auto& flag : v.flags) r.String(flag);
  r.I16(v.boardTime);
  r.I16(v.boardTimeStamp);
  r.U8(v.playedFlag);
  r.Bytes(v.reserved2);
  if (!r.ok()) return false;
  info = v;
  return true;
}

void WriteBoardInfo(ByteWriter& w, const BoardInfo& info) {
  std::array<uint8_t, kBoardInfoSize> record;
  PutBoardInfo(record.data(), info);
  w.Bytes(record);
}

bool ReadBoardInfo(ByteReader& r, BoardInfo& info) {
  if (r.remaining() < kBoardInfoSize) return r.Skip(kBoardInfoSize);
  GetBoardInfo(r.here(), info);
  return r.Skip(kBoardInfoSize);
}

void WriteStat(ByteWriter& w, const Stat& s, int16_t programLength) {
  std::array<uint8_t, kStatRecordSize> record;
  PutStat(record.data(), s, programLength);
  w.Bytes(record);
}

bool ReadStat(ByteReader& r, Stat& stat) {
  if (r.remaining() < kStatRecordSize) return r.Skip(kStatRecordSize);
  GetStat(r.here(), stat);
  return r.Skip(kStatRecordSize);
}

// ---- The world header --------------------------------------------------------------------

HeaderError ReadWorldHeader(const uint8_t* bytes, size_t size, WorldHeader& header) {
  if (bytes == nullptr || size < kWorldHeaderSize) return HeaderError::Truncated;
  ByteReader r(bytes, size);
  WorldHeader h;
  int16_t first = 0;
  r.I16(first);
  h.boardCount = first;
  if (first == kWorldMarker) {
    r.I16(h.boardCount);
  } else if (first < 0) {
    return HeaderError::Incompatible;
  } else {
    h.older = true;
  }
  ReadWorldInfo(r, h.info);
  h.padAt = r.position();
  header = h;
  if (h.boardCount < 0 || h.boardCount > kMaxBoard) return HeaderError::TooManyBoards;
  return HeaderError::None;
}

void WriteWorldHeader(ByteWriter& w, const WorldHeader& header, const uint8_t* pad) {
  const size_t start = w.size();
  if (!header.older) w.I16(kWorldMarker);
  w.I16(header.boardCount);
  WriteWorldInfo(w, header.info);
  const size_t padSize = kWorldHeaderSize - (w.size() - start);
  if (pad)
    w.Bytes(pad, padSize);
  else
    w.Zeros(padSize);
}

std::string FontNameOf(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size <= kFontNameAt || WordAt(bytes) != kWorldMarker) return "";
  std::string name;
  for (size_t i = 0; i <= kFontNameLength && kFontNameAt + i < size; ++i) {
    const uint8_t c = bytes[kFontNameAt + i];
    name += static_cast<char>((c >= 1 && c <= 31) || c >= 128 ? ' ' : c);
    if (c == 0) break;
  }
  if (name.empty() || name.find(' ') != std::string::npos) return "";
  name.pop_back();
  return common::BareFileName(name);
}

void SetFontName(WorldInfo& info, std::string_view name) {
  constexpr size_t at = kFontNameAt - kInfoAt - (kWorldInfoSize - sizeof(WorldInfo::reserved2));
  const size_t n = std::min(name.size(), kFontNameLength);
  std::fill(info.reserved2.begin() + at, info.reserved2.end(), 0);
  std::copy_n(name.begin(), n, info.reserved2.begin() + at);
}

// ---- Board records -----------------------------------------------------------------------

RecordError ReadBoardRecord(ByteReader& r, const uint8_t*& block, size_t& size) {
  int16_t count = 0;
  if (!r.I16(count)) return RecordError::Truncated;
  if (count < 0) return RecordError::NegativeSize;
  const uint8_t* at = r.here();
  if (!r.Skip(static_cast<size_t>(count))) return RecordError::Truncated;
  block = at;
  size = static_cast<size_t>(count);
  return RecordError::None;
}

void WriteBoardRecord(ByteWriter& w, const uint8_t* block, size_t size) {
  w.I16(static_cast<int16_t>(size));
  w.Bytes(block, size);
}

// ---- Board blocks ------------------------------------------------------------------------

namespace {

int RunCells(const uint8_t* run) { return ((run[0] + 255) & 255) + 1; }  // 0 is 256 cells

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
    for (int cell = 0; cell < kCells; run += kRunSize) {
      if (run == end) return nullptr;
      // Most runs of a busy board are one cell long.
      if (run[0] == 1) {
        elements[cell] = run[1];
        colours[cell] = run[2];
        ++cell;
        continue;
      }
      const int n = std::min(RunCells(run), kCells - cell);
      std::fill_n(elements + cell, n, run[1]);
      std::fill_n(colours + cell, n, run[2]);
      cell += n;
    }
    return run;
  }
};

bool Fail(BlockParts& parts, BlockFault fault, int stat = 0) {
  parts.fault = fault;
  parts.faultStat = stat;
  return false;
}

template <class Cells>
bool Walk(const uint8_t* data, size_t size, const BlockLimits& limits, BlockParts& parts,
          const Cells& cells) {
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
  }
  parts.end = size - left;
  return true;
}

}  // namespace

std::string TitleText(const uint8_t* data, size_t size, size_t kept) {
  if (data == nullptr || size == 0) return "";
  const size_t n = std::min({static_cast<size_t>(data[0]), kept, size_t{kTitleLength}, size - 1});
  return std::string(data + 1, data + 1 + n);
}

bool CheckBlock(const uint8_t* data, size_t size, const BlockLimits& limits, BlockParts& parts) {
  return Walk(data, size, limits, parts, NoCells{});
}

bool CheckBlock(const uint8_t* data, size_t size, const BlockLimits& limits, BlockParts& parts,
                Tile* cells) {
  return Walk(data, size, limits, parts, RowCells{cells});
}

bool CheckBlock(const uint8_t* data, size_t size, const BlockLimits& limits, BlockParts& parts,
                uint8_t* elements, uint8_t* colours) {
  return Walk(data, size, limits, parts, CellMaps{elements, colours});
}

}  // namespace format
