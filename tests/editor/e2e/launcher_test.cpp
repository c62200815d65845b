// The launcher script with the real programs, headless: the editor asks for a test run, the
// game plays the test world at once in its font, and the editor comes back on it with all it
// knew; hand-over files it did not write are offered, never taken up unasked.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontends/launch.h"
#include "pc/font.h"
#include "tests/editor/support/vekto_run.h"

namespace {

namespace fs = std::filesystem;
using editor_test::ProgramRun;

// A stand-in for one of the programs: the real one, headless, with the next of its scripts
// (base + number + ".txt", counted in base + ".count"; base is an absolute path, so that it
// holds wherever the launcher works).
std::string Wrapper(const std::string &exe, const std::string &base) {
  return "#!/usr/bin/env bash\n"
         "n=$(( $(cat '" +
         base + ".count' 2>/dev/null || echo 0) + 1 ))\n" + "echo $n > '" + base + ".count'\n" +
         "exec '" + exe + "' --display=none --seed 1 --script '" + base + "'$n.txt \"$@\"\n";
}

// Both wrappers in the run's folder, as VEKTO and OVVEK name them.
void Wrappers(const ProgramRun &run) {
  run.WriteText("vekto-wrap", Wrapper(OVV_EDITOR_EXE, run.Path("editor")));
  run.WriteText("ovvek-wrap", Wrapper(OVV_GAME_EXE, run.Path("game")));
}

// The launcher in a folder of the run, with its arguments; the exit code.
int Launch(const ProgramRun &run, const std::string &args, const std::string &folder = "",
           const std::string &env = "") {
  const std::string command =
      "cd '" + run.Path(folder) + "' && chmod +x '" + run.Path("vekto-wrap") + "' '" +
      run.Path("ovvek-wrap") + "' && " + env + " VEKTO='" + run.Path("vekto-wrap") + "' OVVEK='" +
      run.Path("ovvek-wrap") + "' '" + OVV_BINARY_DIR + "/apps/vekto-launch' " + args + " >'" +
      run.Path("out.txt") + "' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Count(const ProgramRun &run, const std::string &name) {
  const std::vector<uint8_t> b = run.Read(name + ".count");
  return {b.begin(), b.end()};
}

// The cells (UTF-8 characters) of a screen dump's row, 1-based columns.
std::string Cell(const ProgramRun &run, const std::string &dump, int row, int col) {
  const std::string utf8 = run.DumpRow(dump, row);
  int c = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<uint8_t>(utf8[i]) & 0xC0) == 0x80) continue;
    if (++c != col) continue;
    size_t n = 1;
    while (i + n < utf8.size() && (static_cast<uint8_t>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    return utf8.substr(i, n);
  }
  return {};
}

// All the text of a screen dump, rows joined.
std::string Screen(const ProgramRun &run, const std::string &dump) {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += run.DumpRow(dump, row) + "\n";
  return text;
}

// The board view's part of a screen dump (columns 1..60), where the editor's boxes lie.
std::string BoardView(const ProgramRun &run, const std::string &dump) {
  std::string text;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 60; ++col) text += Cell(run, dump, row, col);
    text += "\n";
  }
  return text;
}

// The words of a screen, in reading order: lines and a box's sides are spaces.
std::string Words(std::string text) {
  for (size_t at; (at = text.find("│")) != std::string::npos;) text.replace(at, 3, " ");
  std::string words;
  for (char ch : text) {
    if (ch == '\n') ch = ' ';
    if (ch != ' ' || (!words.empty() && words.back() != ' ')) words += ch;
  }
  return words;
}

std::vector<uint8_t> FileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char kHandOver[][13] = {"~$TEST$~.OVV", "~$TEST$~.VKR", "~$TEST$~.COM"};

TEST(Launcher, TestRunPlaysTheWorldAndComesBack) {
  ProgramRun run("launcher");
  run.WriteText("OVV.DAT", "");
  Wrappers(run);
  // First the editor draws a wall east of the player and asks for a test run.
  run.WriteText("editor1.txt", "key Right\nkey Space\nkey Alt+T\n");
  // The game is in play at once: no question, no title. Quitting play ends it; what the script
  // holds after that is never reached.
  run.WriteText("game1.txt",
                "wait 2\nscreen game.txt\nkey Esc\nkey y\nwait 20\nscreen after.txt\n");
  run.WriteText("editor2.txt", "wait 2\nscreen back.txt\nkey q\nkey y\n");
  ASSERT_EQ(Launch(run, "MINE.OVV"), 0) << Screen(run, "out.txt");

  EXPECT_EQ(Count(run, "editor"), "2\n");
  EXPECT_EQ(Count(run, "game"), "1\n");
  // In play (paused, the player blinking), with the wall the editor drew beside the player.
  const std::string played = run.DumpRow("game.txt", 13);
  EXPECT_EQ(played.find("█"), 30u) << played;
  EXPECT_NE(run.DumpRow("game.txt", 6).find("Pausing..."), std::string::npos)
      << run.DumpRow("game.txt", 6);
  EXPECT_NE(run.DumpRow("game.txt", 8).find("Health:100"), std::string::npos)
      << run.DumpRow("game.txt", 8);
  EXPECT_FALSE(run.Exists("after.txt"));
  EXPECT_NE(run.DumpRow("back.txt", 13).find("☻█"), std::string::npos)
      << run.DumpRow("back.txt", 13);
  for (const char *f : kHandOver) EXPECT_FALSE(run.Exists(f)) << f;
  EXPECT_FALSE(run.Exists("MINE.OVV"));
}

TEST(Launcher, AGlyphEditedOnAnotherBoardReachesTheGameAndComesBack) {
  ProgramRun run("launcher_font");
  fs::copy_file(std::string(OVV_BINARY_DIR) + "/share/ovvek/BELLMOOR.OVV", run.Path("BELL.OVV"));
  run.WriteText("OVV.DAT", "");
  Wrappers(run);
  // The game keeps a copy of the font it was given: the launcher's files are gone afterwards.
  run.WriteText("ovvek-wrap",
                "#!/usr/bin/env bash\n"
                "prev=; for a in \"$@\"; do [ \"$prev\" = --font ] && cp -- \"$a\" '" +
                    run.Path("given.COM") + "'; prev=$a; done\n" +
                    Wrapper(OVV_GAME_EXE, run.Path("game")).substr(20));
  // Board 3 (the cellar), then the "H" turned negative in the font editor, then a test run.
  std::string edit = "key B\nkey Down\nkey Down\nkey Enter\nkey Alt+C\n";
  for (int i = 0; i < 8; ++i) edit += "key PgDn\n";
  run.WriteText("editor1.txt", edit + "key n\nkey Esc\nkey Alt+T\n");
  run.WriteText("game1.txt", "wait 10\nscreen game.txt\n");
  std::string back = "wait 2\nkey i\nscreen info.txt\nkey Esc\nkey Alt+C\n";
  for (int i = 0; i < 8; ++i) back += "key PgDn\n";
  run.WriteText("editor2.txt", back + "screen glyph.txt\nkey Esc\nkey q\nkey y\n");
  ASSERT_EQ(Launch(run, "BELL.OVV"), 0);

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
  for (const char *f : kHandOver) EXPECT_FALSE(run.Exists(f)) << f;
}

// A test run cut short leaves its hand-over files: the next start asks about them, naming the
// world and the time, and the game is never started on them.
TEST(Launcher, AnInterruptedTestRunIsTakenUpAgain) {
  struct Case {
    const char *answer;
    bool resumed;
  } cases[] = {{"y", true}, {"n", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answer);
    ProgramRun run("relaunch");
    Wrappers(run);
    run.WriteText("editor1.txt", "key Right\nkey Space\nkey Alt+T\n");
    const std::string first = "cd '" + run.dir + "' && chmod +x vekto-wrap && ./vekto-wrap " +
                              "'&REAL.OVV' >/dev/null 2>&1";
    ASSERT_EQ(std::system(first.c_str()), 0);
    ASSERT_TRUE(run.Exists("~$TEST$~.VKR"));
    run.WriteText("editor2.txt", std::string("wait 2\nscreen ask.txt\nkey ") + c.answer +
                                     "\nkey i\nscreen info.txt\nkey Esc\nkey q\nkey y\n");
    ASSERT_EQ(Launch(run, ""), 0) << Screen(run, "out.txt");
    EXPECT_NE(run.DumpRow("ask.txt", 12).find("Resume the test run of REAL.OVV from 2"),
              std::string::npos)
        << run.DumpRow("ask.txt", 12);
    EXPECT_EQ(run.DumpRow("info.txt", 10).find("REAL.OVV") != std::string::npos, c.resumed)
        << run.DumpRow("info.txt", 10);
    EXPECT_EQ(run.Exists("~$TEST$~.VKR"), !c.resumed);
    EXPECT_EQ(Count(run, "editor"), "2\n");
    EXPECT_FALSE(run.Exists("game.count"));
  }
}

// A folder holding MINE.OVV and a stranger's test run whose note names a file elsewhere:
// the launcher opens MINE.OVV, the note is refused and said so, the stranger's files stay, and
// an edit saved goes to MINE.OVV only. A note that names a file of the folder is offered.
TEST(Launcher, PlantedHandOverFilesNeverTakeOver) {
  ProgramRun maker("planted-maker");
  ASSERT_EQ(maker.Editor("key s\nkey Enter\nkey q\nkey y\n", "'&'"), 0) << maker.output;
  const std::vector<uint8_t> mine = maker.Read("UNTITLED.OVV");
  const std::vector<uint8_t> planted =
      FileBytes(std::string(OVV_BINARY_DIR) + "/share/ovvek/BELLMOOR.OVV");
  ASSERT_GT(mine.size(), 512u);

  const char *kRefused = "is not taken up: its note names a world outside this folder";
  struct Case {
    const char *what;
    std::string named;  // the note's third line ("@" stands for the run's folder)
    const char *answer;
    const char *says;      // on the first screen
    const char *openedAs;  // the world the editor then works on
  } cases[] = {
      {"a path up and out", "../outside/VICTIM.OVV", "Esc", kRefused, "MINE.OVV"},
      {"an absolute name", "@/outside/VICTIM.OVV", "Esc", kRefused, "MINE.OVV"},
      {"a folder below", "sub/VICTIM.OVV", "Esc", kRefused, "MINE.OVV"},
      {"a file of the folder, declined", "OTHER.OVV", "n", "Resume the test run of OTHER.OVV from",
       "MINE.OVV"},
      // The stranger left no font program: the editor says so once the run is taken up.
      {"a file of the folder, taken up", "OTHER.OVV", "y\nkey Esc",
       "Resume the test run of OTHER.OVV from", "OTHER.OVV"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run("planted");
    Wrappers(run);
    fs::create_directories(run.Path("world/sub"));
    fs::create_directories(run.Path("outside"));
    run.WriteText("outside/VICTIM.OVV", "victim");
    run.WriteText("world/sub/VICTIM.OVV", "victim");
    run.Write("world/MINE.OVV", mine);
    run.Write("world/~$TEST$~.OVV", planted);
    std::string named = c.named;
    if (named[0] == '@') named = run.dir + named.substr(1);
    run.WriteText("world/~$TEST$~.VKR", "0\r\nMINE\r\n" + named + "\r\n");
    run.WriteText("editor1.txt", std::string("wait 2\nscreen first.txt\nkey ") + c.answer +
                                     "\nkey i\nscreen info.txt\nkey Esc\nkey Right\nkey "
                                     "Space\nkey s\nkey Enter\nkey q\nkey y\n");
    ASSERT_EQ(Launch(run, "MINE.OVV", "world"), 0) << Screen(run, "out.txt");

    // The editor works in the world's folder: its screen dumps are there.
    EXPECT_NE(Words(BoardView(run, "world/first.txt")).find(c.says), std::string::npos)
        << Screen(run, "world/first.txt");
    EXPECT_NE(
        run.DumpRow("world/info.txt", 10).find(std::string("Current World File: ") + c.openedAs),
        std::string::npos)
        << run.DumpRow("world/info.txt", 10);
    EXPECT_EQ(run.Read("outside/VICTIM.OVV"), std::vector<uint8_t>({'v', 'i', 'c', 't', 'i', 'm'}));
    EXPECT_EQ(run.Read("world/sub/VICTIM.OVV"),
              std::vector<uint8_t>({'v', 'i', 'c', 't', 'i', 'm'}));
    const bool takenUp = std::string(c.openedAs) == "OTHER.OVV";
    // The edit is saved in the world opened, in the folder.
    EXPECT_NE(run.Read(std::string("world/") + c.openedAs).size(), 0u);
    EXPECT_EQ(run.Read("world/MINE.OVV") == mine, takenUp);
    // The stranger's files are left unless the user took the run up.
    EXPECT_EQ(run.Exists("world/~$TEST$~.OVV"), !takenUp);
    EXPECT_EQ(run.Exists("world/~$TEST$~.VKR"), !takenUp);
    EXPECT_FALSE(run.Exists("game.count"));
  }
}

// Test-run files the user chose not to resume are theirs: a later Alt+T asks before it writes
// over them, and N leaves them as they are.
TEST(Launcher, DeclinedHandOverFilesAreReplacedOnlyWhenTheUserSaysSo) {
  const std::vector<uint8_t> planted =
      FileBytes(std::string(OVV_BINARY_DIR) + "/share/ovvek/BELLMOOR.OVV");
  const std::string note = "0\r\nOTHER\r\nOTHER.OVV\r\n";
  struct Case {
    const char *answer;
    bool replaced;
  } cases[] = {{"n", false}, {"y", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.answer);
    ProgramRun run("declined");
    Wrappers(run);
    run.Write("~$TEST$~.OVV", planted);
    run.WriteText("~$TEST$~.VKR", note);
    run.WriteText("editor1.txt", std::string("wait 2\nkey n\nkey Right\nkey Space\nkey Alt+T\n"
                                             "wait 2\nscreen ask.txt\nkey ") +
                                     c.answer + "\nwait 2\nscreen after.txt\nkey q\nkey y\n");
    run.WriteText("game1.txt", "wait 2\nkey Esc\nkey y\n");
    run.WriteText("editor2.txt", "wait 2\nkey q\nkey y\n");
    ASSERT_EQ(Launch(run, "MINE.OVV"), 0) << Screen(run, "out.txt");
    EXPECT_NE(Words(BoardView(run, "ask.txt")).find("Replace the test-run files here (from 2"),
              std::string::npos)
        << Screen(run, "ask.txt");
    EXPECT_EQ(Count(run, "game"), c.replaced ? "1\n" : "");
    if (c.replaced) {
      for (const char *f : kHandOver) EXPECT_FALSE(run.Exists(f)) << f;
      continue;
    }
    EXPECT_NE(Words(BoardView(run, "after.txt")).find("No test run"), std::string::npos)
        << Screen(run, "after.txt");
    EXPECT_EQ(run.Read("~$TEST$~.OVV"), planted);
    const std::vector<uint8_t> kept = run.Read("~$TEST$~.VKR");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), note);
    EXPECT_FALSE(run.Exists("~$TEST$~.COM"));
  }
}

// A world named with a leading dash is the world, with the mark, through a whole test run.
TEST(Launcher, WorldNamesThatLookLikeOptionsAreWorlds) {
  struct Case {
    std::string args;
    const char *file;  // in the run's folder
  } cases[] = {
      // A new world named without an extension is saved with the world's one (in small
      // letters, as the name is).
      {"-dash.OVV", "-dash.OVV"},           {"--x.OVV", "--x.OVV"},
      {"--seed 3 -- --help", "--help.ovv"}, {"-- -dash.OVV", "-dash.OVV"},
      {"sub/-in.OVV", "sub/-in.OVV"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args);
    ProgramRun run("dashes");
    Wrappers(run);
    fs::create_directories(run.Path("sub"));
    run.WriteText("editor1.txt", "wait 2\nscreen first.txt\nkey Right\nkey Space\nkey Alt+T\n");
    run.WriteText("game1.txt", "wait 2\nkey Esc\nkey y\n");
    run.WriteText("editor2.txt",
                  "wait 2\nkey i\nscreen info.txt\nkey Esc\nkey s\nkey Enter\nkey q\nkey y\n");
    ASSERT_EQ(Launch(run, c.args), 0) << Screen(run, "out.txt");
    // No warning of a start without the launcher's mark. (The editor works in the world's
    // folder: its screen dumps are there.)
    const fs::path file(c.file);
    const std::string folder = file.has_parent_path() ? file.parent_path().string() + "/" : "";
    EXPECT_EQ(Screen(run, folder + "first.txt").find("VEKTO.BAT"), std::string::npos);
    EXPECT_NE(
        run.DumpRow(folder + "info.txt", 10).find("Current World File: " + file.stem().string()),
        std::string::npos)
        << run.DumpRow(folder + "info.txt", 10);
    EXPECT_EQ(Count(run, "game"), "1\n");
    EXPECT_GT(run.Read(c.file).size(), 512u);
  }
}

// After the test run the editor is where it was: Ctrl+Z undoes the edits made before it, and
// the cursor, the selected pattern slot with what it holds, and the colour are as they were.
TEST(Launcher, HistoryCursorSlotsAndColourComeBackFromATestRun) {
  ProgramRun run("history");
  Wrappers(run);
  // A wall east of the player, grabbed into slot 2; a new colour (which slot 2 takes); two rows
  // down, slot 2 plotted; then the test.
  run.WriteText("editor1.txt",
                "key Right\nkey Space\nkey 2\nkey g\nkey c\nkey Right\nkey Enter\nkey Down\nkey "
                "Down\nkey Space\nscreen before.txt\nkey Alt+T\n");
  run.WriteText("game1.txt", "wait 2\nkey Esc\nkey y\n");
  run.WriteText("editor2.txt",
                "wait 2\nscreen back.txt\nkey i\nscreen info.txt\nkey Esc\nkey Ctrl+Z\nscreen "
                "undo1.txt\nkey Ctrl+Z\nscreen undo2.txt\nkey Ctrl+Y\nscreen redo.txt\nkey q\nkey "
                "y\n");
  ASSERT_EQ(Launch(run, "MINE.OVV"), 0) << Screen(run, "out.txt");
  ASSERT_EQ(Count(run, "game"), "1\n");

  EXPECT_NE(run.DumpRow("info.txt", 17).find("Cursor Position: (31, 15)"), std::string::npos)
      << run.DumpRow("info.txt", 17);
  // The sidebar: the arrow over slot 2, its wall and the patterns in the colour chosen.
  for (int col : {70, 71})
    EXPECT_EQ(Cell(run, "back.txt", 24, col), Cell(run, "before.txt", 24, col));
  EXPECT_EQ(Cell(run, "back.txt", 24, 70), "█");
  EXPECT_EQ(Cell(run, "back.txt", 23, 70), "↓");
  for (int col : {62, 70}) {
    EXPECT_EQ(run.DumpAttr("back.txt", 24, col), run.DumpAttr("before.txt", 24, col)) << col;
    EXPECT_NE(run.DumpAttr("back.txt", 24, col), 0x0F) << col;
  }
  EXPECT_EQ(Cell(run, "back.txt", 13, 31), "█");
  EXPECT_EQ(Cell(run, "back.txt", 15, 31), "█");
  // Undo takes the plot of slot 2 away, then the first wall; redo brings the wall back.
  EXPECT_EQ(Cell(run, "undo1.txt", 15, 31), " ");
  EXPECT_EQ(Cell(run, "undo1.txt", 13, 31), "█");
  EXPECT_EQ(Cell(run, "undo2.txt", 13, 31), " ");
  EXPECT_EQ(Cell(run, "redo.txt", 13, 31), "█");
  EXPECT_EQ(Cell(run, "redo.txt", 15, 31), " ");
}

// Back from a test run with work not saved, the editor writes its recovery copy at once: closed
// before any edit (here: its script ends), the work is there to be restored. Saved before the
// test, there is nothing to copy.
TEST(Launcher, UnsavedWorkHasItsRecoveryCopyAsSoonAsTheEditorIsBack) {
  struct Case {
    const char *what;
    const char *edits;
    bool copy;
  } cases[] = {
      {"edited since the save", "key Right\nkey Space\n", true},
      {"saved before the test", "key Right\nkey Space\nkey s\nkey Enter\n", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run("recovered");
    Wrappers(run);
    ASSERT_EQ(run.Editor("key s\nkey Enter\nkey q\nkey y\n", "'&MINE.OVV'"), 0) << run.output;
    run.WriteText("editor1.txt", std::string(c.edits) + "key Alt+T\n");
    run.WriteText("game1.txt", "wait 2\nkey Esc\nkey y\n");
    run.WriteText("editor2.txt", "wait 2\n");
    const std::string recovery = run.Path("recovery");
    ASSERT_EQ(Launch(run, "MINE.OVV", "", "VEKTO_RECOVERY_DIR='" + recovery + "'"), 0)
        << Screen(run, "out.txt");
    ASSERT_EQ(Count(run, "editor"), "2\n");
    std::vector<fs::path> copies;
    std::error_code ec;
    for (const auto &f : fs::directory_iterator(recovery, ec)) copies.push_back(f.path());
    ASSERT_EQ(copies.size(), c.copy ? 1u : 0u);
    if (!c.copy) continue;
    // The copy holds the wall beside the player: a run of one solid wall after the player.
    const std::vector<uint8_t> copy = FileBytes(copies[0].string());
    const uint8_t wall[] = {1, 4, 0x1F, 1, 21, 0x0F};
    EXPECT_NE(std::search(copy.begin(), copy.end(), std::begin(wall), std::end(wall)), copy.end());
  }
}

}  // namespace

// The launcher's own help tells its own options and starts no program; --version is the
// editor's.
TEST(Launcher, HelpIsTheLaunchersOwnAndStartsNothing) {
  ProgramRun run("launcher_help");
  Wrappers(run);
  ASSERT_EQ(Launch(run, "--help"), 0);
  const std::vector<uint8_t> out = run.Read("out.txt");
  const std::string text(out.begin(), out.end());
  EXPECT_NE(text.find("usage: vekto-launch"), std::string::npos) << text;
  EXPECT_NE(text.find("Alt+T"), std::string::npos) << text;
  EXPECT_EQ(Count(run, "editor"), "");
  EXPECT_EQ(Launch(run, "--version"), 0);
  const std::vector<uint8_t> version = run.Read("out.txt");
  EXPECT_EQ(std::string(version.begin(), version.end()).rfind("vekto ", 0), 0u);
}
