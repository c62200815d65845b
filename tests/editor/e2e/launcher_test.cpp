// The launcher script with the real programs, headless: the editor asks for a test run, the
// game plays the test world in its font, and the editor comes back on it.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor/support/vekto_run.h"

namespace {

using editor_test::ProgramRun;

// A stand-in for one of the programs: the real one, headless, with the next of its scripts.
std::string Wrapper(const std::string &exe, const std::string &name) {
  return "#!/usr/bin/env bash\n"
         "n=$(( $(cat " + name + ".count 2>/dev/null || echo 0) + 1 ))\n"
         "echo $n > " + name + ".count\n"
         "exec '" + exe + "' --display=none --seed 1 --script " + name + "$n.txt \"$@\"\n";
}

TEST(Launcher, TestRunPlaysTheWorldAndComesBack) {
  ProgramRun run("launcher");
  run.WriteText("OVV.DAT", "");
  run.WriteText("vekto-wrap", Wrapper(OVV_EDITOR_EXE, "editor"));
  run.WriteText("ovvek-wrap", Wrapper(OVV_GAME_EXE, "game"));
  // First the editor draws a wall east of the player and asks for a test run.
  run.WriteText("editor1.txt", "key Right\nkey Space\nkey Alt+T\n");
  run.WriteText("game1.txt", "key k\nkey c\nwait 20\nkey p\nwait 10\nscreen game.txt\n");
  run.WriteText("editor2.txt", "wait 2\nscreen back.txt\nkey q\nkey y\n");
  const std::string command = "cd '" + run.dir + "' && chmod +x vekto-wrap ovvek-wrap && VEKTO=./vekto-wrap " +
                              "OVVEK=./ovvek-wrap '" + OVV_BINARY_DIR + "/apps/vekto-launch' MINE.OVV >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << run.Read("out.txt").size();

  EXPECT_EQ(run.Read("editor.count"), (std::vector<uint8_t>{'2', '\n'}));
  EXPECT_EQ(run.Read("game.count"), (std::vector<uint8_t>{'1', '\n'}));
  // In play (paused, the player blinking), with the wall the editor drew beside the player.
  const std::string played = run.DumpRow("game.txt", 13);
  EXPECT_EQ(played.find("█"), 30u) << played;
  EXPECT_NE(run.DumpRow("game.txt", 8).find("Health:100"), std::string::npos) << run.DumpRow("game.txt", 8);
  EXPECT_NE(run.DumpRow("back.txt", 13).find("☻█"), std::string::npos) << run.DumpRow("back.txt", 13);
  for (const char *f : {"~$TEST$~.OVV", "~$TEST$~.VKR", "~$TEST$~.COM", "MINE.OVV"})
    EXPECT_FALSE(run.Exists(f)) << f;
}

TEST(Launcher, AnInterruptedTestRunIsTakenUpAgain) {
  ProgramRun run("relaunch");
  run.WriteText("vekto-wrap", Wrapper(OVV_EDITOR_EXE, "editor"));
  // A test run was cut short: the editor's hand-over files are still there.
  run.WriteText("editor1.txt", "key Right\nkey Space\nkey Alt+T\n");
  const std::string first = "cd '" + run.dir + "' && chmod +x vekto-wrap && ./vekto-wrap '&REAL.OVV' >/dev/null 2>&1";
  ASSERT_EQ(std::system(first.c_str()), 0);
  ASSERT_TRUE(run.Exists("~$TEST$~.VKR"));
  run.WriteText("editor2.txt", "wait 2\nkey i\nscreen info.txt\nkey Esc\nkey q\nkey y\n");
  const std::string command = "cd '" + run.dir + "' && VEKTO=./vekto-wrap OVVEK=/bin/false '" + OVV_BINARY_DIR +
                              "/apps/vekto-launch' >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(run.DumpRow("info.txt", 10).find("REAL.OVV"), std::string::npos) << run.DumpRow("info.txt", 10);
  EXPECT_FALSE(run.Exists("~$TEST$~.VKR"));
}

} // namespace
