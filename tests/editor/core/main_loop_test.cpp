#include <string>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/main_loop.h"
#include "editor/core/startup.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "tests/editor/core/board_cases.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using editor_test::EditorTest;

// Four settings, then twelve blanks for a standard board without a name, 16 bytes in all. resize
// fills only the added bytes, so the first four stay.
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
    // Set away from its default so that the 1 expected below must come from ReadConfig. The sevens
    // in the file must not come through either, although 15 and 17 miss the right length by only
    // one.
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

// The board name fills the last twelve bytes: nine characters and three blanks here. Reading drops
// the blanks and writing has to put them back, or the file would no longer be 16 bytes and the
// next read would replace it with defaults.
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
  // The file is emptied first, so the bytes compared below must have been built by WriteConfig
  // from the settings in memory.
  Write("VEKTO.CFG", {});
  editor::WriteConfig(e);
  EXPECT_EQ(Read("VEKTO.CFG"), bytes);
}

// A standard board whose name does not fit the 12-character field is kept
// whole after the four settings; a file that only looks like that form is
// rewritten with the defaults.
TEST_F(ConfigFileTest, LongStandardBoardNameIsKeptWhole) {
  const std::string name = "castle_of_doom.ovb";
  std::string message;
  ASSERT_TRUE(editor::WriteBoardFile(e, name, message)) << message;
  // Chosen in the dialog: the second row's picker.
  std::string shown;
  m.frontend->beforeKey = [&](pc::Machine &) { shown = Row(11, editor::kVisiblePage); };
  for (const pc::Key k : {pc::Key{0, pc::scan::Down}, pc::Key{13, 0}, pc::Key{13, 0}})
    m.frontend->keys.push_back(k);
  m.Key(27);
  editor::ConfigDialog(e);
  EXPECT_EQ(e.config.standardBoard, name);
  EXPECT_EQ(shown.substr(36, 12), "castle_of_d\xAF");
  std::vector<uint8_t> expected = {1, 1, 0, 176};
  expected.insert(expected.end(), name.begin(), name.end());
  EXPECT_EQ(Read("VEKTO.CFG"), expected);
  e.config = editor::EditorConfig{};
  editor::ReadConfig(e);
  EXPECT_EQ(e.config.standardBoard, name);
  m.frontend->beforeKey = nullptr;

  const std::string tails[] = {"../up/above_it_all.ovb", "castle_of_doom.ovv", "castle of doom.ovb",
                               std::string("castle\0of_doom.ovb", 19)};
  for (const std::string &tail : tails) {
    std::vector<uint8_t> bytes = {0, 0, 0, 0};
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    Write("VEKTO.CFG", bytes);
    editor::ReadConfig(e);
    EXPECT_EQ(e.config.standardBoard, "") << tail;
    EXPECT_EQ(Read("VEKTO.CFG"), DefaultConfig()) << tail;
  }
}

// A long board name the next start would refuse (a blank in it) is not taken in
// the dialog: the message says why, and the settings stay readable.
TEST_F(ConfigFileTest, ALongBoardNameTheReaderRefusesIsNotChosen) {
  const std::string name = "castle of doom.ovb";
  std::string message;
  ASSERT_TRUE(editor::WriteBoardFile(e, name, message)) << message;
  e.config.enterGrabs = 0;
  std::string shown;
  m.frontend->beforeKey = [&](pc::Machine &) {
    const std::string row = Row(13, editor::kVisiblePage) + Row(12, editor::kVisiblePage);
    if (row.find("rename") != std::string::npos) shown = row;
  };
  for (const pc::Key k :
       {pc::Key{0, pc::scan::Down}, pc::Key{13, 0}, pc::Key{13, 0}, pc::Key{13, 0}})
    m.frontend->keys.push_back(k);
  m.Key(27);
  editor::ConfigDialog(e);
  m.frontend->beforeKey = nullptr;
  EXPECT_EQ(e.config.standardBoard, "");
  EXPECT_NE(shown.find("may hold no"), std::string::npos);
  e.config = editor::EditorConfig{};
  editor::ReadConfig(e);
  EXPECT_EQ(e.config.enterGrabs, 0);  // the file was still one the reader takes
}

class MainLoopTest : public EditorTest {
 protected:
  // One pass with these keys already waiting.
  void PassWith(const std::vector<pc::Key> &keys) {
    for (const pc::Key &k : keys) m->keyboard.Push(k);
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
    e.editing.pattern = c.from;
    PassWith({Char(c.key)});
    EXPECT_EQ(e.editing.pattern, c.to);
  }
}

TEST_F(MainLoopTest, OnePassActsOnlyOnTheLastWaitingKey) {
  PassWith({Ext(pc::scan::End), Ext(pc::scan::Home)});
  EXPECT_EQ(e.editing.cursorX, 1);
  EXPECT_EQ(e.editing.cursorY, 1);
  PassWith({Ext(pc::scan::Home), Char('d'), Ext(pc::scan::End)});
  EXPECT_EQ(e.editing.cursorX, 60);
  EXPECT_EQ(e.editing.cursorY, 25);
  EXPECT_TRUE(e.editing.defaultColours);  // the D in the middle was dropped
}

TEST_F(MainLoopTest, TogglesAndUnknownKeys) {
  PassWith({Char('\t')});
  EXPECT_TRUE(e.editing.drawMode);
  PassWith({Char('\t')});
  EXPECT_FALSE(e.editing.drawMode);
  PassWith({Char('D')});
  EXPECT_FALSE(e.editing.defaultColours);
  const int x = e.editing.cursorX, y = e.editing.cursorY, pattern = e.editing.pattern;
  PassWith({Char('%'), Ext(pc::scan::F7), Char('_')});
  EXPECT_EQ(e.editing.cursorX, x);
  EXPECT_EQ(e.editing.cursorY, y);
  EXPECT_EQ(e.editing.pattern, pattern);
  EXPECT_FALSE(e.loop.quit);
}

// Each key of a command that opens a screen of its own: what the editor shows
// while that screen waits for its first key, and the keys that leave it.
TEST_F(MainLoopTest, EveryScreenKeyOpensItsScreen) {
  const pc::Key esc = Char(27), no = Char('n');
  const struct {
    const char *what;
    pc::Key key;
    std::string shows;
    std::vector<pc::Key> leave;
  } cases[] = {
      {"Enter: the stat editor", Char(13), "Cycle: 3", {esc}},
      {"I: the information screen", Char('i'), "Cursor Position: (", {esc}},
      {"C: the colour picker", Char('C'), "Select a color:", {esc}},
      {"Esc: the quit question", Char(27), "Are you sure? (Y/N)", {no}},
      {"Q: the quit question", Char('Q'), "Are you sure? (Y/N)", {no}},
      {"q: the quit question", Char('q'), "Are you sure? (Y/N)", {no}},
      {"F4: text entry", Ext(pc::scan::F4), "Enter text", {esc}},
      {"F: the fade tool", Char('f'), "Fade tool", {esc}},
      {"B: the board switcher", Char('B'), "Select a board:", {esc}},
      {"L: the world picker", Char('l'), "Select A File:", {esc}},
      {"N: the new world question", Char('N'), "Are you sure? (Y/N)", {no}},
      {"Z: the clear board question", Char('z'), "Are you sure? (Y/N)", {no}},
      {"S: the save dialog", Char('s'), "Type Filename:", {esc}},
      {"O: the configuration", Char('O'), "Configuration:", {esc}},
      {"F1: the item menu", Ext(pc::scan::F1), "Items:", {esc}},
      {"F2: the creature menu", Ext(pc::scan::F2), "Creatures:", {esc}},
      {"F3: the terrain menu", Ext(pc::scan::F3), "Terrains:", {esc}},
      {"H: the help viewer", Char('h'), "Help", {esc}},
      {"A: the board information", Char('A'), "Board Info", {esc}},
      {"W: the world information", Char('w'), "World Info", {esc}},
      {"T: the transport menu", Char('T'), "Transport", {esc}},
      {"Alt+C: the font editor", Ext(editor::scan::AltC), "DOS Font Editor", {esc}},
      {"F5: the library picker", Ext(pc::scan::F5), "Select A File:", {esc}},
      {"Alt+X: the fade fill", Ext(editor::scan::AltX), "randomization factor.", {esc}},
  };
  // The cursor on a bear, whose stat Enter opens.
  editor_test::ResetBoard(e);
  editor_test::PutStat(e, 10, 10, common::kBear, 6, editor_test::MakeStat(10, 10, 3));
  e.editing.cursorX = e.editing.cursorY = 10;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::string shown;
    m.frontend->beforeKey = [&](pc::Machine &) {
      if (!shown.empty()) return;
      for (int row = 1; row <= 25; ++row) shown += Row(row, editor::kVisiblePage) + "\n";
    };
    m.frontend->keys.assign(c.leave.begin(), c.leave.end());
    PassWith({c.key});
    EXPECT_NE(shown.find(c.shows), std::string::npos) << shown;
    EXPECT_TRUE(m.frontend->keys.empty()) << "the screen stays open";
    EXPECT_FALSE(e.loop.quit);
    m.frontend->keys.clear();
  }
}

// The commands that act on the board at once, each from the same start: the
// cursor on an empty cell at (10, 10), pattern 0, colour 14.
TEST_F(MainLoopTest, EveryBoardKeyActsAtOnce) {
  const uint8_t solid = common::kSolid, empty = common::kEmpty;
  const struct {
    const char *what;
    pc::Key key;
    int x, y;                // the cursor afterwards
    uint8_t at10x10, at1x1;  // the elements of two cells afterwards
  } cases[] = {
      {"Space plots", Char(' '), 10, 10, solid, empty},
      {"X fills the board", Char('x'), 10, 10, solid, solid},
      {"Ctrl+C replaces every empty cell", Char(3), 10, 10, solid, solid},
      {"Up", Ext(pc::scan::Up), 10, 9, empty, empty},
      {"Down", Ext(pc::scan::Down), 10, 11, empty, empty},
      {"Left", Ext(pc::scan::Left), 9, 10, empty, empty},
      {"Right", Ext(pc::scan::Right), 11, 10, empty, empty},
      {"Alt+Up", Ext(editor::scan::AltUp), 10, 5, empty, empty},
      {"Alt+Down", Ext(editor::scan::AltDown), 10, 15, empty, empty},
      {"Alt+Left", Ext(editor::scan::AltLeft), 1, 10, empty, empty},
      {"Alt+Right", Ext(editor::scan::AltRight), 20, 10, empty, empty},
      {"Home", Ext(pc::scan::Home), 1, 1, empty, empty},
      {"End", Ext(pc::scan::End), 60, 25, empty, empty},
      {"~ redraws", Char('~'), 10, 10, empty, empty},
      {"` redraws", Char('`'), 10, 10, empty, empty},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    editor_test::ResetBoard(e);
    e.editing.cursorX = e.editing.cursorY = 10;
    e.editing.pattern = 0;
    e.editing.currentColour = 14;
    PassWith({c.key});
    EXPECT_EQ(e.editing.cursorX, c.x);
    EXPECT_EQ(e.editing.cursorY, c.y);
    EXPECT_EQ(e.board.elementMap[editor::CellIndex(10, 10)], c.at10x10);
    EXPECT_EQ(e.board.elementMap[editor::CellIndex(1, 1)], c.at1x1);
  }
  // G grabs into the selected slot.
  editor_test::ResetBoard(e);
  e.board.elementMap[editor::CellIndex(10, 10)] = common::kBreakable;
  e.editing.pattern = 9;
  PassWith({Char('g')});
  EXPECT_EQ(e.editing.buffer[2].element, common::kBreakable);
  // F9 and F10 mark cells until a key is pressed.
  for (uint8_t scan : {pc::scan::F9, pc::scan::F10}) {
    SCOPED_TRACE(static_cast<int>(scan));
    editor_test::ResetBoard(e);
    e.board.elementMap[editor::CellIndex(10, 10)] = common::kFake;
    bool marked = false;
    m.frontend->beforeKey = [&](pc::Machine &) {
      const int x = scan == pc::scan::F9 ? 10 : editor_test::kPlayerX;
      const int y = scan == pc::scan::F9 ? 10 : editor_test::kPlayerY;
      marked = CharAt(y, x, editor::kVisiblePage) == '!';
    };
    m.Key(27);
    PassWith({Ext(scan)});
    EXPECT_TRUE(marked);
  }
}

TEST_F(MainLoopTest, QuitOnlyWhenConfirmed) {
  m.Key('n');
  PassWith({Char('q')});
  EXPECT_FALSE(e.loop.quit);
  m.Key('y');
  PassWith({Char(27)});
  EXPECT_TRUE(e.loop.quit);
  EXPECT_FALSE(editor::MainLoopPass(e));
}

TEST_F(MainLoopTest, WorldNameFollowsTheFileNameWhileConfigured) {
  e.worldFileName = "maps/TOWN.OVV";
  e.config.worldNameIsFileName = 1;
  PassWith({});
  // Only the extension is cut; the directory stays in the name. With the setting at 0 the pass
  // leaves the name alone, so the old one is still there after the file name has changed.
  EXPECT_EQ(e.header.worldName, "maps/TOWN");
  e.config.worldNameIsFileName = 0;
  e.worldFileName = "OTHER.OVV";
  PassWith({});
  EXPECT_EQ(e.header.worldName, "maps/TOWN");
}

TEST_F(MainLoopTest, ShiftFollowsThePortAndTimesOut) {
  m->keyboard.ShiftEvent(true, true);
  PassWith({});
  EXPECT_TRUE(e.loop.shiftHeld);
  m->keyboard.ShiftEvent(true, false);
  PassWith({});
  EXPECT_FALSE(e.loop.shiftHeld);
}

TEST_F(MainLoopTest, AltTDoesNothingWithoutTheLauncher) {
  e.session.launcherStarted = false;
  PassWith({Ext(editor::scan::AltT)});
  EXPECT_FALSE(e.loop.quit);
  EXPECT_FALSE(Exists("~$TEST$~.OVV"));
  EXPECT_FALSE(Exists("~$TEST$~.VKR"));
}

TEST_F(MainLoopTest, CursorIsDrawnByItsAttributeRule) {
  const struct {
    uint8_t ch, attr, shown;
  } cases[] = {{'A', 112, 7}, {219, 0x04, 7}, {219, 0x17, 112}, {' ', 0x0F, 112}, {178, 0x04, 112}};
  for (const auto &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    m->screen.Put(e.editing.cursorX - 1, e.editing.cursorY - 1, c.ch, c.attr, editor::kWorkPage);
    editor::DrawCursor(e);  // virtual time starts at midnight: a shown phase
    EXPECT_EQ(AttrAt(e.editing.cursorY, e.editing.cursorX), c.shown);
    EXPECT_EQ(CharAt(e.editing.cursorY, e.editing.cursorX), c.ch);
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

struct SidebarCell {
  int row, col;
  std::string text;
  uint8_t attr;
};

// The fixed layout, and what follows the editor's state: draw mode, the
// default-colour switch, the pattern, the current colour and the empty
// character.
TEST_F(EditorTest, SidebarShowsTheMenuAndThePatternRow) {
  e.editing.pattern = 9;
  e.editing.currentColour = 0x8E;  // blinking yellow on black
  e.config.charForEmpty = 250;
  e.editing.defaultColours = false;
  e.editing.buffer[2] = {common::kGem, 0x0C, {}};
  editor::DrawSidebar(e);
  const std::string separator = "\xFA \xC4 \xC4\xC4 \xC4\xC4\xC4\xC4 \xC4\xC4 \xC4 \xFA";
  const SidebarCell cells[] = {
      {1, 61, " ", 0x1F},           {1, 80, " ", 0x1F},
      {1, 62, separator, 0x19},     {25, 62, separator, 0x19},
      {2, 63, "VEK Tolvane", 0x1F}, {3, 62, "v", 0x19},
      {5, 62, " N ", 0x70},         {5, 65, " New", 0x1F},
      {6, 62, " L ", 0x30},         {5, 72, " H ", 0x30},
      {6, 72, " Q ", 0x70},         {7, 72, " I ", 0x30},
      {7, 76, "Info", 0x1F},        {14, 62, " Tab ", 0x30},
      {14, 68, "Draw", 0x17},  // draw mode off
      {21, 62, " F5 ", 0x70},       {21, 66, " Object Lib", 0x1F},
      {23, 71, "\x19", 0x1F},       {24, 62, "\xDB\xB2\xB1\xB0", 0x8E},
      {24, 66, "\xFA", 0x8E},       {24, 67, "\xC5", 0x8E},
      {24, 71, "\x04", 0x0C},       {24, 79, "D", 0x17},
  };
  for (const SidebarCell &c : cells) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    EXPECT_EQ(Row(c.row).substr(static_cast<size_t>(c.col - 1), c.text.size()), c.text);
    for (size_t i = 0; i < c.text.size(); ++i)
      EXPECT_EQ(AttrAt(c.row, c.col + static_cast<int>(i)), c.attr) << i;
  }
  EXPECT_EQ(CharAt(23, 62), ' ');
  e.editing.drawMode = true;
  e.editing.defaultColours = true;
  e.config.charForEmpty = 0;
  editor::DrawSidebar(e);
  EXPECT_EQ(AttrAt(14, 68), 0x1F);
  EXPECT_EQ(AttrAt(24, 79), 0x1F);
  EXPECT_EQ(CharAt(24, 66), 0);
  EXPECT_EQ(AttrAt(24, 66), 0);
}

// Every line centred on column 31, an odd length's half column going to the
// even one; numbers with their leading space but the cursor column.
TEST_F(EditorTest, InfoScreenShowsTheWorldBoardAndCursor) {
  e.worldFileName = "TOWN.OVV";
  e.header.worldName = "TOWN";
  e.boardTotal = 3;
  e.currentBoardIndex = 2;
  e.boardTitles[2] = "The Caves";
  e.board.statTotal = 5;
  e.editing.cursorX = 7;
  e.editing.cursorY = 20;
  editor::PutChar(e, 10, 20, '#', 0x4E);  // the board view under the box
  std::vector<std::string> rows;
  m.frontend->beforeKey = [&](pc::Machine &) {
    for (int r = 1; r <= 25; ++r) rows.push_back(Row(r, editor::kVisiblePage));
  };
  m.Key(' ');
  editor::InfoScreen(e);
  ASSERT_EQ(rows.size(), 25u);
  const struct {
    int row, col;
    std::string text;
  } cases[] = {
      {10, 17, "Current World File: TOWN.OVV"},
      {11, 19, "Current World Name: TOWN"},
      {12, 20, "Current Board Title: "},
      {13, 26, "The Caves"},
      {14, 26, "Boards: 3"},
      {15, 24, "Objects: 5/151"},
      {16, 24, "BoardNumber: 2"},
      {17, 19, "Cursor Position: (7, 20)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const std::string &r = rows[static_cast<size_t>(c.row - 1)];
    EXPECT_EQ(r.substr(static_cast<size_t>(c.col - 1), c.text.size()), c.text);
    EXPECT_EQ(r.substr(10, static_cast<size_t>(c.col - 11)),
              std::string(static_cast<size_t>(c.col - 11), ' '));
  }
  // The boards held take their room out of what the machine has free.
  EXPECT_NE(rows[7].find("Free Conventional Memory: 544 kb"), std::string::npos) << rows[7];
  EXPECT_EQ(AttrAt(14, 26, editor::kVisiblePage), 0x1B);
  EXPECT_EQ(CharAt(5, 10, editor::kVisiblePage), 0xDA);  // the box's corner
  // The key put the board view back.
  EXPECT_EQ(CharAt(10, 20), '#');
  EXPECT_EQ(AttrAt(10, 20), 0x4E);

  // A name longer than the box has room for (a long file name of the folder)
  // is cut with the mark, inside the box: the frame's sides and the mark are
  // characters 179 and 175, in octal.
  e.worldFileName = "a_very_long_world_name_indeed_really.OVV";
  e.header.worldName = "a_very_long_world_name_indeed_really";
  rows.clear();
  m.Key(' ');
  editor::InfoScreen(e);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[9].substr(9, 42), "\263Current World File: a_very_long_world_n\257\263");
  EXPECT_EQ(rows[10].substr(9, 42), "\263Current World Name: a_very_long_world_n\257\263");
}

TEST_F(EditorTest, WithoutTheLauncherMarkOnlyYGoesOn) {
  m.Key('x');
  EXPECT_EQ(editor::StartEditor(e, "TOWN.OVV"), 0);
  EXPECT_FALSE(Exists("VEKTO.CFG"));  // nothing touched
}

TEST_F(EditorTest, LauncherWarningIsShown) {
  m.Key('x');
  m->keyboard.Clear();
  std::vector<std::string> rows;
  m.frontend->beforeKey = [&](pc::Machine &) {
    if (rows.empty())
      for (int r = 1; r <= 7; ++r) rows.push_back(Row(r, editor::kVisiblePage));
  };
  editor::StartEditor(e, "");
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1].substr(13, 53), "If you have Windows XP or 2000 press [Y] to continue,");
  EXPECT_EQ(rows[2].substr(13, 53), "otherwise please run VEKTO.BAT to start the editor...");
  EXPECT_EQ(rows[3].substr(13, 30), "Press any other key to exit...");
}

struct StartCase {
  const char *commandLine;
  const char *keys;  // given in turn whenever the editor waits
  const char *fileName;
  const char *worldName;
  bool launcherStarted;
  int boardTotal = 1;  // 2: the two-board world of the folder was opened
};

// The launcher's mark, the world named after it, and the warning without it;
// each run is quit at once. A world named without an extension is its .OVV,
// as the game takes it, unless a file of that very name is there: a new world
// under the bare name would later be saved over the world it hides.
TEST_F(EditorTest, StartUpTakesTheMarkAndTheWorldName) {
  editor::NewEditorWorld(e);
  e.boardTotal = 2;
  e.store.records[1] = e.store.records[0];
  std::string message;
  ASSERT_TRUE(editor::SaveWorldFile(e, "CASTLE.OVV", message)) << message;
  ASSERT_TRUE(editor::SaveWorldFile(e, "PLAIN", message)) << message;
  const StartCase cases[] = {
      {"&", "qy", "UNTITLED.OVV", "UNTITLED", true},
      {"&NEW.OVV", "qy", "NEW.OVV", "NEW", true},
      {"NEW.OVV", "yqy", "NEW.OVV", "NEW", false},
      {"&CASTLE", "qy", "CASTLE.OVV", "CASTLE", true, 2},
      {"&castle", "qy", "castle.ovv", "castle", true, 2},
      {"&NEWONE", "qy", "NEWONE.OVV", "NEWONE", true},
      {"&PLAIN", "qy", "PLAIN", "PLAIN", true, 2},
  };
  for (const StartCase &c : cases) {
    SCOPED_TRACE(c.commandLine);
    editor::Editor fresh(*m);
    for (const char *k = c.keys; *k; ++k) m.Key(*k);
    editor::StartEditor(fresh, c.commandLine);
    EXPECT_EQ(fresh.worldFileName, c.fileName);
    EXPECT_EQ(fresh.header.worldName, c.worldName);
    EXPECT_EQ(fresh.session.launcherStarted, c.launcherStarted);
    EXPECT_EQ(fresh.boardTotal, c.boardTotal);
    EXPECT_TRUE(fresh.loop.quit);
  }
}

// L lists a world of a long name and loads it by that name.
TEST_F(MainLoopTest, LoadOpensAWorldOfALongName) {
  editor::NewEditorWorld(e);
  e.board.elementMap[editor::CellIndex(3, 3)] = common::kForest;
  std::string message;
  ASSERT_TRUE(editor::SaveWorldFile(e, "castle_of_doom.ovv", message)) << message;
  editor::NewEditorWorld(e);
  m.Extended(pc::scan::End);
  m.Key(13);
  PassWith({Char('L')});
  EXPECT_EQ(e.worldFileName, "castle_of_doom.ovv");
  EXPECT_EQ(e.header.worldName, "castle_of_doom");
  EXPECT_EQ(e.board.elementMap[editor::CellIndex(3, 3)], common::kForest);
}

// A new world takes the configured standard board as its board 0.
TEST_F(EditorTest, NewWorldStartsFromTheStandardBoard) {
  e.board.elementMap[editor::CellIndex(5, 5)] = common::kForest;
  e.boardTitles[0] = "Template";
  std::string message;
  ASSERT_TRUE(editor::WriteBoardFile(e, "STD.OVB", message)) << message;
  std::vector<uint8_t> config = {1, 1, 0, 176};
  // Padded to twelve characters so that the file has exactly 16 bytes. At another length
  // ReadConfig would write defaults over it and the board name would be lost.
  const std::string name = "STD.OVB     ";
  config.insert(config.end(), name.begin(), name.end());
  Write("VEKTO.CFG", config);
  // A separate editor, so the forest cell and the title can reach it only through STD.OVB.
  editor::Editor fresh(*m);
  m.Key('q');
  m.Key('y');
  editor::StartEditor(fresh, "&");
  EXPECT_EQ(fresh.config.standardBoard, "STD.OVB");
  EXPECT_EQ(fresh.board.elementMap[editor::CellIndex(5, 5)], common::kForest);
  EXPECT_EQ(fresh.boardTitles[0], "Template");
}

}  // namespace

namespace {

constexpr pc::Key kUpKey{0, pc::scan::Up}, kDownKey{0, pc::scan::Down};

struct ConfigCase {
  const char *what;
  std::vector<pc::Key> keys;  // then Esc
  uint8_t worldNameIsFileName, enterGrabs, charForEmpty, charForInvisible;
};

// The selection runs over rows 10, 11, 13, 16 and 18 and stops at both ends;
// Space or Enter acts on the selected row; Esc writes the file.
TEST_F(EditorTest, ConfigDialogActsOnTheSelectedRow) {
  const ConfigCase cases[] = {
      {"up stays on the first row", {kUpKey, {' ', 0}}, 0, 1, 0, 176},
      {"down stops on the last row",
       {kDownKey, kDownKey, kDownKey, kDownKey, kDownKey, kDownKey, {13, 0}},
       1,
       0,
       0,
       176},
      {"toggled twice", {{' ', 0}, {13, 0}}, 1, 1, 0, 176},
      {"empty character from the picker",
       {kDownKey, kDownKey, {13, 0}, {'.', 0}, {13, 0}},
       1,
       1,
       '.',
       176},
      {"invisible character from the picker",
       {kDownKey, kDownKey, kDownKey, {' ', 0}, {'#', 0}, {13, 0}},
       1,
       1,
       0,
       '#'},
      {"other keys do nothing", {{'x', 0}, {0, pc::scan::F1}}, 1, 1, 0, 176},
  };
  for (const ConfigCase &c : cases) {
    SCOPED_TRACE(c.what);
    e.config = editor::EditorConfig{};
    for (const pc::Key &k : c.keys) m.frontend->keys.push_back(k);
    m.Key(27);
    editor::ConfigDialog(e);
    EXPECT_TRUE(m.frontend->keys.empty());
    const std::vector<uint8_t> file = Read("VEKTO.CFG");
    ASSERT_EQ(file.size(), 16u);
    EXPECT_EQ(file[0], c.worldNameIsFileName);
    EXPECT_EQ(file[1], c.enterGrabs);
    EXPECT_EQ(file[2], c.charForEmpty);
    EXPECT_EQ(file[3], c.charForInvisible);
  }
}

}  // namespace
