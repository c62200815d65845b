// Start-up: the configuration file, the command line, the configuration screen, the resource
// file and the exit screen.
#include <optional>

#include "game/engine/startup.h"
#include "game/platform/console.h"
#include "tests/game/world/world_fixture.h"

namespace world_test {
namespace {

struct ResourceEntry {
  std::string name;
  std::vector<std::string> lines;  // each stored with its length byte
};

// A resource file: the 1322-byte directory, then the entries' lines one after the other.
// count: the directory's entry count when not the number of entries given.
std::vector<uint8_t> ResourceBytes(const std::vector<ResourceEntry>& entries,
                                   std::optional<int16_t> count = {}) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.I16(count.value_or(static_cast<int16_t>(entries.size())));
  for (int i = 0; i < kResourceEntries; ++i) {
    w.String(PString<50>(i < static_cast<int>(entries.size()) ? entries[static_cast<size_t>(i)].name
                                                              : ""));
  }
  std::vector<uint8_t> bodies;
  std::vector<int32_t> offsets;
  for (const ResourceEntry& e : entries) {
    offsets.push_back(static_cast<int32_t>(kResourceDirectorySize + bodies.size()));
    for (const std::string& line : e.lines) {
      bodies.push_back(static_cast<uint8_t>(line.size()));
      bodies.insert(bodies.end(), line.begin(), line.end());
    }
  }
  for (int i = 0; i < kResourceEntries; ++i)
    w.I32(i < static_cast<int>(offsets.size()) ? offsets[static_cast<size_t>(i)] : 0);
  out.insert(out.end(), bodies.begin(), bodies.end());
  return out;
}

class StartupTest : public WorldTest {
 protected:
  StartupTest() { g.resources.dataDir = dir + "/no-installed-data"; }
};

TEST(ConfigurationLine, NamesTheStartWorldAndMayHideTheEditor) {
  struct Case {
    std::string line, world;
    bool editor;
  };
  const std::vector<Case> cases = {
      {"TOWN", "TOWN", true},
      {"*TOWN", "TOWN", false},
      {"*", "", false},
      {"", "", true},
      {std::string(60, 'W'), std::string(50, 'W'), true},
  };
  for (const Case& c : cases) {
    Settings s;
    ApplyConfigurationLine(s, c.line);
    EXPECT_EQ(s.startWorld, c.world) << c.line;
    EXPECT_EQ(s.editorAllowed, c.editor) << c.line;
  }
}

TEST_F(StartupTest, OnlyTheFirstLineOfTheConfigurationFileCounts) {
  ReadConfiguration(g);  // no file: defaults
  EXPECT_EQ(g.settings.startWorld, "");
  EXPECT_TRUE(g.settings.editorAllowed);
  const std::string text = "*TOWN\r\nCAVES\r\n";
  Write("OVV.CFG", std::vector<uint8_t>(text.begin(), text.end()));  // found whatever its case
  ReadConfiguration(g);
  EXPECT_EQ(g.settings.startWorld, "TOWN");
  EXPECT_FALSE(g.settings.editorAllowed);
}

TEST_F(StartupTest, CommandLineSwitchesAndWorldNames) {
  std::filesystem::create_directories(dir + "/worlds");
  Write("worlds/TOWN.OVV", {});
  const std::string worlds = dir + "/worlds";
  struct Case {
    std::vector<std::string> args;
    std::string world;
    bool timerClock;
    std::string folder;  // the current directory afterwards
    bool savedGame = false;
  };
  const std::vector<Case> cases = {
      {{"TOWN.OVV"}, "TOWN", false, dir},
      {{"AB.C"}, "AB.C", false, dir},
      {{"CAVES"}, "CAVES", false, dir},
      {{"/t"}, "CFG", true, dir},
      {{"/T", "X.OVV"}, "X", true, dir},
      {{"/X"}, "CFG", false, dir},
      {{"FIRST", "SECOND.OVV"}, "SECOND", false, dir},
      {{"games/TOWN.OVV"}, "games/TOWN", false, dir},  // no such folder
      {{"worlds/TOWN.OVV"}, "TOWN", false, worlds},
      {{worlds + "/TOWN.OVV", "/T"}, "TOWN", true, worlds},
      {{worlds + "/town"}, "town", false, worlds},  // a second "/": a path, not a switch
      {{worlds + "/NONE/TOWN.OVV"}, worlds + "/NONE/TOWN", false, dir},
      {{worlds + "/TOWN.OVV", "OTHER.OVV"}, "OTHER", false, dir},
      {{"SAVED.OVS"}, "SAVED", false, dir, true},
      {{"saved.ovs", "/T"}, "saved", true, dir, true},
      {{"SAVED.OVS", "TOWN"}, "TOWN", false, dir, false},
      {{worlds + "/SAVED.OVS"}, "SAVED", false, worlds, true},
  };
  for (const Case& c : cases) {
    m->dos.root = dir;
    g.settings.startWorld = "CFG";
    g.settings.startSavedGame = false;
    g.sound.useTimerClock = false;
    ApplyCommandLine(g, c.args);
    EXPECT_EQ(g.settings.startWorld, c.world) << c.args[0];
    EXPECT_EQ(g.sound.useTimerClock, c.timerClock) << c.args[0];
    EXPECT_EQ(m->dos.root, c.folder) << c.args[0];
    EXPECT_EQ(g.settings.startSavedGame, c.savedGame) << c.args[0];
  }
}

TEST_F(StartupTest, FindResourceTakesTheLastEntryOfTheNameIgnoringCase) {
  Write("OVV.DAT", ResourceBytes({{"ABOUT.HLP", {"one", "@"}},
                                  {"GAME.HLP", {"two", "@"}},
                                  {"about.hlp", {"three", "@"}}}));
  EXPECT_EQ(FindResource(g, "about.HLP"), 3);
  EXPECT_EQ(FindResource(g, "GAME.HLP"), 2);
  EXPECT_EQ(FindResource(g, "NONE.HLP"), 0);
  EXPECT_EQ(ReadResourceEntry(g, 3), std::vector<std::string>{"three"});
  EXPECT_TRUE(ReadResourceEntry(g, 4).empty());
  EXPECT_TRUE(ReadResourceEntry(g, 0).empty());
}

TEST_F(StartupTest, MissingResourceFileIsLookedForAgainButAShortOneNever) {
  EXPECT_EQ(FindResource(g, "ABOUT.HLP"), 0);
  Write("OVV.DAT", ResourceBytes({{"ABOUT.HLP", {"@"}}}));
  EXPECT_EQ(FindResource(g, "ABOUT.HLP"), 1);

  g.resources = ResourceFile{};
  Write("OVV.DAT", std::vector<uint8_t>(100, 0));
  EXPECT_EQ(FindResource(g, "ABOUT.HLP"), 0);
  Write("OVV.DAT", ResourceBytes({{"ABOUT.HLP", {"@"}}}));
  EXPECT_EQ(FindResource(g, "ABOUT.HLP"), 0);  // counts as absent for the rest of the run
}

TEST_F(StartupTest, ResourceFileBesideTheInstalledDataIsFoundWhenNotInTheCurrentDirectory) {
  std::filesystem::create_directories(dir + "/share");
  g.resources.dataDir = dir + "/share";
  Write("share/OVV.DAT", ResourceBytes({{"ORDER.HLP", {"x", "@"}}}));
  EXPECT_EQ(FindResource(g, "ORDER.HLP"), 1);
  EXPECT_EQ(g.resources.path, dir + "/share/OVV.DAT");
}

TEST_F(StartupTest, OversizedDirectoriesAndLinesAreCut) {
  // A count of 30 names no more than the 24 places the directory has; a 70-character line keeps
  // its first 50; an entry running into the end of the file ends there; an offset past the end
  // reads nothing.
  std::vector<ResourceEntry> entries(24);
  for (int i = 0; i < 24; ++i)
    entries[static_cast<size_t>(i)] = {"E" + std::to_string(i + 1), {"line", "@"}};
  entries[0].lines = {std::string(70, 'L'), "@"};
  entries[23].lines = {"last"};  // no "@": the file ends
  std::vector<uint8_t> bytes = ResourceBytes(entries, 30);
  bytes[1226 + 4 * 22] = 0xFF;  // entry 23's offset far past the end
  bytes[1226 + 4 * 22 + 1] = 0xFF;
  bytes[1226 + 4 * 22 + 2] = 0xFF;
  bytes[1226 + 4 * 22 + 3] = 0x00;
  Write("OVV.DAT", bytes);
  EXPECT_EQ(FindResource(g, "E24"), 24);
  EXPECT_EQ(g.resources.names.size(), 24u);
  EXPECT_EQ(ReadResourceEntry(g, 1), std::vector<std::string>{std::string(50, 'L')});
  EXPECT_EQ(ReadResourceEntry(g, 24), std::vector<std::string>{"last"});
  EXPECT_TRUE(ReadResourceEntry(g, 23).empty());

  Write("OVV.DAT", ResourceBytes({{"E1", {"@"}}}, -7));  // a negative count names nothing
  g.resources = ResourceFile{};
  EXPECT_EQ(FindResource(g, "E1"), 0);
}

TEST_F(StartupTest, ExitScreenShowsTheChosenMessageAndWaitsForAKey) {
  Write("OVV.DAT",
        ResourceBytes({{"END2.MSG", {"X", "@"}}, {"END1.MSG", {"A", "", "B", "@", "C"}}}));
  ASSERT_EQ(FindResource(g, "ABOUT.HLP"), 0);  // the directory is read before the exit screen
  m->random.Script(0);                         // END1.MSG
  m.Key(' ');
  ExitScreen(g);
  EXPECT_EQ(m->screen.Char(0, 0), 'A');
  EXPECT_EQ(m->screen.Attr(0, 0), 15);
  EXPECT_EQ(m->screen.Char(0, 2), 'B');
  EXPECT_EQ(m->screen.Attr(0, 2), 14);
  EXPECT_EQ(m->screen.Char(0, 3), 0);                       // "@" ends the screen
  EXPECT_EQ(Row(24).substr(28, 24), std::string(24, ' '));  // the prompt was erased after the key
  EXPECT_EQ(m.frontend->keys.size(), 0u);
  EXPECT_EQ(m->screen.cursorRow, 22);
  EXPECT_EQ(m->screen.cursorCol, 0);
}

// A game played in monochrome leaves a monochrome screen: the exit screen has no colour either.
// The cursor waits after the prompt.
TEST_F(StartupTest, ExitScreenInMonochromeHasNoColourAndTheCursorWaitsAfterThePrompt) {
  Write("OVV.DAT", ResourceBytes({{"END1.MSG", {"A", "", "B", "@"}}}));
  ASSERT_EQ(FindResource(g, "ABOUT.HLP"), 0);
  g.video.monochrome = true;
  m->random.Script(0);
  int waitedAt = -1;
  uint8_t promptColour = 0;
  m.frontend->beforeKey = [&](pc::Machine& pc) {
    waitedAt = pc.screen.cursorRow * 80 + pc.screen.cursorCol;
    promptColour = pc.screen.Attr(28, 24);
  };
  m.Key(' ');
  ExitScreen(g);
  EXPECT_EQ(m->screen.Attr(0, 0), 0x0F);
  EXPECT_EQ(m->screen.Attr(0, 2), 0x0F);
  EXPECT_EQ(promptColour, 0x7F);
  EXPECT_EQ(waitedAt, 24 * 80 + 52);
}

TEST_F(StartupTest, ExitScreenWithoutItsEntryShowsNothing) {
  Write("OVV.DAT", ResourceBytes({{"END1.MSG", {"A", "@"}}}));
  FindResource(g, "X");
  m->random.Script(3);  // END4.MSG is not there: no screen and no wait for a key
  ExitScreen(g);
  EXPECT_EQ(m->screen.Char(0, 0), 0);
}

TEST_F(StartupTest, ConfigurationScreenAsksTheVideoModeUnderItsHeading) {
  m.Key(27);
  EXPECT_FALSE(RunConfigurationScreen(g));
  EXPECT_EQ(Row(6).substr(29, 20), " Game Configuration ");
  EXPECT_EQ(m->screen.Attr(29, 6), 0x0F);
  EXPECT_EQ(m->screen.Char(0, 6), 196);
  EXPECT_EQ(m->screen.Char(1, 6), 205);
  EXPECT_EQ(m->screen.Char(79, 23), 196);
  EXPECT_EQ(m->screen.Attr(1, 23), 0x01);
  EXPECT_EQ(Row(2).substr(0, 43), "                        Ovalund Version 1.0");
  EXPECT_EQ(m->screen.Char(33, 1), 178);
  EXPECT_EQ(Row(1).substr(36, 7), "  VEK  ");
  EXPECT_EQ(Row(24).substr(59, 18), "Press ESC to quit ");
  EXPECT_EQ(m->screen.Attr(65, 24), 0x70);
  bool asked = false;
  for (int row = 7; row <= 22; ++row)
    asked |= Row(row).find("  Video Mode:  C)olor,  M)onochrome?  ") == 0;
  EXPECT_TRUE(asked);
}

TEST_F(StartupTest, EscapeAtTheConfigurationSkipsTheGame) {
  m.Key(27);
  EXPECT_EQ(RunGameProgram(g, {"/T", "TOWN.OVV"}), 0);
  EXPECT_TRUE(g.settings.quitRequested);
  EXPECT_TRUE(g.sound.useTimerClock);
  EXPECT_EQ(g.settings.startWorld, "TOWN");
  EXPECT_EQ(Row(6), std::string(80, ' '));  // the screen is cleared on the way out
}

// The cursor shows where the answer to a configuration question goes, is hidden in the game
// and shown again for the operating system.
TEST_F(StartupTest, TheCursorShowsAtTheQuestionsOnly) {
  struct Seen {
    bool visible;
    std::string beforeCursor;
  };
  std::vector<Seen> seen;
  m.frontend->beforeKey = [&seen](pc::Machine& pc) {
    const pc::TextScreen& s = pc.screen;
    seen.push_back(
        {s.cursorVisible,
         testing_support::ScreenRow(s, s.cursorRow).substr(0, static_cast<size_t>(s.cursorCol))});
  };
  m.Type("cqy");  // colour; quit from the title menu, and yes
  EXPECT_EQ(RunGameProgram(g, {}), 0);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].visible) << "at the video question";
  EXPECT_EQ(seen[0].beforeCursor, "  Video Mode:  C)olor,  M)onochrome?  ");
  EXPECT_FALSE(seen[1].visible) << "on the title screen";
  EXPECT_FALSE(seen[2].visible) << "at the quit question";
  EXPECT_TRUE(m->screen.cursorVisible) << "after the game";
}

TEST_F(StartupTest, StartWorldFromTheConfigurationFileIsShownOnTheTitleScreen) {
  board().title = "Town square";
  SaveWorld(g, "TOWN", ".OVV");
  NewWorld(g);
  const std::string cfg = "*TOWN\r\n";
  Write("ovv.cfg", std::vector<uint8_t>(cfg.begin(), cfg.end()));
  m.Key('c');  // colour; then the title menu waits for keys that never come
  try {
    RunGameProgram(g, {});
  } catch (const testing_support::OutOfKeys&) {
  }
  EXPECT_FALSE(g.settings.editorAllowed);
  EXPECT_EQ(g.world.board.title.str(), "Town square");
  EXPECT_EQ(g.world.info.playedFlag, 1);
}

// The start world's name is shown while it loads in the sidebar's 11 columns, cut with a mark,
// not run on into the next row.
TEST_F(StartupTest, ALongStartWorldNameStaysInTheSidebar) {
  board().title = "Long hall";
  SaveWorld(g, "castle_of_doom_and_more", ".OVV");
  NewWorld(g);
  g.settings.startWorld = "castle_of_doom_and_more";
  m.Key('c');  // colour; then the title menu waits for keys that never come
  try {
    RunGameProgram(g, {});
  } catch (const testing_support::OutOfKeys&) {
  }
  EXPECT_EQ(g.world.board.title.str(), "Long hall");
  EXPECT_EQ(Row(8).substr(69, 11), "castle_of_\xAF");
}

TEST_F(StartupTest, ConsoleWrapsAndScrollsInsideItsWindow) {
  ConsoleWindow(g, 11, 3, 15, 4);  // five columns, two rows
  ConsoleSetAttribute(g, 0x1E);
  ConsoleClear(g);
  ConsoleWrite(g, "abcdefg");
  ConsoleWriteLine(g);
  ConsoleWrite(g, "hi");
  EXPECT_EQ(Row(2).substr(10, 5), "fg   ");
  EXPECT_EQ(Row(3).substr(10, 5), "hi   ");
  EXPECT_EQ(m->screen.Attr(10, 3), 0x1E);
  EXPECT_EQ(m->screen.Char(9, 2), 0);  // nothing outside the window
  EXPECT_EQ(m->screen.Char(15, 2), 0);
  EXPECT_EQ(ConsoleWhereX(g), 3);
  EXPECT_EQ(m->screen.cursorCol, 12);
  EXPECT_EQ(m->screen.cursorRow, 3);
}

}  // namespace
}  // namespace world_test
