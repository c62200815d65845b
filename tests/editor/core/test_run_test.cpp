// The test run: the hand-over files the launcher is given, what is taken back
// on the way in again, and the runs that cannot go ahead or come back damaged.
#include <string>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/commands.h"
#include "editor/core/messages.h"
#include "editor/core/world_store.h"
#include "editor/font/font_file.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using editor::CellIndex;
using editor_test::EditorTest;

const char kWorld[] = "~$TEST$~.OVV";
const char kFont[] = "~$TEST$~.COM";
const char kNotes[] = "~$TEST$~.VKR";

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
  EXPECT_TRUE(e.quit);
  EXPECT_EQ(e.exitCode, 0);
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
  EXPECT_TRUE(again.pendingMessages.empty());
  EXPECT_TRUE(NoHandOverFiles());

  std::string message;
  ASSERT_TRUE(editor::SaveWorldFile(again, again.worldFileName, message));
  EXPECT_EQ(Word(Read("REAL.OVV"), kStartBoardOffset), 0);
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
    editor::TestRun(ed);
    m->dos.fault = nullptr;
    EXPECT_FALSE(ed.quit);
    EXPECT_TRUE(NoHandOverFiles());
    EXPECT_EQ(ed.header.startBoard, 0);
    EXPECT_EQ(ed.header.worldName, "Real world");
    EXPECT_EQ(ed.currentBoardIndex, 4);
    EXPECT_TRUE(m.frontend->keys.empty());
  }
}

TEST_F(TestRunTest, OnlyTheLauncherGetsTestRuns) {
  e.launcherStarted = false;
  editor::TestRun(e);
  EXPECT_FALSE(e.quit);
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
    EXPECT_FALSE(ed.pendingMessages.empty());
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
      {"-3\r\n\r\nworlds/old.ovv\r\n", -3, "", "worlds/old.ovv"},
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
    EXPECT_FALSE(ed.pendingMessages.empty());
  }
}

TEST_F(TestRunTest, ATestWorldThatIsTheRealWorldIsNotDeleted) {
  e.worldFileName = kWorld;
  Write(kWorld, Bytes("the test world"));
  Write(kNotes, Bytes(std::string("2\r\nW\r\n") + "~$test$~.ovv\r\n"));
  editor::ResumeAfterTest(e);
  EXPECT_TRUE(Exists(kWorld));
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
  EXPECT_EQ(e.pendingMessages.size(), 1u);
  EXPECT_TRUE(NoHandOverFiles());
}

}  // namespace
