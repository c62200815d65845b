/*
 * Exercises the editing operations on a live board: plotting and grabbing patterns, moving and
 * jumping, flood fill, replacing, cleaning colours, marking cells and typing text. Each test sets
 * the pattern, the colour and the cursor in e.editing, calls one operation and then looks at the
 * element, colour and stat maps together, since a tile with a stat has to stay consistent across
 * them. A reset board holds just the player, who owns stat 1, so stats placed by a test are
 * numbered from 2. The text tests queue their keys first and end them with Esc, because the mode
 * runs until it is told to leave.
 */
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/editing.h"
#include "editor/core/text_entry.h"
#include "editor/dialogs/screen.h"
#include "tests/editor/core/board_cases.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using namespace common;
using editor::CellIndex;
using editor_test::EditorTest;
using editor_test::Legend;

class EditingTest : public EditorTest {
 protected:
  EditingTest() { editor_test::ResetBoard(e); }
  uint8_t ElementAt(int x, int y) const { return e.board.elementMap[CellIndex(x, y)]; }
  uint8_t ColourAt(int x, int y) const { return e.board.colourMap[CellIndex(x, y)]; }
  int SlotAt(int x, int y) const { return e.board.statMap[CellIndex(x, y)]; }
  void At(int x, int y) {
    e.editing.cursorX = x;
    e.editing.cursorY = y;
  }
  // Counts over the whole board, so a test can also notice cells changed where nothing should have
  // been.
  int Count(uint8_t element) const {
    int n = 0;
    for (uint8_t el : e.board.elementMap) n += el == element;
    return n;
  }
};

TEST_F(EditingTest, SpaceTogglesAPatternOnAndOff) {
  e.editing.pattern = 0;
  e.editing.currentColour = 14;
  At(3, 3);
  editor::PlotAtCursor(e);
  EXPECT_EQ(ElementAt(3, 3), kSolid);
  EXPECT_EQ(ColourAt(3, 3), 14);
  // The cell already holds what the pattern would place, so the second plot takes it away and
  // resets the colour to 0 as well.
  editor::PlotAtCursor(e);
  EXPECT_EQ(ElementAt(3, 3), kEmpty);
  EXPECT_EQ(ColourAt(3, 3), 0);
  // In draw mode it only places.
  e.editing.drawMode = true;
  editor::PlotAtCursor(e);
  editor::PlotAtCursor(e);
  EXPECT_EQ(ElementAt(3, 3), kSolid);
}

TEST_F(EditingTest, BuiltInPatterns) {
  const uint8_t want[] = {kSolid, kNormal, kBreakable, kWater, kEmpty, kLine};
  e.editing.currentColour = 0x1B;
  // Draw mode makes a plot place instead of toggle. That matters for pattern 4: the cell is kEmpty
  // already and still has to take the colour 0x1B.
  e.editing.drawMode = true;
  for (int p = 0; p < 6; ++p) {
    SCOPED_TRACE(p);
    e.editing.pattern = p;
    At(1 + p, 1);
    editor::PlotAtCursor(e);
    EXPECT_EQ(ElementAt(1 + p, 1), want[p]);
    EXPECT_EQ(ColourAt(1 + p, 1), 0x1B);
  }
}

TEST_F(EditingTest, PlottingLeavesThePlayerAndRemovesOtherStats) {
  e.editing.pattern = 1;
  At(editor_test::kPlayerX, editor_test::kPlayerY);
  editor::PlotAtCursor(e);
  EXPECT_EQ(ElementAt(editor_test::kPlayerX, editor_test::kPlayerY), kPlayer);
  // The refusal covers the stat map too. A player tile without its stat, or the reverse, would
  // leave the board inconsistent.
  EXPECT_EQ(SlotAt(editor_test::kPlayerX, editor_test::kPlayerY), 1);

  editor_test::PutStat(e, 8, 8, kBear, 6, editor_test::MakeStat(8, 8));
  At(8, 8);
  editor::PlotAtCursor(e);
  EXPECT_EQ(ElementAt(8, 8), kNormal);
  EXPECT_EQ(SlotAt(8, 8), 0);
  // Just the player's stat is left: plotting a plain wall over the bear removed its stat as well
  // as its tile.
  EXPECT_EQ(e.board.statTotal, 1);
}

TEST_F(EditingTest, GrabbedScrollPlotsAsANewStatWithItsProgram) {
  const std::string program = "@note\rHello.\r";
  const int slot =
      editor_test::PutStat(e, 4, 4, kScroll, 0x0F, editor_test::MakeStat(4, 4, 1, program));
  e.editing.pattern = 9;  // buffer slot 3
  At(4, 4);
  editor::GrabAtCursor(e);
  EXPECT_EQ(e.editing.buffer[2].element, kScroll);
  EXPECT_EQ(e.editing.buffer[2].stat, e.board.statSlots[slot]);
  At(20, 20);
  editor::PlotAtCursor(e);
  // Stat 1 is the player and 2 the scroll that was grabbed, so the copy becomes 3. The check is an
  // ASSERT because the lines below index that slot.
  ASSERT_EQ(SlotAt(20, 20), 3);
  const editor::StatBytes &placed = e.board.statSlots[3];
  EXPECT_EQ(placed[editor::stat::X], 20);
  EXPECT_EQ(placed[editor::stat::Y], 20);
  // The program text follows the fixed record of kStatRecordBytes in the same byte vector, so it
  // has to travel with the stat.
  EXPECT_EQ(std::string(placed.begin() + editor::kStatRecordBytes, placed.end()), program);
  EXPECT_EQ(e.editing.buffer[2].stat[editor::stat::X], 4);  // the slot keeps its bytes
  EXPECT_EQ(e.board.statTotal, 3);
}

TEST_F(EditingTest, GrabNeedsASlotAndTakesNoStatFromAPlainCell) {
  editor_test::PutStat(e, 4, 4, kBear, 6, editor_test::MakeStat(4, 4));
  At(4, 4);
  // Pattern 2 is a built-in one with no slot behind it, so there is nowhere to grab to and the
  // whole buffer stays empty.
  e.editing.pattern = 2;
  editor::GrabAtCursor(e);
  for (const auto &slot : e.editing.buffer) EXPECT_EQ(slot.element, kEmpty);
  e.editing.pattern = 7;
  editor::GrabAtCursor(e);
  EXPECT_FALSE(e.editing.buffer[0].stat.empty());
  e.board.elementMap[CellIndex(5, 4)] = kNormal;
  e.board.colourMap[CellIndex(5, 4)] = 0x0A;
  At(5, 4);
  editor::GrabAtCursor(e);
  EXPECT_EQ(e.editing.buffer[0].element, kNormal);
  EXPECT_EQ(e.editing.buffer[0].colour, 0x0A);
  // The bear's stat from the previous grab must go. Left behind, it would be plotted along with
  // the plain wall.
  EXPECT_TRUE(e.editing.buffer[0].stat.empty());
}

TEST_F(EditingTest, AFullBoardRefusesPatternsWithStats) {
  editor_test::FillStats(e);
  e.editing.buffer[0] = {kBear, 7, editor_test::MakeStat(0, 0, 3)};
  e.editing.pattern = 7;
  At(10, 20);
  editor::PlotAtCursor(e);
  EXPECT_EQ(ElementAt(10, 20), kEmpty);
  // Not even over a cell whose stat would free a slot.
  At(1, 1);
  // A copy rather than a reference, so that the comparison after the plot would notice a change.
  const editor::StatBytes before = e.board.statSlots[SlotAt(1, 1)];
  editor::PlotAtCursor(e);
  EXPECT_EQ(e.board.statSlots[SlotAt(1, 1)], before);
  // A pattern without a stat needs no free slot and still plots on a full board.
  e.editing.pattern = 1;
  At(10, 20);
  editor::PlotAtCursor(e);
  EXPECT_EQ(ElementAt(10, 20), kNormal);
}

TEST_F(EditingTest, ShiftLeavesATrailBehindTheCursor) {
  e.editing.pattern = 0;
  e.editing.currentColour = 0x0F;
  e.loop.shiftHeld = true;
  At(10, 5);
  for (int i = 0; i < 3; ++i) editor::MoveCursor(e, 1, 0);
  EXPECT_EQ(e.editing.cursorX, 13);
  // A move with Shift held plots the cell being left, so three moves from column 10 fill 10, 11
  // and 12 but not 13, where the cursor stops.
  for (int x = 10; x <= 12; ++x) EXPECT_EQ(ElementAt(x, 5), kSolid) << x;
  EXPECT_EQ(ElementAt(13, 5), kEmpty);
  // Shift plots in draw mode: going back over the trail keeps it.
  editor::MoveCursor(e, -1, 0);
  editor::MoveCursor(e, -1, 0);
  // The second step back leaves column 12, which is solid already. A toggling plot would have
  // erased it.
  EXPECT_EQ(ElementAt(12, 5), kSolid);
}

TEST_F(EditingTest, CursorStopsAtTheRim) {
  At(1, 1);
  // Both axes are clamped on their own, so a diagonal move at the corner changes neither.
  editor::MoveCursor(e, -1, -1);
  EXPECT_EQ(std::make_pair(e.editing.cursorX, e.editing.cursorY), std::make_pair(1, 1));
  At(60, 25);
  editor::MoveCursor(e, 1, 1);
  EXPECT_EQ(std::make_pair(e.editing.cursorX, e.editing.cursorY), std::make_pair(60, 25));
}

struct JumpCase {
  int direction;
  int fromX, fromY;
  int toX, toY;
};

TEST_F(EditingTest, JumpsWalkToTheirTargetPlottingInDrawMode) {
  // Directions 1 to 4 are up, right, down and left. A jump covers five rows or ten columns and is
  // cut short at the rim, so from column 55 the cursor stops at 60. An unknown direction such as 9
  // does nothing.
  const JumpCase cases[] = {
      {1, 20, 10, 20, 5},  {2, 20, 10, 30, 10}, {3, 20, 10, 20, 15},
      {4, 20, 10, 10, 10}, {1, 20, 3, 20, 1},   {2, 55, 10, 60, 10},
      {3, 20, 23, 20, 25}, {4, 4, 10, 1, 10},   {9, 20, 10, 20, 10},
  };
  e.editing.pattern = 2;
  for (const JumpCase &c : cases) {
    SCOPED_TRACE(c.direction * 1000 + c.fromX * 10 + c.fromY);
    editor_test::ResetBoard(e);
    e.editing.drawMode = true;
    At(c.fromX, c.fromY);
    editor::JumpCursor(e, c.direction);
    EXPECT_EQ(e.editing.cursorX, c.toX);
    EXPECT_EQ(e.editing.cursorY, c.toY);
    const int steps = std::abs(c.toX - c.fromX) + std::abs(c.toY - c.fromY);
    // A jump of five rows passes over six cells counting its start, yet plots five with the target
    // among them.
    EXPECT_EQ(Count(kBreakable), steps);
    if (steps) {
      EXPECT_EQ(ElementAt(c.toX, c.toY), kBreakable);
    }
  }
  editor_test::ResetBoard(e);
  e.editing.drawMode = false;
  At(20, 10);
  editor::JumpCursor(e, 2);
  EXPECT_EQ(Count(kBreakable), 0);
}

// Cells touching only at a corner are not joined.
TEST_F(EditingTest, FloodFillOfALoneCellChangesOnlyIt) {
  const Legend legend{{'#', {kSolid, 0x0F}}, {'.', {kEmpty, 0}}};
  // Five single holes, the middle one at (11, 11) touching the others at corners only. A fill that
  // went diagonally would spread from (10, 10) to all five.
  editor_test::Paint(e, 9, 9, {"#####", "#.#.#", "##.##", "#.#.#", "#####"}, legend);
  e.editing.pattern = 1;
  e.editing.currentColour = 0x0C;
  At(10, 10);
  editor::FloodFill(e, false);
  EXPECT_EQ(ElementAt(10, 10), kNormal);
  EXPECT_EQ(Count(kNormal), 1);
  EXPECT_EQ(Count(kSolid), 20);
  EXPECT_EQ(std::make_pair(e.editing.cursorX, e.editing.cursorY), std::make_pair(10, 10));
  // The fill plots many cells, which must not leave draw mode switched on or the cursor moved.
  EXPECT_FALSE(e.editing.drawMode);
}

TEST_F(EditingTest, FloodFillOfAClearedBoardFillsEveryCellButThePlayer) {
  e.editing.pattern = 1;
  e.editing.currentColour = 0x0E;
  At(1, 1);
  editor::FloodFill(e, false);
  // The board has 60 x 25 = 1500 cells, and the player keeps his.
  EXPECT_EQ(Count(kNormal), 1499);
  EXPECT_EQ(ElementAt(editor_test::kPlayerX, editor_test::kPlayerY), kPlayer);
  EXPECT_EQ(CharAt(25, 60), 178);  // the view is redrawn
}

// A one-cell-wide corridor that snakes over the whole board, 792 cells
// long; its last cell has another colour and is left out.
TEST_F(EditingTest, FloodFillFollowsASnakeToItsEnd) {
  // Clears the player and his stat entry too, so that nothing interrupts the corridor.
  e.board.elementMap.fill(kEmpty);
  e.board.colourMap.fill(0);
  e.board.statMap.fill(0);
  // Walls fill the twelve even rows except for one gap each: at column 60 in row 2, at column 1 in
  // row 4, and so on in turn. The path therefore has to run the full length of each odd row before
  // it can go down.
  for (int y = 2; y <= 25; y += 2)
    for (int x = 1; x <= 60; ++x)
      if (x != (y % 4 == 0 ? 1 : 60)) e.board.elementMap[CellIndex(x, y)] = kSolid;
  e.board.colourMap[CellIndex(60, 25)] = 0x10;
  const auto region = editor::FloodRegion(e.board, 1, 1);
  std::set<std::pair<int, int>> unique(region.begin(), region.end());
  // The set drops repeated cells, so equal sizes mean that no cell was listed twice.
  EXPECT_EQ(unique.size(), region.size());
  EXPECT_EQ(region.front(), std::make_pair(1, 1));
  // Thirteen odd rows of 60 cells plus twelve gaps make 792, less the last cell with its other
  // colour.
  EXPECT_EQ(region.size(), 13u * 60 + 12 - 1);
  EXPECT_EQ(unique.count({60, 25}), 0u);
  e.editing.pattern = 3;
  e.editing.currentColour = 0x19;
  At(1, 1);
  editor::FloodFill(e, false);
  EXPECT_EQ(Count(kWater), static_cast<int>(region.size()));
  EXPECT_EQ(ElementAt(60, 25), kEmpty);
}

TEST_F(EditingTest, FloodRegionRunsUnderStatsAndKeepsNeighbourOrder) {
  // An empty tile that has a stat: the region goes by element and colour, so the stat must not
  // keep the cell out.
  editor_test::PutStat(e, 6, 5, kEmpty, 0, editor_test::MakeStat(6, 5));
  const Legend legend{{'#', {kSolid, 0x0F}}};
  // A space is not in the legend, so Paint leaves those two cells, and the stat at (6, 5), as they
  // are.
  editor_test::Paint(e, 4, 4, {"####", "#  #", "####"}, legend);
  const auto region = editor::FloodRegion(e.board, 5, 5);
  EXPECT_EQ(region, (std::vector<std::pair<int, int>>{{5, 5}, {6, 5}}));
  e.editing.buffer[0] = {kBear, 6, editor_test::MakeStat(0, 0, 3)};
  e.editing.pattern = 7;
  At(5, 5);
  editor::FloodFill(e, false);
  EXPECT_EQ(ElementAt(5, 5), kBear);
  EXPECT_EQ(ElementAt(6, 5), kBear);
  // The player and two bears. The old stat was removed before the new one was added, otherwise the
  // total would be 4.
  EXPECT_EQ(e.board.statTotal, 3);  // the hole's stat gave way to a bear's
}

// Filling the board with a pattern that carries a stat stops placing once
// the board is full, instead of running past its slots.
TEST_F(EditingTest, FloodFillWithStatsStopsAtAFullBoard) {
  e.editing.buffer[0] = {kBear, 6, editor_test::MakeStat(0, 0, 3)};
  e.editing.pattern = 7;
  At(1, 1);
  editor::FloodFill(e, false);
  EXPECT_EQ(e.board.statTotal, editor::kMaxStats);
  // One of the stats belongs to the player, which leaves kMaxStats - 1 for bears.
  EXPECT_EQ(Count(kBear), editor::kMaxStats - 1);
}

TEST_F(EditingTest, ReplaceAllTouchesOnlyTheSameElementAndColour) {
  const Legend legend{{'a', {kNormal, 0x0E}}, {'b', {kNormal, 0x0C}}, {'c', {kSolid, 0x0E}}};
  // The picture has 'a' at (1, 1), (4, 1) and (3, 2). With the one at (50, 20) that makes the four
  // cells expected below, joined or not.
  editor_test::Paint(e, 1, 1, {"abca", "  a "}, legend);
  editor_test::Paint(e, 50, 20, {"a"}, legend);
  e.editing.pattern = 3;
  e.editing.currentColour = 0x19;
  At(4, 1);
  editor::ReplaceAll(e);
  EXPECT_EQ(Count(kWater), 4);
  EXPECT_EQ(ElementAt(50, 20), kWater);
  EXPECT_EQ(ElementAt(2, 1), kNormal);
  EXPECT_EQ(ElementAt(3, 1), kSolid);
  EXPECT_EQ(std::make_pair(e.editing.cursorX, e.editing.cursorY), std::make_pair(4, 1));
  EXPECT_FALSE(e.editing.drawMode);

  // With the cursor on the player, his own tile is the one to replace. He must stay, and nothing
  // else may match.
  At(editor_test::kPlayerX, editor_test::kPlayerY);
  e.editing.pattern = 1;
  editor::ReplaceAll(e);
  EXPECT_EQ(ElementAt(editor_test::kPlayerX, editor_test::kPlayerY), kPlayer);
  EXPECT_EQ(Count(kNormal), 1);  // the 'b' tile only
}

struct CleanCase {
  uint8_t element, colour, cleaned;
};

TEST_F(EditingTest, CleanColoursClearsEmptiesAndSolidBackgrounds) {
  // An empty tile loses its colour altogether. A solid wall loses the background, 0x4E becoming
  // 0x0E, but 0xCE with its high bit set is kept. Other walls keep their byte, and for text it is
  // a character that must not change.
  const CleanCase cases[] = {
      {kEmpty, 0x4E, 0x00}, {kEmpty, 0xCE, 0x00},  {kSolid, 0x4E, 0x0E}, {kSolid, 0xCE, 0xCE},
      {kSolid, 0x0F, 0x0F}, {kNormal, 0x4E, 0x4E}, {kTextRed, 'x', 'x'},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    e.board.elementMap[CellIndex(1 + i, 1)] = cases[i].element;
    e.board.colourMap[CellIndex(1 + i, 1)] = cases[i].colour;
  }
  editor::CleanColours(e);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
    EXPECT_EQ(ColourAt(1 + i, 1), cases[i].cleaned) << i;
}

TEST_F(EditingTest, MarkersShowUntilAKeyIsPressed) {
  e.board.elementMap[CellIndex(3, 3)] = kFake;
  e.board.colourMap[CellIndex(3, 3)] = 0x0E;
  editor_test::PutStat(e, 7, 7, kBear, 6, editor_test::MakeStat(7, 7));
  std::string seen;
  // The marks exist only while the command waits for a key, so they have to be read at that
  // moment, and from the visible page.
  m.frontend->beforeKey = [&](pc::Machine &) {
    seen += static_cast<char>(CharAt(3, 3, editor::kVisiblePage));
    seen += static_cast<char>(CharAt(7, 7, editor::kVisiblePage));
    seen += static_cast<char>(
        CharAt(editor_test::kPlayerY, editor_test::kPlayerX, editor::kVisiblePage));
  };
  m.Key(' ');
  editor::MarkCells(e, 9);
  m.Key(' ');
  editor::MarkCells(e, 10);
  // The first call marks the fake wall and leaves the bear and the player as they are. The second
  // leaves the fake wall and marks the two cells that have stats.
  EXPECT_EQ(seen, std::string("!\x99\x02") + "\xB2!!");
  EXPECT_EQ(AttrAt(3, 3), 0x0E);
  EXPECT_EQ(CharAt(7, 7), 153);  // marks gone once the key came
}

class TextEntryTest : public EditingTest {
 protected:
  void Run(const std::vector<pc::Key> &keys) {
    for (const pc::Key &k : keys) m.frontend->keys.push_back(k);
    // Esc comes last in the queue, because without it the mode would go on asking for keys.
    m.Key(27);
    editor::TextEntryMode(e);
  }
  static pc::Key Ch(char c) { return {static_cast<uint8_t>(c), 0}; }
  static pc::Key Ext(uint8_t scan) { return {0, scan}; }
};

TEST_F(TextEntryTest, TypedTextTakesTheBackgroundsElementAndWraps) {
  // The high half of the colour picks the text element: 0x1F gives kTextBlue, 0x0E has background
  // 0 and gives kTextWhite, and 0xCE gives element 58, one of the blinking ones.
  e.editing.currentColour = 0x1F;
  At(59, 25);
  Run({Ch('H'), Ch('i'), Ch('!')});
  EXPECT_EQ(ElementAt(59, 25), kTextBlue);
  EXPECT_EQ(ColourAt(59, 25), 'H');
  EXPECT_EQ(ColourAt(60, 25), 'i');
  EXPECT_EQ(ColourAt(1, 1), '!');  // after row 25 comes row 1
  // The three letters take (59, 25), (60, 25) and (1, 1), so the cursor ends one further on. The
  // next run goes on typing from there.
  EXPECT_EQ(std::make_pair(e.editing.cursorX, e.editing.cursorY), std::make_pair(2, 1));
  e.editing.currentColour = 0x0E;
  Run({Ch('y')});
  EXPECT_EQ(ElementAt(2, 1), kTextWhite);
  e.editing.currentColour = 0xCE;  // blinking red background
  Run({Ch('z')});
  EXPECT_EQ(ElementAt(3, 1), 58);
}

TEST_F(TextEntryTest, EnterBackspaceAndThePlayer) {
  e.editing.currentColour = 0x2F;
  At(28, 12);
  // Enter goes down a row and back to column 28, where the line began. The letters d, e and f then
  // take columns 28 to 30 of row 13, leaving the cursor at 31; two backspaces bring it to 29.
  Run({Ch('a'), Ch('b'), Ch('c'), Ch(13), Ch('d'), Ch('e'), Ch('f'), Ch(8), Ch(8)});
  EXPECT_EQ(ColourAt(28, 12), 'a');
  EXPECT_EQ(ColourAt(30, 12), 'c');
  EXPECT_EQ(ColourAt(28, 13), 'd');
  // 'f' fell on the player, who stays; backspace passes over him and erases
  // 'e'.
  EXPECT_EQ(ElementAt(29, 13), kEmpty);
  EXPECT_EQ(ElementAt(30, 13), kPlayer);
  EXPECT_EQ(SlotAt(30, 13), 1);
  EXPECT_EQ(ElementAt(31, 13), kEmpty);
  EXPECT_EQ(std::make_pair(e.editing.cursorX, e.editing.cursorY), std::make_pair(29, 13));
}

TEST_F(TextEntryTest, TypingOverAStatRemovesIt) {
  editor_test::PutStat(e, 5, 5, kObject, 0x0E, editor_test::MakeStat(5, 5));
  At(5, 5);
  Run({Ch('o')});
  EXPECT_EQ(SlotAt(5, 5), 0);
  EXPECT_EQ(e.board.statTotal, 1);
  At(1, 7);
  Run({Ch(8)});  // backspace at column 1 erases column 1
  EXPECT_EQ(ElementAt(1, 7), kEmpty);
  EXPECT_EQ(e.editing.cursorX, 1);
}

struct MoveCase {
  uint8_t scan;
  int fromX, fromY, toX, toY;
};

TEST_F(TextEntryTest, CursorKeysWrapWhileJumpsStop) {
  // Plain arrows wrap within the same row or column, so Left from column 1 gives 60. The Alt jumps
  // of five rows or ten columns stop at the rim instead: from column 55 to 60, not round to 5.
  const MoveCase cases[] = {
      {pc::scan::Up, 5, 1, 5, 25},           {pc::scan::Down, 5, 25, 5, 1},
      {pc::scan::Left, 1, 5, 60, 5},         {pc::scan::Right, 60, 5, 1, 5},
      {editor::scan::AltUp, 5, 3, 5, 1},     {editor::scan::AltDown, 5, 22, 5, 25},
      {editor::scan::AltLeft, 7, 5, 1, 5},   {editor::scan::AltRight, 55, 5, 60, 5},
      {editor::scan::AltRight, 5, 5, 15, 5}, {pc::scan::Home, 30, 20, 1, 1},
      {pc::scan::End, 30, 20, 60, 25},
  };
  for (const MoveCase &c : cases) {
    SCOPED_TRACE(c.scan);
    At(c.fromX, c.fromY);
    Run({Ext(c.scan)});
    EXPECT_EQ(std::make_pair(e.editing.cursorX, e.editing.cursorY), std::make_pair(c.toX, c.toY));
  }
  EXPECT_EQ(Count(kTextWhite), 0);
}

TEST_F(TextEntryTest, F4LeavesAndOtherExtendedKeysTypeZero) {
  At(10, 10);
  // An extended key has character 0, and that is what F1 types. F4 is extended too, but ends the
  // mode before anything is typed.
  m.Extended(pc::scan::F1);
  m.Extended(pc::scan::F4);
  m.Key('x');  // never read
  editor::TextEntryMode(e);
  EXPECT_EQ(ElementAt(10, 10), kTextWhite);
  EXPECT_EQ(ColourAt(10, 10), 0);
  EXPECT_EQ(ElementAt(11, 10), kEmpty);
  // The 'x' is still queued, so F4 left at once without reading further.
  ASSERT_EQ(m.frontend->keys.size(), 1u);
}

// A paste is typed as its keys would be (a line end as Enter); a click on the
// board moves the cursor there, starting its lines there; the pointer's other
// events and a wheel type nothing.
TEST_F(TextEntryTest, APasteIsTypedAndThePointerMovesTheCursor) {
  using Kind = pc::MouseEvent::Kind;
  m->clipboard.takesPastes = true;
  m->mouse.reportEvents = true;
  At(10, 10);
  m.Paste("ab\ncd");
  // Screen cells are 0-based here: the board's (40, 20).
  for (const pc::MouseEvent &ev :
       {pc::MouseEvent{Kind::Press, 39, 19, 1}, pc::MouseEvent{Kind::Release, 39, 19, 1},
        pc::MouseEvent{Kind::Wheel, 39, 19, 0, 1}})
    m.Pointer(ev);
  // The paste comes first, then the click, then these keys, so the letters show where each step
  // left the cursor. Enter after 'x' returns to column 40, the column of the click, and not to the
  // paste's column 10.
  Run({Ch('x'), Ch(13), Ch('y')});
  const struct {
    int x, y;
    char ch;
  } typed[] = {{10, 10, 'a'}, {11, 10, 'b'}, {10, 11, 'c'},
               {11, 11, 'd'}, {40, 20, 'x'}, {40, 21, 'y'}};
  for (const auto &t : typed) {
    SCOPED_TRACE(t.ch);
    EXPECT_EQ(ElementAt(t.x, t.y), kTextWhite);
    EXPECT_EQ(ColourAt(t.x, t.y), t.ch);
  }
  // Four pasted and two typed letters. A release or a wheel turn that typed something would raise
  // the count.
  EXPECT_EQ(Count(kTextWhite), 6);
}

TEST_F(TextEntryTest, CaptionShowsWhileTheModeLasts) {
  std::string caption;
  uint8_t attr = 0;
  m.frontend->beforeKey = [&](pc::Machine &) {
    // The offset in the row string is 0-based while AttrAt counts columns from 1, so offset 66 and
    // column 67 are the same cell.
    caption = Row(20, editor::kVisiblePage).substr(66, 10);
    attr = AttrAt(20, 67, editor::kVisiblePage);
  };
  // Esc alone is queued, so the callback sees the screen of the mode just after it began.
  Run({});
  EXPECT_EQ(caption, "Enter text");
  EXPECT_EQ(attr, 0x9F);
}

}  // namespace
