// The test run: the hand-over files the launcher is given, what is taken back
// on the way in again, and the runs that cannot go ahead or come back damaged.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/main_loop.h"
#include "editor/core/test_run.h"
#include "editor/core/undo.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/messages.h"
#include "editor/dialogs/screen.h"
#include "editor/font/font_file.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using editor::CellIndex;
using editor_test::EditorTest;

const char kWorld[] = "~$TEST$~.OVV";
const char kFont[] = "~$TEST$~.COM";
const char kNotes[] = "~$TEST$~.VKR";
// The high scores of a world named after the test world.
const char kScores[] = "~$TEST$~.OH";

std::vector<uint8_t> Bytes(const std::string &s) { return {s.begin(), s.end()}; }

int16_t Word(const std::vector<uint8_t> &b, size_t at) {
  return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}
constexpr size_t kStartBoardOffset = 17;  // in the world header

class TestRunTest : public EditorTest {
 protected:
  // A world of five boards named REAL.OVV whose starting board is 0, being
  // edited on board 4, with one cell changed there.
  void FiveBoards(editor::Editor &ed) {
    editor::NewEditorWorld(ed);
    for (int k = 1; k <= 4; ++k) {
      ed.boardTotal = k + 1;
      ed.currentBoardIndex = k;
      editor::ClearCurrentBoard(ed);
      editor::StoreCurrentBoard(ed);
    }
    editor::OpenBoard(ed, 4);
    ed.board.elementMap[CellIndex(10, 10)] = common::kSolid;
    ed.board.colourMap[CellIndex(10, 10)] = 0x0E;
    ed.header.startBoard = 0;
    ed.header.worldName = "Real world";
    ed.worldFileName = "REAL.OVV";
    ed.font[100] = 0x5A;  // a font of its own
  }

  // What the start-up does with the test world named on the command line.
  void ComeBack(editor::Editor &ed) {
    std::string message;
    ASSERT_TRUE(editor::LoadWorldFile(ed, kWorld, message)) << message;
    editor::ResumeAfterTest(ed);
  }

  bool NoHandOverFiles() const { return !Exists(kWorld) && !Exists(kNotes) && !Exists(kFont); }
};

TEST_F(TestRunTest, HandsTheWorldOverAndComesBackOnTheBoardOfTheTest) {
  FiveBoards(e);
  editor::TestRun(e);
  EXPECT_TRUE(e.loop.quit);
  EXPECT_EQ(e.session.exitCode, 0);
  EXPECT_EQ(Read(kNotes), Bytes("0\r\nReal world\r\nREAL.OVV\r\n"));
  EXPECT_EQ(Read(kFont).size(), 5027u);
  const std::vector<uint8_t> test = Read(kWorld);
  ASSERT_GT(test.size(), kStartBoardOffset + 2);
  EXPECT_EQ(Word(test, kStartBoardOffset), 4);  // the test starts where it began
  EXPECT_EQ(m->screen.visiblePage, editor::kWorkPage);

  editor::Editor again(*m);
  ComeBack(again);
  EXPECT_EQ(again.currentBoardIndex, 4);
  EXPECT_EQ(again.header.startBoard, 0);
  EXPECT_EQ(again.header.worldName, "Real world");
  EXPECT_EQ(again.worldFileName, "REAL.OVV");
  EXPECT_EQ(again.boardTotal, 5);
  EXPECT_EQ(again.board.elementMap[CellIndex(10, 10)], common::kSolid);
  EXPECT_EQ(again.font[100], 0x5A);
  EXPECT_TRUE(again.messages.pending.empty());
  EXPECT_TRUE(NoHandOverFiles());

  std::string message;
  ASSERT_TRUE(editor::SaveWorldFile(again, again.worldFileName, message));
  EXPECT_EQ(Word(Read("REAL.OVV"), kStartBoardOffset), 0);
}

// A test world named ~$TEST$~ (world name option off) has its high scores in ~$TEST$~.OH when
// the player dies with a score in the test: that goes with the test run, the world's own
// list stays.
TEST_F(TestRunTest, TheTestRunsHighScoresGoWithIt) {
  FiveBoards(e);
  editor::TestRun(e);
  Write("~$TEST$~.OH", std::vector<uint8_t>(1590, 0));
  Write("REAL.OH", std::vector<uint8_t>(1590, 1));
  editor::Editor again(*m);
  ComeBack(again);
  EXPECT_FALSE(Exists("~$TEST$~.OH"));
  EXPECT_TRUE(Exists("REAL.OH"));
  EXPECT_TRUE(NoHandOverFiles());
}

TEST_F(TestRunTest, TheWorldKeepsItsNameWhateverTheNameOption) {
  struct Case {
    uint8_t worldNameIsFileName;
    const char *nameInTestWorld;
  };
  // Either way the test world is named after itself, so that the game plays
  // it (and not the world last saved) when Play loads the world by its name.
  for (const Case c : {Case{0, "~$TEST$~"}, Case{1, "~$TEST$~"}}) {
    SCOPED_TRACE(static_cast<int>(c.worldNameIsFileName));
    editor::Editor ed(*m);
    ed.config.worldNameIsFileName = c.worldNameIsFileName;
    FiveBoards(ed);
    editor::TestRun(ed);
    editor::Editor again(*m);
    again.config.worldNameIsFileName = c.worldNameIsFileName;
    std::string message;
    ASSERT_TRUE(editor::LoadWorldFile(again, kWorld, message));
    EXPECT_EQ(again.header.worldName, c.nameInTestWorld);
    editor::ResumeAfterTest(again);
    EXPECT_EQ(again.header.worldName, "Real world");
    EXPECT_TRUE(NoHandOverFiles());
  }
}

TEST_F(TestRunTest, ARunThatCannotBeWrittenLeavesNoHandOverAndGoesOnEditing) {
  for (const char *failing : {kFont, kNotes, kWorld}) {
    SCOPED_TRACE(failing);
    editor::Editor ed(*m);
    FiveBoards(ed);
    const std::string name = failing;
    m->dos.fault = [name](const std::string &op, const std::string &file) {
      return op == "write" && file == name ? 29 : 0;
    };
    m.Key(' ');  // the message waits for a key
    // Under the message (its two lines end at row 14) the board shows, as it
    // is there: empty, with nothing left of the save's progress display.
    std::string below;
    m.frontend->beforeKey = [&](pc::Machine &) {
      below =
          Row(15, editor::kVisiblePage).substr(0, 60) + Row(16, editor::kVisiblePage).substr(0, 60);
    };
    editor::TestRun(ed);
    m.frontend->beforeKey = nullptr;
    EXPECT_EQ(below.find_first_not_of(std::string(1, '\0') + " "), std::string::npos) << below;
    m->dos.fault = nullptr;
    EXPECT_FALSE(ed.loop.quit);
    EXPECT_TRUE(NoHandOverFiles());
    EXPECT_EQ(ed.header.startBoard, 0);
    EXPECT_EQ(ed.header.worldName, "Real world");
    EXPECT_EQ(ed.currentBoardIndex, 4);
    EXPECT_TRUE(m.frontend->keys.empty());
  }
}

TEST_F(TestRunTest, OnlyTheLauncherGetsTestRuns) {
  e.session.launcherStarted = false;
  editor::TestRun(e);
  EXPECT_FALSE(e.loop.quit);
  EXPECT_TRUE(NoHandOverFiles());
}

TEST_F(TestRunTest, DamagedOrMissingNotesKeepTheTestWorldUnderItsOwnName) {
  struct Case {
    const char *what;
    bool notes;
    std::string text;
  };
  const Case cases[] = {
      {"no note", false, ""},
      {"a start board that is no number", true, "four\r\nW\r\nREAL.OVV\r\n"},
      {"two lines", true, "0\r\nREAL.OVV\r\n"},
      {"four lines", true, "0\r\nW\r\nREAL.OVV\r\nMORE\r\n"},
      {"lines not ended by CR LF", true, "0\nW\nREAL.OVV\n"},
      {"the last line unended", true, "0\r\nW\r\nREAL.OVV"},
      {"no file name", true, "0\r\nW\r\n\r\n"},
      {"a control character", true, "0\r\nW\x01\r\nREAL.OVV\r\n"},
      {"a start board out of range", true, "40000\r\nW\r\nREAL.OVV\r\n"},
      // Only a file of this folder is taken: a save must never write elsewhere.
      {"a path up and out", true, "0\r\nMINE\r\n../outside/VICTIM.OVV\r\n"},
      {"an absolute name", true, "0\r\nMINE\r\n/tmp/VICTIM.OVV\r\n"},
      {"a name in a folder below", true, "0\r\nMINE\r\nworlds/old.ovv\r\n"},
      {"a DOS path", true, "0\r\nMINE\r\nC:\\WORLDS\\OLD.OVV\r\n"},
      {"the folder above itself", true, "0\r\nMINE\r\n..\r\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    editor::Editor ed(*m);
    ed.worldFileName = kWorld;  // as loaded from the command line
    ed.header.worldName = "~$TEST$~";
    Write(kWorld, Bytes("the test world"));
    if (c.notes) Write(kNotes, Bytes(c.text));
    editor::ResumeAfterTest(ed);
    EXPECT_EQ(ed.worldFileName, kWorld);
    EXPECT_EQ(ed.header.worldName, "~$TEST$~");
    EXPECT_TRUE(Exists(kWorld));   // the edits are in it
    EXPECT_FALSE(Exists(kNotes));  // the launcher does not test it again
    EXPECT_FALSE(ed.messages.pending.empty());
  }
}

TEST_F(TestRunTest, NotesAreTakenBackAsWritten) {
  struct Case {
    std::string text;
    int16_t startBoard;
    std::string worldName, fileName;
  };
  const Case cases[] = {
      {"7\r\nCastle\r\nCASTLE.OVV\r\n", 7, "Castle", "CASTLE.OVV"},
      {"-3\r\n\r\nold.ovv\r\n", -3, "", "old.ovv"},
      {"0\r\nA name of more than twenty\r\nX.OVV\r\n", 0, "A name of more than ", "X.OVV"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    editor::Editor ed(*m);
    ed.worldFileName = kWorld;
    Write(kWorld, Bytes("the test world"));
    Write(kNotes, Bytes(c.text));
    editor::ResumeAfterTest(ed);
    EXPECT_EQ(ed.header.startBoard, c.startBoard);
    EXPECT_EQ(ed.header.worldName, c.worldName);
    EXPECT_EQ(ed.worldFileName, c.fileName);
    EXPECT_TRUE(NoHandOverFiles());
  }
}

TEST_F(TestRunTest, WithoutTheTestWorldTheRealNameIsNotTakenOver) {
  // The launcher found the note, but the test world is gone or could not be
  // read: the editor runs on a new world, which must not be saved over the
  // real one; the note goes, so that the launcher stops handing over.
  struct Case {
    const char *what;
    bool worldThere;
    const char *worldFileName;  // as start-up left it
  };
  const Case cases[] = {
      {"no test world", false, kWorld},
      {"a test world that is not a world", true, "UNTITLED.OVV"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    editor::Editor ed(*m);
    ed.worldFileName = c.worldFileName;
    if (c.worldThere) Write(kWorld, Bytes("not a world"));
    Write(kNotes, Bytes("0\r\nReal\r\nREAL.OVV\r\n"));
    Write(kFont, Bytes("font"));
    editor::ResumeAfterTest(ed);
    EXPECT_EQ(ed.worldFileName, c.worldFileName);
    EXPECT_FALSE(Exists(kNotes));
    EXPECT_FALSE(Exists(kFont));
    EXPECT_EQ(Exists(kWorld), c.worldThere);  // kept for whoever wants it
    EXPECT_FALSE(ed.messages.pending.empty());
  }
}

TEST_F(TestRunTest, ATestWorldThatIsTheRealWorldIsNotDeleted) {
  e.worldFileName = kWorld;
  Write(kWorld, Bytes("the test world"));
  Write(kNotes, Bytes(std::string("2\r\nW\r\n") + "~$test$~.ovv\r\n"));
  Write(kScores, Bytes("its high scores"));
  editor::ResumeAfterTest(e);
  EXPECT_TRUE(Exists(kWorld));
  EXPECT_TRUE(Exists(kScores));
  EXPECT_FALSE(Exists(kNotes));
}

TEST_F(TestRunTest, AMissingFontKeepsTheFontAndSaysSo) {
  e.worldFileName = kWorld;
  e.font[7] = 0x33;
  Write(kWorld, Bytes("the test world"));
  Write(kNotes, Bytes("0\r\nW\r\nREAL.OVV\r\n"));
  editor::ResumeAfterTest(e);
  EXPECT_EQ(e.font[7], 0x33);
  EXPECT_EQ(e.worldFileName, "REAL.OVV");
  EXPECT_EQ(e.messages.pending.size(), 1u);
  EXPECT_TRUE(NoHandOverFiles());
}

// The launcher's own folder, as VEKTO_TEST_RUN_DIR names it to the editor.
class CarriedTestRunTest : public TestRunTest {
 public:
  CarriedTestRunTest() : folder(editor_test::ScratchDir()) {
    ::chmod(folder.c_str(), 0700);
    ::setenv(editor::kTestRunFolderVariable, folder.c_str(), 1);
  }
  ~CarriedTestRunTest() override {
    ::unsetenv(editor::kTestRunFolderVariable);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string Carried() const { return folder + "/" + editor::kTestRunCarriedFile; }
  std::vector<uint8_t> ReadCarried() const {
    std::ifstream in(Carried(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void WriteCarried(const std::vector<uint8_t> &b) const {
    std::ofstream(Carried(), std::ios::binary)
        .write(reinterpret_cast<const char *>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  using EditorTest::Path;
  using EditorTest::Read;
  using EditorTest::Write;

  // Five boards, edited on board 4: two plots, the cursor moved on, slot 3 holding a wall of
  // colour 0x1C and selected; then the test run.
  void EditAndTest(editor::Editor &ed) {
    FiveBoards(ed);
    for (int x : {20, 21}) {
      ed.editing.cursorX = x;
      ed.editing.cursorY = 7;
      m->keyboard.Push({' ', 0});
      editor::MainLoopPass(ed);
    }
    ed.editing.cursorX = 44;
    ed.editing.cursorY = 22;
    ed.editing.buffer[2] = {common::kSolid, 0x1C, {}};
    ed.editing.pattern = 9;
    ed.editing.currentColour = 0x1C;
    m->keyboard.Push({0, editor::scan::AltT});
    editor::MainLoopPass(ed);
    ASSERT_TRUE(ed.loop.quit);
  }
  // What the start-up does when the launcher names the test world again.
  editor::TestRunReturn ComeBackTo(editor::Editor &ed, const std::string &named = kWorld) {
    std::string message;
    editor::LoadWorldFile(ed, named, message);
    ed.worldFileName = named;
    return editor::TakeUpTestRun(ed, named);
  }
  std::string folder;
};

TEST_F(CarriedTestRunTest, ThisLaunchersTestRunComesBackUnaskedWithAllTheEditorKnew) {
  EditAndTest(e);
  ASSERT_TRUE(std::filesystem::exists(Carried()));
  editor::Editor again(*m);
  again.config = e.config;
  const editor::TestRunReturn back = ComeBackTo(again);  // no key is given: no question
  ASSERT_TRUE(back.resumed);
  EXPECT_FALSE(std::filesystem::exists(Carried()));
  EXPECT_TRUE(NoHandOverFiles());
  EXPECT_EQ(again.worldFileName, "REAL.OVV");
  EXPECT_EQ(again.currentBoardIndex, 4);
  EXPECT_EQ(again.editing.cursorX, 44);
  EXPECT_EQ(again.editing.cursorY, 22);
  EXPECT_EQ(again.editing.pattern, 9);
  EXPECT_EQ(again.editing.currentColour, 0x1C);
  EXPECT_EQ(again.editing.buffer[2].element, common::kSolid);
  EXPECT_EQ(again.editing.buffer[2].colour, 0x1C);
  editor::SettleAfterTest(again, back);
  EXPECT_EQ(editor::UndoState(again).steps, 2u);
  m->keyboard.Push({26, 0});
  editor::MainLoopPass(again);
  EXPECT_NE(again.board.elementMap[CellIndex(20, 7)], 0);
  EXPECT_EQ(again.board.elementMap[CellIndex(21, 7)], 0);
}

// Anything but this run's state, on this run's files in this folder, is not taken up unasked:
// the question comes (answered No here), and the state is gone once looked at.
TEST_F(CarriedTestRunTest, AStateThatIsNotThisRunsIsNotTrusted) {
  struct Case {
    const char *what;
    std::function<void(CarriedTestRunTest &)> spoil;
    const char *named;
    bool stateKept;
  };
  const Case cases[] = {
      {"the note changed after the test",
       [](CarriedTestRunTest &t) { t.Write(kNotes, Bytes("4\r\nOther\r\nOTHER.OVV\r\n")); }, kWorld,
       false},
      {"the test world changed after the test",
       [](CarriedTestRunTest &t) {
         std::vector<uint8_t> w = t.Read(kWorld);
         w[600] ^= 1;
         t.Write(kWorld, w);
       },
       kWorld, false},
      {"a damaged state",
       [](CarriedTestRunTest &t) {
         std::vector<uint8_t> b = t.ReadCarried();
         b[b.size() / 2] ^= 0x40;
         t.WriteCarried(b);
       },
       kWorld, false},
      {"a link in place of the state",
       [](CarriedTestRunTest &t) {
         std::filesystem::rename(t.Carried(), t.Path("kept"));
         std::filesystem::create_symlink(t.Path("kept"), t.Carried());
       },
       kWorld, false},
      {"a folder others may enter", [](CarriedTestRunTest &t) { ::chmod(t.folder.c_str(), 0755); },
       kWorld, true},
      {"the editor started on another world", [](CarriedTestRunTest &) {}, "REAL.OVV", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(folder.c_str(), 0700);
    editor::Editor ed(*m);
    EditAndTest(ed);
    c.spoil(*this);
    std::string asked;
    m.frontend->beforeKey = [&](pc::Machine &) { asked += Row(12); };
    m.Key('n');
    editor::Editor again(*m);
    const editor::TestRunReturn back = ComeBackTo(again, c.named);
    m.frontend->beforeKey = nullptr;
    EXPECT_FALSE(back.resumed);
    EXPECT_TRUE(m.frontend->keys.empty());
    EXPECT_NE(asked.find("Resume the test run of "), std::string::npos) << asked;
    EXPECT_EQ(again.worldFileName, c.named);
    EXPECT_TRUE(Exists(kWorld) && Exists(kNotes));  // left as they are
    EXPECT_EQ(std::filesystem::exists(Carried()), c.stateKept);
    ::chmod(folder.c_str(), 0700);
    std::filesystem::remove(Carried());
    std::filesystem::remove(Path("kept"));
    // Files left behind would be asked about by the next case's test run.
    for (const char *f : {kWorld, kNotes, kFont}) std::filesystem::remove(Path(f));
  }
}

TEST_F(CarriedTestRunTest, NoTestRunWhereComingBackCouldNotBeTrusted) {
  struct Case {
    const char *what;
    std::function<void(CarriedTestRunTest &, editor::Editor &)> set;
  };
  const Case cases[] = {
      {"the launcher's folder open to others",
       [](CarriedTestRunTest &t, editor::Editor &) { ::chmod(t.folder.c_str(), 0755); }},
      {"a world that is not a file of this folder",
       [](CarriedTestRunTest &, editor::Editor &ed) { ed.worldFileName = "maps/REAL.OVV"; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ::chmod(folder.c_str(), 0700);
    editor::Editor ed(*m);
    FiveBoards(ed);
    c.set(*this, ed);
    m.Key(' ');  // the message waits for a key
    editor::TestRun(ed);
    EXPECT_FALSE(ed.loop.quit);
    EXPECT_TRUE(m.frontend->keys.empty());
    EXPECT_TRUE(NoHandOverFiles());
    EXPECT_FALSE(std::filesystem::exists(Carried()));
  }
}

}  // namespace
