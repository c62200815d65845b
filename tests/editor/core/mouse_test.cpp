
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/info_dialogs.h"
#include "editor/core/main_loop.h"
#include "editor/core/startup.h"
#include "editor/core/stat_editor.h"
#include "editor/core/transfer.h"
#include "editor/core/undo.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/widgets.h"
#include "tests/editor/core/board_cases.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using Kind = pc::MouseEvent::Kind;

// 1-based column and row, as the editor's screens are laid out.
pc::MouseEvent Ev(Kind kind, int col, int row, int button = 1) {
  pc::MouseEvent ev;
  ev.kind = kind;
  ev.col = col - 1;
  ev.row = row - 1;
  ev.button = button;
  return ev;
}
std::vector<pc::MouseEvent> ClickAt(int col, int row, int button = 1) {
  return {Ev(Kind::Press, col, row, button), Ev(Kind::Release, col, row, button)};
}
pc::MouseEvent Wheel(int turn) {
  pc::MouseEvent ev;
  ev.kind = Kind::Wheel;
  ev.wheel = turn;
  return ev;
}

class MouseTest : public editor_test::EditorTest {
 protected:
  MouseTest() {
    editor::NewEditorWorld(e);
    m->mouse.reportEvents = true;
  }
  // One main-loop pass on these events, as one batch.
  void Pass(const std::vector<pc::MouseEvent> &events) {
    for (const pc::MouseEvent &ev : events) m->PointerEvent(ev);
    editor::MainLoopPass(e);
  }
  // Pointer events given to whatever waits next.
  void Then(const std::vector<pc::MouseEvent> &events) {
    for (const pc::MouseEvent &ev : events) m.Pointer(ev);
  }
  uint8_t ElementAt(int x, int y) const { return e.board.elementMap[editor::CellIndex(x, y)]; }
};

TEST_F(MouseTest, OnTheBoard) {
  using namespace common;
  struct Case {
    const char *what;
    std::vector<pc::MouseEvent> events;
    std::vector<std::pair<int, int>> plotted;
    std::pair<int, int> cursor;
  };
  const Case cases[] = {
      {"a click moves the cursor", ClickAt(12, 7), {}, {12, 7}},
      {"a drag plots every cell it passes",
       {Ev(Kind::Press, 5, 5), Ev(Kind::Move, 6, 5), Ev(Kind::Move, 9, 5), Ev(Kind::Release, 9, 5)},
       {{5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}},
       {9, 5}},
      {"a drag across the sidebar stays on the board's edge",
       {Ev(Kind::Press, 59, 2), Ev(Kind::Move, 70, 2), Ev(Kind::Release, 70, 2)},
       {{59, 2}, {60, 2}},
       {60, 2}},
      {"moves without a press plot nothing",
       {Ev(Kind::Move, 3, 3), Ev(Kind::Move, 4, 3)},
       {},
       {30, 13}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    editor::NewEditorWorld(e);
    e.editing.cursorX = 30;
    e.editing.cursorY = 13;
    e.editing.pattern = 0;
    e.stroke.drawing = false;
    const std::vector<uint8_t> before = editor::WorldFileBytes(e);
    Pass(c.events);
    EXPECT_EQ(std::make_pair(e.editing.cursorX, e.editing.cursorY), c.cursor);
    int solid = 0;
    for (int cell = 0; cell < editor::kCells; ++cell) solid += e.board.elementMap[cell] == kSolid;
    EXPECT_EQ(solid, static_cast<int>(c.plotted.size()));
    for (const auto &[x, y] : c.plotted) EXPECT_EQ(ElementAt(x, y), kSolid) << x << "," << y;
    if (!c.plotted.empty()) {
      ASSERT_TRUE(editor::UndoChange(e));
      EXPECT_EQ(editor::WorldFileBytes(e), before);
    }
  }
}

// A stroke that comes in over several passes is one step of the history.
TEST_F(MouseTest, AStrokeOverManyPassesIsUndoneAtOnce) {
  const std::vector<uint8_t> before = editor::WorldFileBytes(e);
  Pass({Ev(Kind::Press, 2, 2)});
  for (int x = 3; x <= 12; ++x) Pass({Ev(Kind::Move, x, 2 + x % 3)});
  Pass({Ev(Kind::Release, 12, 2)});
  EXPECT_EQ(editor::UndoState(e).steps, 1u);
  ASSERT_TRUE(editor::UndoChange(e));
  EXPECT_EQ(editor::WorldFileBytes(e), before);
}

TEST_F(MouseTest, RightButtonGrabsAndTheWheelStepsThePattern) {
  editor_test::PutStat(e, 8, 4, common::kBear, 6, editor_test::MakeStat(8, 4, 3));
  e.editing.pattern = 9;  // slot 3
  Pass(ClickAt(8, 4, 2));
  EXPECT_EQ(e.editing.buffer[2].element, common::kBear);
  EXPECT_EQ(e.editing.buffer[2].colour, 6);
  EXPECT_FALSE(e.editing.buffer[2].stat.empty());
  const struct {
    int from, turn, to;
  } wheel[] = {{0, 1, 1}, {5, 1, 7}, {15, 1, 0}, {7, -1, 5}, {0, -1, 15}};
  for (const auto &w : wheel) {
    e.editing.pattern = w.from;
    Pass({Wheel(w.turn)});
    EXPECT_EQ(e.editing.pattern, w.to) << w.from << " " << w.turn;
  }
}

TEST_F(MouseTest, SidebarClicksAreTheKeysOfItsEntries) {
  Pass(ClickAt(65, 14));  // Tab: draw mode
  EXPECT_TRUE(e.editing.drawMode);
  Pass(ClickAt(65, 14));
  EXPECT_FALSE(e.editing.drawMode);
  Pass(ClickAt(79, 24));  // D
  EXPECT_FALSE(e.editing.defaultColours);
  Pass(ClickAt(64, 24));  // the third built-in pattern
  EXPECT_EQ(e.editing.pattern, 2);
  Pass(ClickAt(71, 23));  // buffer slot 3
  EXPECT_EQ(e.editing.pattern, 9);
  // F1, then a click on the ammo entry places it at the cursor.
  e.editing.cursorX = 20;
  e.editing.cursorY = 20;
  Then(ClickAt(70, 7));
  Pass(ClickAt(64, 17));
  EXPECT_EQ(ElementAt(20, 20), common::kAmmo);
  // Q, and a click on the N of the question: the editor goes on.
  Then(ClickAt(39, 13));
  Pass(ClickAt(75, 6));
  EXPECT_FALSE(e.loop.quit);
  Then(ClickAt(37, 13));
  Pass(ClickAt(75, 6));
  EXPECT_TRUE(e.loop.quit);
}

TEST_F(MouseTest, PickersChooseTheClickedEntry) {
  // Boards: add two, then pick board 1 by its row (two below the middle).
  for (int i = 0; i < 2; ++i) {
    m->keyboard.Push({'b', 0});
    m.Extended(pc::scan::End);
    m.Key(13);
    editor::MainLoopPass(e);
  }
  ASSERT_EQ(e.boardTotal, 3);
  Then(ClickAt(20, 11));  // shown around board 2: board 0 two rows up
  EXPECT_EQ(editor::BoardPicker(e, 2, 0), 0);
  Then(ClickAt(2, 2));
  EXPECT_EQ(editor::BoardPicker(e, 2, 0), -1);
  Then({Ev(Kind::Press, 20, 4)});  // the title, not an entry: nothing, then Esc
  m.Key(27);
  EXPECT_EQ(editor::BoardPicker(e, 2, 0), -1);

  Write("B.OVV", {});
  Write("A.OVV", {});
  Then(ClickAt(12, 14));
  EXPECT_EQ(editor::FilePicker(e, "*.OVV"), "B.OVV       ");

  Then(ClickAt(15 + 1, 10 + 2));  // row 2, column 1: 65 ('A')
  EXPECT_EQ(editor::CharacterPicker(e, 0), 65);
  Then(ClickAt(15 + 4, 10 + 1));  // red on blue
  EXPECT_EQ(editor::ColourPicker(e, 0), editor::ComposeColour(4, 1));
  Then(ClickAt(70, 3));
  EXPECT_EQ(editor::ColourPicker(e, 0x1F), 0x1F);
}

// In the dialogs a click on a row does what the keys that choose it do.
TEST(MouseDialogs, AClickOnARowIsTheKeysThatChooseIt) {
  struct Case {
    const char *what;
    std::function<void(editor::Editor &)> open;
    std::vector<pc::MouseEvent> click;
    std::vector<pc::Key> keys;    // the same choice by keys
    std::vector<pc::Key> finish;  // after either
  };
  const pc::Key down{0, pc::scan::Down}, enter{13, 0}, esc{27, 0};
  std::vector<pc::Key> downs(22, down);
  downs.push_back(enter);
  const Case cases[] = {
      {"board info: dark", editor::BoardInfoDialog, ClickAt(20, 12), {down, down, enter}, {esc}},
      {"world info: savegame", editor::WorldInfoDialog, ClickAt(20, 24), downs, {esc}},
      {"stat editor: sensitivity",
       [](editor::Editor &e) { editor::StatEditor(e, 4, 4); },
       ClickAt(20, 7),
       {enter},
       {esc}},
      {"config: world name is file name", editor::ConfigDialog, ClickAt(20, 10), {{' ', 0}}, {esc}},
      {"transfer: export", editor::TransportMenu, ClickAt(30, 14), {down, enter}, {enter}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // By keys, by the mouse, and neither (the dialog only left).
    std::vector<uint8_t> results[3];
    bool exported[3] = {};
    for (int byMouse = 0; byMouse < 3; ++byMouse) {
      testing_support::TestMachine m;
      const std::string dir = editor_test::ScratchDir();
      m->dos.root = dir;
      m->mouse.reportEvents = true;
      editor::Editor e(*m);
      editor::NewEditorWorld(e);
      editor_test::PutStat(e, 4, 4, common::kBear, 6, editor_test::MakeStat(4, 4, 3));
      if (byMouse == 1) {
        for (const pc::MouseEvent &ev : c.click) m.Pointer(ev);
      } else if (byMouse == 0) {
        for (const pc::Key &k : c.keys) m.frontend->keys.push_back(k);
      }
      for (const pc::Key &k : byMouse == 2 ? std::vector<pc::Key>{esc} : c.finish)
        m.frontend->keys.push_back(k);
      c.open(e);
      results[byMouse] = editor::WorldFileBytes(e);
      results[byMouse].push_back(e.config.worldNameIsFileName);
      exported[byMouse] = std::filesystem::exists(dir + "/EXPORT.OVB");
      std::filesystem::remove_all(dir);
    }
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(exported[1], exported[0]);
    EXPECT_TRUE(results[0] != results[2] || exported[0] != exported[2]) << "the keys chose nothing";
  }
}

// The pointer's key with nothing behind it (a batch taken already) and
// pointer events while the editor does not ask for them change nothing.
TEST_F(MouseTest, StrayPointerKeysDoNothing) {
  const std::vector<uint8_t> before = editor::WorldFileBytes(e);
  m->keyboard.Push({0, pc::scan::Mouse});
  editor::MainLoopPass(e);
  m->mouse.reportEvents = false;
  Pass(ClickAt(3, 3));
  EXPECT_FALSE(m->keyboard.Available());
  EXPECT_EQ(std::make_pair(e.editing.cursorX, e.editing.cursorY), std::make_pair(30, 13));
  EXPECT_EQ(editor::WorldFileBytes(e), before);
}

}  // namespace
