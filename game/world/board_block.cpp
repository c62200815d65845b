// The game's side of the board block: the board it expands a block into, with program blocks
// shared in memory where the block says so, and the block it packs a board into. The bytes
// themselves are read and written by the world format (format/world_format.h).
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
  format::BlockParts parts;
  return format::CheckBlock(data, size, format::BlockLimits{}, parts);
}

bool ReadBoardBlock(const uint8_t* data, size_t size, Board& board) {
  // The cells are expanded while the block is checked, and put on the board only once the
  // whole block has proved valid.
  // Left uninitialised: the runs write every cell before it is read.
  alignas(Tile) unsigned char cellBytes[sizeof(Tile) * format::kRunCells];
  Tile* const cells = reinterpret_cast<Tile*>(cellBytes);
  format::BlockParts parts;
  if (!format::CheckBlock(data, size, format::BlockLimits{}, parts, cells)) return false;

  format::GetTitle(data, board.title);
  // Rows into columns, four rows to a store where the machine is little-endian.
  static_assert(sizeof(Tile) == sizeof(uint16_t));
  int y = 1;
  if constexpr (std::endian::native == std::endian::little) {
    const auto bits = [](const Tile* c) { return static_cast<uint64_t>(format::TileBits(*c)); };
    for (; y + 3 <= kBoardHeight; y += 4) {
      const Tile* row = cells + (y - 1) * kBoardWidth;
      for (int x = 1; x <= kBoardWidth; ++x, ++row) {
        const uint64_t four = bits(row) | bits(row + kBoardWidth) << 16 |
                              bits(row + 2 * kBoardWidth) << 32 | bits(row + 3 * kBoardWidth) << 48;
        std::memcpy(static_cast<void*>(&board.tiles[x][y]), &four, sizeof four);
      }
    }
  }
  for (; y <= kBoardHeight; ++y) {
    const Tile* row = cells + (y - 1) * kBoardWidth;
    for (int x = 1; x <= kBoardWidth; ++x, ++row) board.tiles[x][y] = *row;
  }
  format::GetBoardInfo(data + parts.info, board.info);
  board.statCount = static_cast<int16_t>(parts.statCount);

  for (auto& s : board.stats) s.program = nullptr;
  board.statIndex.Invalidate();
  ProgramRoom* room = nullptr;
  int textsLeft = parts.texts;
  const auto statAt = [&board](int i) -> Stat& { return board.stats[static_cast<size_t>(i)]; };
  format::ReadStats(data, parts, statAt, [&](int, Stat& s, const uint8_t* text, size_t textSize) {
    // Clamped while the fields just read are at hand.
    s.x = std::min<uint8_t>(s.x, kBoardWidth + 1);
    s.y = std::min<uint8_t>(s.y, kBoardHeight + 1);
    if (s.follower < -1 || s.follower > kMaxStat) s.follower = -1;
    if (s.leader < -1 || s.leader > kMaxStat) s.leader = -1;
    if (textSize > 0) {
      if (room == nullptr || room->Full()) {
        if (room) room->MakerDone();
        room = ProgramRoom::Make(std::min(textsLeft, ProgramRoom::kMostSlots));
      }
      --textsLeft;
      s.program = std::allocate_shared<std::vector<uint8_t>>(
          RoomAllocator<std::vector<uint8_t>>(room), text, text + textSize);
    } else if (s.programLength < 0) {
      const Stat& shared = board.stats[static_cast<size_t>(-s.programLength)];
      s.program = shared.program;
      s.programLength = shared.programLength;
    }
  });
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
    kTitleSize + format::kMostRunBytes + kBoardInfoSize + 2 + (kMaxStat + 1) * kStatRecordSize;
static_assert(kMostWithoutTexts <= kMaxBlockSize);

}  // namespace

std::vector<uint8_t> BoardBytes(const Board& board) {
  // The block is composed in place and copied out once, at its final size.
  std::array<uint8_t, kMaxBlockSize> block;
  uint8_t* p = format::PutTitle(block.data(), board.title);
  p = format::PutRuns(p, [&board](int x, int y) { return board.tiles[x][y]; });
  p = format::PutBoardInfo(p, board.info);
  const int statCount = std::clamp<int>(board.statCount, 0, kMaxStat);
  p = format::PutWord(p, static_cast<int16_t>(statCount));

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
      p = format::PutStat(p, s, static_cast<int16_t>(-sharedWith));
      continue;
    }
    const size_t used = static_cast<size_t>(p - block.data());
    const size_t recordsLeft = static_cast<size_t>(statCount - i + 1) * kStatRecordSize;
    if (length > 0 && used + recordsLeft + static_cast<size_t>(length) > kMaxBlockSize) length = 0;
    p = format::PutStat(p, s, static_cast<int16_t>(length));
    if (length > 0) {
      std::memcpy(p, s.program->data(), static_cast<size_t>(length));
      p += length;
    }
  }
  return std::vector<uint8_t>(block.data(), p);
}

}  // namespace game
