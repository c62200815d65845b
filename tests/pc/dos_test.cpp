/*
 * Checks the DOS file layer against a real scratch folder: name matching without regard to case,
 * listing, deleting and above all ReplaceFile. A save writes a temporary beside the target and
 * then renames it, so the tests look both at the file's content and at the names left in the
 * folder. Failures are brought about through the fault hook, a free-space figure, permissions and
 * process limits. Rival savers run as threads or forked children.
 */
#include "pc/dos.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A star may stand for nothing, as in ".OVV", and a question mark takes exactly one character, so
// "board12.tmp" fails. The dot in "*.*" is matched literally, so a name without one does not fit.
TEST(DosPattern, MatchesLikeDos) {
  struct Case {
    const char *pattern;
    const char *name;
    bool match;
  } cases[] = {
      {"*.OVV", "town.ovv", true},
      {"*.OVV", "town.ovs", false},
      {"BOARD?.TMP", "board1.tmp", true},
      {"BOARD?.TMP", "board12.tmp", false},
      {"*", "x", true},
      {"*.*", "noext", false},
      {"*.OVV", ".OVV", true},
      {"T*N.OVV", "TOWN.OVV", true},
      {"T*N.OVV", "TOWNS.OVV", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(pc::MatchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// Gives each test its own folder, named after the process and the test, so that runs side by side
// do not meet. It is cleared before use in case an earlier process with the same id left one
// behind.
class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("dos_test_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    dos.root = dir.string();
  }
  void TearDown() override {
    // A test that stops early may leave the folder unwritable, and its entries could not be
    // removed then.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  void Write(const std::string &name, const std::string &text) {
    std::ofstream(dir / name) << text;
  }
  std::string Read(const std::string &name) {
    std::ifstream in(dir / name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The folder's names, sorted, leaving out the test's own "elsewhere" folder.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
      if (e.path().filename() != "elsewhere") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  mode_t ModeOf(const std::string &name) {
    // Uses lstat, so a symbolic link would be reported as itself and not as its target. The mask
    // drops the file type and keeps the permission bits.
    struct stat st {};
    ::lstat((dir / name).c_str(), &st);
    return st.st_mode & 07777;
  }
  fs::path dir;
  pc::Dos dos;
};

// Find returns the spelling on disk, whatever case was asked for, and an empty string when nothing
// matches. The extension is part of the name, so "town" does not find TOWN.OVV.
TEST_F(DosFiles, FindsNamesIgnoringCase) {
  Write("TOWN.OVV", "world");
  EXPECT_EQ(dos.Find("town.ovv"), (dir / "TOWN.OVV").string());
  EXPECT_EQ(dos.Find("Town.Ovv"), (dir / "TOWN.OVV").string());
  EXPECT_TRUE(dos.Find("town").empty());
  EXPECT_EQ(dos.Size("TOWN.ovv"), 5);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(dos.ReadFile("town.OVV", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "world");
  EXPECT_FALSE(dos.ReadFile("missing.ovv", bytes));
  EXPECT_EQ(dos.lastError, pc::doserr::FileNotFound);
}

TEST_F(DosFiles, ListsMatchingFilesOnly) {
  Write("A.OVV", "");
  Write("b.ovv", "");
  Write("C.OVS", "");
  fs::create_directory(dir / "D.OVV");  // a directory is not a world
  auto names = dos.List("*.OVV");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.OVV", "b.ovv"}));
}

TEST_F(DosFiles, ReplaceKeepsTheNameOnDiskAndLeavesNoTemporary) {
  Write("SAVE.OVS", "old");
  ASSERT_TRUE(dos.ReplaceFile("save.ovs", {'n', 'e', 'w'}));
  EXPECT_EQ(Read("SAVE.OVS"), "new");
  EXPECT_FALSE(fs::exists(dir / "save.ovs"));
  // Counts every entry in the folder: one means that the save left neither a second spelling nor a
  // temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(DosFiles, FailedWritesLeaveTheOldFile) {
  Write("SAVE.OVS", "old");
  // The hook is asked before an operation, and a non-zero answer becomes that operation's error.
  // Here only the write step fails.
  dos.fault = [](const std::string &op, const std::string &) {
    return op == "write" ? pc::doserr::WriteFault : 0;
  };
  EXPECT_FALSE(dos.ReplaceFile("SAVE.OVS", {'x'}));
  EXPECT_EQ(dos.lastError, pc::doserr::WriteFault);
  EXPECT_EQ(Read("SAVE.OVS"), "old");
  dos.fault = nullptr;

  // Three bytes against two free must be refused as a full disk, with the old content still there.
  dos.diskFreeBytes = 2;
  EXPECT_FALSE(dos.ReplaceFile("SAVE.OVS", {'a', 'b', 'c'}));
  EXPECT_EQ(dos.lastError, pc::doserr::DiskFull);
  EXPECT_EQ(Read("SAVE.OVS"), "old");
  dos.diskFreeBytes = -1;

  // Into a folder that cannot be written (root may write anywhere, so only others can see it).
  if (::geteuid() != 0) {
    fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(dos.ReplaceFile("SAVE.OVS", {'y'}));
    EXPECT_EQ(dos.lastError, pc::doserr::AccessDenied);
    // Write permission has to come back before the folder can be used or removed again.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(Read("SAVE.OVS"), "old");
  }
}

// However a save fails, the old file stays, no temporary is left and the error
// says what failed.
TEST_F(DosFiles, AFailedSaveLeavesNoTemporaryAndSaysWhatFailed) {
  struct Case {
    const char *what;
    // The arrange step sets up the failure and undo lifts it again. Undo must run before the
    // checks, because the file size limit applies to the whole process and would also hit other
    // files it writes.
    std::function<void(const fs::path &dir)> arrange, undo;
    int error;
    const char *text;
  } cases[] = {
      {"the rename fails (a folder holds the name)",
       [](const fs::path &d) { fs::create_directories(d / "SAVE.OVS" / "inside"); },
       [](const fs::path &d) { fs::remove_all(d / "SAVE.OVS"); }, pc::doserr::WriteFault,
       "Cannot replace SAVE.OVS"},
      // The process may write no more than a few bytes: the write itself fails
      // half-way.
      {"the write fails part of the way",
       [](const fs::path &) {
         // Going over the limit raises SIGXFSZ, which would end the test process. With the signal
         // ignored, the write returns an error instead.
         std::signal(SIGXFSZ, SIG_IGN);
         // Only the soft limit drops to 4 bytes. The hard limit stays unlimited, so undo can raise
         // the soft one again without special rights.
         rlimit small{4, RLIM_INFINITY};
         ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
       },
       [](const fs::path &) {
         rlimit none{RLIM_INFINITY, RLIM_INFINITY};
         ::setrlimit(RLIMIT_FSIZE, &none);
         std::signal(SIGXFSZ, SIG_DFL);
       },
       pc::doserr::DiskFull, "Cannot write SAVE.OVS"},
  };
  for (const Case &c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.arrange(dir);
    EXPECT_FALSE(dos.ReplaceFile("SAVE.OVS", std::vector<uint8_t>(4096, 'n'))) << c.what;
    // Listed before undo, which in the first case removes the folder that holds the name. At most
    // one entry may remain: that folder, or nothing where the write failed.
    const auto left = Names();
    c.undo(dir);
    EXPECT_EQ(dos.lastError, c.error) << c.what;
    EXPECT_EQ(dos.lastErrorText, c.text) << c.what;
    EXPECT_LE(left.size(), 1u) << c.what << ": " << (left.size() > 1 ? left[1] : "");
  }
}

// A name already taken must not be opened for the temporary, whether it is a link, a dangling link
// or a plain file. The save has to move on to another name and leave the planted entry in place.
TEST_F(DosFiles, ASaveNeverWritesThroughWhatIsPlantedBesideIt) {
  const fs::path outside = dir / "elsewhere";
  fs::create_directories(outside);
  std::ofstream(outside / "secret") << "secret";
  // Shaped like one of the save's own temporary names, so the save meets it on its first attempt.
  const fs::path planted = dir / "SAVE.OVS.~planted";
  struct Case {
    const char *what;
    std::function<void()> plant;
    bool ourNames;  // the test picks the temporary names: the first is the
                    // planted one
  } cases[] = {
      {"a link under the name every save used to take",
       [&] { fs::create_symlink(outside / "secret", dir / "SAVE.OVS.~tmp"); }, false},
      {"a link to a file elsewhere", [&] { fs::create_symlink(outside / "secret", planted); },
       true},
      {"a link to a file not yet there", [&] { fs::create_symlink(outside / "new", planted); },
       true},
      {"another save's file", [&] { std::ofstream(planted) << "theirs"; }, true},
  };
  for (const Case &c : cases) {
    // Removing a link removes the link itself, so the secret in the outside folder survives the
    // clean-up between cases.
    for (const auto &e : fs::directory_iterator(dir))
      if (e.path() != outside) fs::remove(e.path());
    Write("SAVE.OVS", "old");
    c.plant();
    const auto before = Names();
    dos.temporaryNames = nullptr;
    // Attempt 0 gets the planted name and later ones a free name, so success proves that the save
    // tried again. The hook is cleared above because the previous case may have set it.
    if (c.ourNames)
      dos.temporaryNames = [&](const std::string &, int attempt) {
        return (attempt == 0 ? planted : dir / "SAVE.OVS.~free").string();
      };
    EXPECT_TRUE(dos.ReplaceFile("SAVE.OVS", {'n', 'e', 'w'})) << c.what;
    EXPECT_EQ(Read("SAVE.OVS"), "new") << c.what;
    EXPECT_EQ(Read("elsewhere/secret"), "secret") << c.what;
    // Opening the dangling link for writing in the ordinary way would have created this file.
    EXPECT_FALSE(fs::exists(outside / "new")) << c.what;
    // The planted entry is part of the earlier list, so equal lists mean that it was not removed
    // and that no temporary stayed behind.
    EXPECT_EQ(Names(), before) << c.what;
  }
  // When every name it tries is taken, the save fails and leaves all as it was.
  for (const auto &e : fs::directory_iterator(dir))
    if (e.path() != outside) fs::remove(e.path());
  Write("SAVE.OVS", "old");
  fs::create_symlink(outside / "secret", planted);
  // Every attempt gets the same taken name, so the number of attempts has to be bounded for the
  // save to return at all.
  dos.temporaryNames = [&](const std::string &, int) { return planted.string(); };
  EXPECT_FALSE(dos.ReplaceFile("SAVE.OVS", {'n'}));
  EXPECT_NE(dos.lastError, 0);
  EXPECT_FALSE(dos.lastErrorText.empty());
  EXPECT_EQ(Read("SAVE.OVS"), "old");
  EXPECT_EQ(Read("elsewhere/secret"), "secret");
}

// Two savers of one name at once (two programs, or two windows of one): the
// file is always one whole save, and each saver's report is true.
TEST_F(DosFiles, TwoSavesOfOneNameAtOnceEachEndWhole) {
  // The two contents differ in letter and length, so a mixture or a cut-off file equals neither of
  // them.
  const std::vector<uint8_t> a(200000, 'a'), b(70000, 'b');
  const std::string wholeA(a.begin(), a.end()), wholeB(b.begin(), b.end());
  Write("SAVE.OVS", wholeA);
  std::atomic<bool> done{false};
  std::atomic<int> failures{0}, torn{0};
  // Each saver has its own Dos object, so the two share nothing but the folder, as separate
  // programs would.
  auto saver = [&](const std::vector<uint8_t> &bytes) {
    pc::Dos own;
    own.root = dir.string();
    for (int i = 0; i < 150; ++i)
      if (!own.ReplaceFile("SAVE.OVS", bytes)) ++failures;
  };
  // Reads without pause while the savers run and counts any content that is not one complete save.
  // SAVE.OVS is written beforehand so that the first read already finds a whole file.
  std::thread reader([&] {
    while (!done) {
      const std::string now = Read("SAVE.OVS");
      if (now != wholeA && now != wholeB) ++torn;
    }
  });
  std::thread first(saver, a), second(saver, b);
  first.join();
  second.join();
  // Set after both savers have been joined, so that the reader watches until the last save is
  // over.
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{"SAVE.OVS"});
}

// A child process saving SAVE.OVS that holds its temporary written for stallMs.
pid_t StallingSave(const fs::path &dir, const char *stallMs) {
  // The parent returns at once with the child's id. The child sets the variable in its own
  // environment only, and leaves through _exit so that it does not run the parent's clean-up or
  // test code.
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setenv("OVV_TEST_STALL_SAVE_MS", stallMs, 1);
  pc::Dos own;
  own.root = dir.string();
  ::_exit(own.ReplaceFile("SAVE.OVS", std::vector<uint8_t>(1000, 'c')) ? 0 : 1);
}

// A save killed in the middle leaves its temporary behind; the next save of that file takes it
// away, but never the temporary of a save still being written, nor another file's.
TEST_F(DosFiles, ASaveRemovesTheTemporariesOfKilledSavesOnly) {
  // Goes by the prefix, so the other file's temporary is not counted.
  const auto temporaries = [&] {
    std::vector<std::string> found;
    for (const std::string &n : Names())
      if (n.rfind("SAVE.OVS.~", 0) == 0) found.push_back(n);
    return found;
  };
  // Polls every 10 ms for up to 3000 rounds, about 30 seconds, and returns whatever is there by
  // then, so the caller must check the count.
  const auto awaitTemporaries = [&](size_t n) {
    for (int i = 0; i < 3000 && temporaries().size() < n; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return temporaries();
  };
  // Waits for the child to be gone before returning, so the next save cannot still find its writer
  // alive. The result is true only if the signal ended it, and not if the save had already
  // finished.
  const auto kill = [](pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  };
  Write("SAVE.OVS", "old");
  Write("OTHER.OVS.~a1b2c3d4", "another file's");
  // The live save first: the killed one's save started beside it and left it alone.
  const pid_t live = StallingSave(dir, "20000");
  const std::vector<std::string> writing = awaitTemporaries(1);
  ASSERT_EQ(writing.size(), 1u);
  const pid_t killed = StallingSave(dir, "20000");
  // Both temporaries must exist before the kill, or there would be nothing left behind to clean
  // up.
  ASSERT_EQ(awaitTemporaries(2).size(), 2u);
  ASSERT_TRUE(kill(killed));

  ASSERT_TRUE(dos.ReplaceFile("SAVE.OVS", {'n', 'e', 'w'}));
  EXPECT_EQ(Read("SAVE.OVS"), "new");
  // Must equal the list taken when the live save stood alone: its temporary stays and the killed
  // one's is gone.
  std::vector<std::string> held = temporaries();
  EXPECT_EQ(held, writing) << "the killed save's temporary is still there, or the live one went";
  EXPECT_TRUE(fs::exists(dir / "OTHER.OVS.~a1b2c3d4"));

  // Once its writer is gone, that one goes at the next save as well.
  ASSERT_TRUE(kill(live));
  ASSERT_TRUE(dos.ReplaceFile("SAVE.OVS", {'a', 'g', 'a', 'i', 'n'}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"OTHER.OVS.~a1b2c3d4", "SAVE.OVS"}));
  EXPECT_EQ(Read("SAVE.OVS"), "again");
}

// A rename needs write permission on the folder alone, so a read-only target has to be refused
// explicitly. The refused modes are the ones without the owner's write bit: 0444, 0400 and 0500.
TEST_F(DosFiles, SavesKeepTheFilesPermissionsAndRefuseReadOnlyFiles) {
  struct Case {
    mode_t mode;
    bool saved;
  } cases[] = {{0600, true},  {0640, true},  {0755, true}, {0604, true},
               {0444, false}, {0400, false}, {0500, false}};
  for (const Case &c : cases) {
    Write("SAVE.OVS", "old");
    fs::permissions(dir / "SAVE.OVS", static_cast<fs::perms>(c.mode));
    EXPECT_EQ(dos.ReplaceFile("save.ovs", {'n', 'e', 'w'}), c.saved) << std::oct << c.mode;
    EXPECT_EQ(Read("SAVE.OVS"), c.saved ? "new" : "old") << std::oct << c.mode;
    EXPECT_EQ(ModeOf("SAVE.OVS"), c.mode) << std::oct << c.mode;
    EXPECT_EQ(dos.lastError, c.saved ? 0 : pc::doserr::AccessDenied) << std::oct << c.mode;
    if (!c.saved) {
      EXPECT_EQ(dos.lastErrorText, "SAVE.OVS is read-only");
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"SAVE.OVS"}) << std::oct << c.mode;
    // The read-only cases need write permission again before the next round.
    fs::permissions(dir / "SAVE.OVS", fs::perms::owner_all);
    fs::remove(dir / "SAVE.OVS");
  }
  // A new file gets what the umask leaves of read and write for all.
  for (const auto &[mask, mode] :
       {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}, {002, 0664}}) {
    // The umask belongs to the whole process, so it is put back right after the save. For mask 022
    // the new file gets 0666 without those bits, which is 0644.
    const mode_t old = ::umask(mask);
    EXPECT_TRUE(dos.ReplaceFile("NEW.OVS", {'x'}));
    ::umask(old);
    EXPECT_EQ(ModeOf("NEW.OVS"), mode) << std::oct << mask;
    fs::remove(dir / "NEW.OVS");
  }
}

TEST_F(DosFiles, DeleteReportsMissingFiles) {
  Write("X.TMP", "1");
  EXPECT_TRUE(dos.Delete("x.tmp"));
  EXPECT_FALSE(fs::exists(dir / "X.TMP"));
  // The first call found X.TMP under another case, and the second has nothing left to find.
  EXPECT_FALSE(dos.Delete("x.tmp"));
  EXPECT_EQ(dos.lastError, pc::doserr::FileNotFound);
}

}  // namespace
