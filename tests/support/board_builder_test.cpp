/*
 * Builds small pictures on a headless machine, checks the resulting stats and tiles directly, and
 * reads some of them back as text. Every test makes its own machine and game, so no board carries
 * over from one to the next.
 */
#include "tests/support/board_builder.h"

#include <gtest/gtest.h>

#include "tests/support/test_machine.h"

namespace {

using namespace game;
using testing_support::BoardBuilder;
using testing_support::ReadPicture;
using testing_support::StatInit;

TEST(BoardBuilder, PlacesTilesAndStatsInReadingOrder) {
  testing_support::TestMachine m;
  Game g(*m);
  BoardBuilder(g)
      .Legend('#', kSolid, 0x0E)
      .Legend('L', kLion, 0x0C, StatInit().Cycle(2).P1(5))
      .Legend('@', kPlayer, 0x1F)
      .Legend('O', kObject, 0x0F, StatInit().Cycle(3).Program("@me\r#end\r", true))
      .Picture({"#L O#", " @ O ", "  L  "}, 10, 5)
      .Build();
  const Board& b = g.world.board;
  // Five stats in all, the player and four others, since the count is the last index.
  EXPECT_EQ(b.statCount, 4);
  // Column 1 of row 1, from an origin of (10, 5), gives (11, 6).
  EXPECT_EQ(b.stats[0].x, 11);
  EXPECT_EQ(b.stats[0].y, 6);
  EXPECT_EQ(b.stats[1].x, 11);  // first L
  EXPECT_EQ(b.stats[1].p1, 5);
  EXPECT_EQ(b.stats[2].x, 13);  // first O
  EXPECT_EQ(b.stats[3].y, 6);   // second O
  EXPECT_EQ(b.stats[4].y, 7);   // second L
  // Compares the pointers: equal text in two separate blocks would fail.
  EXPECT_EQ(b.stats[2].program, b.stats[3].program);
  EXPECT_EQ(b.stats[2].programLength, 9);
  EXPECT_EQ(b.tiles[10][5].element, kSolid);
  EXPECT_EQ(b.tiles[0][3].element, kBoardEdge);
  EXPECT_EQ(b.tiles[61][26].element, kBoardEdge);
  EXPECT_EQ(b.tiles[1][1].element, kEmpty);

  const std::vector<std::string> expected{"#L O#", " @ O ", "  L  "};
  EXPECT_EQ(
      ReadPicture(g, {{'#', kSolid}, {'L', kLion}, {'@', kPlayer}, {'O', kObject}}, 10, 5, 5, 3),
      expected);
}

TEST(BoardBuilder, WithoutAPlayerPutsOneInTheCorner) {
  testing_support::TestMachine m;
  Game g(*m);
  BoardBuilder(g).Legend('L', kLion, 0x0C, StatInit{}).Picture({"L"}).Build();
  EXPECT_EQ(g.world.board.statCount, 1);
  EXPECT_EQ(g.world.board.stats[0].x, 60);
  EXPECT_EQ(g.world.board.stats[0].y, 25);
  EXPECT_EQ(g.world.board.tiles[60][25].element, kPlayer);
  // Each BoardBuilder starts with an empty legend, so 'x' is unknown here.
  EXPECT_THROW(BoardBuilder(g).Picture({"x"}).Build(), std::logic_error);
}

TEST(BoardBuilder, ReadBackTellsColoursApart) {
  testing_support::TestMachine m;
  Game g(*m);
  BoardBuilder(g).Legend('r', kNormal, 0x0C).Legend('b', kNormal, 0x09).Picture({"rb"}).Build();
  // The third cell lies beyond the picture and was left empty, hence the space.
  const std::vector<std::string> expected{"rb "};
  EXPECT_EQ(ReadPicture(g, {{'r', kNormal, 0x0C}, {'b', kNormal, 0x09}}, 1, 1, 3, 1), expected);
  // An entry without a colour defaults to 0xFF and so matches both tiles.
  const std::vector<std::string> loose{"nn"};
  EXPECT_EQ(ReadPicture(g, {{'n', kNormal}}, 1, 1, 2, 1), loose);
}

}  // namespace
