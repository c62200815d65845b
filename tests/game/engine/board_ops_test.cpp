/*
 * Runs the board routines one at a time on small hand-built boards and compares the tiles, the
 * stat list and the screen with known results. BoardBuilder turns a picture and a legend into
 * tiles and stats in g, and m supplies the screen and the random numbers. The player is stat 0 and
 * the others run from 1 to statCount; removing one moves the later ones down, so an index held
 * across a removal may mean another stat. A stat and its tile must agree: adding or moving a stat
 * saves the tile it covers, and removing or moving it puts that tile back.
 */
#include <memory>
#include <set>

#include "tests/game/engine/engine_fixture.h"

namespace engine_test {
namespace {

// A draw operation with a result no element shares by chance in the table below, so an 'x' on the
// screen proves that DrawTile called it.
uint8_t DrawAsX(Game&, int16_t, int16_t) { return 'x'; }

// ---- DrawTile ---------------------------------------------------------------------------------

struct DrawCase {
  const char* name;
  bool dark;
  // Above 0 while a torch burns; the light then reaches cells nearer than 50.
  int16_t torchTicks;
  bool forceVisible;
  bool monochrome;
  ElementId element;
  // For text elements this byte is the character itself, as 65 is 'A', and the attribute follows
  // from the element.
  uint8_t colour;
  int16_t dx, dy;  // offset from the player at (30, 13)
  uint8_t wantChar, wantAttr;
};

TEST_F(EngineTest, DrawTileFollowsDarknessTorchAndTextRules) {
  // Distance is dx squared plus twice dy squared. Thus 7 across gives 49 and is lit, while 5 down
  // gives 2 * 25 = 50 and stays dark.
  const DrawCase cases[] = {
      {"lit empty", false, 0, false, false, kEmpty, 0x44, 3, 0, ' ', 0x0F},
      {"lit wall", false, 0, false, false, kNormal, 0x0E, 3, 0, 178, 0x0E},
      {"dark wall", true, 0, false, false, kNormal, 0x0E, 3, 0, 176, 0x07},
      {"dark torch stays visible", true, 0, false, false, kTorch, 0x06, 3, 0, 157, 0x06},
      {"dark wall in torch light (49 < 50)", true, 100, false, false, kNormal, 0x0E, 7, 0, 178,
       0x0E},
      {"dark wall at the light's edge (50)", true, 100, false, false, kNormal, 0x0E, 0, 5, 176,
       0x07},
      {"dark wall, forced visible", true, 0, true, false, kNormal, 0x0E, 20, 8, 178, 0x0E},
      {"cyan text", false, 0, false, false, kTextCyan, 65, 3, 0, 'A', 0x3F},
      {"cyan text, monochrome", false, 0, false, true, kTextCyan, 65, 3, 0, 'A', 0x30},
      {"white text", false, 0, false, false, kTextWhite, 66, 3, 0, 'B', 0x0F},
      {"drawn by its operation", false, 0, false, false, kStar, 0x0D, 3, 0, 'x', 0x0D},
      {"unknown element id", false, 0, false, false, 200, 0x0D, 3, 0, 32, 0x0D},
  };
  // Both fields are needed: the flag makes DrawTile ask the operation for the character. The
  // attribute still comes from the tile, 0x0D.
  g.elements[kStar].hasDrawProc = true;
  g.elements[kStar].draw = DrawAsX;
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoardBuilder(g).PlayerAt(30, 13).Dark(c.dark).Build();
    g.world.info.torchTicks = c.torchTicks;
    // Each case sets all the switches, also to false, because g lives through the loop and would
    // carry over the previous values.
    g.boardOps.forceVisible = c.forceVisible;
    g.video.monochrome = c.monochrome;
    const int16_t x = 30 + c.dx, y = 13 + c.dy;
    // Written after Build, straight into the grid, so no stat goes with it, not even for the star.
    tile(x, y) = {c.element, c.colour};
    DrawTile(g, x, y);
    EXPECT_EQ(ScreenChar(x, y), c.wantChar);
    EXPECT_EQ(ScreenAttr(x, y), c.wantAttr);
  }
}

TEST_F(EngineTest, DarkBoardShowsThePlayerAndDrawBoardCoversEveryCell) {
  BoardBuilder(g)
      .Legend('#', kNormal, 0x0E)
      .Picture({"####"}, 1, 1)
      .PlayerAt(30, 13)
      .Dark()
      .Build();
  DrawBoard(g);
  // The board is dark and no torch burns, yet the player's own cell is drawn.
  EXPECT_EQ(ScreenChar(30, 13), 2);
  EXPECT_EQ(ScreenChar(1, 1), 176);
  EXPECT_EQ(ScreenChar(60, 25), 176);
  board().info.isDark = 0;
  BuildDissolveOrder(g);
  DrawBoard(g);
  EXPECT_EQ(ScreenChar(1, 1), 178);
  // The last cell of the playfield was dark before and must now be blank, so the second drawing
  // reached it too.
  EXPECT_EQ(ScreenChar(60, 25), ' ');
  // Column 61 belongs to the grid's edge, but on the screen it is already sidebar.
  EXPECT_EQ(ScreenChar(61, 1), 0);  // the sidebar is not touched
}

TEST_F(EngineTest, DissolveOrderIsAShuffleOfThePlayfield) {
  m->random.Seed(7);
  BuildDissolveOrder(g);
  std::set<std::pair<int, int>> cells;
  for (const auto& c : g.boardOps.dissolveOrder) {
    EXPECT_TRUE(OnPlayfield(c[0], c[1]));
    // The set drops repeats, so a cell listed twice would bring the size below 60 * 25 = 1500.
    cells.insert({c[0], c[1]});
  }
  EXPECT_EQ(cells.size(), 1500u);
  const auto first = g.boardOps.dissolveOrder;
  // The same seed must give the same order, so the shuffle may depend on nothing but the random
  // numbers.
  m->random.Seed(7);
  BuildDissolveOrder(g);
  EXPECT_EQ(first, g.boardOps.dissolveOrder);
  // Every swap with the first entry rotates the row-by-row list by one.
  for (int i = 0; i < 1500; ++i) m->random.Script(0);
  BuildDissolveOrder(g);
  EXPECT_EQ(g.boardOps.dissolveOrder[0], (std::array<int16_t, 2>{60, 25}));
  EXPECT_EQ(g.boardOps.dissolveOrder[1], (std::array<int16_t, 2>{1, 1}));
  // (59, 25) was next to last and ends up last, as (60, 25) went to the front.
  EXPECT_EQ(g.boardOps.dissolveOrder[1499], (std::array<int16_t, 2>{59, 25}));
}

TEST_F(EngineTest, GridHelpersNeverLeaveTheGrid) {
  BoardBuilder(g).Build();
  EXPECT_TRUE(InGrid(0, 0));
  EXPECT_TRUE(InGrid(61, 26));
  // The grid runs from 0 to 61 and from 0 to 26, one cell more on each side than the playfield of
  // 1 to 60 and 1 to 25.
  EXPECT_FALSE(InGrid(62, 1));
  EXPECT_FALSE(InGrid(-1, 1));
  EXPECT_FALSE(OnPlayfield(0, 5));
  EXPECT_TRUE(OnPlayfield(60, 25));
  // Off the grid, TileAt hands out an edge tile, so callers can look at a neighbour without
  // checking its place first.
  EXPECT_EQ(TileAt(g, -5, 300).element, kBoardEdge);
  TileAt(g, 100, 100) = {kLion, 1};  // lands nowhere
  // Asked for again after the write, the tile must be an edge once more; otherwise one stray write
  // would change every later look outside.
  EXPECT_EQ(TileAt(g, 100, 100).element, kBoardEdge);
  EXPECT_EQ(Signum(-7), -1);
  EXPECT_EQ(Signum(0), 0);
  EXPECT_EQ(Signum(3), 1);
  EXPECT_EQ(AbsDiff(3, 10), 7);
  EXPECT_EQ(AbsDiff(10, 3), 7);
}

// ---- AddStat / RemoveStat ---------------------------------------------------------------------

TEST_F(EngineTest, AddStatCopiesTemplateProgramAndKeepsUnderTile) {
  BoardBuilder(g).Legend('~', kWater, 0x19).Picture({" ~"}, 10, 10).Build();
  Stat templ;
  templ.p1 = 7;
  // A position beyond the 4 bytes of the program. The new stat must start at 0, not carry this
  // over.
  templ.programPos = 12;
  templ.program = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{'#', 'e', 'n', 'd'});
  templ.programLength = 4;
  AddStat(g, 10, 10, kObject, 0x0E, 3, templ);
  AddStat(g, 11, 10, kBullet, 0x0F, 1, Stat{});
  ASSERT_EQ(board().statCount, 2);
  EXPECT_EQ(stat(1).p1, 7);
  // The cycle is the argument, 3, not the one in the template.
  EXPECT_EQ(stat(1).cycle, 3);
  EXPECT_EQ(stat(1).programPos, 0);
  // The pointers differ but the bytes are equal: the new stat has its own copy, so changing one
  // program leaves the other alone.
  EXPECT_NE(stat(1).program, templ.program);
  EXPECT_EQ(*stat(1).program, *templ.program);
  EXPECT_EQ(tile(10, 10), (Tile{kObject, 0x0E}));
  // Water is placeable on top: the bullet keeps the water's background.
  EXPECT_EQ(tile(11, 10), (Tile{kBullet, 0x1F}));
  EXPECT_EQ(stat(2).underElement, kWater);
  EXPECT_EQ(stat(2).underColour, 0x19);
  // The saved tile, with its full colour, comes back when the stat goes.
  RemoveStat(g, 2);
  EXPECT_EQ(tile(11, 10), (Tile{kWater, 0x19}));
}

TEST_F(EngineTest, FullStatListRefusesNewStats) {
  BoardBuilder(g).Build();
  // Three rows of 50 lions, from (1, 1) to (50, 3), so no two share a cell.
  for (int i = 0; i < 150; ++i)
    AddStat(g, static_cast<int16_t>(1 + i % 50), static_cast<int16_t>(1 + i / 50), kLion, 0x0C, 2,
            Stat{});
  ASSERT_EQ(board().statCount, 150);
  // A copy, not a reference, to compare with after the refused calls.
  const Stat last = stat(150);
  AddStat(g, 30, 20, kLion, 0x0C, 2, Stat{});
  EXPECT_EQ(board().statCount, 150);
  // A refusal must leave the tile alone as well, or a lion would stand there without a stat.
  EXPECT_EQ(tile(30, 20).element, kEmpty);
  // A message needs a messenger stat, for which there is no room.
  DisplayMessage(g, 200, "Hello");
  EXPECT_EQ(board().statCount, 150);
  EXPECT_EQ(StatIndexAt(g, 0, 0), -1);
  EXPECT_FALSE(Shoot(g, kBullet, 30, 20, 1, 0, 0));
  // The message and the shot both fill in fields of the stat they have just added. If they did so
  // after a refusal, they would overwrite the newest lion, number 150.
  EXPECT_EQ(stat(150).p1, last.p1);
  EXPECT_EQ(stat(150).p2, last.p2);
  EXPECT_EQ(stat(150).stepX, last.stepX);
}

TEST_F(EngineTest, SharedProgramLivesUntilItsLastStatGoes) {
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F, StatInit().Program("#end\r", true))
      .Picture({"OO"}, 5, 5)
      .Build();
  // A weak pointer watches the block without keeping it alive. The flag in the legend makes both
  // objects share it.
  std::weak_ptr<std::vector<uint8_t>> block = stat(1).program;
  RemoveStat(g, 1);
  EXPECT_FALSE(block.expired());
  EXPECT_EQ(stat(1).program, block.lock());
  // The second object moved down to index 1 when the first one went, so this removes the last
  // owner.
  RemoveStat(g, 1);
  EXPECT_TRUE(block.expired());
  EXPECT_EQ(board().statCount, 0);
}

TEST_F(EngineTest, RemoveStatAdjustsTheCurrentStat) {
  struct Case {
    int16_t removed, currentBefore, currentAfter;
  };
  // Removing 2 while 5 has its turn moves that stat to 4, so the current index follows. Removing 5
  // itself changes nothing here; stepping back is then up to the caller. The last case shows that
  // an index past the six lions is lowered as well.
  const Case cases[] = {{2, 5, 4}, {5, 5, 5}, {6, 5, 5}, {1, 7, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    BoardBuilder(g).Legend('L', kLion, 0x0C, StatInit()).Picture({"LLLLLL"}, 5, 5).Build();
    g.state.currentStat = c.currentBefore;
    RemoveStat(g, c.removed);
    EXPECT_EQ(g.state.currentStat, c.currentAfter);
    EXPECT_EQ(board().statCount, 5);
    // Lion n was placed at column 4 + n.
    EXPECT_EQ(tile(4 + c.removed, 5).element, kEmpty);
  }
}

TEST_F(EngineTest, RemoveStatRelinksFollowersAndLeaders) {
  BoardBuilder(g)
      .Legend('a', kHead, 0x0C, StatInit().Links(2, -1))
      .Legend('b', kSegment, 0x0C, StatInit().Links(3, 1))
      .Legend('c', kSegment, 0x0C, StatInit().Links(4, 2))
      .Legend('d', kSegment, 0x0C, StatInit().Links(900, 3))  // a stray link from a file
      .Picture({"abcd"}, 5, 5)
      .Build();
  // Taking out b cuts the chain: a loses its follower and c its leader. The rest moves down, so c
  // is now 2 with follower 3, and d is now 3 with leader 2.
  RemoveStat(g, 2);
  ASSERT_EQ(board().statCount, 3);
  EXPECT_EQ(stat(1).follower, -1);
  EXPECT_EQ(stat(2).follower, 3);
  EXPECT_EQ(stat(2).leader, -1);
  EXPECT_EQ(stat(3).leader, 2);
  // The stray link is lowered like any index above the removed one, from 900 to 899, and not
  // followed.
  EXPECT_EQ(stat(3).follower, 899);
  // Indices outside the list do nothing.
  RemoveStat(g, -1);
  // Just past the end, as three stats are left.
  RemoveStat(g, 4);
  EXPECT_EQ(board().statCount, 3);
}

TEST_F(EngineTest, StatIndexAtGivesTheLowestIndexOrMinusOne) {
  BoardBuilder(g).Legend('L', kLion, 0x0C, StatInit()).Picture({"L"}, 5, 5).Build();
  // Now two stats share one cell, the lion as 1 and the bullet as 2.
  AddStat(g, 5, 5, kBullet, 0x0F, 1, Stat{});
  EXPECT_EQ(StatIndexAt(g, 5, 5), 1);
  EXPECT_EQ(StatIndexAt(g, 6, 5), -1);
  // The search must stop at the end of the real list and not trust this count.
  board().statCount = 400;  // a count no list holds
  EXPECT_EQ(StatIndexAt(g, 6, 5), -1);
}

// ---- MoveStat ---------------------------------------------------------------------------------

TEST_F(EngineTest, MoveStatCarriesColourAndUnderTile) {
  struct Case {
    const char* name;
    Tile mover, target;
    // Only the foreground of the mover is kept, and the background is taken from the target if
    // that is a fake wall: 0x0C over 0x2E gives 0x2C.
    uint8_t wantColour;
  };
  const Case cases[] = {
      {"onto empty: foreground only", {kLion, 0x4C}, {kEmpty, 0x30}, 0x0C},
      {"onto fake: keeps its background", {kLion, 0x0C}, {kFake, 0x2E}, 0x2C},
      {"player keeps its whole colour", {kPlayer, 0x1F}, {kFake, 0x2E}, 0x1F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardBuilder(g)
        .Legend('m', c.mover.element, c.mover.colour, StatInit())
        .PlayerAt(60, 1)
        .Picture({"m"}, 10, 10)
        .Build();
    const int16_t id = StatIndexAt(g, 10, 10);
    // Water as the saved tile differs from the empty floor, so the check on the old cell shows it
    // was really put back.
    stat(id).underElement = kWater;
    stat(id).underColour = 0x19;
    tile(11, 10) = c.target;
    MoveStat(g, id, 11, 10);
    EXPECT_EQ(tile(11, 10), (Tile{c.mover.element, c.wantColour}));
    EXPECT_EQ(tile(10, 10), (Tile{kWater, 0x19}));
    // The tile now covered is saved as it was before the move, including its colour.
    EXPECT_EQ(stat(id).underElement, c.target.element);
    EXPECT_EQ(stat(id).underColour, c.target.colour);
    EXPECT_EQ(stat(id).x, 11);
    // MoveStat draws the cell it leaves: the test itself calls no drawing.
    EXPECT_EQ(ScreenChar(10, 10), 176);
    EXPECT_EQ(ScreenAttr(10, 10), 0x19);
  }
}

TEST_F(EngineTest, MoveStatRefusesTargetsOffTheGridAndItsOwnCell) {
  BoardBuilder(g).Legend('L', kLion, 0x0C, StatInit()).Picture({"L"}, 10, 10).Build();
  // Treated as a real move, this would save the lion as its own covered tile and then write the
  // old floor over it.
  MoveStat(g, 1, 10, 10);
  EXPECT_EQ(tile(10, 10).element, kLion);
  MoveStat(g, 1, 70, 10);
  // There is one stat, so index 5 names none and nothing may change.
  MoveStat(g, 5, 11, 10);
  EXPECT_EQ(stat(1).x, 10);
  EXPECT_EQ(tile(10, 10).element, kLion);
}

TEST_F(EngineTest, PlayerStepRedrawsTheTorchLightThatChanged) {
  BoardBuilder(g)
      .Legend('#', kNormal, 0x0E)
      .Legend('@', kPlayer, 0x1F)
      .Picture({"#      @       #"}, 23, 13)
      .Dark()
      .Build();
  // Set before the first drawing, which otherwise would show both walls dark.
  g.world.info.torchTicks = 100;
  DrawBoard(g);
  EXPECT_EQ(ScreenChar(23, 13), 178);  // 7 left of the player: lit
  EXPECT_EQ(ScreenChar(38, 13), 176);  // 8 right: dark
  // No DrawBoard follows, so the changes below come from the move alone. One step east takes the
  // left wall from 49 to 64 and the right wall from 64 to 49.
  MoveStat(g, 0, 31, 13);
  EXPECT_EQ(ScreenChar(23, 13), 176);  // now 8 away: dark again
  EXPECT_EQ(ScreenChar(38, 13), 178);  // now 7 away: lit
  EXPECT_EQ(ScreenChar(31, 13), 2);
}

}  // namespace
}  // namespace engine_test
