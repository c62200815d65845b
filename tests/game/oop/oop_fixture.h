#pragma once
// A game with the real element table on a board built from a picture, and helpers to write
// programs line by line and run them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/elements/element_table.h"
#include "game/engine/board_ops.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/world/shared.h"
#include "tests/support/board_builder.h"
#include "tests/support/test_machine.h"

namespace oop_test {

using namespace game;
using testing_support::BoardBuilder;
using testing_support::StatInit;

// Program lines, each ended by a carriage return.
inline std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r";
  return text;
}

class OopTest : public ::testing::Test {
 protected:
  OopTest() : g(*m) {
    BuildElementTable(g, false);
    g.elementsState.hintFlags.fill(true);
    g.state.currentStat = 0;
  }

  // One object with the program at (x, y), the player at (px, py).
  void OneObject(const std::string& program, int16_t x = 10, int16_t y = 10, int16_t px = 30,
                 int16_t py = 20) {
    BoardBuilder(g)
        .Legend('O', kObject, 0x0F, StatInit().Program(program).P1(2))
        .Picture({"O"}, x, y)
        .PlayerAt(px, py)
        .Build();
  }

  int16_t Run(int16_t i = 1) { return RunObjectTracked(g, i, stat(i).programPos, "Test"); }
  // Runs the object and gives the program position it stopped at.
  int16_t RunAt(int16_t i = 1) {
    Run(i);
    return stat(i).programPos;
  }
  std::string Message() { return g.world.board.info.message.str(); }
  bool HasMessenger() { return StatIndexAt(g, 0, 0) >= 0; }
  std::string Flag(int slot) { return g.world.info.flags[static_cast<size_t>(slot - 1)].str(); }

  Board& board() { return g.world.board; }
  Stat& stat(int i) { return g.world.board.stats[static_cast<size_t>(i)]; }
  Tile& tile(int x, int y) { return g.world.board.tiles[x][y]; }

  testing_support::TestMachine m;
  Game g;
};

}  // namespace oop_test
