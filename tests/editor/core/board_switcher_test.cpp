/*
 * Runs the board list and the colour and Enter commands on scripted keys, then checks the editor
 * state they leave in e. The key sequence has to be queued before the command is called, because
 * the command reads it while it runs and returns once it is done. The board tests start from a new
 * world with one stored board and watch the total, the current index, the titles and the live
 * board. The command tests start from a reset board with the cursor at (4, 4) and compare the tile
 * under it with the pattern slots in editing.buffer.
 */
#include <string>

#include "common/element_ids.h"
#include "editor/core/board_switcher.h"
#include "editor/core/editing.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "tests/editor/core/board_cases.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using namespace common;
using editor::CellIndex;
using editor_test::EditorTest;

class BoardSwitcherTest : public EditorTest {
 protected:
  // Storing the board straight away fills store.records[0], which the limit test copies into the
  // other records.
  BoardSwitcherTest() {
    editor::NewEditorWorld(e);
    editor::StoreCurrentBoard(e);
  }
  uint8_t ElementAt(int x, int y) const { return e.board.elementMap[CellIndex(x, y)]; }
  void Switch(std::initializer_list<pc::Key> keys) {
    for (const pc::Key &k : keys) m.frontend->keys.push_back(k);
    editor::BoardSwitcher(e);
  }
  static constexpr pc::Key kEnter{13, 0};
  static constexpr pc::Key kEnd{0, pc::scan::End};
  static constexpr pc::Key kHome{0, pc::scan::Home};
};

TEST_F(BoardSwitcherTest, AddsABoardAndSwitchesBackKeepingEdits) {
  e.board.elementMap[CellIndex(2, 2)] = kGem;
  Switch({kEnd, kEnter});  // the "(Add board)" row
  EXPECT_EQ(e.boardTotal, 2);
  EXPECT_EQ(e.currentBoardIndex, 1);
  EXPECT_EQ(e.boardTitles[1], "Board 1");
  // The gem placed on board 0 must not show here: adding a board replaces the live board with a
  // fresh one that has its own player at (30, 13).
  EXPECT_EQ(ElementAt(2, 2), kEmpty);
  EXPECT_EQ(ElementAt(30, 13), kPlayer);
  EXPECT_FALSE(e.store.records[1].empty());

  e.board.elementMap[CellIndex(3, 3)] = kKey;
  Switch({kHome, kEnter});
  EXPECT_EQ(e.currentBoardIndex, 0);
  EXPECT_EQ(ElementAt(2, 2), kGem);  // stored before the switch
  // The list now has three rows: board 0, board 1 and the add row. End lands on the add row, so
  // one Up is needed to reach board 1.
  Switch({kEnd, {0, pc::scan::Up}, kEnter});
  EXPECT_EQ(e.currentBoardIndex, 1);
  EXPECT_EQ(ElementAt(3, 3), kKey);
}

TEST_F(BoardSwitcherTest, EscChangesNothing) {
  e.board.elementMap[CellIndex(2, 2)] = kGem;
  Switch({{27, 0}});
  EXPECT_EQ(e.boardTotal, 1);
  EXPECT_EQ(e.currentBoardIndex, 0);
  EXPECT_EQ(ElementAt(2, 2), kGem);
}

TEST_F(BoardSwitcherTest, NoBoardIsAddedPastTheLimit) {
  e.boardTotal = editor::kMaxBoards;
  // Raising boardTotal alone would leave boards 1 and up without a record, and the switch below
  // has to load one of them.
  for (int k = 1; k < editor::kMaxBoards; ++k) e.store.records[k] = e.store.records[0];
  Switch({kEnd, kEnter});
  EXPECT_EQ(e.boardTotal, editor::kMaxBoards);
  // With the list full, End and Enter finish on the last existing board, and the total stays as it
  // was.
  EXPECT_EQ(e.currentBoardIndex, editor::kMaxBoards - 1);
}

TEST_F(BoardSwitcherTest, NewBoardsComeFromTheStandardBoard) {
  e.board.elementMap[CellIndex(5, 5)] = kForest;
  e.boardTitles[0] = "Template";
  std::string message;
  ASSERT_TRUE(editor::WriteBoardFile(e, "STD.OVB", message)) << message;
  e.config.standardBoard = "STD.OVB";
  Switch({kEnd, kEnter});
  EXPECT_EQ(e.currentBoardIndex, 1);
  EXPECT_EQ(ElementAt(5, 5), kForest);
  EXPECT_EQ(e.boardTitles[1], "Template");
}

// A standard board that has gone missing gives a cleared board and says so.
TEST_F(BoardSwitcherTest, MissingStandardBoardGivesAClearedBoard) {
  e.config.standardBoard = "GONE.OVB";
  bool told = false;
  m.frontend->beforeKey = [&](pc::Machine &) {
    if (e.currentBoardIndex == 1) told = true;  // a key is asked for once the board is added
  };
  // The space answers the message about the missing file. The callback sees that extra key request
  // while board 1 is already current.
  Switch({kEnd, kEnter, {' ', 0}});
  EXPECT_TRUE(told);
  EXPECT_EQ(e.boardTotal, 2);
  EXPECT_EQ(e.boardTitles[1], "Board 1");
  EXPECT_EQ(ElementAt(30, 13), kPlayer);
}

class CommandTest : public EditorTest {
 protected:
  CommandTest() {
    editor_test::ResetBoard(e);
    e.editing.cursorX = 4;
    e.editing.cursorY = 4;
  }
  int Cell() const { return CellIndex(e.editing.cursorX, e.editing.cursorY); }
};

// The colour picker's choice recolours the selected slot, unless the slot
// holds text, whose colour byte is its character.
TEST_F(CommandTest, ColourRecoloursTheSelectedSlotButNotText) {
  e.editing.currentColour = 0x01;
  // Pattern 7 stands for buffer[0], so 8 selects buffer[1].
  e.editing.pattern = 8;
  e.editing.buffer[1] = {kNormal, 0x0F, {}};
  m.Extended(pc::scan::Right);
  m.Key(13);
  editor::ColourCommand(e);
  EXPECT_EQ(e.editing.currentColour, 0x02);
  EXPECT_EQ(e.editing.buffer[1].colour, 0x02);
  e.editing.buffer[1] = {kTextRed, 'q', {}};
  m.Extended(pc::scan::Right);
  m.Key(13);
  editor::ColourCommand(e);
  // The picker opened on 0x02, so one Right gives 0x03. The current colour follows the choice even
  // though the text slot keeps its 'q'.
  EXPECT_EQ(e.editing.currentColour, 0x03);
  EXPECT_EQ(e.editing.buffer[1].colour, 'q');
}

TEST_F(CommandTest, EnterPicksACharacterForTextAndGrabs) {
  e.board.elementMap[Cell()] = kTextCyan;
  e.board.colourMap[Cell()] = 'x';
  e.editing.pattern = 7;
  m.Key('a');
  m.Key(13);
  editor::EnterCommand(e);
  EXPECT_EQ(e.board.colourMap[Cell()], 'a');
  EXPECT_EQ(e.editing.buffer[0].element, kTextCyan);
  EXPECT_EQ(e.editing.buffer[0].colour, 'a');
  // Without enterGrabs the slot stays as it was.
  e.config.enterGrabs = 0;
  e.board.colourMap[Cell()] = 'x';
  m.Key('b');
  m.Key(13);
  editor::EnterCommand(e);
  EXPECT_EQ(e.board.colourMap[Cell()], 'b');
  EXPECT_EQ(e.editing.buffer[0].colour, 'a');
}

TEST_F(CommandTest, EnterOpensTheStatEditorOnOtherTiles) {
  // The player holds stat 1 on a reset board, so the bear gets stat 2, the slot checked below.
  editor_test::PutStat(e, 4, 4, kBear, 6, editor_test::MakeStat(4, 4, 3));
  e.editing.pattern = 7;
  m.Key(13);  // sensitivity 1 -> 2
  m.Key(27);
  editor::EnterCommand(e);
  // The sensitivity shown counts from 1 and the stored byte from 0, so a shown 2 is stored as 1.
  EXPECT_EQ(e.board.statSlots[2][editor::stat::P1], 1);
  EXPECT_EQ(e.editing.buffer[0].element, kBear);
  // The slot equals the stat as edited, so the grab has to come after the dialog has changed it.
  EXPECT_EQ(e.editing.buffer[0].stat, e.board.statSlots[2]);
}

}  // namespace
