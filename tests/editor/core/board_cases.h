#pragma once
// Small boards for the board view and editing tests: an ASCII picture with a
// legend painted onto a cleared board that holds only the player.
#include <map>
#include <string>
#include <vector>

#include "common/element_ids.h"
#include "editor/state/editor.h"

namespace editor_test {

struct Tile {
  uint8_t element;
  uint8_t colour;
};
using Legend = std::map<char, Tile>;

constexpr int kPlayerX = 30, kPlayerY = 13;

// Every cell empty, no stats but the player at (30, 13).
inline void ResetBoard(editor::Editor &e) {
  editor::EditBoard &b = e.board;
  b.elementMap.fill(0);
  b.colourMap.fill(0);
  b.statMap.fill(0);
  for (auto &s : b.statSlots) s.clear();
  editor::StatBytes player(editor::kStatRecordBytes, 0);
  player[editor::stat::X] = kPlayerX;
  player[editor::stat::Y] = kPlayerY;
  editor::SetStatWord(player, editor::stat::Cycle, 1);
  b.statSlots[1] = player;
  const int cell = editor::CellIndex(kPlayerX, kPlayerY);
  b.elementMap[cell] = common::kPlayer;
  b.colourMap[cell] = 31;
  b.statMap[cell] = 1;
  b.statTotal = 1;
}

// Paints the picture with its top left corner at (x, y); characters missing
// from the legend leave their cell alone.
inline void Paint(editor::Editor &e, int x, int y, const std::vector<std::string> &picture,
                  const Legend &legend) {
  for (size_t row = 0; row < picture.size(); ++row)
    for (size_t col = 0; col < picture[row].size(); ++col) {
      auto it = legend.find(picture[row][col]);
      if (it == legend.end()) continue;
      const int cell = editor::CellIndex(x + static_cast<int>(col), y + static_cast<int>(row));
      e.board.elementMap[cell] = it->second.element;
      e.board.colourMap[cell] = it->second.colour;
    }
}

inline editor::StatBytes MakeStat(int x, int y, int cycle = 1, const std::string &program = "") {
  editor::StatBytes s(editor::kStatRecordBytes, 0);
  s[editor::stat::X] = static_cast<uint8_t>(x);
  s[editor::stat::Y] = static_cast<uint8_t>(y);
  editor::SetStatWord(s, editor::stat::Cycle, static_cast<int16_t>(cycle));
  editor::SetStatWord(s, editor::stat::ProgramLength, static_cast<int16_t>(program.size()));
  s.insert(s.end(), program.begin(), program.end());
  return s;
}

// Puts a tile with a stat in the lowest free slot; returns the slot.
inline int PutStat(editor::Editor &e, int x, int y, uint8_t element, uint8_t colour,
                   editor::StatBytes s) {
  editor::EditBoard &b = e.board;
  int k = 1;
  while (!b.statSlots[k].empty()) ++k;
  s[editor::stat::X] = static_cast<uint8_t>(x);
  s[editor::stat::Y] = static_cast<uint8_t>(y);
  const int cell = editor::CellIndex(x, y);
  b.elementMap[cell] = element;
  b.colourMap[cell] = colour;
  b.statSlots[k] = std::move(s);
  b.statMap[cell] = static_cast<uint8_t>(k);
  ++b.statTotal;
  return k;
}

// Fills the board up to its 151 stats with bears along the top rows.
inline void FillStats(editor::Editor &e) {
  for (int i = 0; e.board.statTotal < editor::kMaxStats; ++i)
    PutStat(e, 1 + i % 60, 1 + i / 60, common::kBear, 6, MakeStat(0, 0, 3));
}

}  // namespace editor_test
