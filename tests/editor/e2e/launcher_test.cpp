// The launcher script with the real programs, headless: the editor asks for a test run, the
// game plays the test world in its font, and the editor comes back on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontends/launch.h"
#include "pc/font.h"
#include "tests/editor/support/vekto_run.h"

namespace {

using editor_test::ProgramRun;

// A stand-in for one of the programs: the real one, headless, with the next of its scripts.
std::string Wrapper(const std::string &exe, const std::string &name) {
  return "#!/usr/bin/env bash\n"
         "n=$(( $(cat " +
         name +
         ".count 2>/dev/null || echo 0) + 1 ))\n"
         "echo $n > " +
         name +
         ".count\n"
         "exec '" +
         exe + "' --display=none --seed 1 --script " + name + "$n.txt \"$@\"\n";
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
  const std::string command =
      "cd '" + run.dir + "' && chmod +x vekto-wrap ovvek-wrap && VEKTO=./vekto-wrap " +
      "OVVEK=./ovvek-wrap '" + OVV_BINARY_DIR + "/apps/vekto-launch' MINE.OVV >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << run.Read("out.txt").size();

  EXPECT_EQ(run.Read("editor.count"), (std::vector<uint8_t>{'2', '\n'}));
  EXPECT_EQ(run.Read("game.count"), (std::vector<uint8_t>{'1', '\n'}));
  // In play (paused, the player blinking), with the wall the editor drew beside the player.
  const std::string played = run.DumpRow("game.txt", 13);
  EXPECT_EQ(played.find("█"), 30u) << played;
  EXPECT_NE(run.DumpRow("game.txt", 8).find("Health:100"), std::string::npos)
      << run.DumpRow("game.txt", 8);
  EXPECT_NE(run.DumpRow("back.txt", 13).find("☻█"), std::string::npos)
      << run.DumpRow("back.txt", 13);
  for (const char *f : {"~$TEST$~.OVV", "~$TEST$~.VKR", "~$TEST$~.COM", "MINE.OVV"})
    EXPECT_FALSE(run.Exists(f)) << f;
}

std::vector<uint8_t> FileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Launcher, AGlyphEditedOnAnotherBoardReachesTheGameAndComesBack) {
  ProgramRun run("launcher_font");
  std::filesystem::copy_file(std::string(OVV_BINARY_DIR) + "/share/ovvek/BELLMOOR.OVV",
                             run.Path("BELL.OVV"));
  run.WriteText("OVV.DAT", "");
  run.WriteText("vekto-wrap", Wrapper(OVV_EDITOR_EXE, "editor"));
  // The game keeps a copy of the font it was given: the launcher's files are gone afterwards.
  run.WriteText("ovvek-wrap",
                "#!/usr/bin/env bash\n"
                "prev=; for a in \"$@\"; do [ \"$prev\" = --font ] && cp -- \"$a\" given.COM; "
                "prev=$a; done\n" +
                    Wrapper(OVV_GAME_EXE, "game").substr(20));
  // Board 3 (the cellar), then the "H" turned negative in the font editor, then a test run.
  std::string edit = "key B\nkey Down\nkey Down\nkey Enter\nkey Alt+C\n";
  for (int i = 0; i < 8; ++i) edit += "key PgDn\n";
  run.WriteText("editor1.txt", edit + "key n\nkey Esc\nkey Alt+T\n");
  run.WriteText("game1.txt", "key k\nkey c\nwait 20\nkey p\nwait 10\nscreen game.txt\n");
  std::string back = "wait 2\nkey i\nscreen info.txt\nkey Esc\nkey Alt+C\n";
  for (int i = 0; i < 8; ++i) back += "key PgDn\n";
  run.WriteText("editor2.txt", back + "screen glyph.txt\nkey Esc\nkey q\nkey y\n");
  const std::string command =
      "cd '" + run.dir + "' && chmod +x vekto-wrap ovvek-wrap && VEKTO=./vekto-wrap " +
      "OVVEK=./ovvek-wrap '" + OVV_BINARY_DIR + "/apps/vekto-launch' BELL.OVV >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);

  const std::vector<uint8_t> standard =
      FileBytes(std::string(OVV_SOURCE_DIR) + "/data/STANDARD.CHR");
  ASSERT_EQ(standard.size(), static_cast<size_t>(pc::Font::kBytes));
  const auto negativeH = [&](int row) {
    return static_cast<uint8_t>(~standard['H' * pc::Font::kHeight + row]);
  };
  std::vector<uint8_t> given;
  std::string error;
  ASSERT_TRUE(frontends::LoadFont(run.Path("given.COM"), given, error)) << error;
  for (int row = 0; row < pc::Font::kHeight; ++row) {
    EXPECT_EQ(given['H' * pc::Font::kHeight + row], negativeH(row)) << "row " << row;
    EXPECT_EQ(given['G' * pc::Font::kHeight + row], standard['G' * pc::Font::kHeight + row])
        << "row " << row;
  }
  // The game plays the cellar, dark but for its two torches.
  const auto dark = [](int n) {
    std::string s;
    while (n-- > 0) s += "░";
    return s;
  };
  EXPECT_NE(run.DumpRow("game.txt", 8).find("Health:100"), std::string::npos)
      << run.DumpRow("game.txt", 8);
  EXPECT_EQ(run.DumpRow("game.txt", 18).rfind(dark(31) + "¥" + dark(28) + "│", 0), 0u)
      << run.DumpRow("game.txt", 18);
  EXPECT_EQ(run.DumpRow("game.txt", 20).rfind(dark(27) + "¥" + dark(32) + "│", 0), 0u)
      << run.DumpRow("game.txt", 20);
  // The editor is back on the cellar of the real world, with the glyph as it was edited.
  EXPECT_NE(run.DumpRow("info.txt", 10).find("BELL.OVV"), std::string::npos)
      << run.DumpRow("info.txt", 10);
  EXPECT_NE(run.DumpRow("info.txt", 13).find("The Cellar"), std::string::npos)
      << run.DumpRow("info.txt", 13);
  for (int row = 0; row < pc::Font::kHeight; ++row) {
    std::string want;
    for (int bit = 7; bit >= 0; --bit) want += (negativeH(row) >> bit & 1) ? "██" : "··";
    EXPECT_NE(run.DumpRow("glyph.txt", 7 + row).find(want), std::string::npos)
        << "row " << row << ": " << run.DumpRow("glyph.txt", 7 + row);
  }
  for (const char *f : {"~$TEST$~.OVV", "~$TEST$~.VKR", "~$TEST$~.COM"})
    EXPECT_FALSE(run.Exists(f)) << f;
}

TEST(Launcher, AnInterruptedTestRunIsTakenUpAgain) {
  ProgramRun run("relaunch");
  run.WriteText("vekto-wrap", Wrapper(OVV_EDITOR_EXE, "editor"));
  // A test run was cut short: the editor's hand-over files are still there.
  run.WriteText("editor1.txt", "key Right\nkey Space\nkey Alt+T\n");
  const std::string first =
      "cd '" + run.dir + "' && chmod +x vekto-wrap && ./vekto-wrap '&REAL.OVV' >/dev/null 2>&1";
  ASSERT_EQ(std::system(first.c_str()), 0);
  ASSERT_TRUE(run.Exists("~$TEST$~.VKR"));
  run.WriteText("editor2.txt", "wait 2\nkey i\nscreen info.txt\nkey Esc\nkey q\nkey y\n");
  const std::string command = "cd '" + run.dir + "' && VEKTO=./vekto-wrap OVVEK=/bin/false '" +
                              OVV_BINARY_DIR + "/apps/vekto-launch' >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(run.DumpRow("info.txt", 10).find("REAL.OVV"), std::string::npos)
      << run.DumpRow("info.txt", 10);
  EXPECT_FALSE(run.Exists("~$TEST$~.VKR"));
}

}  // namespace
