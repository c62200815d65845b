// The records' bytes and the packed board block.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "game/world/file_format.h"

namespace game {

namespace {

constexpr int kCells = kBoardWidth * kBoardHeight;
constexpr int kMaxRun = 255;

}  // namespace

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

bool ReadBoardInfo(ByteReader& r, BoardInfo& info) {
  BoardInfo v;
  r.U8(v.maxShots);
  r.U8(v.isDark);
  r.Bytes(v.exits);
  r.U8(v.reenterWhenZapped);
  r.String(v.message);
  r.U8(v.entryX);
  r.U8(v.entryY);
  r.I16(v.timeLimit);
  r.Bytes(v.reserved);
  if (!r.ok()) return false;
  info = v;
  return true;
}

namespace {

// A stat record is composed in place and written or read in one piece: boards are packed and
// unpacked on every board change, so this is a hot path.
uint8_t* PutU8(uint8_t* p, uint8_t v) {
  *p = v;
  return p + 1;
}
// Where the machine is little-endian a 16-bit field is copied as it is: written byte by byte, the
// compiler gathers a record's fields in a scratch word first and then waits to read it back.
uint8_t* PutI16(uint8_t* p, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  if constexpr (std::endian::native != std::endian::little)
    u = static_cast<uint16_t>(u << 8 | u >> 8);
  std::memcpy(p, &u, 2);
  return p + 2;
}
template <size_t N>
uint8_t* PutBytes(uint8_t* p, const std::array<uint8_t, N>& a) {
  std::memcpy(p, a.data(), N);
  return p + N;
}
const uint8_t* GetU8(const uint8_t* p, uint8_t& v) {
  v = *p;
  return p + 1;
}
int16_t I16At(const uint8_t* p) {
  uint16_t u;
  std::memcpy(&u, p, 2);
  if constexpr (std::endian::native != std::endian::little)
    u = static_cast<uint16_t>(u << 8 | u >> 8);
  return static_cast<int16_t>(u);
}
const uint8_t* GetI16(const uint8_t* p, int16_t& v) {
  v = I16At(p);
  return p + 2;
}
template <size_t N>
const uint8_t* GetBytes(const uint8_t* p, std::array<uint8_t, N>& a) {
  std::memcpy(a.data(), p, N);
  return p + N;
}

// Writes the 86 bytes of the board info at p.
uint8_t* PutBoardInfo(uint8_t* p, const BoardInfo& info) {
  p = PutU8(p, info.maxShots);
  p = PutU8(p, info.isDark);
  p = PutBytes(p, info.exits);
  p = PutU8(p, info.reenterWhenZapped);
  p = PutU8(p, info.message.length);
  p = PutBytes(p, info.message.bytes);
  p = PutU8(p, info.entryX);
  p = PutU8(p, info.entryY);
  p = PutI16(p, info.timeLimit);
  return PutBytes(p, info.reserved);
}

// Where programLength sits in a stat record.
constexpr size_t kLengthOffset = 23;

// Writes the 33 bytes of a stat record at p.
uint8_t* PutStat(uint8_t* p, const Stat& s, int16_t programLength) {
  p = PutU8(p, s.x);
  p = PutU8(p, s.y);
  p = PutI16(p, s.stepX);
  p = PutI16(p, s.stepY);
  p = PutI16(p, s.cycle);
  p = PutU8(p, s.p1);
  p = PutU8(p, s.p2);
  p = PutU8(p, s.p3);
  p = PutI16(p, s.follower);
  p = PutI16(p, s.leader);
  p = PutU8(p, s.underElement);
  p = PutU8(p, s.underColour);
  p = PutBytes(p, s.programField);
  p = PutI16(p, s.programPos);
  p = PutI16(p, programLength);
  return PutBytes(p, s.reserved);
}

// Reads every field of the 33-byte record at p into s, all but the program reference.
void GetStat(const uint8_t* p, Stat& s) {
  p = GetU8(p, s.x);
  p = GetU8(p, s.y);
  p = GetI16(p, s.stepX);
  p = GetI16(p, s.stepY);
  p = GetI16(p, s.cycle);
  p = GetU8(p, s.p1);
  p = GetU8(p, s.p2);
  p = GetU8(p, s.p3);
  p = GetI16(p, s.follower);
  p = GetI16(p, s.leader);
  p = GetU8(p, s.underElement);
  p = GetU8(p, s.underColour);
  p = GetBytes(p, s.programField);
  p = GetI16(p, s.programPos);
  p = GetI16(p, s.programLength);
  GetBytes(p, s.reserved);
}

}  // namespace

void WriteBoardInfo(ByteWriter& w, const BoardInfo& info) {
  std::array<uint8_t, kBoardInfoSize> record;
  PutBoardInfo(record.data(), info);
  w.Bytes(record);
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

namespace {

// A tile as a run stores it, left uninitialised until a run fills it.
struct Cell {
  uint8_t element;
  uint8_t colour;
};
static_assert(sizeof(Cell) == 2);

// Where the parts of a checked block begin.
struct BlockParts {
  size_t info = 0;   // the board info, after the tile runs
  size_t stats = 0;  // the first stat record, after the info and statCount
  int statCount = 0;
  int texts = 0;  // stats with a program text of their own
};

// Checks a block from start to end and finds its parts. With Expand it also expands the tile
// runs into cells, row by row; a run may pass the last cell, so cells holds kCells + 256.
template <bool Expand>
bool CheckBlock(const uint8_t* data, size_t size, BlockParts& parts, Cell* cells) {
  if (size < kTitleSize) return false;
  size_t pos = kTitleSize;

  const uint8_t* run = data + pos;
  const uint8_t* const end = run + 3 * ((size - pos) / 3);
  int cell = 0;
  while (cell < kCells) {
    if constexpr (Expand && std::endian::native == std::endian::little) {
      // A busy board is mostly runs of one cell: four of them are taken in one step.
      if (cell <= kCells - 4 && end - run >= 12) {
        uint64_t a;
        uint32_t b;
        std::memcpy(&a, run, sizeof a);
        std::memcpy(&b, run + 8, sizeof b);
        if ((a & 0x00FF0000FF0000FFu) == 0x0001000001000001u && (b & 0xFF00u) == 0x0100u) {
          const uint64_t four = (a >> 8 & 0xFFFF) | (a >> 32 & 0xFFFF) << 16 |
                                ((a >> 56) | static_cast<uint64_t>(b & 0xFF) << 8) << 32 |
                                static_cast<uint64_t>(b >> 16) << 48;
          std::memcpy(cells + cell, &four, sizeof four);
          cell += 4;
          run += 12;
          continue;
        }
      }
    }
    if (run == end) return false;
    const int n = ((run[0] + 255) & 255) + 1;  // a count of 0 is 256 cells
    if constexpr (Expand) {
      std::memcpy(cells + cell, run + 1, sizeof(Cell));
      if (n > 1) std::fill_n(cells + cell + 1, n - 1, cells[cell]);
    }
    cell += n;
    run += 3;
  }
  pos = static_cast<size_t>(run - data);

  if (size - pos < kBoardInfoSize + 2) return false;
  parts.info = pos;
  const int statCount = I16At(data + pos + kBoardInfoSize);
  if (statCount < 0 || statCount > kMaxStat) return false;
  pos += kBoardInfoSize + 2;
  parts.stats = pos;
  parts.statCount = statCount;
  parts.texts = 0;

  for (int i = 0; i <= statCount; ++i) {
    if (size - pos < kStatRecordSize) return false;
    const int length = I16At(data + pos + kLengthOffset);
    pos += kStatRecordSize;
    if (length > 0) {
      if (size - pos < static_cast<size_t>(length)) return false;
      pos += static_cast<size_t>(length);
      ++parts.texts;
    } else if (length < 0 && -length >= i) {
      return false;  // must name an earlier stat (and never stat 0 itself twice)
    }
  }
  return true;
}

// Room for the shared-pointer records of a board's programs, a few to an allocation instead of
// one each: a board is expanded on every board change. Each program keeps its own count and
// lifetime; a room is given back once the last program made in it is gone and its maker is
// done with it. A board's programs are made and released on the thread that holds the board,
// so the room's count needs no atomic steps.
class ProgramRoom {
 public:
  // Few enough that a room stays among the sizes the heap keeps ready to hand out again.
  static constexpr int kMostSlots = 14;

  static ProgramRoom* Make(int slots) {
    void* memory = ::operator new(SlotsAt() + static_cast<size_t>(slots) * kSlotSize);
    return new (memory) ProgramRoom(slots);
  }
  bool Full() const { return next_ == slots_; }
  void* Take(size_t bytes) {
    if (bytes > kSlotSize || Full()) return ::operator new(bytes);
    ++live_;
    return Slots() + static_cast<size_t>(next_++) * kSlotSize;
  }
  void Give(void* p) {
    const auto* at = static_cast<unsigned char*>(p);
    if (at < Slots() || at >= Slots() + static_cast<size_t>(slots_) * kSlotSize) {
      ::operator delete(p);
      return;
    }
    --live_;
    FreeWhenUnused();
  }
  void MakerDone() {
    makerDone_ = true;
    FreeWhenUnused();
  }

 private:
  // A record holds the two counts, a table pointer, the allocator and the vector: 48 bytes here.
  static constexpr size_t kSlotSize = 64;
  static constexpr size_t kAlign = alignof(std::max_align_t);
  static_assert(kSlotSize % kAlign == 0 && kAlign <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  explicit ProgramRoom(int slots) : slots_(slots) {}
  static constexpr size_t SlotsAt() { return (sizeof(ProgramRoom) + kAlign - 1) / kAlign * kAlign; }
  unsigned char* Slots() { return reinterpret_cast<unsigned char*>(this) + SlotsAt(); }
  void FreeWhenUnused() {
    if (live_ > 0 || !makerDone_) return;
    this->~ProgramRoom();
    ::operator delete(this);
  }

  int slots_;
  int next_ = 0;
  int live_ = 0;
  bool makerDone_ = false;
};

template <class T>
struct RoomAllocator {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  using value_type = T;
  explicit RoomAllocator(ProgramRoom* r) : room(r) {}
  template <class U>
  RoomAllocator(const RoomAllocator<U>& other) : room(other.room) {}  // NOLINT: rebinding
  T* allocate(size_t n) { return static_cast<T*>(room->Take(n * sizeof(T))); }
  void deallocate(T* p, size_t) { room->Give(p); }
  template <class U>
  bool operator==(const RoomAllocator<U>& other) const {
    return room == other.room;
  }
  ProgramRoom* room;
};

}  // namespace

bool ValidateBoardBlock(const uint8_t* data, size_t size) {
  BlockParts parts;
  return data != nullptr && CheckBlock<false>(data, size, parts, nullptr);
}

size_t BoardBlockStatsOffset(const uint8_t* data, size_t size) {
  BlockParts parts;
  return data != nullptr && CheckBlock<false>(data, size, parts, nullptr) ? parts.stats : 0;
}

bool ReadBoardBlock(const uint8_t* data, size_t size, Board& board) {
  // The cells are expanded while the block is checked, and put on the board only once the
  // whole block has proved valid.
  Cell cells[kCells + 256];  // a run may pass the last cell
  BlockParts parts;
  if (data == nullptr || !CheckBlock<true>(data, size, parts, cells)) return false;

  ByteReader r(data, size);
  r.String(board.title);
  // Rows into columns, four rows to a store where the machine is little-endian.
  static_assert(sizeof(Tile) == sizeof(uint16_t) && sizeof(Cell) == sizeof(uint16_t));
  int y = 1;
  if constexpr (std::endian::native == std::endian::little) {
    const auto bits = [](const Cell* c) {
      uint16_t v;
      std::memcpy(&v, c, sizeof v);
      return static_cast<uint64_t>(v);
    };
    for (; y + 3 <= kBoardHeight; y += 4) {
      const Cell* row = cells + (y - 1) * kBoardWidth;
      for (int x = 1; x <= kBoardWidth; ++x, ++row) {
        const uint64_t four = bits(row) | bits(row + kBoardWidth) << 16 |
                              bits(row + 2 * kBoardWidth) << 32 | bits(row + 3 * kBoardWidth) << 48;
        std::memcpy(static_cast<void*>(&board.tiles[x][y]), &four, sizeof four);
      }
    }
  }
  for (; y <= kBoardHeight; ++y) {
    const Cell* row = cells + (y - 1) * kBoardWidth;
    for (int x = 1; x <= kBoardWidth; ++x, ++row)
      board.tiles[x][y] = Tile{row->element, row->colour};
  }
  r.Seek(parts.info);
  ReadBoardInfo(r, board.info);
  board.statCount = static_cast<int16_t>(parts.statCount);

  for (auto& s : board.stats) s.program = nullptr;
  board.statIndex.Invalidate();
  ProgramRoom* room = nullptr;
  int textsLeft = parts.texts;
  const uint8_t* p = data + parts.stats;
  for (int i = 0; i <= parts.statCount; ++i) {
    Stat& s = board.stats[static_cast<size_t>(i)];
    GetStat(p, s);
    p += kStatRecordSize;
    const int length = s.programLength;
    if (length > 0) {
      if (room == nullptr || room->Full()) {
        if (room) room->MakerDone();
        room = ProgramRoom::Make(std::min(textsLeft, ProgramRoom::kMostSlots));
      }
      --textsLeft;
      s.program = std::allocate_shared<std::vector<uint8_t>>(
          RoomAllocator<std::vector<uint8_t>>(room), p, p + length);
      p += length;
    } else if (length < 0) {
      const Stat& shared = board.stats[static_cast<size_t>(-length)];
      s.program = shared.program;
      s.programLength = shared.programLength;
    }
    s.x = std::min<uint8_t>(s.x, kBoardWidth + 1);
    s.y = std::min<uint8_t>(s.y, kBoardHeight + 1);
    if (s.follower < -1 || s.follower > kMaxStat) s.follower = -1;
    if (s.leader < -1 || s.leader > kMaxStat) s.leader = -1;
  }
  if (room) room->MakerDone();
  return true;
}

namespace {

// Which stat last held each program block, so that finding a block's earlier holder takes one
// look-up rather than a pass over the stats before it.
class BlockHolders {
 public:
  int Last(const void* block) const {
    for (size_t h = Hash(block);; h = (h + 1) % kSlots) {
      if (blocks_[h] == nullptr) return 0;
      if (blocks_[h] == block) return holders_[h];
    }
  }
  void Note(const void* block, int holder) {
    size_t h = Hash(block);
    while (blocks_[h] != nullptr && blocks_[h] != block) h = (h + 1) % kSlots;
    blocks_[h] = block;
    holders_[h] = static_cast<int16_t>(holder);
  }

 private:
  static constexpr size_t kSlots = 256;  // well over the stats a board holds
  static size_t Hash(const void* block) {
    const auto v = reinterpret_cast<uintptr_t>(block);
    return static_cast<size_t>((v >> 4) ^ (v >> 13)) % kSlots;
  }
  std::array<const void*, kSlots> blocks_{};
  std::array<int16_t, kSlots> holders_{};
};

// The most a block holds without program texts: texts are only put in while they fit
// kMaxBlockSize, so no block is longer than that.
constexpr size_t kMostWithoutTexts =
    kTitleSize + 3 * kCells + kBoardInfoSize + 2 + (kMaxStat + 1) * kStatRecordSize;
static_assert(kMostWithoutTexts <= kMaxBlockSize);

}  // namespace

std::vector<uint8_t> BoardBytes(const Board& board) {
  // The block is composed in place and copied out once, at its final size.
  std::array<uint8_t, kMaxBlockSize> block;
  uint8_t* p = block.data();
  p = PutU8(p, board.title.length);
  p = PutBytes(p, board.title.bytes);

  // At most one run per cell. A tile is compared and copied as its two bytes.
  const auto bits = [&board](int x, int y) {
    uint16_t t;
    std::memcpy(&t, &board.tiles[x][y], sizeof t);
    return t;
  };
  static_assert(sizeof(Tile) == sizeof(uint16_t));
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
      p += 3;
      run = t;
      count = 1;
    }
  }
  p[0] = static_cast<uint8_t>(count);
  std::memcpy(p + 1, &run, sizeof run);
  p += 3;

  p = PutBoardInfo(p, board.info);
  const int statCount = std::clamp<int>(board.statCount, 0, kMaxStat);
  p = PutI16(p, static_cast<int16_t>(statCount));

  // A program left out for size is written as none; later stats sharing it then share none.
  BlockHolders holders;
  for (int i = 0; i <= statCount; ++i) {
    const Stat& s = board.stats[static_cast<size_t>(i)];
    int length = 0;
    if (s.programLength > 0 && s.program)
      length = std::min<int>(s.programLength, static_cast<int>(s.program->size()));
    // The last earlier stat (never the player) holding the same block.
    int sharedWith = 0;
    if (length > 0) sharedWith = holders.Last(s.program.get());
    if (i >= 1 && s.programLength > 0 && s.program) holders.Note(s.program.get(), i);
    if (sharedWith > 0) {
      p = PutStat(p, s, static_cast<int16_t>(-sharedWith));
      continue;
    }
    const size_t used = static_cast<size_t>(p - block.data());
    const size_t recordsLeft = static_cast<size_t>(statCount - i + 1) * kStatRecordSize;
    if (length > 0 && used + recordsLeft + static_cast<size_t>(length) > kMaxBlockSize) length = 0;
    p = PutStat(p, s, static_cast<int16_t>(length));
    if (length > 0) {
      std::memcpy(p, s.program->data(), static_cast<size_t>(length));
      p += length;
    }
  }
  return std::vector<uint8_t>(block.data(), p);
}

}  // namespace game
