// The real game program, headless, driven by a script: the configuration screen, the start world
// from ovv.cfg on the title screen, and a clean way out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/engine/boards.h"
#include "game/game.h"
#include "game/world/file_format.h"
#include "tests/support/test_machine.h"

namespace {

class StartupProgram : public ::testing::Test {
 protected:
  StartupProgram() {
    // Shared by all fixtures in the process, so that tests with the same process id still get
    // different directories.
    static int counter = 0;
    dir = (std::filesystem::temp_directory_path() /
           ("ovve2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
    std::filesystem::create_directories(dir);
  }
  ~StartupProgram() override {
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // A new world whose first board shows word on its bottom row; worldName is the name it keeps
  // (the one a new game loads it by).
  void WriteMarkedWorld(const std::string& name, const std::string& word,
                        const std::string& worldName = "") {
    testing_support::TestMachine m;
    game::Game g(*m);
    game::NewWorld(g);
    g.world.info.worldName = worldName;
    for (size_t i = 0; i < word.size(); ++i) {
      g.world.board.tiles[57 + i][23] = game::Tile{game::kTextWhite, static_cast<uint8_t>(word[i])};
    }
    game::PackBoard(g);
    const std::vector<uint8_t> bytes = game::WorldBytes(g.world);
    std::ofstream(dir + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  bool Shows(const std::string& file, const std::string& text) {
    for (const std::string& line : ScreenLines(file))
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
  }
  std::string ReadText(const std::string& name) {
    std::ifstream in(dir + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Runs the game in the scratch directory with the script; the exit code.
  int Run(const std::string& script, const std::string& args = "") {
    WriteText("s.txt", script);
    const std::string command = "cd '" + dir +
                                "' && '" OVV_GAME_EXE "' --display=none --seed 1 --script s.txt " +
                                args + " >out.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The text half of a screen dump: 25 lines.
  std::vector<std::string> ScreenLines(const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(ReadText(name));
    for (std::string line; lines.size() < 25 && std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string dir;
};

TEST_F(StartupProgram, ConfigurationScreenAsksAndEscapeEndsTheProgram) {
  ASSERT_EQ(Run("screen conf.txt\nkey Esc\n"), 0) << ReadText("out.txt");
  const std::vector<std::string> screen = ScreenLines("conf.txt");
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_NE(screen[6].find(" Game Configuration "), std::string::npos) << screen[6];
  EXPECT_NE(screen[2].find("Ovalund Version 1.0"), std::string::npos);
  bool asked = false;
  for (int row = 7; row <= 22; ++row)
    asked |= screen[static_cast<size_t>(row)].rfind("  Video Mode:  C)olor,  M)onochrome?", 0) == 0;
  EXPECT_TRUE(asked);
  EXPECT_NE(screen[24].find("Press ESC to quit"), std::string::npos);
}

TEST_F(StartupProgram, StartWorldOfTheConfigurationFileIsShownOnTheTitleScreen) {
  WriteMarkedWorld("TOWN.OVV", "TOWN");
  WriteText("ovv.cfg", "TOWN\r\n");
  // Colour, then the about window the title screen opens first.
  ASSERT_EQ(Run("key c\nwait 20\nkey Esc\nwait 40\nscreen title.txt\n"), 0) << ReadText("out.txt");
  const std::vector<std::string> screen = ScreenLines("title.txt");
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_NE(screen[22].find("TOWN"), std::string::npos) << screen[22];
}

// The title screen's world list (W) opens every world it lists by its own name, also one with a
// space in its name or one longer than the list's window is wide.
TEST_F(StartupProgram, EveryWorldTheListOffersOpens) {
  const std::string longName(60, 'l');
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"a name with a space", "my world.ovv"},
      {"a name longer than the window", longName + ".OVV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    WriteMarkedWorld(c.file, "MINE");
    ASSERT_EQ(Run("key c\nwait 20\nkey Esc\nwait 20\nkey w\nwait 5\nscreen list.txt\nkey "
                  "Enter\nwait 40\nscreen title.txt\n"),
              0)
        << ReadText("out.txt");
    EXPECT_TRUE(Shows("list.txt", c.file.substr(0, std::min<size_t>(20, c.file.size() - 4))));
    EXPECT_FALSE(Shows("title.txt", "Error #"));
    EXPECT_NE(ScreenLines("title.txt")[22].find("MINE"), std::string::npos)
        << ScreenLines("title.txt")[22];
  }
}

// A world named by its path from the top of the file system is played, in its own folder: a game
// saved there lands beside it.
TEST_F(StartupProgram, AWorldNamedByItsFullPathIsPlayedInItsFolder) {
  std::filesystem::create_directories(dir + "/worlds");
  WriteMarkedWorld("worlds/TOWN.OVV", "TOWN", "TOWN");
  // Colour, the about window; then play, step out of the pause and save under the name offered.
  ASSERT_EQ(Run("key c\nwait 20\nkey Esc\nwait 40\nscreen title.txt\nkey P\nwait 20\nkey "
                "Right\nwait 10\nkey s\nkey Enter\nwait 20\n",
                "'" + dir + "/worlds/TOWN.OVV'"),
            0)
      << ReadText("out.txt");
  const std::vector<std::string> screen = ScreenLines("title.txt");
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_NE(screen[22].find("TOWN"), std::string::npos) << screen[22];
  EXPECT_TRUE(std::filesystem::exists(dir + "/worlds/SAVED.OVS"));
}

void WritePlayWorld(const std::string& path);

// --play takes such a path as well: it names the world, it is no switch.
TEST_F(StartupProgram, PlayTakesAWorldNamedByItsFullPath) {
  std::filesystem::create_directories(dir + "/worlds");
  WritePlayWorld(dir + "/worlds/TOWN.OVV");
  ASSERT_EQ(
      Run("wait 5\nscreen play.txt\nkey Esc\nkey y\n", "--play '" + dir + "/worlds/TOWN.OVV'"), 0)
      << ReadText("out.txt");
  EXPECT_TRUE(Shows("play.txt", "PLAY"));
  EXPECT_TRUE(Shows("play.txt", "Pausing..."));
}

TEST_F(StartupProgram, CommandLineWorldThatCannotBeReadStillGivesAWorkingTitleScreen) {
  WriteText("BROKEN.OVV", std::string(700, '\x07'));
  // Colour, the about window, then the disk error window for the broken world.
  ASSERT_EQ(Run("key c\nwait 20\nkey Esc\nwait 20\nscreen error.txt\nkey Esc\nwait 20\nscreen "
                "after.txt\n",
                "BROKEN.OVV"),
            0)
      << ReadText("out.txt");
  auto shows = [this](const std::string& file, const std::string& text) {
    for (const std::string& line : ScreenLines(file))
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(shows("error.txt", "Error # 13"));
  EXPECT_FALSE(shows("after.txt", "Error # 13"));
  EXPECT_EQ(ScreenLines("after.txt").size(), 25u);
}

// A world of two boards whose current board is board 1, marked PLAY, where the player stands
// with 10 health on a board of a one-second time limit.
void WritePlayWorld(const std::string& path) {
  testing_support::TestMachine m;
  game::Game g(*m);
  game::NewWorld(g);
  game::PackBoard(g);
  g.world.boardCount = 1;
  g.world.info.currentBoard = 1;
  game::UnpackBoard(g, 1);
  g.world.board.title = "Second";
  g.world.board.info.timeLimit = 1;
  g.world.info.health = 10;
  const std::string word = "PLAY";
  for (size_t i = 0; i < word.size(); ++i)
    g.world.board.tiles[2 + i][2] = game::Tile{game::kTextWhite, static_cast<uint8_t>(word[i])};
  game::PackBoard(g);
  const std::vector<uint8_t> bytes = game::WorldBytes(g.world);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// --play asks nothing and shows no title: play begins paused on the world's current board, and
// the program ends when the game does, however it ends.
TEST_F(StartupProgram, PlayGoesStraightIntoTheGameAndEndsWithIt) {
  WritePlayWorld(dir + "/TOWN.OVV");
  WriteText("OVV.DAT", "");
  struct Case {
    const char* what;
    const char* ending;
    const char* options;  // --video still answers the video question
    bool colour;
  } cases[] = {
      {"quitting", "key Esc\nkey y\n", "", true},
      {"the player's death on the board's clock", "key Right\nwait 60\nscreen over.txt\nkey Esc\n",
       "", true},
      {"quitting a monochrome game", "key Esc\nkey y\n", "--video=mono ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir + "/after.txt");
    ASSERT_EQ(
        Run(std::string("wait 5\nscreen play.txt\n") + c.ending + "wait 20\nscreen after.txt\n",
            std::string(c.options) + "--play TOWN.OVV"),
        0)
        << ReadText("out.txt");
    const std::string dump = ReadText("play.txt");
    EXPECT_EQ(dump.substr(dump.find("\n\n") + 2).find("1F") != std::string::npos, c.colour);
    const std::vector<std::string> screen = ScreenLines("play.txt");
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_EQ(screen[1].find("PLAY"), 3u) << screen[1];  // after the edge of the board
    EXPECT_NE(screen[5].find("Pausing..."), std::string::npos) << screen[5];
    EXPECT_NE(screen[7].find("Health:10"), std::string::npos) << screen[7];
    // The script's last screen is never taken: the program had ended.
    EXPECT_FALSE(std::filesystem::exists(dir + "/after.txt"));
  }
  EXPECT_NE(ScreenLines("over.txt")[24].find("Game over"), std::string::npos)
      << ScreenLines("over.txt")[24];
  // A world that cannot be played is said so in the disk error window, and the program ends
  // with status 1.
  ASSERT_EQ(Run("wait 5\nscreen error.txt\nkey Esc\nwait 5\nscreen after.txt\n", "--play GONE"), 1)
      << ReadText("out.txt");
  bool said = false;
  for (const std::string& line : ScreenLines("error.txt"))
    said |= line.find("Error # 2") != std::string::npos;
  EXPECT_TRUE(said);
  EXPECT_FALSE(std::filesystem::exists(dir + "/after.txt"));
}

TEST_F(StartupProgram, SavedGameNamedOnTheCommandLineIsPlayedAtOnce) {
  WriteMarkedWorld("TOWN.OVV", "WRLD");
  WriteMarkedWorld("TOWN.OVS", "SAVE");
  // Colour; no about window: the game waits for the player's first move.
  ASSERT_EQ(Run("key c\nwait 20\nscreen play.txt\n", "TOWN.OVS"), 0) << ReadText("out.txt");
  EXPECT_TRUE(Shows("play.txt", "SAVE"));
  EXPECT_FALSE(Shows("play.txt", "WRLD"));
  EXPECT_TRUE(Shows("play.txt", "Health:"));
  EXPECT_TRUE(Shows("play.txt", "Pausing..."));
  // --play goes on with it just as well, and ends with it.
  ASSERT_EQ(
      Run("wait 5\nscreen play.txt\nkey Esc\nkey y\nwait 5\nscreen after.txt\n", "--play TOWN.OVS"),
      0)
      << ReadText("out.txt");
  EXPECT_TRUE(Shows("play.txt", "SAVE"));
  EXPECT_TRUE(Shows("play.txt", "Pausing..."));
  EXPECT_FALSE(std::filesystem::exists(dir + "/after.txt"));
}

TEST_F(StartupProgram, SavedGameThatCannotBeReadLeavesTheTitleScreenAsUsual) {
  WriteMarkedWorld("TOWN.OVV", "WRLD");
  WriteText("TOWN.OVS", std::string(700, '\x07'));
  // Colour, the disk error window, then the about window of the title screen.
  ASSERT_EQ(Run("key c\nwait 20\nscreen error.txt\nkey Esc\nwait 20\nkey Esc\nwait 20\nscreen "
                "title.txt\n",
                "TOWN.OVS"),
            0)
      << ReadText("out.txt");
  EXPECT_TRUE(Shows("error.txt", "Error # 13"));
  EXPECT_TRUE(Shows("title.txt", "Pick A Command:"));
  EXPECT_FALSE(Shows("title.txt", "WRLD"));
}

// --video answers the video question: the first key already reaches the title screen (an Esc
// at the question would end the program), in the colours asked for.
TEST_F(StartupProgram, VideoOptionGoesStraightToTheTitleScreen) {
  struct Case {
    const char* option;
    bool whiteOnBlue;  // the sidebar's colour, which a monochrome screen cannot show
  };
  for (const Case c : {Case{"--video=color", true}, Case{"--video=mono", false}}) {
    SCOPED_TRACE(c.option);
    ASSERT_EQ(Run("wait 20\nkey Esc\nwait 40\nscreen title.txt\n", c.option), 0)
        << ReadText("out.txt");
    const std::string dump = ReadText("title.txt");
    EXPECT_NE(dump.find("Play"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Video Mode"), std::string::npos);
    const std::string attributes = dump.substr(dump.find("\n\n") + 2);
    EXPECT_EQ(attributes.find("1F") != std::string::npos, c.whiteOnBlue);
  }
}

// A world naming a font program its folder lacks is played in the standard font, and that is
// said once, however often the world is loaded (its title, then play).
TEST_F(StartupProgram, AWorldsMissingFontIsToldOnce) {
  {
    testing_support::TestMachine m;
    game::Game g(*m);
    game::NewWorld(g);
    g.world.info.worldName = "LOST";
    const std::string font = "LOST.COM";
    std::copy(font.begin(), font.end(), g.world.info.reserved2.begin() + 2);
    const std::vector<uint8_t> bytes = game::WorldBytes(g.world);
    std::ofstream(dir + "/LOST.OVV", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  ASSERT_EQ(
      Run("wait 20\nkey Esc\nwait 20\nkey p\nwait 20\nscreen play.txt\n", "--video=color LOST"), 0);
  EXPECT_EQ(ReadText("out.txt"),
            "ovvek: LOST.COM, the font of LOST.OVV, is not in its folder; the standard font is "
            "used\n");
}

}  // namespace
