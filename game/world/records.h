#pragma once
// The in-memory world: the records of the world file with their given names and widths.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/world/shared.h"
#include "game/world/stat_index.h"

namespace game {

using ElementId = uint8_t;

constexpr int kBoardWidth = 60;
constexpr int kBoardHeight = 25;
constexpr int kMaxBoard = 100;   // boards 0..100
constexpr int kMaxStat = 150;    // stats 0..150
constexpr int kStatSlots = 152;  // storage for indices 0..151
constexpr int kPackBufferSize = 20000;
constexpr int kMaxFlags = 10;

struct Tile {
  uint8_t element = 0;
  uint8_t colour = 0;
  bool operator==(const Tile&) const = default;
};

struct BoardInfo {
  uint8_t maxShots = 255;
  uint8_t isDark = 0;  // 8-bit booleans stay bytes: a file's 2 must be written back as 2
  std::array<uint8_t, 4> exits{};  // north, south, west, east
  uint8_t reenterWhenZapped = 0;
  PString<58> message;
  uint8_t entryX = 0;
  uint8_t entryY = 0;
  int16_t timeLimit = 0;
  std::array<uint8_t, 16> reserved{};
};

// Counts, on this thread, every time a Program starts holding another block (or none). What is
// worked out from the programs of a board (the names its objects answer to) stays valid while
// this count stays the same; code that changes a program's first line or its stat's
// programLength without assigning the Program calls ProgramsChanged().
inline thread_local uint64_t programRevision = 0;
inline void ProgramsChanged() { ++programRevision; }

// A program text block; several stats may share one (same pointer). A shared pointer that
// counts its changes of block in programRevision.
class Program : public std::shared_ptr<std::vector<uint8_t>> {
  using Base = std::shared_ptr<std::vector<uint8_t>>;

 public:
  Program() = default;
  Program(std::nullptr_t) {}                       // NOLINT: as a shared pointer
  Program(Base block) : Base(std::move(block)) {}  // NOLINT: as a shared pointer
  Program(const Program&) = default;
  Program(Program&&) noexcept = default;
  ~Program() = default;

  Program& operator=(const Program& other) { return Hold(other); }
  Program& operator=(Program&& other) noexcept { return Hold(std::move(other)); }
  Program& operator=(const Base& other) { return Hold(other); }
  Program& operator=(Base&& other) noexcept { return Hold(std::move(other)); }
  Program& operator=(std::nullptr_t) { return Hold(Base()); }
  void reset() { Hold(Base()); }

 private:
  template <typename P>
  Program& Hold(P&& other) {
    if (get() != other.get()) ProgramsChanged();
    Base::operator=(std::forward<P>(other));
    return *this;
  }
};

struct Stat {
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
  Program program;                        // the block in memory
  std::array<uint8_t, 4> programField{};  // the 4 bytes of the file record, kept as read
  int16_t programPos = 0;
  int16_t programLength = 0;
  std::array<uint8_t, 8> reserved{};
};

struct Board {
  PString<50> title;
  Tile tiles[kBoardWidth + 2][kBoardHeight + 2];  // [x][y], x 0..61, y 0..26
  BoardInfo info;
  int16_t statCount = 0;
  std::array<Stat, kStatSlots> stats{};
  // Kept beside the list, never stored in a file: the stat on each cell, for StatIndexAt.
  StatIndex statIndex;
};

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
  PString<20> worldName;
  std::array<PString<20>, kMaxFlags> flags{};
  int16_t boardTime = 0;
  int16_t boardTimeStamp = 0;
  uint8_t playedFlag = 0;
  std::array<uint8_t, 14> reserved2{};
};

struct World {
  int16_t boardCount = 0;
  std::array<std::vector<uint8_t>, kMaxBoard + 1> boardData;  // compressed board blocks
  std::array<int16_t, kMaxBoard + 1> boardSize{};
  WorldInfo info;
  Board board;
  PString<50> fileName;
  // Board blocks and the file header are built in growable buffers rather than in a fixed
  // 20000-byte scratch area, so a board packing larger than that is kept whole (up to the
  // 32767 bytes a board record can hold).
};

}  // namespace game
