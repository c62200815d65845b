#pragma once
// The in-memory world: the records of the world format (format/world_format.h), and the board
// being played and the world as the game holds them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "format/world_format.h"
#include "game/world/shared.h"
#include "game/world/stat_index.h"

namespace game {

using ElementId = uint8_t;

// The records of the file format are the game's own records.
using format::BoardInfo;
using format::kBoardHeight;
using format::kBoardWidth;
using format::kMaxBoard;
using format::kMaxFlags;
using format::kMaxStat;
using format::Tile;
using format::WorldInfo;

constexpr int kStatSlots = kMaxStat + 2;  // storage for indices 0..151
constexpr int kPackBufferSize = 20000;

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

// A stat in play: its record, with the program block it runs where the record has its program
// reference.
struct Stat : format::StatOf<Program> {};

struct Board {
  PString<format::kTitleLength> title;
  Tile tiles[kBoardWidth + 2][kBoardHeight + 2];  // [x][y], x 0..61, y 0..26
  BoardInfo info;
  int16_t statCount = 0;
  std::array<Stat, kStatSlots> stats{};
  // Kept beside the list, never stored in a file: the stat on each cell, for StatIndexAt.
  StatIndex statIndex;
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
