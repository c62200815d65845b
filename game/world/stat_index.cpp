#include "game/world/stat_index.h"

#include <algorithm>
#include <cstring>

#include "game/world/records.h"

namespace game {

namespace {

static_assert(kBoardWidth + 2 == 62 && kBoardHeight + 2 == 27, "the index covers the whole grid");
static_assert(kStatSlots <= 255, "a stat index and a count fit a byte each");

// The stats a look-up considers: 0..statCount, never past the last slot, none for a negative count.
int16_t LastCovered(const Board& b) {
  return static_cast<int16_t>(std::clamp<int>(b.statCount, -1, kStatSlots - 1));
}

bool OnGrid(int x, int y) {
  return x >= 0 && x <= kBoardWidth + 1 && y >= 0 && y <= kBoardHeight + 1;
}

}  // namespace

int16_t ScanForStat(const Board& b, int16_t x, int16_t y) {
  const int16_t last = LastCovered(b);
  for (int16_t i = 0; i <= last; ++i)
    if (b.stats[i].x == x && b.stats[i].y == y) return i;
  return -1;
}

int16_t StatIndex::At(const Board& b, int16_t x, int16_t y) {
  if (!Fresh(b)) Rebuild(b);
  if (OnGrid(x, y)) return lowest_[x][y] == kNone ? -1 : lowest_[x][y];
  // A stat may stand outside the grid (its position is a byte); such boards are rare.
  if (offGrid_ == 0) return -1;
  return ScanForStat(b, x, y);
}

bool StatIndex::Fresh(const Board& b) const { return built_ && last_ == LastCovered(b); }

void StatIndex::Rebuild(const Board& b) {
  std::memset(lowest_, kNone, sizeof lowest_);
  std::memset(count_, 0, sizeof count_);
  offGrid_ = 0;
  last_ = LastCovered(b);
  for (int16_t i = 0; i <= last_; ++i) Place(i, b.stats[i].x, b.stats[i].y);
  built_ = true;
}

void StatIndex::Place(int16_t id, uint8_t x, uint8_t y) {
  if (!OnGrid(x, y)) {
    ++offGrid_;
    return;
  }
  if (count_[x][y]++ == 0 || id < lowest_[x][y]) lowest_[x][y] = static_cast<uint8_t>(id);
}

void StatIndex::Lift(const Board& b, int16_t id, uint8_t x, uint8_t y) {
  if (!OnGrid(x, y)) {
    --offGrid_;
    return;
  }
  if (--count_[x][y] == 0) {
    lowest_[x][y] = kNone;
    return;
  }
  if (lowest_[x][y] != id) return;
  // Another stat shares the cell: the next one up takes its place.
  for (int16_t i = static_cast<int16_t>(id + 1); i <= last_; ++i) {
    if (b.stats[i].x == x && b.stats[i].y == y) {
      lowest_[x][y] = static_cast<uint8_t>(i);
      return;
    }
  }
  built_ = false;  // the counts disagree with the list: read it again
}

void StatIndex::Appended(const Board& b, int16_t id) {
  if (!built_ || last_ != id - 1 || LastCovered(b) != id) {
    built_ = false;
    return;
  }
  last_ = id;
  Place(id, b.stats[id].x, b.stats[id].y);
}

void StatIndex::Removing(const Board& b, int16_t id) {
  if (!Fresh(b) || id < 0 || id > last_) {
    built_ = false;
    return;
  }
  Lift(b, id, b.stats[id].x, b.stats[id].y);
  // Every later stat is renumbered one down, so is every cell whose lowest stat is one of them.
  for (int16_t i = static_cast<int16_t>(id + 1); i <= last_; ++i) {
    const Stat& s = b.stats[i];
    if (OnGrid(s.x, s.y) && lowest_[s.x][s.y] == i) lowest_[s.x][s.y] = static_cast<uint8_t>(i - 1);
  }
  --last_;
}

void StatIndex::Moved(const Board& b, int16_t id, uint8_t oldX, uint8_t oldY) {
  if (!Fresh(b)) {
    built_ = false;
    return;
  }
  if (id < 0 || id > last_) return;  // not a stat any look-up considers
  const Stat& s = b.stats[id];
  if (s.x == oldX && s.y == oldY) return;
  Lift(b, id, oldX, oldY);
  Place(id, s.x, s.y);
}

}  // namespace game
