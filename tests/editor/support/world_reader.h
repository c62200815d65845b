#pragma once
// Reads back the boards of a world file the programs wrote, for checks in the end-to-end runs:
// tiles, settings and every stat with its program.
#include <cstdint>
#include <string>
#include <vector>

namespace editor_test {

struct StatOnFile {
  int x = 0, y = 0, stepX = 0, stepY = 0, cycle = 0;
  int p1 = 0, p2 = 0, p3 = 0, programLength = 0;
  std::string program;
};

struct BoardOnFile {
  std::string title;
  std::vector<uint8_t> element, colour;  // 1500 cells each
  int maxShots = 0, isDark = 0, exits[4] = {0, 0, 0, 0}, reenter = 0, timeLimit = 0;
  std::vector<StatOnFile> stats;  // the player first
  uint8_t ElementAt(int x, int y) const {
    return element.at(static_cast<size_t>((y - 1) * 60 + x - 1));
  }
  const StatOnFile *StatAt(int x, int y) const {
    for (const StatOnFile &s : stats)
      if (s.x == x && s.y == y) return &s;
    return nullptr;
  }
};

struct WorldOnFile {
  bool ok = false;
  int ammo = 0, gems = 0, health = 0, startBoard = 0, torches = 0, score = 0;
  int keys[7] = {0, 0, 0, 0, 0, 0, 0};
  std::string name;
  std::vector<std::string> flags;
  std::vector<BoardOnFile> boards;
};

// Boards of a world file (the header at 512 bytes); ok is false when the bytes do not read.
WorldOnFile ReadWorldBytes(const std::vector<uint8_t> &bytes);
// One board record (length word first), as in an exported board file.
bool ReadBoardRecord(const std::vector<uint8_t> &bytes, size_t &at, BoardOnFile &out);

}  // namespace editor_test
