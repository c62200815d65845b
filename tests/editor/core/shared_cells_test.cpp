// Boards from files where stats share a cell: the cell stands for the first of
// them, as it does in the game, so that the editor edits the stat the game
// finds there and the player's cell stays the player's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/editing.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "tests/editor/support/editor_fixture.h"
#include "tests/editor/support/world_bytes.h"

namespace {

using editor::CellIndex;
using editor_test::Board;
using editor_test::Stat;

class SharedCells : public editor_test::EditorTest {
 protected:
  void Load(const std::vector<Stat> &stats) {
    Board b;
    b.stats = stats;
    Write("SHARED.OVV", editor_test::World({b}));
    std::string message;
    ASSERT_TRUE(editor::LoadWorldFile(e, "SHARED.OVV", message)) << message;
  }
};

Stat At(uint8_t x, uint8_t y) {
  Stat s;
  s.x = x;
  s.y = y;
  return s;
}

TEST_F(SharedCells, TheCellStandsForItsFirstStat) {
  const struct {
    const char *name;
    std::vector<Stat> stats;  // slot 1 first
    uint8_t x, y;
    int slot;
  } cases[] = {
      {"player and an object", {At(30, 13), At(30, 13)}, 30, 13, 1},
      {"two objects", {At(30, 13), At(31, 13), At(31, 13)}, 31, 13, 2},
      {"three objects, the player apart", {At(30, 13), At(5, 5), At(5, 5), At(5, 5)}, 5, 5, 2},
      {"off the board", {At(30, 13), At(0, 0), At(0, 0)}, 0, 0, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.stats);
    const int cell = c.x == 0 ? editor::kOffBoardCell : CellIndex(c.x, c.y);
    EXPECT_EQ(e.board.statMap[static_cast<size_t>(cell)], c.slot);
  }
}

TEST_F(SharedCells, AStatOnThePlayersCellLeavesThePlayerInPlace) {
  Load({At(30, 13), At(30, 13)});
  e.editing.cursorX = 30;
  e.editing.cursorY = 13;
  e.editing.pattern = 0;  // a solid wall
  editor::PlotAtCursor(e);
  const size_t cell = static_cast<size_t>(CellIndex(30, 13));
  EXPECT_EQ(e.board.elementMap[cell], common::kPlayer);
  EXPECT_EQ(e.board.statMap[cell], 1);
  EXPECT_EQ(e.board.statTotal, 2);
  EXPECT_FALSE(e.board.statSlots[2].empty());
}

TEST_F(SharedCells, RemovingTheFirstStatHandsTheCellToTheNext) {
  Load({At(30, 13), At(5, 5), At(5, 5), At(5, 5)});
  const auto cell = static_cast<size_t>(CellIndex(5, 5));
  const int expected[] = {3, 4, 0};
  for (int next : expected) {
    editor::RemoveStatAt(e, static_cast<int>(cell));
    EXPECT_EQ(e.board.statMap[cell], next);
  }
  EXPECT_EQ(e.board.statTotal, 1);
}

}  // namespace
