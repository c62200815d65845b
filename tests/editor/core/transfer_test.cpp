/*
 * Tests placing library objects on the board and the transport menu that exports and imports
 * boards. For the menu, the keys are queued on the fixture's machine first, then TransportMenu
 * runs through them until it returns, so the queue must hold enough keys to leave the menu. The
 * beforeKey hook looks at the screen between keys, which is how arrow rows and messages are
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/core/transfer.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using editor::CellIndex;

class Transfer : public editor_test::EditorTest {
 protected:
  Transfer() { editor::NewEditorWorld(e); }
  // A library object's stat text: attribute in byte 0, a program after.
  static editor::StatBytes LibraryObject(uint8_t attr) {
    const std::string program = "@guard\r#end\r";
    // The head takes 33 bytes and the program follows it. The program is 7 + 5 = 12 characters, so
    // the text is 45 bytes long and ProgramLength has to say 12 to agree with it.
    editor::StatBytes s(33 + program.size(), 0);
    s[0] = attr;
    s[8] = 2;  // its character
    std::copy(program.begin(), program.end(), s.begin() + 33);
    editor::SetStatWord(s, editor::stat::ProgramLength, static_cast<int16_t>(program.size()));
    return s;
  }
  void PutScroll(int x, int y) {
    const int cell = CellIndex(x, y);
    e.board.elementMap[cell] = 10;
    e.board.colourMap[cell] = 15;
    editor::StatBytes scroll(33, 0);
    scroll[9] = 77;  // a scroll's own byte, to tell it from the object
    ASSERT_TRUE(editor::AddStatAt(e, cell, scroll));
  }
  void FillStats() {
    // Goes up from cell 0 and steps over cells that already hold a stat, so an earlier scroll or
    // the player stays. The loop ends on the stat count, not on the end of the map.
    for (int cell = 0; e.board.statTotal < editor::kMaxStats; ++cell) {
      if (e.board.statMap[cell] == 0) {
        ASSERT_TRUE(editor::AddStatAt(e, cell, editor::StatBytes(33, 0)));
      }
    }
  }
};

TEST_F(Transfer, LibraryObjectTakesTheCursorCell) {
  struct Case {
    const char *what;
    int x, y;
    bool scrollThere, fullBoard, emptyText;
    bool placed;
  };
  // A stat already under the cursor is replaced, which needs no new slot: a full board refuses an
  // object on an empty cell but still takes one on a scroll. The player's cell and an empty text
  // are refused.
  const Case cases[] = {
      {"empty cell", 5, 5, false, false, false, true},
      {"on a scroll", 6, 6, true, false, false, true},
      {"full board, empty cell", 7, 20, false, true, false, false},
      {"full board, on a scroll", 8, 8, true, true, false, true},
      {"on the player", 30, 13, false, false, false, false},
      {"nothing chosen", 9, 9, false, false, true, false},
  };
  for (const Case &c : cases) {
    editor::NewEditorWorld(e);
    if (c.scrollThere) PutScroll(c.x, c.y);
    if (c.fullBoard) FillStats();
    const int cell = CellIndex(c.x, c.y);
    const uint8_t elementBefore = e.board.elementMap[cell];
    const int totalBefore = e.board.statTotal;
    e.editing.cursorX = c.x;
    e.editing.cursorY = c.y;
    const editor::StatBytes text = c.emptyText ? editor::StatBytes{} : LibraryObject(0x1C);
    EXPECT_EQ(editor::PlaceLibraryObject(e, text), c.placed) << c.what;
    if (!c.placed) {
      EXPECT_EQ(e.board.elementMap[cell], elementBefore) << c.what;
      EXPECT_EQ(e.board.statTotal, totalBefore) << c.what;
      continue;
    }
    EXPECT_EQ(e.board.elementMap[cell], 36) << c.what;
    EXPECT_EQ(e.board.colourMap[cell], 0x1C) << c.what;
    EXPECT_EQ(e.board.statTotal, totalBefore + (c.scrollThere ? 0 : 1)) << c.what;
    const editor::StatBytes &s = e.board.statSlots[e.board.statMap[cell]];
    ASSERT_EQ(s.size(), text.size()) << c.what;
    EXPECT_EQ(s[editor::stat::X], c.x) << c.what;
    EXPECT_EQ(s[editor::stat::Y], c.y) << c.what;
    EXPECT_EQ(s[9], 0) << c.what;  // nothing of the scroll is left
    EXPECT_EQ(editor::StatWord(s, editor::stat::Follower), -1) << c.what;
    EXPECT_EQ(editor::StatWord(s, editor::stat::Leader), -1) << c.what;
  }
}

TEST_F(Transfer, MenuMovesItsArrowAndLeavesTheScreenAsItWas) {
  editor::PutText(e, 13, 23, "board view", 0x07);
  const std::string before = Row(13);
  std::vector<int> arrowRows;
  // Runs before a key is read, so the first row is where the arrow stands on opening and each
  // later one shows the key before it: 13, then Down 14, Up 13, End 14, Home 13.
  m.frontend->beforeKey = [&](pc::Machine &) {
    for (int row : {13, 14})
      if (CharAt(row, 23) == 16) arrowRows.push_back(row);
  };
  m.Extended(pc::scan::Down);
  m.Extended(pc::scan::Up);
  m.Extended(pc::scan::End);
  m.Extended(pc::scan::Home);
  m.Key(27);
  editor::TransportMenu(e);
  EXPECT_EQ(arrowRows, (std::vector<int>{13, 14, 13, 14, 13}));
  EXPECT_EQ(Row(13), before);
}

TEST_F(Transfer, ExportedBoardComesBackByImport) {
  e.board.elementMap[CellIndex(3, 3)] = 21;
  e.board.timeLimit = 60;
  e.boardTitles[0] = "Exported";
  // End reaches the second row, the export. No Esc is queued, because the menu closes by itself
  // after an export that worked.
  m.Extended(pc::scan::End);
  m.Key('\r');
  m.Key('\r');  // the name offered: EXPORT.OVB
  editor::TransportMenu(e);
  ASSERT_TRUE(Exists("EXPORT.OVB"));
  EXPECT_EQ(Read("EXPORT.OVB"), editor::EncodeBoardRecord(e));

  // With the board cleared, the 21 found at 3,3 further down can only have come from the file.
  editor::ClearCurrentBoard(e);
  m.Key(' ');   // Import board
  m.Key('\r');  // the first file listed
  editor::TransportMenu(e);
  EXPECT_EQ(e.board.elementMap[CellIndex(3, 3)], 21);
  EXPECT_EQ(e.board.timeLimit, 60);
  EXPECT_EQ(e.boardTitles[0], "Exported");
}

TEST_F(Transfer, FailedExportSaysSoAndKeepsTheMenu) {
  m->dos.fault = [](const std::string &op, const std::string &) {
    return op == "write" ? pc::doserr::AccessDenied : 0;
  };
  bool messageShown = false;
  m.frontend->beforeKey = [&](pc::Machine &) {
    for (int row = 1; row <= 25; ++row)
      messageShown |= Row(row).find("Cannot write EXPORT.OVB") != std::string::npos;
  };
  m.Extended(pc::scan::Down);
  m.Key('\r');
  m.Key('\r');
  m.Key(' ');  // leaves the message
  m.Key(27);   // leaves the menu
  editor::TransportMenu(e);
  EXPECT_TRUE(messageShown);
  EXPECT_FALSE(Exists("EXPORT.OVB"));
  // An empty queue proves that the menu was still open after the message: had it closed, the Esc
  // would be left unread.
  EXPECT_TRUE(m.frontend->keys.empty());
}

TEST_F(Transfer, CancelledExportWritesNoFile) {
  m.Extended(pc::scan::Down);
  m.Key('\r');
  m.Key(27);  // leaves the file name
  m.Key(27);  // leaves the menu
  editor::TransportMenu(e);
  EXPECT_TRUE(m->dos.List("*.OVB").empty());
}

}  // namespace
