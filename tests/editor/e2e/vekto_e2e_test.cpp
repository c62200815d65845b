// The real editor binary, headless, driven by scripts from start to save.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/editor/support/vekto_run.h"

namespace {

using editor_test::ProgramRun;

// Checks what the editor did from three kinds of evidence: the text of dumped screen rows, the
// colour attributes of single cells, and the files left in the run's folder. Each test makes its
// own ProgramRun and reads the dumps once the program has exited, so a script must ask for a
// screen at the very step a check is about. The editor scripts also have to end the program
// themselves, with q and y, or with n at the start-up warning. The last two tests pass files
// between the editor and the game through the same folder.
TEST(VektoRun, WithoutTheLauncherMarkItWarnsAndEndsOnAnyKeyButY) {
  ProgramRun run("warning");
  EXPECT_EQ(run.Editor("wait 2\nscreen warn.txt\nkey n\n", "TOWN.OVV"), 0) << run.output;
  EXPECT_NE(
      run.DumpRow("warn.txt", 2).find("If you have Windows XP or 2000 press [Y] to continue,"),
      std::string::npos);
  EXPECT_NE(
      run.DumpRow("warn.txt", 3).find("otherwise please run VEKTO.BAT to start the editor..."),
      std::string::npos);
  EXPECT_NE(run.DumpRow("warn.txt", 4).find("Press any other key to exit..."), std::string::npos);
  // A text-mode attribute holds the background in its high digit and the foreground in its low
  // one: 0x4E is yellow on red.
  EXPECT_EQ(run.DumpAttr("warn.txt", 2, 14), 0x4E);
  // Leaving at the warning must write nothing, whereas a full session creates the configuration
  // file even when no setting was touched.
  EXPECT_FALSE(run.Exists("VEKTO.CFG"));
}

TEST(VektoRun, NewWorldShowsTheSidebar) {
  ProgramRun run("sidebar");
  // The launcher mark is quoted because a bare & is an operator to a shell.
  EXPECT_EQ(run.Editor("wait 2\nscreen new.txt\nkey q\nkey y\n", "'&'"), 0) << run.output;
  const struct {
    int row;
    const char *text;
  } rows[] = {{2, "VEK Tolvane"}, {5, " N  New"},         {5, " H  Help"},
              {6, " Q  Quit"},    {7, " I  Info"},        {9, " W  World info"},
              {14, " Tab  Draw"}, {21, " F5  Object Lib"}};
  for (const auto &r : rows)
    EXPECT_NE(run.DumpRow("new.txt", r.row).find(r.text), std::string::npos)
        << r.row << ": " << r.text;
  // Key caps alternate by row so that neighbouring keys stand apart: black on grey (0x70) on row
  // 5, black on cyan (0x30) on row 6.
  EXPECT_EQ(run.DumpAttr("new.txt", 5, 62), 0x70);   // odd row key cap
  EXPECT_EQ(run.DumpAttr("new.txt", 6, 62), 0x30);   // even row key cap
  EXPECT_EQ(run.DumpAttr("new.txt", 14, 68), 0x17);  // draw mode off
  EXPECT_TRUE(run.Exists("VEKTO.CFG"));
  EXPECT_FALSE(run.Exists("UNTITLED.OVV"));  // nothing saved unasked
}

TEST(VektoRun, PlottedWallFloodFillAndCreatureFromTheMenu) {
  ProgramRun run("editing");
  // The cursor starts on the player at (30, 13). Right puts the bear at column 31, and two Lefts
  // from there reach column 29 for the wall. Esc has to come first, since the bear's settings are
  // still open.
  const std::string script =
      "key Right\n"
      "key F2\n"
      "key b\n"  // a bear, its settings shown at once
      "wait 2\n"
      "screen bear.txt\n"
      "key Esc\n"
      "key Left\n"
      "key Left\n"
      "key Space\n"  // a solid wall at (29, 13)
      "wait 2\n"
      "screen wall.txt\n"
      "key Home\n"
      "key x\n"  // fill the empty region around them
      "wait 2\n"
      "screen fill.txt\n"
      "key q\nkey y\n";
  EXPECT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  const std::string bear = run.DumpRow("bear.txt", 7);
  EXPECT_NE(bear.find("Sensitivity:"), std::string::npos) << bear;
  EXPECT_NE(run.DumpRow("bear.txt", 5).find("Bear"), std::string::npos);
  EXPECT_NE(run.DumpRow("wall.txt", 13).find("█☻Ö"), std::string::npos)
      << run.DumpRow("wall.txt", 13);
  // The top row, the one just above the player and the bottom row stand for the whole region. Row
  // 13 is checked apart, because the player and the bear interrupt it.
  for (int row : {1, 12, 25}) {
    const std::string r = run.DumpRow("fill.txt", row);
    // The dump is UTF-8 and the block character takes three bytes, so the 60 board columns are the
    // first 180 bytes. Comparing just those keeps the sidebar out.
    EXPECT_EQ(r.substr(0, 3 * 60), std::string(3 * 60, ' ')
                                       .replace(0, 3 * 60,
                                                [] {
                                                  std::string w;
                                                  for (int i = 0; i < 60; ++i) w += "█";
                                                  return w;
                                                }()))
        << row;
  }
  // The second block is column 32, empty before the fill; the player and the bear keep their
  // cells.
  EXPECT_NE(run.DumpRow("fill.txt", 13).find("█☻Ö█"), std::string::npos);
}

TEST(VektoRun, BoardAddedAndSwitchedTo) {
  ProgramRun run("boards");
  // End reaches (Add board), the last entry of the picker, and Home reaches board 0. The wall on
  // board 0 tells the two boards apart in the dumps.
  const std::string script =
      "key Right\nkey Space\n"       // a wall on board 0
      "key b\nkey End\nkey Enter\n"  // (Add board)
      "wait 2\nscreen added.txt\n"
      "key b\nwait 2\nscreen picker.txt\nkey Home\nkey Enter\n"
      "wait 2\nscreen back.txt\n"
      "key q\nkey y\n";
  EXPECT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  EXPECT_EQ(run.DumpRow("added.txt", 13).find("█"), std::string::npos);
  EXPECT_NE(run.DumpRow("picker.txt", 4).find("Select a board:"), std::string::npos);
  EXPECT_NE(run.DumpRow("picker.txt", 13).find("  1 Board 1"), std::string::npos)
      << run.DumpRow("picker.txt", 13);
  EXPECT_NE(run.DumpRow("picker.txt", 14).find("(Add board)"), std::string::npos);
  EXPECT_NE(run.DumpRow("back.txt", 13).find("☻█"), std::string::npos);
}

TEST(VektoRun, ConfigurationDialogWritesTheFile) {
  ProgramRun run("config");
  const std::string script =
      "key o\n"
      "wait 2\nscreen dialog.txt\n"
      "key Space\n"  // world name is file name: off
      "key Down\nkey Down\nkey Down\nkey Down\n"
      "key Enter\n"  // Enter grabs: off
      "key Esc\n"
      "key q\nkey y\n";
  EXPECT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  EXPECT_NE(run.DumpRow("dialog.txt", 8).find("Configuration:"), std::string::npos);
  EXPECT_NE(run.DumpRow("dialog.txt", 10).find("[√] World name is filename"), std::string::npos);
  // Four setting bytes, then spaces up to 16; the two options switched off must read 0.
  std::vector<uint8_t> expected = {0, 0, 0, 176};
  expected.resize(16, ' ');
  EXPECT_EQ(run.Read("VEKTO.CFG"), expected);
}

TEST(VektoRun, SavedWorldLoadsBackAndPlaysInTheGame) {
  ProgramRun run("save");
  // The new world in between clears the wall, so finding it again after the load proves that it
  // came from the file.
  const std::string script =
      "key Right\nkey Space\n"  // a wall east of the player
      "key s\nkey Enter\n"      // saved as UNTITLED.OVV
      "key n\nkey y\n"          // a new world: the wall is gone
      "wait 2\nscreen new.txt\n"
      "key l\nwait 2\nscreen files.txt\nkey Enter\n"
      "wait 2\nscreen loaded.txt\n"
      "key q\nkey y\n";
  EXPECT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  ASSERT_TRUE(run.Exists("UNTITLED.OVV"));
  EXPECT_EQ(run.DumpRow("new.txt", 13).find("☻█"), std::string::npos);
  EXPECT_NE(run.DumpRow("files.txt", 13).find("UNTITLED.OVV UNTITLED"), std::string::npos)
      << run.DumpRow("files.txt", 13);
  EXPECT_NE(run.DumpRow("loaded.txt", 13).find("☻█"), std::string::npos);

  // The game plays it: the player walks west, the wall stays east of where it stood.
  EXPECT_EQ(run.Game("key k\nkey c\nwait 20\nkey p\nwait 10\nkey Left\nwait 10\nscreen play.txt\n",
                     "UNTITLED"),
            0)
      << run.output;
  // The wall is at column 31. One step west takes the player from 30 to 29, which leaves one empty
  // cell between them.
  EXPECT_NE(run.DumpRow("play.txt", 13).find("☻ █"), std::string::npos)
      << run.DumpRow("play.txt", 13);
}

TEST(VektoRun, BundledAndGameSavedWorldsSaveBackWithTheirBoardsUnchanged) {
  ProgramRun run("roundtrip");
  std::ifstream in(std::string(OVV_BINARY_DIR) + "/share/ovvek/BELLMOOR.OVV", std::ios::binary);
  // Braces matter here: with parentheses this would declare a function instead of a vector.
  const std::vector<uint8_t> bundled{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
  // A bundled file that could not be opened reads as empty and stops the test here.
  ASSERT_GT(bundled.size(), 512u);
  run.Write("BELLMOOR.OVV", bundled);
  // The game saves a game of it: a world file of its own making.
  EXPECT_EQ(
      run.Game(
          "key k\nkey c\nwait 20\nkey p\nwait 10\nkey Right\nwait 5\nkey s\nwait 5\ntype PLAYED\n"
          "key Enter\nwait 10\n",
          "BELLMOOR"),
      0)
      << run.output;
  ASSERT_TRUE(run.Exists("PLAYED.OVS"));
  const std::vector<uint8_t> played = run.Read("PLAYED.OVS");
  // Copied under the world extension so that the loop can treat both files alike.
  run.Write("PLAYED.OVV", played);

  for (const std::string name : {"BELLMOOR.OVV", "PLAYED.OVV"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> before = run.Read(name);
    EXPECT_EQ(run.Editor("wait 2\nkey s\nkey Enter\nwait 2\nkey q\nkey y\n", "'&" + name + "'"), 0)
        << run.output;
    const std::vector<uint8_t> after = run.Read(name);
    // This must stop the test on a mismatch, because std::equal below takes its length from the
    // old file and would run past the end of a shorter new one.
    ASSERT_EQ(after.size(), before.size());
    // The header fills the first 512 bytes and the boards follow.
    EXPECT_TRUE(std::equal(before.begin() + 512, before.end(), after.begin() + 512))
        << "a board changed";
    // These 25 bytes take in the board count at offset 2 and the starting board at offset 17. The
    // rest of the header is not compared.
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 25, after.begin()))
        << "header values changed";
  }
}

}  // namespace
