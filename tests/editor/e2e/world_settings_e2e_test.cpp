// The real editor, headless: the world's counters, keys and flags and a board's settings set in
// their dialogs, a board exported and imported into another world, two library objects placed;
// the saved files checked byte for byte where their layout is fixed, and the world played.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/editor/support/vekto_run.h"
#include "tests/editor/support/world_reader.h"

namespace {

using editor_test::ProgramRun;
using editor_test::ReadWorldBytes;

std::string Keys(const std::vector<std::string> &names) {
  std::string s;
  for (const std::string &n : names) s += "key " + n + "\n";
  return s;
}

std::vector<std::string> Times(const std::string &key, int n) {
  return std::vector<std::string>(static_cast<size_t>(n), key);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(VektoWorldSettings, DialogsTransferAndLibraryReachTheFilesAndTheGame) {
  ProgramRun run("settings");
  {
    std::ifstream in(std::string(OVV_BINARY_DIR) + "/share/vekto/STARTER.OVL", std::ios::binary);
    run.Write("STARTER.OVL",
              {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }
  const std::string script =
      Keys({"b", "End", "Enter", "b", "Home", "Enter"}) +  // a board 1, back on board 0
      Keys({"w", "Down", "Down", "Down", "Enter", "Right", "Right", "Enter"}) +  // keys 1 and 3
      Keys({"Down", "Enter"}) + "type BELL\n" + Keys({"Enter"}) +                // flag 1
      Keys(Times("Down", 10) + std::vector<std::string>{"Enter", "Del"}) + "type 42\n" +  // ammo
      Keys({"Enter", "Down", "Enter", "Del"}) + "type 7\n" + Keys({"Enter", "Esc"}) +     // gems
      Keys({"a", "Down", "Down", "Enter", "Down", "Enter", "Down", "Enter",
            "Esc"}) +                                             // dark, north to 1
      Keys({"t", "Down", "Enter", "Enter"}) +                     // EXPORT.OVB
      Keys({"Right", "Right", "F5", "Enter", "Enter"}) +          // a library object
      Keys({"Right", "Right", "F5", "Enter", "Down", "Enter"}) +  // and the next one
      Keys({"s", "Enter"}) +                                      // UNTITLED.OVV
      Keys({"n", "y", "t", "Enter", "Enter"}) +
      "wait 2\nscreen imported.txt\n" +  // into a new world
      Keys(std::vector<std::string>{"s"} + Times("Del", 12)) + "type OTHER.OVV\n" +
      Keys({"Enter", "q", "y"});
  ASSERT_EQ(run.Editor(script, "'&'"), 0) << run.output;

  const std::vector<uint8_t> saved = run.Read("UNTITLED.OVV");
  const auto world = ReadWorldBytes(saved);
  ASSERT_TRUE(world.ok);
  EXPECT_EQ(world.ammo, 42);
  EXPECT_EQ(world.gems, 7);
  EXPECT_EQ(std::vector<int>(world.keys, world.keys + 7), (std::vector<int>{1, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(world.flags.at(0), "BELL");
  ASSERT_EQ(world.boards.size(), 2u);
  const auto &board = world.boards[0];
  EXPECT_EQ(board.isDark, 1);
  EXPECT_EQ(board.exits[0], 1);
  EXPECT_EQ(board.ElementAt(32, 13), 36);
  EXPECT_EQ(board.ElementAt(34, 13), 36);
  ASSERT_NE(board.StatAt(32, 13), nullptr);
  ASSERT_NE(board.StatAt(34, 13), nullptr);
  EXPECT_FALSE(board.StatAt(32, 13)->program.empty());
  EXPECT_NE(board.StatAt(32, 13)->program, board.StatAt(34, 13)->program);

  // The exported board, taken in by the new world, is that board as it was before the objects:
  // the same record byte for byte.
  const std::vector<uint8_t> exported = run.Read("EXPORT.OVB");
  const std::vector<uint8_t> other = run.Read("OTHER.OVV");
  ASSERT_GT(other.size(), 512u + exported.size() - 1);
  EXPECT_EQ(std::vector<uint8_t>(other.begin() + 512,
                                 other.begin() + 512 + static_cast<long>(exported.size())),
            exported);
  const auto imported = ReadWorldBytes(other);
  ASSERT_TRUE(imported.ok);
  EXPECT_EQ(imported.boards.at(0).isDark, 1);
  EXPECT_EQ(imported.boards.at(0).exits[0], 1);

  // The game plays it with those settings.
  ASSERT_EQ(run.Game("key k\nkey c\nwait 20\nkey p\nwait 10\nscreen play.txt\n", "UNTITLED"), 0)
      << run.output;
  bool ammo = false, gems = false;
  for (int r = 1; r <= 25; ++r) {
    ammo = ammo || run.DumpRow("play.txt", r).find("Ammo:42") != std::string::npos;
    gems = gems || run.DumpRow("play.txt", r).find("Gems:7") != std::string::npos;
  }
  EXPECT_TRUE(ammo && gems);
  EXPECT_NE(run.DumpRow("play.txt", 3).find("░░░░"), std::string::npos) << "a dark board";
}

}  // namespace
