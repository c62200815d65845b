// The editor's placing tools and its main loop on small boards.
#include "tests/game/editor/editor_fixture.h"

namespace editor_test {
namespace {

int CountElement(Game& g, ElementId element) {
  int n = 0;
  for (int x = 1; x <= kBoardWidth; ++x)
    for (int y = 1; y <= kBoardHeight; ++y) n += g.world.board.tiles[x][y].element == element;
  return n;
}

TEST_F(EditorTest, PatternsPlaceTheirElementInTheEditorColour) {
  BoardBuilder(g).Build();
  g.editor.colour = 12;
  const ElementId expected[] = {kSolid, kNormal, kBreakable, kEmpty, kLine};
  for (int16_t i = 1; i <= 5; ++i) {
    g.editor.patternIndex = i;
    Plot(g, static_cast<int16_t>(10 + i), 5);
    EXPECT_EQ(tile(10 + i, 5), (Tile{expected[i - 1], 12})) << "pattern " << i;
  }
  EXPECT_TRUE(g.editor.modified);
}

TEST_F(EditorTest, CopySlotPlacesThePickedUpTileOrCopiesOfTheStat) {
  BoardBuilder(g)
      .Legend('~', kWater, 0xF9)
      .Legend('O', kObject, 0x0E, StatInit().Cycle(3).P1(65).Program("@bob\r#end\r"))
      .Picture({"~ O"}, 5, 5)
      .Build();
  g.editor.patternIndex = 6;
  g.editor.copyTile = tile(5, 5);
  Plot(g, 10, 10);
  EXPECT_EQ(tile(10, 10), (Tile{kWater, 0xF9}));
  EXPECT_EQ(board().statCount, 1);

  // A stat in the buffer: each plot adds a stat with its parameters and an own copy of its program.
  g.editor.cursorX = 7;
  g.editor.cursorY = 5;
  m.Key('\r');                    // keeps the character
  m.Key('\x1b');                  // leaves the program as it is
  EditorCommand(g, keys::Enter);  // opens the stat dialog
  ASSERT_TRUE(g.editor.copyIsStat);
  Plot(g, 20, 20);
  ASSERT_EQ(board().statCount, 2);
  EXPECT_EQ(tile(20, 20), (Tile{kObject, 0x0E}));
  EXPECT_EQ(stat(2).p1, 65);
  EXPECT_EQ(stat(2).cycle, 3);
  ASSERT_TRUE(stat(2).program);
  EXPECT_NE(stat(2).program, stat(1).program);
  EXPECT_EQ(std::string(stat(2).program->begin(), stat(2).program->end()), "@bob\r#end\r");
}

TEST_F(EditorTest, ThePlayerCannotBeErasedOrPlacedOnto) {
  BoardBuilder(g).PlayerAt(8, 8).Build();
  g.editor.patternIndex = 1;
  Plot(g, 8, 8);
  EXPECT_EQ(tile(8, 8).element, kPlayer);
  EXPECT_FALSE(PrepareCell(g, 8, 8));
  EXPECT_EQ(stat(0).x, 8);
}

TEST_F(EditorTest, AFullStatListRefusesStatsButNotTiles) {
  BoardBuilder(g).Build();
  for (int i = 0; i < 150; ++i)
    AddStat(g, static_cast<int16_t>(1 + i % 50), static_cast<int16_t>(1 + i / 50), kLion, 0x0C, 2,
            Stat{});
  ASSERT_EQ(board().statCount, 150);
  EXPECT_FALSE(RoomForStat(g, 30, 20));
  g.editor.patternIndex = 6;
  g.editor.copyIsStat = true;
  g.editor.copyTile = Tile{kLion, 0x0C};
  g.editor.copyStat.cycle = 2;
  Plot(g, 30, 20);
  EXPECT_EQ(board().statCount, 150);
  EXPECT_EQ(tile(30, 20).element, kEmpty);
  g.editor.patternIndex = 2;
  Plot(g, 30, 20);
  EXPECT_EQ(tile(30, 20).element, kNormal);
}

TEST_F(EditorTest, FloodFillCoversTheWholeConnectedArea) {
  // A cleared board: 1500 cells, the player in one of them. Far more than 256 cells wait at once.
  BoardBuilder(g).PlayerAt(60, 25).Build();
  g.editor.patternIndex = 1;
  g.editor.colour = 9;
  FloodFill(g, 1, 1, tile(1, 1));
  EXPECT_EQ(CountElement(g, kSolid), 1499);
  EXPECT_EQ(tile(60, 25).element, kPlayer);
  EXPECT_EQ(tile(0, 0).element, kBoardEdge);
}

TEST_F(EditorTest, FloodFillStopsAtOtherTilesAndAtOnceOnItsOwnTile) {
  BoardBuilder(g)
      .Legend('#', kNormal, 0x0E)
      .Legend('+', kNormal, 0x0C)
      .Picture({"#####", "#   #", "# # +", "#####"}, 1, 1)
      .Build();
  g.editor.patternIndex = 3;
  g.editor.colour = 10;
  FloodFill(g, 2, 2, tile(2, 2));
  EXPECT_EQ(CountElement(g, kBreakable), 5);
  // Filling a wall of one colour does not spread into the wall of another.
  g.editor.patternIndex = 1;
  FloodFill(g, 1, 1, tile(1, 1));
  EXPECT_EQ(tile(5, 3), (Tile{kNormal, 0x0C}));
  EXPECT_EQ(tile(3, 3), (Tile{kSolid, 10}));
  // The same tile as the target: nothing changes, the fill ends.
  FloodFill(g, 1, 1, tile(1, 1));
  EXPECT_EQ(tile(1, 1), (Tile{kSolid, 10}));
}

TEST_F(EditorTest, ColourCodesAreResolvedForPlacingAndForTheMenus) {
  struct Case {
    uint8_t code;
    int16_t colour;
    uint8_t placed, menu;
  };
  const Case cases[] = {
      {255, 12, 12, 0x1C},   {254, 9, 0x1F, 0x1F},  {254, 15, 0x7F, 0x7F},
      {253, 10, 0x2A, 0x2A}, {0x0C, 9, 0x0C, 0x1C}, {0xF9, 9, 0xF9, 0xF9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlacingColour(c.code, c.colour), c.placed) << int(c.code) << " " << c.colour;
    EXPECT_EQ(MenuColour(c.code, c.colour), c.menu) << int(c.code) << " " << c.colour;
  }
}

TEST_F(EditorTest, SpaceErasesAnOccupiedCellAndPlotsOnAnEmptyOne) {
  BoardBuilder(g).Legend('#', kBreakable, 0x0B).Picture({"#"}, 30, 12).Build();
  m.Key(' ');  // erases the wall under the cursor
  Arrow(pc::scan::Right);
  m.Key(' ');  // plots the first pattern
  RunWithKeys();
  EXPECT_FALSE(ranOut);
  EXPECT_EQ(tile(30, 12).element, kEmpty);
  EXPECT_EQ(tile(31, 12), (Tile{kSolid, 14}));
  EXPECT_EQ(g.editor.cursorX, 31);
}

TEST_F(EditorTest, PatternKeyCyclesThroughTheCopySlotBackToTheFirst) {
  BoardBuilder(g).Build();
  for (int i = 0; i < 5; ++i) m.Key('p');
  m.Key(' ');  // the copy slot: an empty buffer tile in colour 15
  Arrow(pc::scan::Down);
  m.Key('P');
  m.Key(' ');  // back on the first pattern
  RunWithKeys();
  EXPECT_EQ(g.editor.patternIndex, 1);
  EXPECT_EQ(tile(30, 12), (Tile{kEmpty, 15}));
  EXPECT_EQ(tile(30, 13), (Tile{kSolid, 14}));
}

TEST_F(EditorTest, DrawModePlotsWhereverTheCursorGoes) {
  BoardBuilder(g).Build();
  m.Key('\t');
  Arrow(pc::scan::Right, 3);
  m.Key('\t');
  Arrow(pc::scan::Right, 2);
  RunWithKeys();
  for (int x = 30; x <= 33; ++x) EXPECT_EQ(tile(x, 12).element, kSolid) << x;
  EXPECT_EQ(tile(35, 12).element, kEmpty);
}

TEST_F(EditorTest, TextEntryWritesTextElementsByColourAndMovesRight) {
  BoardBuilder(g).Build();
  m.Key('c');  // 15, white
  m.Extended(pc::scan::F4);
  m.Type("Hi");
  m.Key('\r');
  Arrow(pc::scan::Down);
  m.Key('c');  // 9, blue
  m.Extended(pc::scan::F4);
  m.Type("A");
  m.Key('\x1b');  // ends text entry only
  RunWithKeys();
  EXPECT_EQ(tile(30, 12), (Tile{kTextWhite, 'H'}));
  EXPECT_EQ(tile(31, 12), (Tile{kTextWhite, 'i'}));
  EXPECT_EQ(tile(32, 13), (Tile{kTextBlue, 'A'}));
  EXPECT_EQ(g.editor.mode, kEditorModeOff);
  EXPECT_EQ(g.editor.cursorX, 33);
}

TEST_F(EditorTest, EnterOnAPlainTilePicksItUp) {
  BoardBuilder(g).Legend('~', kWater, 0xF9).Picture({"~"}, 30, 12).Build();
  m.Key('\r');
  for (int i = 0; i < 5; ++i) m.Key('p');
  Arrow(pc::scan::Left);
  m.Key(' ');
  RunWithKeys();
  EXPECT_FALSE(g.editor.copyIsStat);
  EXPECT_EQ(tile(29, 12), (Tile{kWater, 0xF9}));
}

TEST_F(EditorTest, CreaturesFromTheMenuStartFromTheirLastValues) {
  BoardBuilder(g).Build();
  F(2);
  m.Key('l');
  m.Key('7');  // intelligence shown as 7: value 6
  m.Key('\r');
  Arrow(pc::scan::Right);
  F(2);
  m.Key('L');
  m.Key('\r');  // accepts the remembered value
  Arrow(pc::scan::Right);
  F(2);
  m.Key('L');
  m.Key('\x1b');  // leaves the prompt: the new lion goes again
  RunWithKeys();
  ASSERT_EQ(board().statCount, 2);
  EXPECT_EQ(tile(30, 12), (Tile{kLion, 0x0C}));
  EXPECT_EQ(stat(1).p1, 6);
  EXPECT_EQ(stat(2).p1, 6);
  EXPECT_EQ(stat(2).x, 31);
  EXPECT_EQ(tile(32, 12).element, kEmpty);
  EXPECT_EQ(g.editor.elementMemory[kLion].p1, 6);
  EXPECT_TRUE(g.editor.copyIsStat);
}

TEST_F(EditorTest, ItemsAndTerrainFromTheMenus) {
  BoardBuilder(g).PlayerAt(5, 5).Build();
  F(1);
  m.Key('d');
  Arrow(pc::scan::Right);
  F(3);
  m.Key('w');
  Arrow(pc::scan::Right);
  F(1);
  m.Key('z');  // the player moves here
  RunWithKeys();
  EXPECT_EQ(tile(30, 12), (Tile{kDoor, 0x6F}));  // code 254 with yellow (14): white on brown
  EXPECT_EQ(tile(31, 12), (Tile{kWater, 0xF9}));
  EXPECT_EQ(tile(32, 12).element, kPlayer);
  EXPECT_EQ(stat(0).x, 32);
  EXPECT_EQ(tile(5, 5).element, kEmpty);
}

TEST_F(EditorTest, ClearBoardRemovesEveryStatButThePlayer) {
  BoardBuilder(g).Legend('L', kLion, 0x0C).Legend('#', kSolid, 0x0E).Picture({"L#L"}, 3, 3).Build();
  m.Key('z');
  m.Key('y');
  RunWithKeys();
  EXPECT_EQ(board().statCount, 0);
  EXPECT_EQ(tile(4, 3).element, kEmpty);
}

TEST_F(EditorTest, ProgramTextBoundKeepsWholeLines) {
  std::vector<std::string> lines(700, std::string(50, 'x'));
  int kept = 0;
  auto text = ProgramFromLines(lines, 700, kept);
  EXPECT_EQ(kept, 642);  // 642 * 51 = 32742; one more line would pass 32767
  EXPECT_EQ(text.size(), 32742u);
  EXPECT_EQ(text.back(), 13);
  auto small = ProgramFromLines({"#end", ""}, 2, kept);
  EXPECT_EQ(kept, 2);
  EXPECT_EQ(std::string(small.begin(), small.end()), "#end\r\r");
  EXPECT_TRUE(ProgramFromLines({}, 0, kept).empty());
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

TEST_F(EditorTest, EnteringAfterPlayDiscardsThePlayedWorld) {
  BoardBuilder(g).Legend('L', kLion, 0x0C).Picture({"L"}, 3, 3).Build();
  g.world.boardCount = 0;
  g.world.info.playedFlag = 1;
  g.world.info.score = 900;
  m.Type("First\r");  // a fresh world has only its title board: the editor adds one
  RunWithKeys();
  EXPECT_FALSE(ranOut);
  EXPECT_EQ(g.world.info.playedFlag, 0);
  EXPECT_EQ(g.world.info.score, 0);
  EXPECT_EQ(g.world.boardCount, 1);
  EXPECT_EQ(g.world.info.currentBoard, 1);
  EXPECT_EQ(board().title, "First");
  EXPECT_EQ(BoardName(g, 0, false), "Title Screen");
  EXPECT_FALSE(g.boardOps.forceVisible);  // the play variant of the table is back
}

}  // namespace
}  // namespace editor_test
