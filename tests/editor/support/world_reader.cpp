/*
 * World bytes are decoded front to back through a bounds-checked cursor: the header first, then
 * the board records one after another. Each record's length word tells where the next begins, and
 * a record counts as read only if its fields end exactly there.
 */
#include "tests/editor/support/world_reader.h"

namespace editor_test {

namespace {

// A read past the end returns 0, stays in place and clears ok for good, so callers can read
// several fields and test ok once.
struct Cursor {
  const std::vector<uint8_t> &b;
  size_t at;
  bool ok = true;
  int U8() {
    if (at + 1 > b.size()) {
      ok = false;
      return 0;
    }
    return b[at++];
  }
  int I16() {
    const int lo = U8(), hi = U8();
    return static_cast<int16_t>(lo | hi << 8);
  }
  // The length byte is followed by a field of fixed width, which is consumed whole even when the
  // text is shorter.
  std::string Name(size_t width) {
    const size_t length = static_cast<size_t>(U8());
    std::string s;
    for (size_t i = 0; i < width; ++i) {
      const int c = U8();
      if (i < length) s += static_cast<char>(c);
    }
    return s;
  }
  void Skip(size_t n) {
    if (at + n > b.size())
      ok = false;
    else
      at += n;
  }
};

}  // namespace

bool ReadBoardRecord(const std::vector<uint8_t> &bytes, size_t &at, BoardOnFile &out) {
  Cursor c{bytes, at};
  const int length = c.I16();
  // The length word does not count its own two bytes.
  const size_t end = c.at + static_cast<size_t>(length);
  out.title = c.Name(50);
  while (c.ok && out.element.size() < 1500) {
    int n = c.U8();
    const int element = c.U8(), colour = c.U8();
    // A count byte of 0 stands for 256 cells; a run reaching past cell 1500 is cut there.
    if (n == 0) n = 256;
    for (int i = 0; i < n && out.element.size() < 1500; ++i) {
      out.element.push_back(static_cast<uint8_t>(element));
      out.colour.push_back(static_cast<uint8_t>(colour));
    }
  }
  out.maxShots = c.U8();
  out.isDark = c.U8();
  for (int &exit : out.exits) exit = c.U8();
  out.reenter = c.U8();
  c.Skip(61);
  out.timeLimit = c.I16();
  c.Skip(16);
  // The stored count is one less than the number of stats: 0 means the player alone.
  const int count = c.I16() + 1;
  for (int i = 0; i < count && c.ok; ++i) {
    StatOnFile s;
    s.x = c.U8();
    s.y = c.U8();
    s.stepX = c.I16();
    s.stepY = c.I16();
    s.cycle = c.I16();
    s.p1 = c.U8();
    s.p2 = c.U8();
    s.p3 = c.U8();
    c.Skip(4 + 2 + 4);  // follower, leader, thing under, program reference
    c.Skip(2);          // program position
    s.programLength = c.I16();
    c.Skip(8);
    // A zero or negative length has no program bytes after the record.
    for (int k = 0; k < s.programLength && c.ok; ++k) s.program += static_cast<char>(c.U8());
    out.stats.push_back(s);
  }
  at = end;
  return c.ok && c.at == end;
}

WorldOnFile ReadWorldBytes(const std::vector<uint8_t> &bytes) {
  WorldOnFile w;
  Cursor c{bytes, 0};
  if (c.I16() != -1) return w;
  const int boards = c.I16() + 1;
  w.ammo = c.I16();
  w.gems = c.I16();
  for (int &k : w.keys) k = c.U8();
  w.health = c.I16();
  w.startBoard = c.I16();
  w.torches = c.I16();
  c.Skip(4);
  c.Skip(2);
  w.score = c.I16();
  w.name = c.Name(20);
  for (int i = 0; i < 10; ++i) w.flags.push_back(c.Name(20));
  if (!c.ok || bytes.size() < 512) return w;
  size_t at = 512;
  for (int k = 0; k < boards; ++k) {
    BoardOnFile b;
    // A bad board ends the reading with ok still false, but the boards before it stay in the
    // result.
    if (!ReadBoardRecord(bytes, at, b)) return w;
    w.boards.push_back(std::move(b));
  }
  w.ok = true;
  return w;
}

}  // namespace editor_test
