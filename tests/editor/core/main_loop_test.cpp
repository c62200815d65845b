#include <string>
#include <vector>

#include "editor/core/commands.h"
#include "editor/dialogs/screen.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using editor_test::EditorTest;

std::vector<uint8_t> DefaultConfig() {
  std::vector<uint8_t> bytes = {1, 1, 0, 176};
  bytes.resize(16, ' ');
  return bytes;
}

class ConfigFileTest : public EditorTest {};

TEST_F(ConfigFileTest, AnyLengthButSixteenIsRewrittenWithDefaults) {
  for (size_t length : {size_t{0}, size_t{15}, size_t{17}, size_t{400}}) {
    SCOPED_TRACE(length);
    Write("VEKTO.CFG", std::vector<uint8_t>(length, 7));
    e.config.enterGrabs = 0;
    editor::ReadConfig(e);
    EXPECT_EQ(Read("VEKTO.CFG"), DefaultConfig());
    EXPECT_EQ(e.config.worldNameIsFileName, 1);
    EXPECT_EQ(e.config.enterGrabs, 1);
    EXPECT_EQ(e.config.charForEmpty, 0);
    EXPECT_EQ(e.config.charForInvisible, 176);
    EXPECT_EQ(e.config.standardBoard, "");
  }
}

TEST_F(ConfigFileTest, MissingFileIsCreated) {
  editor::ReadConfig(e);
  EXPECT_EQ(Read("VEKTO.CFG"), DefaultConfig());
}

TEST_F(ConfigFileTest, SixteenBytesAreReadAndWrittenBack) {
  std::vector<uint8_t> bytes = {0, 2, 'x', 'y'};
  const std::string board = "START.OVB   ";
  bytes.insert(bytes.end(), board.begin(), board.end());
  Write("VEKTO.CFG", bytes);
  editor::ReadConfig(e);
  EXPECT_EQ(e.config.worldNameIsFileName, 0);
  EXPECT_EQ(e.config.enterGrabs, 2);
  EXPECT_EQ(e.config.charForEmpty, 'x');
  EXPECT_EQ(e.config.charForInvisible, 'y');
  EXPECT_EQ(e.config.standardBoard, "START.OVB");
  Write("VEKTO.CFG", {});
  editor::WriteConfig(e);
  EXPECT_EQ(Read("VEKTO.CFG"), bytes);
}

class MainLoopTest : public EditorTest {
protected:
  // One pass with these keys already waiting.
  void PassWith(const std::vector<pc::Key> &keys) {
    for (const pc::Key &k : keys)
      m->keyboard.Push(k);
    editor::MainLoopPass(e);
  }
  static pc::Key Char(char c) { return {static_cast<uint8_t>(c), 0}; }
  static pc::Key Ext(uint8_t scan) { return {0, scan}; }
};

TEST_F(MainLoopTest, PatternKeysSkipSixAndWrap) {
  const struct {
    int from;
    char key;
    int to;
  } cases[] = {{0, 'p', 1},  {5, 'p', 7}, {15, 'p', 0}, {7, 'P', 5},
               {0, 'P', 15}, {9, 'P', 8}, {3, '4', 10}, {0, '9', 15}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " from " + std::to_string(c.from));
    e.pattern = c.from;
    PassWith({Char(c.key)});
    EXPECT_EQ(e.pattern, c.to);
  }
}

TEST_F(MainLoopTest, OnePassActsOnlyOnTheLastWaitingKey) {
  PassWith({Ext(pc::scan::End), Ext(pc::scan::Home)});
  EXPECT_EQ(e.cursorX, 1);
  EXPECT_EQ(e.cursorY, 1);
  PassWith({Ext(pc::scan::Home), Char('d'), Ext(pc::scan::End)});
  EXPECT_EQ(e.cursorX, 60);
  EXPECT_EQ(e.cursorY, 25);
  EXPECT_TRUE(e.defaultColours); // the D in the middle was dropped
}

TEST_F(MainLoopTest, TogglesAndUnknownKeys) {
  PassWith({Char('\t')});
  EXPECT_TRUE(e.drawMode);
  PassWith({Char('\t')});
  EXPECT_FALSE(e.drawMode);
  PassWith({Char('D')});
  EXPECT_FALSE(e.defaultColours);
  const int x = e.cursorX, y = e.cursorY, pattern = e.pattern;
  PassWith({Char('%'), Ext(pc::scan::F7), Char('_')});
  EXPECT_EQ(e.cursorX, x);
  EXPECT_EQ(e.cursorY, y);
  EXPECT_EQ(e.pattern, pattern);
  EXPECT_FALSE(e.quit);
}

TEST_F(MainLoopTest, QuitOnlyWhenConfirmed) {
  m.Key('n');
  PassWith({Char('q')});
  EXPECT_FALSE(e.quit);
  m.Key('y');
  PassWith({Char(27)});
  EXPECT_TRUE(e.quit);
  EXPECT_FALSE(editor::MainLoopPass(e));
}

TEST_F(MainLoopTest, WorldNameFollowsTheFileNameWhileConfigured) {
  e.worldFileName = "maps/TOWN.OVV";
  e.config.worldNameIsFileName = 1;
  PassWith({});
  EXPECT_EQ(e.header.worldName, "maps/TOWN");
  e.config.worldNameIsFileName = 0;
  e.worldFileName = "OTHER.OVV";
  PassWith({});
  EXPECT_EQ(e.header.worldName, "maps/TOWN");
}

TEST_F(MainLoopTest, ShiftFollowsThePortAndTimesOut) {
  m->keyboard.ShiftEvent(true, true);
  PassWith({});
  EXPECT_TRUE(e.shiftHeld);
  m->keyboard.ShiftEvent(true, false);
  PassWith({});
  EXPECT_FALSE(e.shiftHeld);
}

TEST_F(MainLoopTest, AltTDoesNothingWithoutTheLauncher) {
  e.launcherStarted = false;
  PassWith({Ext(editor::scan::AltT)});
  EXPECT_FALSE(e.quit);
  EXPECT_FALSE(Exists("~$TEST$~.OVV"));
  EXPECT_FALSE(Exists("~$TEST$~.VKR"));
}

TEST_F(MainLoopTest, CursorIsDrawnByItsAttributeRule) {
  const struct {
    uint8_t ch, attr, shown;
  } cases[] = {{'A', 112, 7},
               {219, 0x04, 7},
               {219, 0x17, 112},
               {' ', 0x0F, 112},
               {178, 0x04, 112}};
  for (const auto &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    m->screen.Put(e.cursorX - 1, e.cursorY - 1, c.ch, c.attr,
                  editor::kWorkPage);
    editor::DrawCursor(e); // virtual time starts at midnight: a shown phase
    EXPECT_EQ(AttrAt(e.cursorY, e.cursorX), c.shown);
    EXPECT_EQ(CharAt(e.cursorY, e.cursorX), c.ch);
  }
}

TEST_F(MainLoopTest, IdlePassWaitsForTheBlinkWithoutSpinning) {
  const uint64_t before = m->clock.Ticks();
  PassWith({});
  const uint64_t ticks = m->clock.Ticks() - before;
  // A quarter second is four or five ticks of the timer.
  EXPECT_GE(ticks, 1u);
  EXPECT_LE(ticks, 6u);
}

TEST_F(EditorTest, WithoutTheLauncherMarkOnlyYGoesOn) {
  m.Key('x');
  EXPECT_EQ(editor::StartEditor(e, "TOWN.OVV"), 0);
  EXPECT_FALSE(Exists("VEKTO.CFG")); // nothing touched
}

TEST_F(EditorTest, LauncherWarningIsShown) {
  m.Key('x');
  m->keyboard.Clear();
  std::vector<std::string> rows;
  m.frontend->beforeKey = [&](pc::Machine &) {
    if (rows.empty())
      for (int r = 1; r <= 7; ++r)
        rows.push_back(Row(r, editor::kVisiblePage));
  };
  editor::StartEditor(e, "");
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1].substr(13, 53),
            "If you have Windows XP or 2000 press [Y] to continue,");
  EXPECT_EQ(rows[2].substr(13, 53),
            "otherwise please run VEKTO.BAT to start the editor...");
  EXPECT_EQ(rows[3].substr(13, 30), "Press any other key to exit...");
}

} // namespace
