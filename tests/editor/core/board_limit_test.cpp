// A board record holds at most 32767 bytes: every edit that would make the
// board larger is refused as it is made, with the box, and the board stays as
// it was; the same edit with room for it goes in.
#include "editor/core/board_limit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/main_loop.h"
#include "editor/core/stat_editor.h"
#include "editor/core/world_store.h"
#include "tests/editor/dialogs/dialog_fixture.h"

namespace {

using editor::CellIndex;
using editor::StatBytes;
using editor_test::Ch;
using editor_test::Ext;
namespace scan = pc::scan;

constexpr char kBox[] = "Maximum board size of 32767 bytes reached...";

StatBytes Object(size_t programBytes) {
  StatBytes s(editor::kStatRecordBytes, 0);
  s.insert(s.end(), programBytes, 'p');
  editor::SetStatWord(s, editor::stat::ProgramLength, static_cast<int16_t>(programBytes));
  return s;
}

class BoardLimit : public editor_test::DialogTest {
 protected:
  BoardLimit() { editor::NewEditorWorld(e); }
  // Objects with programs along the bottom row, their cells left empty so
  // that the tiles stay one run, until `room` bytes are left.
  void LeaveRoom(long room) {
    for (int x = 1;; ++x) {
      const long left = editor::kMaxBoardRecordBytes - Used();
      const long program = std::min<long>(left - room - editor::kStatRecordBytes, 10000);
      ASSERT_GE(program, 0);
      ASSERT_TRUE(editor::AddStatAt(e, CellIndex(x, 25), Object(size_t(program))));
      if (program < 10000) break;
    }
    ASSERT_EQ(editor::kMaxBoardRecordBytes - Used(), room);
  }
  long Used() const { return long(editor::BoardRecordBytes(e)) - 2; }
  bool BoxShown() const {
    for (size_t i = 0; i < shots.size(); ++i)
      if (ShotText(int(i), 13, 1, 80).find(kBox) != std::string::npos) return true;
    return false;
  }
  // One pass of the main loop on `key`, the keys after it given as the
  // editor waits.
  void Pass(pc::Key key, const std::vector<pc::Key> &then = {}) {
    Keys(then);
    m->keyboard.Push(key);
    editor::MainLoopPass(e);
  }
};

TEST_F(BoardLimit, EditsThatWouldNotFitAreRefused) {
  struct Case {
    const char *what;
    long room;
    int slotProgram;  // the pattern: -1 a solid wall, else an object in slot 1 with this program
    int x, y;
    pc::Key key;
    std::vector<pc::Key> then;
    bool fits;
  };
  const pc::Key close = Ch('k'), esc{27, 0};
  const Case cases[] = {
      // A wall inside a run of empty cells makes two more runs: 6 bytes.
      {"a wall", 5, -1, 41, 2, Ch(' '), {close}, false},
      {"a wall with room for it", 6, -1, 41, 2, Ch(' '), {close}, true},
      {"an object from a slot", 232, 200, 10, 5, Ch(' '), {close}, false},
      {"an object from a slot with room for it", 239, 200, 10, 5, Ch(' '), {close}, true},
      // A lion is its stat and one more run.
      {"a creature from its menu (before its settings)",
       35,
       -1,
       10,
       5,
       Ext(scan::F2),
       {Ch('L'), close},
       false},
      {"a fill with objects, whole", 5000, 40, 10, 5, Ch('X'), {close}, false},
      // A character there is one more run.
      {"a character in text entry", 2, -1, 10, 5, Ext(scan::F4), {Ch('A'), esc, esc}, false},
      {"a character in text entry with room for it",
       3,
       -1,
       10,
       5,
       Ext(scan::F4),
       {Ch('A'), esc, esc},
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    editor::NewEditorWorld(e);
    LeaveRoom(c.room);
    const long before = Used();
    const int stats = e.board.statTotal;
    shots.clear();
    e.editing.pattern = c.slotProgram < 0 ? 0 : 7;
    if (c.slotProgram >= 0)
      e.editing.buffer[0] = {common::kObject, 0x0F, Object(size_t(c.slotProgram))};
    e.editing.cursorX = c.x;
    e.editing.cursorY = c.y;
    Pass(c.key, c.then);
    EXPECT_EQ(BoxShown(), !c.fits);
    if (c.fits) {
      EXPECT_GT(Used(), before);
      EXPECT_LE(Used(), editor::kMaxBoardRecordBytes);
    } else {
      EXPECT_EQ(Used(), before);
      EXPECT_EQ(e.board.statTotal, stats);
    }
    m.frontend->keys.clear();
  }
}

// The program of an object may grow only into the room its board has left.
TEST_F(BoardLimit, AProgramGrowsOnlyIntoTheBoardsRoom) {
  e.editing.cursorX = 10;
  e.editing.cursorY = 5;
  e.board.elementMap[CellIndex(10, 5)] = common::kObject;
  ASSERT_TRUE(editor::AddStatAt(e, CellIndex(10, 5), Object(0)));
  LeaveRoom(4);
  // Enter opens the settings, Enter again the program: four bytes are three
  // characters and the line end. A paste too long for them goes in not at
  // all (a key closes each box).
  m->clipboard.takesPastes = true;
  Keys({{13, 0}});
  m.Paste("abcdef");
  Keys({Ch('z'), Ch('a'), Ch('b'), Ch('c'), Ch('k'), {13, 0}, {27, 0}});
  editor::StatEditor(e, 10, 5);
  int boxes = 0;
  for (size_t i = 0; i < shots.size(); ++i)
    boxes += ShotText(int(i), 13, 1, 80).find(kBox) != std::string::npos;
  EXPECT_EQ(boxes, 2);
  const int slot = e.board.statMap[CellIndex(10, 5)];
  const StatBytes &s = e.board.statSlots[size_t(slot)];
  EXPECT_EQ(std::string(s.begin() + editor::kStatRecordBytes, s.end()), "abc\r");
  EXPECT_LE(Used(), editor::kMaxBoardRecordBytes);
}

// The size is known without writing the record: it is the record's length.
TEST_F(BoardLimit, TheSizeIsTheLengthOfTheRecord) {
  struct Case {
    const char *what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a new board", [] {}},
      {"every cell another tile",
       [this] {
         for (int cell = 0; cell < editor::kCells; ++cell)
           e.board.colourMap[size_t(cell)] = uint8_t(cell);
       }},
      {"a run longer than 255 cells",
       [this] { std::fill(e.board.elementMap.begin(), e.board.elementMap.end(), common::kSolid); }},
      {"stats with programs, short records and one too long to keep whole",
       [this] {
         editor::AddStatAt(e, 1, Object(77));
         editor::AddStatAt(e, 2, StatBytes(5, 1));
         editor::AddStatAt(e, 3, Object(40000));
       }},
  };
  for (const Case &c : cases) {
    editor::NewEditorWorld(e);
    c.make();
    EXPECT_EQ(editor::BoardRecordBytes(e), editor::EncodeBoardRecord(e).size()) << c.what;
  }
}

}  // namespace
