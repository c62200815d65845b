#pragma once
// Which stat stands on each cell of the grid, kept beside the stat list so that finding the stat
// on a cell costs the same on a board of 150 stats as on a board of one.
//
// The answer is always the one a pass over stats 0..statCount (at most the last slot) gives: the
// lowest index standing on the cell, or -1. The index follows the changes it is told of
// (Appended, Removing, Moved); whoever writes stats or statCount in any other way calls
// Invalidate, and the next look-up reads the whole list again. A statCount that differs from the
// one the index was built for also makes it read the list again.
#include <cstdint>

namespace game {

struct Board;

// The lowest index in 0..statCount (at most the last slot) whose stat stands on (x, y), or -1, by
// a pass over the list.
int16_t ScanForStat(const Board& b, int16_t x, int16_t y);

class StatIndex {
 public:
  int16_t At(const Board& b, int16_t x, int16_t y);
  void Invalidate() { built_ = false; }
  // stats[id] was just added at the end of the list (statCount is id now).
  void Appended(const Board& b, int16_t id);
  // stats[id] is about to go; every later stat moves down one place and statCount drops by one.
  void Removing(const Board& b, int16_t id);
  // stats[id] stands on a new cell now; it stood on (oldX, oldY).
  void Moved(const Board& b, int16_t id, uint8_t oldX, uint8_t oldY);

 private:
  static constexpr int kColumns = 62, kRows = 27;
  static constexpr uint8_t kNone = 0xFF;

  bool Fresh(const Board& b) const;
  void Rebuild(const Board& b);
  void Place(int16_t id, uint8_t x, uint8_t y);
  void Lift(const Board& b, int16_t id, uint8_t x, uint8_t y);

  uint8_t lowest_[kColumns][kRows]{};  // kNone: no stat there
  uint8_t count_[kColumns][kRows]{};
  int16_t last_ = -1;    // the stats covered are 0..last_
  int16_t offGrid_ = 0;  // covered stats standing outside the grid
  bool built_ = false;
};

}  // namespace game
