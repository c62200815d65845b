#include "editor/core/recovery.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "common/element_ids.h"
#include "editor/core/main_loop.h"
#include "editor/core/undo.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "tests/editor/support/editor_fixture.h"
#include "tests/editor/support/vekto_run.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Reads a whole file. One that cannot be opened gives an empty result, so a copy that vanishes
// between listing and reading counts as no match.
Bytes Slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string &path, const Bytes &bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The world a copy holds, when it says it is a copy of the world at worldPath.
Bytes CopiedWorld(const std::string &copy, const std::string &worldPath) {
  Bytes world;
  std::string recorded;
  if (!editor::SplitRecoveryCopy(Slurp(copy), world, recorded)) return {};
  EXPECT_EQ(recorded, worldPath);
  return world;
}

class RecoveryTest : public editor_test::EditorTest {
 protected:
  RecoveryTest() {
    editor::NewEditorWorld(e);
    e.worldFileName = "TOWN.OVV";
    std::string message;
    editor::SaveWorldFile(e, "TOWN.OVV", message);
  }
  ~RecoveryTest() override { e.recovery.reset(); }
  void Pass(pc::Key first, const std::vector<pc::Key> &then = {}) {
    for (const pc::Key &k : then) m.frontend->keys.push_back(k);
    m->keyboard.Push(first);
    editor::MainLoopPass(e);
    editor::FlushRecovery(e);
  }
  bool HasCopy() { return fs::exists(editor::RecoveryPath(e)); }
  Bytes Copied(editor::Editor &of) {
    return CopiedWorld(editor::RecoveryPath(of), WorldPath(of.worldFileName));
  }
  std::string WorldPath(const std::string &name) const {
    return fs::weakly_canonical(Path(name)).string();
  }
  // The next start of the editor on TOWN.OVV, given keys: what it showed
  // whenever it waited for one, screen after screen.
  std::string NextStart(const std::string &keys) {
    testing_support::TestMachine next;
    next->dos.root = dir;
    editor::Editor later(*next);
    std::string shown;
    next.frontend->beforeKey = [&](pc::Machine &mm) {
      shown += testing_support::ScreenText(mm.screen);
    };
    next.Type(keys);
    std::string message;
    EXPECT_TRUE(editor::LoadWorldFile(later, "TOWN.OVV", message)) << message;
    editor::BeginEditingSession(later);
    EXPECT_TRUE(next.frontend->keys.empty()) << "keys left: it asked less than was expected";
    // An edit: the copy this run keeps, and where.
    later.editing.cursorX = 9;
    later.editing.cursorY = 9;
    next->keyboard.Push({' ', 0});
    editor::MainLoopPass(later);
    editor::FlushRecovery(later);
    laterCopy = editor::RecoveryPath(later);
    EXPECT_EQ(CopiedWorld(laterCopy, WorldPath("TOWN.OVV")), editor::WorldFileBytes(later));
    later.recovery.reset();
    return shown;
  }
  std::string laterCopy;
  void Plot(int x, int y) {
    e.editing.cursorX = x;
    e.editing.cursorY = y;
    Pass({' ', 0});
  }
};

TEST_F(RecoveryTest, TheCopyFollowsTheUnsavedWork) {
  EXPECT_EQ(editor::RecoveryPath(e).rfind(editor::RecoveryFolder(), 0), 0u);
  EXPECT_EQ(editor::RecoveryPath(e).find(dir), std::string::npos) << "not in the world's folder";
  Pass({0, pc::scan::Right});
  EXPECT_FALSE(HasCopy()) << "a cursor move is no unsaved work";
  Plot(5, 5);
  ASSERT_TRUE(HasCopy());
  EXPECT_EQ(Copied(e), editor::WorldFileBytes(e));
  Plot(6, 5);
  EXPECT_EQ(Copied(e), editor::WorldFileBytes(e));
  // Undone back to the world as saved: nothing left to recover.
  Pass({26, 0});
  Pass({26, 0});
  EXPECT_FALSE(HasCopy());
  Pass({25, 0});
  EXPECT_TRUE(HasCopy());
  // A save removes it.
  Pass({'s', 0}, {{13, 0}});
  EXPECT_FALSE(HasCopy());
  Plot(7, 7);
  EXPECT_TRUE(HasCopy());
  // So does a clean quit.
  Pass({'q', 0}, {{'y', 0}});
  EXPECT_TRUE(e.loop.quit);
  EXPECT_FALSE(HasCopy());
}

// A stroke of the pointer comes over many passes as one step of the history: the copy still
// follows every cell of it, so a crash in the middle of a drag loses nothing drawn.
TEST_F(RecoveryTest, TheCopyFollowsAStrokeCellByCell) {
  m->mouse.reportEvents = true;
  auto pointer = [&](pc::MouseEvent::Kind kind, int col) {
    pc::MouseEvent ev;
    ev.kind = kind;
    ev.col = col - 1;
    ev.row = 4;
    m->PointerEvent(ev);
    editor::MainLoopPass(e);
    editor::FlushRecovery(e);
  };
  pointer(pc::MouseEvent::Kind::Press, 3);
  for (int col = 4; col <= 8; ++col) {
    pointer(pc::MouseEvent::Kind::Move, col);
    ASSERT_TRUE(HasCopy());
    EXPECT_EQ(Copied(e), editor::WorldFileBytes(e)) << "up to column " << col;
  }
  pointer(pc::MouseEvent::Kind::Release, 8);
  EXPECT_EQ(Copied(e), editor::WorldFileBytes(e));
}

// The file on disk is town.ovv; the editor calls it Town.Ovv.
TEST_F(RecoveryTest, ASaveIsSeenWhateverTheCaseOfTheName) {
  fs::rename(Path("TOWN.OVV"), Path("town.ovv"));
  e.worldFileName = "Town.Ovv";
  e.config.worldNameIsFileName = 0;
  Plot(5, 5);
  ASSERT_TRUE(HasCopy());
  Pass({'s', 0}, {{13, 0}});
  EXPECT_FALSE(HasCopy());
  // The save went into the existing town.ovv and made no second file under the editor's spelling.
  EXPECT_FALSE(Exists("Town.Ovv"));
}

TEST_F(RecoveryTest, ASaveUnderAnotherNameMovesTheCopy) {
  Plot(5, 5);
  const std::string first = editor::RecoveryPath(e);
  ASSERT_TRUE(fs::exists(first));
  Pass({'s', 0},
       {{0, pc::scan::End}, {8, 0}, {8, 0}, {8, 0}, {'X', 0}, {'Y', 0}, {'Z', 0}, {13, 0}});
  ASSERT_EQ(e.worldFileName, "TOWN.XYZ");
  EXPECT_FALSE(fs::exists(first));
  Plot(6, 6);
  EXPECT_NE(editor::RecoveryPath(e), first);
  EXPECT_TRUE(HasCopy());
}

TEST_F(RecoveryTest, TwoEditorsOnTwoWorldsKeepTwoCopies) {
  testing_support::TestMachine other;
  other->dos.root = dir;
  editor::Editor e2(*other);
  editor::NewEditorWorld(e2);
  e2.worldFileName = "CAVE.OVV";
  Plot(5, 5);
  e2.editing.cursorX = 9;
  e2.editing.cursorY = 9;
  other->keyboard.Push({' ', 0});
  editor::MainLoopPass(e2);
  editor::FlushRecovery(e2);
  ASSERT_NE(editor::RecoveryPath(e), editor::RecoveryPath(e2));
  EXPECT_EQ(Copied(e), editor::WorldFileBytes(e));
  EXPECT_EQ(Copied(e2), editor::WorldFileBytes(e2));
  // The same world under another case of its name is the same copy.
  const std::string path = editor::RecoveryPath(e);
  e.worldFileName = "town.ovv";
  EXPECT_EQ(editor::RecoveryPath(e), path);
  e.worldFileName = "TOWN.OVV";
  e2.recovery.reset();
}

TEST_F(RecoveryTest, TheNextStartOffersTheCopy) {
  Plot(5, 5);
  Plot(6, 5);
  const Bytes edited = editor::WorldFileBytes(e);
  const std::string copy = editor::RecoveryPath(e);
  const Bytes copied = Slurp(copy);
  for (const char answer : {'n', 'y'}) {
    SCOPED_TRACE(answer);
    if (answer == 'y') Put(copy, copied);
    testing_support::TestMachine next;
    next->dos.root = dir;
    editor::Editor later(*next);
    std::string shown;
    next.frontend->beforeKey = [&](pc::Machine &mm) {
      if (shown.empty()) shown = testing_support::ScreenRow(mm.screen, 11);
    };
    next.Key(answer);
    std::string message;
    ASSERT_TRUE(editor::LoadWorldFile(later, "TOWN.OVV", message));
    editor::BeginEditingSession(later);
    EXPECT_NE(shown.find("Restore unsaved work from "), std::string::npos) << shown;
    EXPECT_NE(shown.find("? (Y/N)"), std::string::npos) << shown;
    EXPECT_EQ(later.worldFileName, "TOWN.OVV");
    if (answer == 'n') {
      EXPECT_FALSE(fs::exists(copy));
      EXPECT_NE(editor::WorldFileBytes(later), edited);
    } else {
      EXPECT_EQ(editor::WorldFileBytes(later), edited);
      // Still unsaved: the copy stays until a save or a clean quit.
      next->keyboard.Push({0, pc::scan::Right});
      editor::MainLoopPass(later);
      editor::FlushRecovery(later);
      EXPECT_TRUE(fs::exists(copy));
    }
    later.recovery.reset();
  }
}

// The real editor, killed while editing, gives its work back on the next
// start.
TEST(RecoveryRun, AKilledEditorComesBackWithItsWork) {
  editor_test::ProgramRun run("killed");
  run.WriteText("script.txt",
                "wait 2\ndrag 5 5 12 5\nclick 20 20\nkey Space\n"
                "sleep 60000\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::chdir(run.dir.c_str()) != 0) ::_exit(127);
    ::execl(OVV_EDITOR_EXE, OVV_EDITOR_EXE, "--display=none", "--script", "script.txt", "&TOWN.OVV",
            static_cast<char *>(nullptr));
    ::_exit(127);
  }
  // The copy of the world, once it holds all three edits (for at most thirty
  // seconds: a loaded machine, or a sanitizer's build, starts the editor slowly).
  const std::string folder = editor::RecoveryFolder();
  bool found = false;
  for (int i = 0; i < 600 && !found; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::error_code ec;
    for (const auto &f : fs::directory_iterator(folder, ec)) {
      const Bytes bytes = Slurp(f.path().string());
      // The stroke's eight solid cells are one run; the plot at (20, 20)
      // makes a second run of one.
      const uint8_t stroke[] = {8, common::kSolid}, plot[] = {1, common::kSolid};
      if (f.path().extension() == ".OVV" &&
          std::search(bytes.begin(), bytes.end(), std::begin(stroke), std::end(stroke)) !=
              bytes.end() &&
          std::search(bytes.begin(), bytes.end(), std::begin(plot), std::end(plot)) != bytes.end())
        found = true;
    }
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(found) << "no recovery copy in " << folder;
  EXPECT_FALSE(run.Exists("TOWN.OVV")) << "nothing was saved";

  // The next start: Y, then save.
  EXPECT_EQ(run.Editor("wait 2\nscreen offer.txt\nkey y\nkey s\nkey Enter\n"
                       "key q\nkey y\n",
                       "'&TOWN.OVV'"),
            0)
      << run.output;
  EXPECT_NE(run.DumpRow("offer.txt", 12).find("Restore unsaved work from"), std::string::npos)
      << run.DumpRow("offer.txt", 12);
  const Bytes saved = run.Read("TOWN.OVV");
  ASSERT_GT(saved.size(), 512u);
  // The world as saved has the stroke and the plot.
  testing_support::TestMachine tm;
  tm->dos.root = run.dir;
  editor::Editor check(*tm);
  std::string message;
  ASSERT_TRUE(editor::LoadWorldFile(check, "TOWN.OVV", message)) << message;
  for (int x = 5; x <= 12; ++x)
    EXPECT_EQ(check.board.elementMap[editor::CellIndex(x, 5)], common::kSolid) << x;
  EXPECT_EQ(check.board.elementMap[editor::CellIndex(20, 20)], common::kSolid);
  // A clean quit took the copy away.
  EXPECT_EQ(run.Editor("wait 2\nscreen none.txt\nkey q\nkey y\n", "'&TOWN.OVV'"), 0);
  EXPECT_EQ(run.DumpRow("none.txt", 12).find("Restore"), std::string::npos);
}

}  // namespace

namespace {

// The window closed (here: the script ends) right after two quick edits:
// both are in the copy the next start offers.
TEST(RecoveryRun, AClosedWindowKeepsTheLastEdits) {
  editor_test::ProgramRun run("closed");
  EXPECT_EQ(run.Editor("wait 2\nclick 5 5\nkey Space\nclick 6 6\nkey Space\n", "'&TOWN.OVV'"), 0)
      << run.output;
  EXPECT_FALSE(run.Exists("TOWN.OVV"));
  EXPECT_EQ(run.Editor("wait 2\nkey y\nkey s\nkey Enter\nkey q\nkey y\n", "'&TOWN.OVV'"), 0)
      << run.output;
  testing_support::TestMachine tm;
  tm->dos.root = run.dir;
  editor::Editor check(*tm);
  std::string message;
  ASSERT_TRUE(editor::LoadWorldFile(check, "TOWN.OVV", message)) << message;
  EXPECT_EQ(check.board.elementMap[editor::CellIndex(5, 5)], common::kSolid);
  EXPECT_EQ(check.board.elementMap[editor::CellIndex(6, 6)], common::kSolid);
}

// A headless run without a folder named for the copies keeps none: its script
// ending is the end of the run, and a copy would stop the next run at the
// question.
TEST(RecoveryRun, AHeadlessRunKeepsNoCopyUnlessAFolderIsGiven) {
  editor_test::ProgramRun run("headless");
  run.WriteText("s.txt", "wait 2\nkey Right\nkey Space\nwait 2\nscreen a.txt\n");
  const std::string command =
      "cd '" + run.dir + "' && env -u VEKTO_RECOVERY_DIR -u XDG_DATA_HOME HOME='" + run.dir +
      "/home' '" + OVV_EDITOR_EXE + "' --display=none --script s.txt '&TOWN.OVV' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(run.dir + "/home/.local/share/vekto/recovery/"));
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(run.DumpRow("a.txt", row).find("Restore unsaved work"), std::string::npos);
  EXPECT_NE(run.DumpRow("a.txt", 13).find("☻█"), std::string::npos) << run.DumpRow("a.txt", 13);
}

}  // namespace

namespace {

using editor_test::EditorTest;

// What lies at this world's copy name when the editor starts: only a copy of
// this world is offered. Another world's copy is left for that world, and
// anything else is said; nothing there is written over or followed.
TEST_F(RecoveryTest, OnlyThisWorldsCopyIsOfferedAndNothingAtItsNameIsLost) {
  Plot(5, 5);
  const std::string copy = editor::RecoveryPath(e);
  const Bytes edited = editor::WorldFileBytes(e);
  e.recovery.reset();
  const std::string elsewhere = Path("ELSEWHERE.OVV");
  const std::string aside = copy.substr(0, copy.size() - 4) + ".unreadable.OVV";
  const Bytes foreign = editor::RecoveryCopyBytes(edited, WorldPath("OTHER.OVV"));
  const Bytes ours = editor::RecoveryCopyBytes(edited, WorldPath("TOWN.OVV"));
  struct Case {
    const char *what;
    std::function<void()> plant;
    const char *keys;  // to leave its messages
    const char *said;  // nullptr: nothing
    std::function<void()> check;
  } cases[] = {
      {"another world's copy", [&] { Put(copy, foreign); }, "", nullptr,
       [&] { EXPECT_EQ(Slurp(copy), foreign); }},
      {"a copy that does not say whose world it holds", [&] { Put(copy, edited); }, " ",
       "cannot be read back",
       [&] {
         EXPECT_EQ(Slurp(aside), edited) << "not kept for the user";
         fs::remove(laterCopy);
         EXPECT_EQ(NextStart(""), "") << "offered or said again";
       }},
      {"a folder", [&] { fs::create_directories(copy + "/inside"); }, " ", "is not a file",
       [&] { EXPECT_TRUE(fs::is_directory(copy + "/inside")); }},
      {"a link to this world's copy kept elsewhere",
       [&] {
         Put(elsewhere, ours);
         fs::create_symlink(elsewhere, copy);
       },
       " ", "is not a file",
       [&] {
         EXPECT_TRUE(fs::is_symlink(copy));
         EXPECT_EQ(Slurp(elsewhere), ours);
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    for (const std::string &p : {copy, aside, elsewhere, laterCopy}) fs::remove_all(p, ec);
    c.plant();
    const std::string shown = NextStart(c.keys);
    EXPECT_EQ(shown.find("Restore unsaved work"), std::string::npos) << shown;
    if (c.said)
      EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    else
      EXPECT_EQ(shown, "");
    EXPECT_NE(laterCopy, "");
    c.check();
  }
}

// A copy of this world that cannot be read back when it is asked for is put
// aside, with a message, and never offered again.
TEST_F(RecoveryTest, ACopyThatCannotBeReadBackIsPutAsideOnce) {
  Plot(5, 5);
  const std::string copy = editor::RecoveryPath(e);
  e.recovery.reset();
  Bytes damaged = editor::WorldFileBytes(e);
  damaged[2] = 200;  // boards
  const Bytes planted = editor::RecoveryCopyBytes(damaged, WorldPath("TOWN.OVV"));
  Put(copy, planted);
  const Bytes world = Read("TOWN.OVV");
  const std::string shown = NextStart("y ");
  EXPECT_NE(shown.find("Restore unsaved work"), std::string::npos) << shown;
  EXPECT_NE(shown.find("cannot be read back"), std::string::npos) << shown;
  EXPECT_EQ(Slurp(copy.substr(0, copy.size() - 4) + ".unreadable.OVV"), planted);
  EXPECT_EQ(Read("TOWN.OVV"), world);
  fs::remove(laterCopy);
  EXPECT_EQ(NextStart(""), "");
}

// No name the writer uses is followed when a link is planted there: the
// temporary name copies once took, and the copy's own name.
TEST_F(RecoveryTest, TheWriterNeverFollowsALinkPlantedAtItsNames) {
  std::string why;
  ASSERT_NE(editor::UsableRecoveryFolder(why), "") << why;
  const std::string copy = editor::RecoveryPath(e);
  Put(Path("VICTIM"), {'v'});
  fs::create_symlink(Path("VICTIM"), copy + ".~tmp");
  Plot(5, 5);
  Plot(6, 6);
  EXPECT_EQ(Read("VICTIM"), Bytes{'v'});
  EXPECT_TRUE(fs::is_symlink(copy + ".~tmp"));
  struct stat st {};
  ASSERT_EQ(::lstat(copy.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(Copied(e), editor::WorldFileBytes(e));
}

// The environment of one case, put back afterwards.
class Environment {
 public:
  explicit Environment(std::initializer_list<std::pair<const char *, const char *>> values) {
    for (const auto &[name, value] : values) {
      const char *was = std::getenv(name);
      saved_.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
      if (value)
        ::setenv(name, value, 1);
      else
        ::unsetenv(name);
    }
  }
  ~Environment() {
    for (const auto &[name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

mode_t ModeOf(const std::string &path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Where copies may go: a folder named for them, made for this user alone when
// it is missing. A folder of someone else's or one that others may write in
// is refused in one sentence, and with no folder named there is none (no
// shared folder stands in).
TEST_F(EditorTest, RecoveryCopiesGoOnlyToAFolderOfTheUsersOwn) {
  const std::string home = Path("home"), data = Path("data"), open = Path("open"),
                    group = Path("group"), mine = Path("mine"), file = Path("file"),
                    theirs = Path("theirs"), link = Path("link");
  fs::create_directories(home);
  for (const auto &[folder, mode] : {std::pair{open, 0777}, {group, 0770}, {mine, 0755}}) {
    fs::create_directories(folder);
    ::chmod(folder.c_str(), static_cast<mode_t>(mode));
  }
  Put(file, {'x'});
  const bool root = ::geteuid() == 0;
  if (root) {
    fs::create_directories(theirs);
    ::chmod(theirs.c_str(), 0700);
    EXPECT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    fs::create_symlink(theirs, link);
  }
  struct Case {
    const char *what;
    const char *forced, *data, *home;
    std::string folder;  // empty: refused
    const char *said;
    bool needsRoot;
  } cases[] = {
      {"HOME only", nullptr, nullptr, home.c_str(), home + "/.local/share/vekto/recovery", "",
       false},
      {"XDG_DATA_HOME before HOME", nullptr, data.c_str(), home.c_str(), data + "/vekto/recovery",
       "", false},
      {"VEKTO_RECOVERY_DIR before both", mine.c_str(), data.c_str(), home.c_str(), mine, "", false},
      {"no folder named and HOME unset", nullptr, nullptr, nullptr, "", "HOME is not set", false},
      // A relative name would be taken from the folder the editor works in:
      // the world's, where a copy must never be.
      {"a relative XDG_DATA_HOME, passed over", nullptr, "data", home.c_str(),
       home + "/.local/share/vekto/recovery", "", false},
      {"a relative HOME", nullptr, nullptr, "home", "", "HOME is not set", false},
      {"a relative folder named", "mine", nullptr, home.c_str(), "", "not an absolute path", false},
      {"a folder all may write in", open.c_str(), nullptr, home.c_str(), "", "others may write in",
       false},
      {"a folder its group may write in", group.c_str(), nullptr, home.c_str(), "",
       "others may write in", false},
      {"a file", file.c_str(), nullptr, home.c_str(), "", "is not a folder", false},
      {"another user's folder", theirs.c_str(), nullptr, home.c_str(), "",
       "belongs to another user", true},
      {"a link to another user's folder", link.c_str(), nullptr, home.c_str(), "",
       "belongs to another user", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;
    Environment env{{"VEKTO_RECOVERY_DIR", c.forced}, {"XDG_DATA_HOME", c.data}, {"HOME", c.home}};
    std::string why;
    EXPECT_EQ(editor::UsableRecoveryFolder(why), c.folder);
    if (c.folder.empty()) {
      EXPECT_EQ(why.rfind("Unsaved work is not kept: ", 0), 0u) << why;
      EXPECT_NE(why.find(c.said), std::string::npos) << why;
      continue;
    }
    // Every folder it made is this user's alone; one that was there keeps its mode.
    for (fs::path p = c.folder; p != dir && p != fs::path(home); p = p.parent_path())
      EXPECT_EQ(ModeOf(p), c.folder == mine ? 0755u : 0700u) << p;
  }
}

// The real editor with a folder for copies that others may write in: it says
// so at the start and keeps no copy there.
TEST(RecoveryRun, ARefusedFolderIsSaidAndKeepsNoCopy) {
  editor_test::ProgramRun run("refused");
  const std::string folder = run.Path("shared");
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 0777);
  Environment env{{"VEKTO_RECOVERY_DIR", folder.c_str()}};
  EXPECT_EQ(run.Editor("wait 2\nscreen said.txt\nkey Esc\nkey Right\nkey Space\nwait 2\n"
                       "screen a.txt\n",
                       "'&TOWN.OVV'"),
            0)
      << run.output;
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += run.DumpRow("said.txt", row);
  EXPECT_NE(shown.find("Unsaved work is not kept:"), std::string::npos) << shown;
  EXPECT_NE(run.DumpRow("a.txt", 13).find("☻█"), std::string::npos) << run.DumpRow("a.txt", 13);
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
