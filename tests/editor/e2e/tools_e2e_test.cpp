// The real editor binary, headless: the Fade tool on a flood-fill region with the shipped
// fades, and a test run handed to the launcher and taken back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/editor/support/vekto_run.h"

namespace {

using editor_test::ProgramRun;

std::string Repeat(const std::string &s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The board view's part of a dumped row: its first 60 characters.
std::string BoardPart(const std::string &utf8Row) {
  size_t at = 0;
  for (int chars = 0; chars < 60 && at < utf8Row.size(); ++chars) {
    ++at;
    while (at < utf8Row.size() && (static_cast<uint8_t>(utf8Row[at]) & 0xC0) == 0x80) ++at;
  }
  return utf8Row.substr(0, at);
}

TEST(VektoTools, AltXFadesTheRegionWithTheInstalledFades) {
  ProgramRun run("fade");
  // Off the player's cell, so that the region is every empty cell; the first fade, no jitter.
  EXPECT_EQ(
      run.Editor(
          "key Left\nkey Alt+X\nscreen dialog.txt\nkey Enter\nscreen faded.txt\nkey q\nkey y\n",
          "'&'"),
      0)
      << run.output;
  EXPECT_NE(run.DumpRow("dialog.txt", 17).find("Wall to water, east"), std::string::npos);
  EXPECT_EQ(run.DumpRow("dialog.txt", 8).find("fade"), std::string::npos);  // only for a rectangle
  const std::string row =
      Repeat("\u2588", 12) + Repeat("\u2593", 12) + Repeat("\u2592", 12) + Repeat("\u2591", 24);
  EXPECT_EQ(run.DumpRow("faded.txt", 1).substr(0, row.size()), row);
  EXPECT_NE(run.DumpRow("faded.txt", 13).find("\u263B"), std::string::npos);  // the player stays
}

TEST(VektoTools, TestRunHandsOverAndComesBackOnTheBoardItBegan) {
  ProgramRun run("testrun");
  run.Write("REAL.OVV", [] {
    std::ifstream in(std::string(OVV_BINARY_DIR) + "/share/ovvek/BELLMOOR.OVV", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
  }());
  const std::vector<uint8_t> original = run.Read("REAL.OVV");
  ASSERT_GT(original.size(), 512u);
  const int start = original[17] | (original[18] << 8);

  // Board switcher: the next board; a wall beside the cursor; Alt+T.
  EXPECT_EQ(
      run.Editor("key b\nkey Down\nkey Enter\nkey Right\nkey Space\nscreen edited.txt\nkey Alt+T\n",
                 "'&REAL.OVV'"),
      0)
      << run.output;
  const std::string notes = std::to_string(start) + "\r\nREAL\r\nREAL.OVV\r\n";
  EXPECT_EQ(run.Read("~$TEST$~.VKR"), std::vector<uint8_t>(notes.begin(), notes.end()));
  EXPECT_EQ(run.Read("~$TEST$~.COM").size(), 5027u);
  const std::vector<uint8_t> test = run.Read("~$TEST$~.OVV");
  ASSERT_GT(test.size(), 512u);
  EXPECT_EQ(test[17] | (test[18] << 8), start + 1);
  EXPECT_EQ(run.Read("REAL.OVV"), original);  // the real world is not touched

  // The editor started on the test world (without its launcher, which would carry the run
  // over unasked) asks before it takes the run up. Then it shows the board of the test with the
  // wall, and a save goes to the real file with the real starting board.
  EXPECT_EQ(run.Editor("wait 2\nscreen ask.txt\nkey y\nkey i\nscreen info.txt\nkey Esc\nscreen "
                       "board.txt\nkey s\nkey Enter\nkey q\nkey y\n",
                       "'&~$TEST$~.OVV'"),
            0)
      << run.output;
  EXPECT_NE(run.DumpRow("ask.txt", 12).find("Resume the test run of REAL.OVV from 2"),
            std::string::npos)
      << run.DumpRow("ask.txt", 12);
  EXPECT_NE(run.DumpRow("info.txt", 16).find("BoardNumber: " + std::to_string(start + 1)),
            std::string::npos);
  EXPECT_NE(run.DumpRow("info.txt", 10).find("REAL.OVV"), std::string::npos);
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(BoardPart(run.DumpRow("board.txt", r)), BoardPart(run.DumpRow("edited.txt", r))) << r;
  for (const char *f : {"~$TEST$~.OVV", "~$TEST$~.VKR", "~$TEST$~.COM"})
    EXPECT_FALSE(run.Exists(f)) << f;
  const std::vector<uint8_t> saved = run.Read("REAL.OVV");
  ASSERT_GT(saved.size(), 512u);
  EXPECT_EQ(saved[17] | (saved[18] << 8), start);
  EXPECT_EQ(saved[2] | (saved[3] << 8), original[2] | (original[3] << 8));  // every board kept
  EXPECT_NE(saved, original);                                               // with the edit
}

}  // namespace
