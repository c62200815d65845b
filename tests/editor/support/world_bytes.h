#pragma once
// World files built byte by byte, damaged as a test wants them: a board of
// walls along the top with the player at (30, 13), stats given one by one,
// and the counts and lengths of the file written as given or as they are.
#include <string>
#include <vector>

#include "common/bytes.h"

namespace editor_test {

using Bytes = std::vector<uint8_t>;

struct Stat {
  uint8_t x = 30, y = 13;
  int16_t programLength = 0;  // as written
  std::string program;        // written after the record
  int16_t follower = -1, leader = -1;
};

struct Board {
  std::string title = "Board";
  std::vector<Stat> stats{Stat{}};
  int16_t statCount = -2;  // -2: the number of stats given, less one
  int16_t length = -2;     // of the record; -2: its real length
  size_t cut = 0;          // bytes cut off the end of the record
};

inline Bytes Record(const Board &b) {
  Bytes block;
  common::ByteWriter w(block);
  std::string title = b.title;
  w.U8(static_cast<uint8_t>(title.size()));
  title.resize(50, '\0');
  w.Bytes(reinterpret_cast<const uint8_t *>(title.data()), 50);
  // Tiles: a row of walls, the rest empty, the player at (30, 13).
  const uint8_t runs[] = {60, 21, 14, 255, 0, 0, 255, 0, 0, 179, 0, 0,
                          1,  4,  31, 255, 0, 0, 255, 0, 0, 240, 0, 0};
  w.Bytes(runs, sizeof runs);
  w.U8(255);
  w.Zeros(6);
  w.Zeros(61);
  w.I16(0);
  w.Zeros(16);
  w.I16(b.statCount == -2 ? static_cast<int16_t>(b.stats.size() - 1) : b.statCount);
  for (const Stat &s : b.stats) {
    w.U8(s.x);
    w.U8(s.y);
    w.I16(0);
    w.I16(0);
    w.I16(1);
    w.Zeros(3);
    w.I16(s.follower);
    w.I16(s.leader);
    w.Zeros(2);
    w.I32(0);
    w.I16(0);
    w.I16(s.programLength);
    w.Zeros(8);
    w.Bytes(reinterpret_cast<const uint8_t *>(s.program.data()), s.program.size());
  }
  if (b.cut > 0) block.resize(block.size() > b.cut ? block.size() - b.cut : 0);
  Bytes out;
  common::ByteWriter r(out);
  r.I16(b.length == -2 ? static_cast<int16_t>(block.size()) : b.length);
  r.Bytes(block.data(), block.size());
  return out;
}

inline Bytes World(const std::vector<Board> &boards, int16_t boardCount = -2,
                   int16_t startBoard = 0) {
  Bytes out;
  common::ByteWriter w(out);
  w.I16(-1);
  w.I16(boardCount == -2 ? static_cast<int16_t>(boards.size() - 1) : boardCount);
  w.Zeros(4 + 7);
  w.I16(100);
  w.I16(startBoard);
  w.Zeros(10);
  w.U8(7);
  w.Bytes(reinterpret_cast<const uint8_t *>("HOSTILE"), 7);
  w.Zeros(512 - out.size());
  for (const Board &b : boards) {
    const Bytes r = Record(b);
    w.Bytes(r.data(), r.size());
  }
  return out;
}

}  // namespace editor_test
