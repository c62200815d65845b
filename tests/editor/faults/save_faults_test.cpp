// The real editor's saves when something is in the way: a read-only file, a
// link planted in the folder, a signal in the middle of the write. Whatever the
// editor writes, the old file stays as it was, the message says what failed,
// and no temporary file is left behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor/core/recovery.h"
#include "tests/editor/support/vekto_run.h"
#include "tests/editor/support/world_bytes.h"

namespace {

namespace fs = std::filesystem;
using editor_test::ProgramRun;

std::vector<uint8_t> Bytes(const std::string &text) { return {text.begin(), text.end()}; }

// A configuration the editor takes as it is, so that it writes none at
// start-up.
std::vector<uint8_t> Config() {
  std::vector<uint8_t> bytes = {1, 1, 0, 176};
  bytes.resize(16, ' ');
  return bytes;
}

// The text of a message box in a screen dump, its lines joined by spaces: the
// cells of columns 8..54 less the frame, row after row.
std::string BoxText(const ProgramRun &run, const std::string &dump) {
  std::string text;
  for (int row = 1; row <= 25; ++row) {
    const std::string utf8 = run.DumpRow(dump, row);
    std::vector<std::string> cells;
    for (size_t i = 0; i < utf8.size(); ++i) {
      if ((static_cast<uint8_t>(utf8[i]) & 0xC0) != 0x80) cells.emplace_back();
      if (!cells.empty()) cells.back() += utf8[i];
    }
    std::string line;
    for (size_t col = 8; col <= 54 && col <= cells.size(); ++col) {
      const std::string &cell = cells[col - 1];
      const bool frame =
          cell == "│" || cell == "─" || cell == "┌" || cell == "┐" || cell == "└" || cell == "┘";
      line += frame ? " " : cell;
    }
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    line = line.substr(first, line.find_last_not_of(' ') - first + 1);
    text += (text.empty() ? "" : " ") + line;
  }
  return text;
}

std::vector<std::string> Names(const std::string &dir) {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The names, sorted and each once.
std::vector<std::string> Set(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

mode_t ModeOf(const std::string &path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The scripts that make the editor write each kind of file it writes, under its
// default name, and take a screen dump (m.txt) of what it shows then.
struct Save {
  const char *what;
  const char *file;
  const char *script;
};
const Save kSaves[] = {
    {"the world (S)", "UNTITLED.OVV", "key s\nkey Enter\nwait 2\nscreen m.txt\nkey Esc\n"},
    {"a board export (T)", "EXPORT.OVB",
     "key t\nkey Down\nkey Enter\nkey Enter\nwait 2\nscreen m.txt\nkey "
     "Esc\nkey Esc\n"},
    {"the configuration (O)", "VEKTO.CFG",
     "key o\nkey Space\nkey Esc\nwait 2\nscreen m.txt\nkey Esc\n"},
    {"a font program (font editor S)", "FONT.COM",
     "key Alt+C\nkey s\nkey Enter\nwait 2\nscreen m.txt\nkey Esc\nkey Esc\n"},
    {"a program export (program editor F3)", "EXPORT.TXT",
     "key Right\nkey F2\nkey o\nkey Enter\ntype @x\nkey F3\nkey Enter\nwait "
     "2\nscreen m.txt\n"
     "key Esc\nkey Esc\nkey Esc\n"},
    // A hand-over file already there is written over only when the user says so (Y).
    {"the test run's font", "~$TEST$~.COM", "key Alt+T\nkey y\nwait 2\nscreen m.txt\nkey Esc\n"},
    // A hand-over file found at the start is told of first (it is no test run to take up).
    {"the test run's note", "~$TEST$~.VKR",
     "key Esc\nkey Alt+T\nkey y\nwait 2\nscreen m.txt\nkey Esc\n"},
    {"the test world", "~$TEST$~.OVV",
     "key Esc\nkey Alt+T\nkey y\nwait 2\nscreen m.txt\nkey Esc\n"},
};

// A read-only file is refused, as DOS refuses it, whoever runs the editor: the
// message names the file and why, the file keeps its bytes and mode, and
// nothing else is left in the folder (a failed test run takes back the
// hand-over files it did write).
TEST(EditorSaveFaults, EveryFileTheEditorWritesRefusesAReadOnlyFileAndSaysSo) {
  for (const Save &s : kSaves) {
    SCOPED_TRACE(s.what);
    ProgramRun run("read-only");
    run.Write("VEKTO.CFG", Config());
    const std::vector<uint8_t> old = s.file == std::string("VEKTO.CFG") ? Config() : Bytes("old");
    run.Write(s.file, old);
    ASSERT_EQ(::chmod(run.Path(s.file).c_str(), 0444), 0);
    EXPECT_EQ(run.Editor(std::string("wait 2\n") + s.script + "key q\nkey y\n", "'&'"), 0)
        << run.output;
    const std::string shown = BoxText(run, "m.txt");
    EXPECT_NE(shown.find(std::string(s.file) + " is read-only (DOS error 5)"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("old file is unchanged"), std::string::npos) << shown;
    EXPECT_EQ(run.Read(s.file), old);
    EXPECT_EQ(ModeOf(run.Path(s.file)), 0444u);
    EXPECT_EQ(Names(run.dir), Set({"VEKTO.CFG", "m.txt", s.file}));
  }
}

// What is planted in the folder is never written through. A link at the name
// saves once wrote first is left alone; a world whose name is a link is saved
// as a file of the folder in place of the link (so the save stays in the
// folder, as every save of the game does), and the file the link pointed to
// keeps its bytes.
TEST(EditorSaveFaults, AWorldSaveNeverWritesThroughALink) {
  ProgramRun outside("outside");
  outside.WriteText("secret", "secret");
  ProgramRun first("first-world");
  ASSERT_EQ(first.Editor("key s\nkey Enter\nkey q\nkey y\n", "'&'"), 0) << first.output;
  const std::vector<uint8_t> world = first.Read("UNTITLED.OVV");
  ASSERT_GT(world.size(), 2u);
  outside.Write("REAL.OVV", world);

  struct Case {
    const char *what;
    const char *linkName;
    const char *linkTarget;  // in the outside folder
    const char *commandLine;
  } cases[] = {
      {"a link at the name of the old temporary", "UNTITLED.OVV.~tmp", "secret", "'&'"},
      {"the world's name a link to a file elsewhere", "UNTITLED.OVV", "secret", "'&'"},
      {"the world's name a link to no file yet", "UNTITLED.OVV", "new", "'&'"},
      {"a world opened through a link", "LINKED.OVV", "REAL.OVV", "'&LINKED.OVV'"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run("links");
    run.Write("VEKTO.CFG", Config());
    fs::create_symlink(outside.Path(c.linkTarget), run.Path(c.linkName));
    const std::string saved = c.commandLine == std::string("'&'") ? "UNTITLED.OVV" : c.linkName;
    // A wall beside the player: the saved world differs from the one outside.
    EXPECT_EQ(run.Editor("wait 2\nkey Right\nkey Space\nkey s\nkey Enter\nwait "
                         "2\nkey q\nkey y\n",
                         c.commandLine),
              0)
        << run.output;
    EXPECT_EQ(outside.Read("secret"), Bytes("secret"));
    EXPECT_EQ(outside.Read("REAL.OVV"), world);
    EXPECT_FALSE(outside.Exists("new"));
    EXPECT_EQ(Names(outside.dir), (std::vector<std::string>{"REAL.OVV", "secret"}));
    EXPECT_FALSE(fs::is_symlink(run.Path(saved)));
    const std::vector<uint8_t> written = run.Read(saved);
    ASSERT_GT(written.size(), 2u);
    EXPECT_EQ(written[0], 0xFF);
    EXPECT_NE(written, world);
    if (saved != c.linkName) {
      EXPECT_TRUE(fs::is_symlink(run.Path(c.linkName)));
      EXPECT_EQ(fs::read_symlink(run.Path(c.linkName)), outside.Path(c.linkTarget));
    }
    EXPECT_EQ(Names(run.dir), Set({"VEKTO.CFG", c.linkName, saved}));
  }
}

// A program, headless, in the run's folder with the script and one argument;
// inChild prepares the process (limits, environment) before the program takes
// it over.
pid_t StartProgram(const char *exe, const ProgramRun &run, const char *script, const char *argument,
                   const std::function<void()> &inChild) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(run.dir.c_str()) != 0) ::_exit(99);
    inChild();
    ::execl(exe, exe, "--display=none", "--seed", "1", "--script", script, argument,
            static_cast<char *>(nullptr));
    ::_exit(98);
  }
  return pid;
}

pid_t StartEditor(const ProgramRun &run, const char *script, const std::function<void()> &inChild) {
  return StartProgram(OVV_EDITOR_EXE, run, script, "&", inChild);
}

bool HasTemporaryOf(const std::string &dir, const std::string &file) {
  for (const std::string &n : Names(dir))
    if (n.rfind(file + ".~", 0) == 0) return true;
  return false;
}

// A headless editor stopped by a signal while a save is being written ends at
// once with that signal; its temporary file is gone and the old file is whole.
TEST(EditorSaveFaults, AnEditorStoppedInTheMiddleOfASaveLeavesNoTemporary) {
  struct Case {
    const char *what;
    int signal;
    const Save &save;
  } cases[] = {
      {"SIGTERM during a world save", SIGTERM, kSaves[0]},
      {"SIGINT during a world save", SIGINT, kSaves[0]},
      {"SIGHUP during a world save", SIGHUP, kSaves[0]},
      {"SIGTERM during a board export", SIGTERM, kSaves[1]},
      {"SIGTERM during a font save", SIGTERM, kSaves[3]},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run("stopped");
    run.Write("VEKTO.CFG", Config());
    const std::vector<uint8_t> old = Bytes("the old file");
    run.Write(c.save.file, old);
    run.WriteText("s.txt",
                  std::string("wait 2\nkey Right\nkey Space\n") + c.save.script + "wait 50\n");
    const pid_t pid =
        StartEditor(run, "s.txt", [] { ::setenv("OVV_TEST_STALL_SAVE_MS", "20000", 1); });
    bool saving = false;
    for (int i = 0; i < 1500 && !saving; ++i) {
      saving = HasTemporaryOf(run.dir, c.save.file);
      if (!saving) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(saving) << "the save never started";
    ::kill(pid, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
    EXPECT_FALSE(HasTemporaryOf(run.dir, c.save.file));
    EXPECT_EQ(run.Read(c.save.file), old);
    EXPECT_EQ(Names(run.dir), Set({"VEKTO.CFG", c.save.file, "s.txt"}));
  }
}

// A world save that fails on the way keeps the old world and leaves no
// temporary; the editor goes on. One that succeeds keeps the file's mode (and
// shows that the same keys do save).
TEST(EditorSaveFaults, AWorldSaveFailingOnTheWayKeepsTheOldWorld) {
  const std::string save = "wait 2\nkey Right\nkey Space\nkey s\nkey Enter\n";
  {
    SCOPED_TRACE("the disk takes no more than a few bytes");
    ProgramRun run("cut-short");
    run.Write("VEKTO.CFG", Config());
    run.WriteText("UNTITLED.OVV", "old");
    run.WriteText("s.txt", save + "wait 2\nkey Esc\nkey q\nkey y\n");
    const pid_t pid = StartEditor(run, "s.txt", [] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit small{64, 64};
      ::setrlimit(RLIMIT_FSIZE, &small);
    });
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(run.Read("UNTITLED.OVV"), Bytes("old"));
    EXPECT_EQ(Names(run.dir), Set({"VEKTO.CFG", "UNTITLED.OVV", "s.txt"}));
  }
  {
    SCOPED_TRACE("a folder holds the name");
    ProgramRun run("folder-in-the-way");
    run.Write("VEKTO.CFG", Config());
    fs::create_directories(run.Path("UNTITLED.OVV") + "/inside");
    EXPECT_EQ(run.Editor(save + "wait 2\nscreen m.txt\nkey Esc\nkey q\nkey y\n", "'&'"), 0)
        << run.output;
    const std::string shown = BoxText(run, "m.txt");
    EXPECT_NE(shown.find("Cannot replace UNTITLED.OVV (DOS error 29); nothing "
                         "was written."),
              std::string::npos)
        << shown;
    EXPECT_TRUE(fs::is_directory(run.Path("UNTITLED.OVV") + "/inside"));
    EXPECT_EQ(Names(run.dir), Set({"VEKTO.CFG", "UNTITLED.OVV", "m.txt"}));
  }
  {
    SCOPED_TRACE("a saved world keeps its mode");
    ProgramRun run("mode-kept");
    run.Write("VEKTO.CFG", Config());
    run.WriteText("UNTITLED.OVV", "old");
    ASSERT_EQ(::chmod(run.Path("UNTITLED.OVV").c_str(), 0604), 0);
    EXPECT_EQ(run.Editor(save + "wait 2\nkey q\nkey y\n", "'&'"), 0) << run.output;
    EXPECT_EQ(run.Read("UNTITLED.OVV").at(0), 0xFF);
    EXPECT_EQ(ModeOf(run.Path("UNTITLED.OVV")), 0604u);
  }
}

// Under a file-size limit (ulimit -f 8) with a world larger than it, neither
// program dies of a save: the write fails as on a full disk and says so, the
// program goes on, the old file is whole and no temporary is left, in the
// folder or among the editor's recovery copies (whose failure is said once).
TEST(FileSizeLimit, NeitherProgramDiesOfASavePastIt) {
  // (The game plays a world by the name in its header.)
  const std::vector<uint8_t> world = editor_test::World(std::vector<editor_test::Board>(101));
  ASSERT_GT(world.size(), 20000u);
  const auto limit = [] {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit small{8 * 1024, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &small);
  };
  struct Case {
    const char *what;
    const char *exe;
    const char *argument;
    const char *script;
    const char *dump;  // what the screen said
    const char *said;
  } cases[] = {
      {"the editor's copy of unsaved work", OVV_EDITOR_EXE, "&HOSTILE.OVV",
       "wait 2\nkey Right\nkey Space\nwait 2\nscreen m.txt\nkey Esc\nkey q\nkey y\n", "m.txt",
       "The copy of unsaved work could not be written: Cannot write"},
      {"the editor's save", OVV_EDITOR_EXE, "&HOSTILE.OVV",
       "wait 2\nkey Right\nkey Space\nwait 2\nkey Esc\nkey s\nkey Enter\nwait 2\nscreen "
       "m.txt\nkey Esc\nkey q\nkey y\n",
       "m.txt", "Cannot write HOSTILE.OVV (DOS error 39); the old file is unchanged."},
      {"the game's save", OVV_GAME_EXE, "HOSTILE",
       "key k\nkey c\nwait 20\nkey p\nwait 10\nkey Right\nwait 5\nkey s\nwait 5\nkey "
       "Enter\nwait 10\nscreen m.txt\nkey Esc\nwait 5\n",
       "m.txt", "Error # 39"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run("size-limit");
    run.Write("VEKTO.CFG", Config());
    run.WriteText("OVV.DAT", "");
    run.Write("HOSTILE.OVV", world);
    run.WriteText("s.txt", c.script);
    const pid_t pid = StartProgram(c.exe, run, "s.txt", c.argument, limit);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::string shown;
    for (int row = 1; row <= 25; ++row) shown += run.DumpRow(c.dump, row) + "\n";
    const std::string box = BoxText(run, c.dump);
    EXPECT_TRUE(box.find(c.said) != std::string::npos || shown.find(c.said) != std::string::npos)
        << shown;
    EXPECT_EQ(run.Read("HOSTILE.OVV"), world);
    EXPECT_EQ(Names(run.dir), Set({"VEKTO.CFG", "OVV.DAT", "HOSTILE.OVV", "s.txt", "m.txt"}));
    std::error_code ec;
    for (const auto &f : fs::directory_iterator(editor::RecoveryFolder(), ec))
      EXPECT_EQ(f.path().filename().string().find(".~"), std::string::npos) << f.path();
  }
}

}  // namespace
