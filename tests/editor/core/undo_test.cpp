/*
 * Checks undo and redo by comparing whole worlds as file bytes. Most edits are keys sent through
 * one pass of the main loop; the tests then undo and redo them and compare with the bytes taken
 * before and after. ResetUndo marks the start of a history, so it is called once the starting
 * state is ready and before the edits that are counted. The later tests cover board switches, draw
 * mode, boards whose records are laid out differently, random edits and the limit on the history's
 * size.
 */
#include "editor/core/undo.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/editing.h"
#include "editor/core/main_loop.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "pc/keyboard.h"
#include "tests/editor/core/board_cases.h"
#include "tests/editor/support/editor_fixture.h"
#include "tests/editor/support/world_bytes.h"

namespace {

// No test run leaves anything in the user's own recovery folder: the copies of
// this process (and of the programs it starts) go to a scratch folder.
const bool kRecoveryInScratch = [] {
  // Static, so that the exit handler below can use it without a capture and after this lambda has
  // returned.
  static const std::string dir =
      (std::filesystem::temp_directory_path() / ("vekto-recovery-" + std::to_string(::getpid())))
          .string();
  ::setenv("VEKTO_RECOVERY_DIR", dir.c_str(), 1);
  // Registered after dir is constructed, so at exit the handler runs before dir is destroyed. The
  // error code overload keeps a folder that cannot be removed from throwing during exit.
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
  return true;
}();

using editor_test::EditorTest;
using Bytes = std::vector<uint8_t>;

// A key is a character and a scan code. Extended keys such as the arrows have character 0 and are
// told apart by the scan code alone.
pc::Key Char(char c) { return {static_cast<uint8_t>(c), 0}; }
pc::Key Ext(uint8_t scan) { return {0, scan}; }
// 26 and 25 are the control codes of Ctrl-Z and Ctrl-Y.
const pc::Key kUndo = Char(26), kRedo = Char(25), kEnter = Char(13), kEsc = Char(27);

class UndoTest : public EditorTest {
 protected:
  UndoTest() {
    editor::NewEditorWorld(e);
    e.worldFileName = "TOWN.OVV";
  }

  // One pass of the main loop on `first`; the other keys go to what it opens.
  void Pass(pc::Key first, const std::vector<pc::Key> &then = {}) {
    // The follow-up keys wait in the frontend's queue while the first goes straight to the
    // keyboard, so the pass takes the first as its command and the dialog it opens reads the rest.
    for (const pc::Key &k : then) m.frontend->keys.push_back(k);
    m->keyboard.Push(first);
    editor::MainLoopPass(e);
    EXPECT_TRUE(m.frontend->keys.empty()) << "keys left unread";
    // Keys left over are dropped after the failure is reported, so they cannot steer the next
    // pass.
    m.frontend->keys.clear();
  }
  void Passes(const std::vector<pc::Key> &keys) {
    for (const pc::Key &k : keys) Pass(k);
  }
  Bytes World() { return editor::WorldFileBytes(e); }
  void At(int x, int y) {
    e.editing.cursorX = x;
    e.editing.cursorY = y;
  }
};

// One row of the table of edits. setUp may be null when a new world will do as the starting state;
// edit has to change the world and make exactly one history step.
struct EditCase {
  const char *what;
  // Brings the world to the state the edit starts from (not undone).
  std::function<void(UndoTest &)> setUp;
  // The edit: one main-loop pass (or, for the library, what its pass does).
  std::function<void(UndoTest &)> edit;
};

// The tests reach the fixture's helpers through this.
struct Access : UndoTest {
  using UndoTest::At;
  using UndoTest::e;
  using UndoTest::Pass;
  using UndoTest::Passes;
  using UndoTest::Path;
  // gtest leaves TestBody pure virtual; this empty body lets an Access be created as a plain local
  // object, outside the test runner.
  void TestBody() override {}
};
// The downcast is valid only for an object that really is an Access. The case loop creates one for
// each case, so a setUp or edit must not be handed any other UndoTest.
Access &A(UndoTest &t) { return static_cast<Access &>(t); }

void PutFile(UndoTest &t, const std::string &name, const Bytes &bytes) {
  std::ofstream out(static_cast<Access &>(t).Path(name), std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

editor::Editor &Ed(UndoTest &t) { return static_cast<Access &>(t).e; }

// Each case runs in its own Access, with its own editor. The edit must count as one step, and
// undo, redo and undo again must give the exact bytes from before and after it. The file name is
// compared separately, since loading a world changes it as well.
TEST_F(UndoTest, EveryKindOfEditIsUndoneAndRedoneByteForByte) {
  using namespace common;
  const EditCase cases[] = {
      {"plot", [](UndoTest &t) { A(t).At(5, 5); }, [](UndoTest &t) { A(t).Pass(Char(' ')); }},
      {"erase",
       [](UndoTest &t) {
         // Space plots on the empty cell here; the edit's second Space on the same cell takes the
         // tile away again.
         A(t).At(5, 5);
         A(t).Pass(Char(' '));
       },
       [](UndoTest &t) { A(t).Pass(Char(' ')); }},
      {"draw with Shift and an arrow", [](UndoTest &t) { A(t).At(5, 5); },
       [](UndoTest &t) {
         // Shift is set by hand around the move, without a main loop pass. BeginCommand and
         // EndCommand enclose the move, so that what it draws is recorded as one step.
         Ed(t).loop.shiftHeld = true;
         editor::BeginCommand(Ed(t), Ext(pc::scan::Right));
         editor::MoveCursor(Ed(t), 1, 0);
         Ed(t).loop.shiftHeld = false;
         editor::EndCommand(Ed(t));
       }},
      {"fill", [](UndoTest &t) { A(t).At(1, 1); }, [](UndoTest &t) { A(t).Pass(Char('x')); }},
      {"replace all",
       [](UndoTest &t) {
         // Two tiles of the same kind, so that one command changes several cells and still has to
         // be a single step.
         A(t).At(2, 2);
         A(t).Pass(Char(' '));
         A(t).At(9, 9);
         A(t).Pass(Char(' '));
         Ed(t).editing.pattern = 1;
       },
       [](UndoTest &t) { A(t).Pass(Char(3)); }},
      {"text entry", [](UndoTest &t) { A(t).At(3, 3); },
       [](UndoTest &t) {
         A(t).Pass(Ext(pc::scan::F4), {Char('H'), Char('i'), kEsc});
       }},
      {"clear board",
       [](UndoTest &t) {
         // Something has to stand on the board, or clearing it would change nothing and the case
         // would fail its check that the edit had an effect.
         A(t).At(3, 3);
         A(t).Pass(Char(' '));
       },
       [](UndoTest &t) { A(t).Pass(Char('z'), {Char('y')}); }},
      {"board import",
       [](UndoTest &t) {
         // A second editor makes the board, so the file holds something the edited world does not,
         // and t's own world stays as it was.
         Access other;
         editor::Editor &o = Ed(other);
         o.board.elementMap.fill(kWater);
         PutFile(t, "LAKE.OVB", editor::EncodeBoardRecord(o));
       },
       [](UndoTest &t) {
         // The first Enter takes the import row of the transport menu, the second the first file
         // listed.
         A(t).Pass(Char('t'), {kEnter, kEnter});
       }},
      {"a stat's parameters",
       [](UndoTest &t) {
         editor_test::PutStat(Ed(t), 4, 4, kBear, 6, editor_test::MakeStat(4, 4, 3));
         A(t).At(4, 4);
       },
       [](UndoTest &t) {
         A(t).Pass(kEnter, {kEnter, kEsc});
       }},
      {"a stat's program",
       [](UndoTest &t) {
         editor_test::PutStat(Ed(t), 4, 4, kScroll, 15, editor_test::MakeStat(4, 4, 1, "Hi\r"));
         A(t).At(4, 4);
       },
       [](UndoTest &t) {
         A(t).Pass(kEnter, {kEnter, Char('O'), Char('h'), kEsc});
       }},
      {"board dialog", nullptr,
       [](UndoTest &t) {
         A(t).Pass(Char('a'), {Ext(pc::scan::Down), kEnter, Ext(pc::scan::Del), Ext(pc::scan::Del),
                               Ext(pc::scan::Del), Char('7'), kEnter, kEsc});
       }},
      {"world dialog", [](UndoTest &t) { Ed(t).config.worldNameIsFileName = 0; },
       [](UndoTest &t) {
         A(t).Pass(Char('w'), {kEnter, Char('X'), kEnter, kEsc});
       }},
      {"object from the library",
       [](UndoTest &t) {
         A(t).At(7, 7);
         const std::string lib = "Lib\r\nGhost\r\n0,2,15,1,0,0,1\r\n@ghost\r\n";
         PutFile(t, "LIB.OVL", Bytes(lib.begin(), lib.end()));
       },
       [](UndoTest &t) {
         A(t).Pass(Ext(pc::scan::F5), {kEnter, kEnter});
       }},
      {"fill with a fade",
       [](UndoTest &t) {
         A(t).At(1, 1);
         std::ifstream in(OVV_BINARY_DIR "/share/ovvek/FADES.DAT", std::ios::binary);
         PutFile(t, "FADES.DAT",
                 Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
       },
       [](UndoTest &t) { A(t).Pass(Ext(45), {kEnter}); }},
      {"add a board", nullptr,
       [](UndoTest &t) {
         // End goes to the entry below the last board, which adds a new one. End followed by Up
         // therefore opens the last board that exists.
         A(t).Pass(Char('b'), {Ext(pc::scan::End), kEnter});
       }},
      {"load a world",
       [](UndoTest &t) {
         Access other;
         editor::Editor &o = Ed(other);
         // Board and header both differ from t's world, so undoing the load has to bring back
         // both.
         o.board.elementMap.fill(kForest);
         o.header.gems = 12;
         PutFile(t, "WOODS.OVV", editor::WorldFileBytes(o));
       },
       [](UndoTest &t) { A(t).Pass(Char('l'), {kEnter}); }},
  };
  for (const EditCase &c : cases) {
    SCOPED_TRACE(c.what);
    Access t;
    editor::Editor &ed = Ed(t);
    if (c.setUp) c.setUp(t);
    // Drops the steps the setup made, which would otherwise be counted with the edit's own.
    editor::ResetUndo(ed);
    const Bytes before = editor::WorldFileBytes(ed);
    const std::string nameBefore = ed.worldFileName;
    c.edit(t);
    const Bytes after = editor::WorldFileBytes(ed);
    const std::string nameAfter = ed.worldFileName;
    // An edit that did nothing would pass the comparisons below, so it has to be ruled out first.
    ASSERT_NE(before, after) << "the edit changed nothing";
    EXPECT_EQ(editor::UndoState(ed).steps, 1u);
    A(t).Pass(kUndo);
    EXPECT_EQ(editor::WorldFileBytes(ed), before);
    EXPECT_EQ(ed.worldFileName, nameBefore);
    A(t).Pass(kRedo);
    EXPECT_EQ(editor::WorldFileBytes(ed), after);
    EXPECT_EQ(ed.worldFileName, nameAfter);
    // A second undo shows that the redone step went back into the history whole.
    A(t).Pass(kUndo);
    EXPECT_EQ(editor::WorldFileBytes(ed), before);
  }
}

TEST_F(UndoTest, UndoOnAnotherBoardOpensItAndSwitchesAloneAreNoSteps) {
  Pass(Char('b'), {Ext(pc::scan::End), kEnter});  // board 1
  ASSERT_EQ(e.currentBoardIndex, 1);
  At(10, 10);
  Pass(Char(' '));
  const Bytes edited = World();
  Pass(Char('b'), {Ext(pc::scan::Home), kEnter});  // back to board 0
  ASSERT_EQ(e.currentBoardIndex, 0);
  // Adding the board is one step and the plot another; going back to board 0 adds none.
  EXPECT_EQ(editor::UndoState(e).steps, 2u);
  Pass(kUndo);
  // The plot was made on board 1, so undoing it from board 0 first has to open that board.
  EXPECT_EQ(e.currentBoardIndex, 1);
  EXPECT_EQ(e.board.elementMap[editor::CellIndex(10, 10)], common::kEmpty);
  EXPECT_EQ(std::make_pair(e.editing.cursorX, e.editing.cursorY), std::make_pair(10, 10));
  Pass(kRedo);
  EXPECT_EQ(World(), edited);
  EXPECT_FALSE(editor::RedoChange(e));
}

TEST_F(UndoTest, DrawModeDoesNotPlotBackWhatWasUndone) {
  At(5, 5);
  Pass(Char('\t'));  // draw mode plots where the cursor is
  const Bytes one = World();
  // Each move plots a tile in draw mode, at 6,5 and 7,5, and each is a step of its own.
  Pass(Ext(pc::scan::Right));
  Pass(Ext(pc::scan::Right));
  Pass(kUndo);
  Pass(kUndo);
  EXPECT_EQ(World(), one);
  // A plot made by draw mode after an undo would be a new edit and would drop the redo steps; both
  // are still here.
  EXPECT_EQ(editor::UndoState(e).redoSteps, 2u);
}

TEST_F(UndoTest, ANewEditDropsTheRedoSteps) {
  At(5, 5);
  Pass(Char(' '));
  Pass(kUndo);
  At(6, 6);
  Pass(Char(' '));
  EXPECT_EQ(editor::UndoState(e).redoSteps, 0u);
  EXPECT_FALSE(editor::RedoChange(e));
  // The undone plot at 5,5 stays undone: its redo step went when 6,6 was plotted.
  EXPECT_EQ(e.board.elementMap[editor::CellIndex(5, 5)], common::kEmpty);
}

// A world from a file whose boards are laid out otherwise than the editor
// writes them: opening such a board is not a change.
TEST_F(UndoTest, OpeningABoardReadFromAFileIsNoStep) {
  Pass(Char('b'), {Ext(pc::scan::End), kEnter});
  Pass(Char('b'), {Ext(pc::scan::Home), kEnter});
  editor::StoreCurrentBoard(e);
  // Board 1 with its runs cut one cell short: the same tiles.
  Bytes record = e.store.records[1];
  // The runs start at byte 53, three bytes each with the cell count first. The new run covers one
  // cell and pushes the old first run to 56, where its count drops by one: a run of n cells
  // becomes 1 and n - 1.
  record.insert(record.begin() + 53, {1, 0, 0});
  record[53 + 3] -= 1;
  // The record starts with its own length, low byte first, which does not count those two bytes.
  // It is three bytes longer now, so the length has to be written anew.
  const int16_t length = static_cast<int16_t>(record.size() - 2);
  record[0] = static_cast<uint8_t>(length);
  record[1] = static_cast<uint8_t>(length >> 8);
  e.store.records[1] = record;
  editor::ResetUndo(e);
  Pass(Char('b'), {Ext(pc::scan::End), Ext(pc::scan::Up), kEnter});
  ASSERT_EQ(e.currentBoardIndex, 1);
  EXPECT_EQ(editor::UndoState(e).steps, 0u);
  // Left again unchanged, it goes back as it came: no step either.
  Pass(Char('b'), {Ext(pc::scan::Home), kEnter});
  // A board that was opened but not changed keeps the bytes it was read with and is not encoded
  // afresh.
  EXPECT_EQ(e.store.records[1], record);
  EXPECT_EQ(editor::UndoState(e).steps, 0u);
  Pass(Char('b'), {Ext(pc::scan::End), Ext(pc::scan::Up), kEnter});
  At(3, 3);
  Pass(Char(' '));
  Pass(kUndo);
  EXPECT_EQ(e.board.elementMap[editor::CellIndex(3, 3)], common::kEmpty);
  // Undoing the plot empties the history, so opening the board before it was not recorded either.
  EXPECT_EQ(editor::UndoState(e).steps, 0u);
}

// A loaded world whose board 1 is laid out otherwise: once opened it takes the
// editor's form, and the load is still undone and redone exactly.
TEST_F(UndoTest, ALoadIsUndoneAfterItsBoardsTookTheEditorsForm) {
  Pass(Char('b'), {Ext(pc::scan::End), kEnter});
  // A tile on board 1 that only the file carries; the last check looks for it after the load is
  // redone.
  At(8, 8);
  Pass(Char(' '));
  Pass(Char('b'), {Ext(pc::scan::Home), kEnter});
  editor::StoreCurrentBoard(e);
  Bytes record = e.store.records[1];
  record.insert(record.begin() + 53, {1, 0, 0});
  record[53 + 3] -= 1;
  const auto length = static_cast<int16_t>(record.size() - 2);
  record[0] = static_cast<uint8_t>(length);
  record[1] = static_cast<uint8_t>(length >> 8);
  e.store.records[1] = record;
  Write("ODD.OVV", World());
  // Starts over with another world in the same editor, so that loading ODD.OVV is a real change
  // with something to go back to.
  editor::NewEditorWorld(e);
  e.worldFileName = "TOWN.OVV";
  editor::ResetUndo(e);
  const Bytes before = World();
  Pass(Char('l'), {kEnter});
  ASSERT_EQ(e.worldFileName, "ODD.OVV");
  const Bytes loaded = World();
  Pass(Char('b'), {Ext(pc::scan::End), Ext(pc::scan::Up), kEnter});
  ASSERT_EQ(e.currentBoardIndex, 1);
  // Opening board 1 rewrites its record, but the load stays the only step.
  EXPECT_EQ(editor::UndoState(e).steps, 1u);
  const Bytes opened = World();
  EXPECT_NE(opened, loaded);  // board 1 in the editor's form
  // The world is no longer the one the load left, as board 1 has changed form since; the undo must
  // still give the exact bytes from before the load.
  Pass(kUndo);
  EXPECT_EQ(World(), before);
  Pass(kRedo);  // the load again, board 1 in the form the file gave it
  EXPECT_EQ(e.currentBoardIndex, 0);
  EXPECT_EQ(World(), loaded);
  Pass(Char('b'), {Ext(pc::scan::End), Ext(pc::scan::Up), kEnter});
  At(9, 9);
  Pass(Char(' '));
  Pass(kUndo);
  // Undoing the plot goes back to board 1 as it was when opened, in the editor's form, and not to
  // the form in the file.
  EXPECT_EQ(World(), opened);
  Pass(kUndo);
  EXPECT_EQ(World(), before);
  Pass(kRedo);
  // The first redo loads the world again and the second plots on board 1, which it has to open
  // first. The tile at 8,8 comes from the file, the one at 9,9 from the redone plot.
  Pass(kRedo);
  EXPECT_EQ(e.board.elementMap[editor::CellIndex(9, 9)], common::kSolid);
  EXPECT_EQ(e.board.elementMap[editor::CellIndex(8, 8)], common::kSolid);
}

// A world written by another tool: its boards carry a message, an entry and
// reserved bytes that the editor does not write. Edits undone back to the
// world as loaded, then a save, give its boards byte for byte, however the
// edits went.
TEST_F(UndoTest, UndoneToTheLoadedWorldASaveWritesTheLoadedBoards) {
  Bytes foreign = editor_test::World({editor_test::Board{"First"}, editor_test::Board{"Second"}});
  // Within each record: the message (length byte, text), the entry, the reserved bytes.
  constexpr size_t kMessage = 84, kEntry = 143, kReserved = 147, kReservedBytes = 16;
  // The records follow a header of 512 bytes. Each starts with a length word, low byte first, that
  // leaves out its own two bytes: 0x2C, 0x01 means 300, so the next record is 302 bytes on.
  for (size_t at = 512; at < foreign.size(); at += 2 + (foreign[at] | foreign[at + 1] << 8)) {
    const std::string message = "Hello";
    foreign[at + kMessage] = static_cast<uint8_t>(message.size());
    std::copy(message.begin(), message.end(), foreign.begin() + at + kMessage + 1);
    foreign[at + kEntry] = 7;
    foreign[at + kEntry + 1] = 9;
    std::fill_n(foreign.begin() + at + kReserved, kReservedBytes, 0xAB);
  }
  // Only the boards are compared, so the header is cut off here and again from the saved file.
  const Bytes loadedBoards(foreign.begin() + 512, foreign.end());
  // Ten cells in a row, each plotted in its own pass, so each call adds ten steps.
  const auto plots = [&](int from) {
    for (int i = 0; i < 10; ++i) {
      At(from + i, 5);
      Pass(Char(' '));
    }
  };
  const auto toBoard = [&](int k) {
    Pass(Char('b'), k == 0
                        ? std::vector<pc::Key>{Ext(pc::scan::Home), kEnter}
                        : std::vector<pc::Key>{Ext(pc::scan::Home), Ext(pc::scan::Down), kEnter});
    ASSERT_EQ(e.currentBoardIndex, k);
  };
  const struct {
    const char *what;
    std::function<void()> edit;
  } cases[] = {
      {"ten plots on the starting board", [&] { plots(5); }},
      {"plots on another board, then back",
       [&] {
         toBoard(1);
         plots(5);
         toBoard(0);
       }},
      {"a save between the plots",
       [&] {
         // A save in the middle must neither end the history nor change the form in which the
         // undone boards are written at the end.
         plots(5);
         std::string message;
         ASSERT_TRUE(editor::SaveWorldFile(e, "BETWEEN.OVV", message)) << message;
         toBoard(1);
         plots(20);
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Write("FOREIGN.OVV", foreign);
    std::string message;
    ASSERT_TRUE(editor::LoadWorldFile(e, "FOREIGN.OVV", message)) << message;
    // The cases share one editor, so each begins by loading the file and emptying the history.
    editor::ResetUndo(e);
    c.edit();
    // Makes sure there is a history to undo; with none, the loop below would do nothing and the
    // comparison would prove little.
    ASSERT_GE(editor::UndoState(e).steps, 10u);
    while (editor::UndoState(e).steps > 0) Pass(kUndo);
    ASSERT_TRUE(editor::SaveWorldFile(e, "SAVED.OVV", message)) << message;
    const Bytes saved = Read("SAVED.OVV");
    // The range below starts at byte 512, so a shorter file has to stop the test here.
    ASSERT_GT(saved.size(), 512u);
    EXPECT_EQ(Bytes(saved.begin() + 512, saved.end()), loadedBoards);
  }
}

// Random edits of many kinds, then every one undone: the world is the one
// loaded, byte for byte, and the history stays inside its bound throughout.
TEST_F(UndoTest, TenThousandRandomEditsUndoneGiveTheLoadedWorld) {
  // The seed is fixed, so a failure comes back on the next run of the same build.
  std::mt19937 random(7);
  Pass(Char('b'), {Ext(pc::scan::End), kEnter});
  Pass(Char('b'), {Ext(pc::scan::Home), kEnter});
  std::string message;
  ASSERT_TRUE(editor::SaveWorldFile(e, "TOWN.OVV", message));
  ASSERT_TRUE(editor::LoadWorldFile(e, "TOWN.OVV", message));
  editor::ResetUndo(e);
  const Bytes loaded = World();
  size_t most = 0;
  for (int i = 0; i < 10000; ++i) {
    // The remainders keep the cursor on the board: columns 1 to 60, rows 1 to 25.
    At(1 + random() % 60, 1 + random() % 25);
    e.editing.pattern = static_cast<int>(random() % 6);
    e.editing.currentColour = static_cast<uint8_t>(9 + random() % 7);
    // Values 4 to 19 plot, which is 16 in 20. A fill, a board command, a replace and a text entry
    // get one in 20 each.
    switch (random() % 20) {
      case 0: Pass(Char('x')); break;
      // End takes the entry that adds a board, so the run can add boards as well as go back to the
      // first.
      case 1: Pass(Char('b'), {Ext(random() % 2 ? pc::scan::Home : pc::scan::End), kEnter}); break;
      case 2: Pass(Char(3)); break;
      case 3: Pass(Ext(pc::scan::F4), {Char('A' + random() % 26), kEsc}); break;
      default: Pass(Char(' ')); break;
    }
    // Keeps the largest size seen, so the check after the loop covers the whole run and not just
    // its end.
    most = std::max(most, editor::UndoState(e).bytes);
  }
  EXPECT_LE(most, editor::kDefaultUndoBytes);
  const size_t steps = editor::UndoState(e).steps;
  // Passes that change nothing, such as going back to board 0, make no step, so the count may stay
  // below 10000. Reaching the loaded world also needs the oldest steps, so the limit must not have
  // dropped any.
  EXPECT_GT(steps, 9000u);
  for (size_t i = 0; i < steps; ++i) ASSERT_TRUE(editor::UndoChange(e));
  EXPECT_FALSE(editor::UndoChange(e));
  EXPECT_EQ(World(), loaded);
}

// A long run of fills keeps the history within its bound: the oldest steps
// go, the newest stay undoable.
TEST_F(UndoTest, ALongRunOfFillsStaysWithinTheBound) {
  constexpr size_t kLimit = 200 * 1024;
  // 200 * 1024 is 204800 bytes, small enough for this run to push old steps out.
  editor::SetUndoLimit(e, kLimit);
  std::vector<Bytes> states;
  for (int i = 0; i < 400; ++i) {
    // Spreads the cursor over the board: i = 10 gives column 11 and row 1 + 70 % 25 = 21.
    At(1 + i % 60, 1 + (i * 7) % 25);
    e.editing.pattern = i % 4;
    e.editing.currentColour = static_cast<uint8_t>(9 + i % 7);
    Pass(Char('x'));
    Pass(Char(' '));
    // One state for each round, taken after its fill and its plot, so two steps lie between
    // neighbouring states.
    states.push_back(World());
    EXPECT_LE(editor::UndoState(e).bytes, kLimit);
  }
  const size_t steps = editor::UndoState(e).steps;
  EXPECT_GT(steps, 10u);
  // 400 rounds of two passes make at most 800 steps, so fewer must be left once the oldest have
  // gone.
  EXPECT_LT(steps, 800u);
  for (size_t i = 1; i <= steps / 2; ++i) {
    ASSERT_TRUE(editor::UndoChange(e));
    if (i % 2 == 0) {
      // Two undos take back one round. With 400 states, i = 2 compares with states[398], the world
      // one round before the last. Odd values of i stop between a fill and its plot, where no
      // state was kept.
      EXPECT_EQ(World(), states[states.size() - 1 - i / 2]);
    }
  }
}

}  // namespace
