// The history of undo as bytes (what a test run carries): taken back onto the same world it
// undoes and redoes as it did; bytes that are not sound, or a world that is not the one they
// were taken on, are refused and leave the history as it was.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/core/main_loop.h"
#include "editor/core/undo.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class UndoBytesTest : public editor_test::EditorTest {
 protected:
  // Three edits on TOWN.OVV (two plots, a change of its ammunition), the last one undone.
  UndoBytesTest() {
    editor::NewEditorWorld(e);
    e.worldFileName = "TOWN.OVV";
    Plot(e, 5, 5);
    Plot(e, 6, 5);
    e.header.ammo = 7;
    Pass(e, {'~', 0});
    Pass(e, {26, 0});
  }

  void Pass(editor::Editor &ed, pc::Key k) {
    m->keyboard.Push(k);
    editor::MainLoopPass(ed);
  }
  void Plot(editor::Editor &ed, int x, int y) {
    ed.editing.cursorX = x;
    ed.editing.cursorY = y;
    Pass(ed, {' ', 0});
  }
  // Another editor on the world as saved now (where the history stands).
  void OpenAgain(editor::Editor &ed) {
    std::string message;
    ASSERT_TRUE(editor::SaveWorldFile(e, "TOWN.OVV", message)) << message;
    ASSERT_TRUE(editor::LoadWorldFile(ed, "TOWN.OVV", message)) << message;
    ed.worldFileName = "TOWN.OVV";
  }
};

TEST_F(UndoBytesTest, TheHistoryComesBackOnItsWorld) {
  const Bytes bytes = editor::UndoHistoryBytes(e);
  editor::Editor again(*m);
  OpenAgain(again);
  ASSERT_TRUE(editor::RestoreUndoHistory(again, bytes));
  EXPECT_EQ(editor::UndoState(again).steps, 2u);
  EXPECT_EQ(editor::UndoState(again).redoSteps, 1u);
  EXPECT_EQ(editor::WorldVersion(again), editor::WorldVersion(e));
  // Each way, step by step, both editors hold the same world.
  for (const pc::Key k :
       {pc::Key{26, 0}, pc::Key{26, 0}, pc::Key{25, 0}, pc::Key{25, 0}, pc::Key{25, 0}}) {
    Pass(e, k);
    Pass(again, k);
    EXPECT_EQ(editor::WorldFileBytes(again), editor::WorldFileBytes(e)) << int(k.ascii);
    EXPECT_EQ(again.header.ammo, e.header.ammo);
  }
  EXPECT_EQ(again.header.ammo, 7);
}

TEST_F(UndoBytesTest, UnsoundBytesOrAnotherWorldAreRefused) {
  const Bytes good = editor::UndoHistoryBytes(e);
  // Where the fields of the first step lie: after the head (magic, format, fingerprint, two
  // version numbers, position, count) its id, the two boards, the cursors, the count of
  // boards, then the first board's number and its delta back (word length, word, head).
  constexpr size_t kStepAt = 4 + 1 + 8 + 8 + 8 + 4 + 4;
  constexpr size_t kBoardAt = kStepAt + 8 + 2 + 2 + 4 + 2;
  constexpr size_t kHeadAt = kBoardAt + 2 + 1 + 2;
  // Then its tail, the length of its middle and the middle; the delta forward follows.
  const size_t middle = good[kHeadAt + 8] | good[kHeadAt + 9] << 8;
  const size_t forwardHeadAt = kHeadAt + 4 + 4 + 4 + middle + 1 + 2;
  auto patched = [&](size_t at, std::vector<uint8_t> with) {
    Bytes b = good;
    std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(at));
    return b;
  };
  auto named = [&](const std::string &from, const std::string &to) {
    Bytes b = good;
    auto at = std::search(b.begin(), b.end(), from.begin(), from.end());
    std::copy(to.begin(), to.end(), at);
    return b;
  };
  struct Case {
    const char *what;
    Bytes bytes;
    bool otherWorld = false;
  } cases[] = {
      {"not a history", patched(0, {'X'})},
      {"cut short", Bytes(good.begin(), good.end() - 1)},
      {"a byte too many",
       [&] {
         Bytes b = good;
         b.push_back(0);
         return b;
       }()},
      {"a delta reaching past its record", patched(kHeadAt, {0xFF, 0xFF, 0xFF, 0x7F})},
      // The step is done: its delta forward is used only once it has been undone.
      {"a redo reaching past its record", patched(forwardHeadAt, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"a board past the tables", patched(kBoardAt, {0x2C, 0x01})},
      {"a step older than the history", patched(kStepAt, {0, 0, 0, 0, 0, 0, 0, 0})},
      {"a file name outside the folder", named("TOWN.OVV", "../T.OVV")},
      {"taken on another world", good, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    editor::Editor again(*m);
    OpenAgain(again);
    if (c.otherWorld) Plot(again, 20, 20);
    const size_t steps = editor::UndoState(again).steps;
    const Bytes before = editor::WorldFileBytes(again);
    EXPECT_FALSE(editor::RestoreUndoHistory(again, c.bytes));
    EXPECT_EQ(editor::UndoState(again).steps, steps);
    for (const uint8_t key : {26, 26, 25, 25}) Pass(again, {key, 0});
    EXPECT_EQ(again.worldFileName, "TOWN.OVV");
    if (!c.otherWorld) {
      EXPECT_EQ(editor::WorldFileBytes(again), before);
    }
  }
}

}  // namespace
