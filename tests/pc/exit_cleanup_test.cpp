// A program ended by a signal in the middle of a save: the temporary file goes with it, and the
// old file stays as it was. Each case runs the save in a child process that the test signals.
#include "pc/exit_cleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "pc/dos.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSavedAfterStop = 41;  // the child's exit code: saved, then asked to quit
constexpr int kSaved = 40;

class SignalledSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("exit_cleanup_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  void Reset() {
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    std::ofstream(dir / "SAVE.OVS") << "old";
  }
  std::string Saved() {
    std::ifstream in(dir / "SAVE.OVS");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int FileCount() {
    return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  // Waits until the save's temporary file is there (the child is in the middle of its save).
  bool TemporaryAppears() {
    for (int i = 0; i < 1000; ++i) {
      if (FileCount() > 1) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // A child that saves SAVE.OVS, held for a while with its temporary written.
  pid_t StartSave(pc::StopSignals mode) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setenv("OVV_TEST_STALL_SAVE_MS", "3000", 1);
    // A program with no other handler (a sanitizer's would report the crash and exit instead).
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, SIG_DFL);
    pc::InstallExitHandlers(mode);
    pc::Dos dos;
    dos.root = dir.string();
    const bool saved = dos.ReplaceFile("SAVE.OVS", std::vector<uint8_t>(100000, 'n'));
    ::_exit(saved ? (pc::StopRequested() ? kSavedAfterStop : kSaved) : 1);
  }

  fs::path dir;
};

TEST_F(SignalledSave, EveryWayOfEndingRemovesTheTemporary) {
  struct Case {
    const char* what;
    pc::StopSignals mode;
    std::vector<int> signals;
    int endedBy;   // the signal the child died of, or 0
    int exitCode;  // when it ended by itself
    bool saved;
  } cases[] = {
      {"headless, SIGTERM", pc::StopSignals::EndAtOnce, {SIGTERM}, SIGTERM, 0, false},
      {"headless, SIGINT", pc::StopSignals::EndAtOnce, {SIGINT}, SIGINT, 0, false},
      {"headless, SIGHUP", pc::StopSignals::EndAtOnce, {SIGHUP}, SIGHUP, 0, false},
      {"SIGQUIT", pc::StopSignals::AskToQuit, {SIGQUIT}, SIGQUIT, 0, false},
      {"SIGPIPE", pc::StopSignals::EndAtOnce, {SIGPIPE}, SIGPIPE, 0, false},
      {"a crash signal sent", pc::StopSignals::AskToQuit, {SIGSEGV}, SIGSEGV, 0, false},
      {"an abort", pc::StopSignals::AskToQuit, {SIGABRT}, SIGABRT, 0, false},
      // Interactive: the first stop lets the save finish and asks the program to quit ...
      {"interactive, one SIGTERM", pc::StopSignals::AskToQuit, {SIGTERM}, 0, kSavedAfterStop, true},
      // ... and a second one, when it does not, ends it at once.
      {"interactive, SIGINT twice", pc::StopSignals::AskToQuit, {SIGINT, SIGINT}, SIGINT, 0, false},
  };
  for (const Case& c : cases) {
    Reset();
    const pid_t pid = StartSave(c.mode);
    ASSERT_TRUE(TemporaryAppears()) << c.what;
    for (int sig : c.signals) {
      ::kill(pid, sig);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (c.endedBy) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endedBy)
          << c.what << ": status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode)
          << c.what << ": status " << status;
    }
    EXPECT_EQ(FileCount(), 1) << c.what;
    EXPECT_EQ(Saved(), c.saved ? std::string(100000, 'n') : "old") << c.what;
  }
}

// A save past the process's file-size limit (ulimit -f) fails as on a full disk; the program goes
// on, with the old file whole and no temporary left. So too a program that installs no handlers
// (a tool that only saves).
TEST_F(SignalledSave, AFileSizeLimitFailsTheSaveAndEndsNothing) {
  constexpr int kFailedAsFull = 42;
  for (const bool handlers : {true, false}) {
    SCOPED_TRACE(handlers ? "with the exit handlers" : "a save alone");
    Reset();
    const pid_t pid = ::fork();
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_DFL);
      const rlimit small{4096, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &small);
      if (handlers) pc::InstallExitHandlers(pc::StopSignals::AskToQuit);
      pc::Dos dos;
      dos.root = dir.string();
      const bool saved = dos.ReplaceFile("SAVE.OVS", std::vector<uint8_t>(100000, 'n'));
      ::_exit(!saved && dos.lastError == pc::doserr::DiskFull ? kFailedAsFull : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kFailedAsFull) << "status " << status;
    EXPECT_EQ(FileCount(), 1);
    EXPECT_EQ(Saved(), "old");
  }
}

// A real fault (not a signal sent): the temporary is removed before the program dies of it.
TEST_F(SignalledSave, ACrashRemovesTheTemporary) {
  const fs::path temp = dir / "SAVE.OVS.~crash";
  const pid_t pid = ::fork();
  if (pid == 0) {
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    pc::InstallExitHandlers(pc::StopSignals::AskToQuit);
    pc::TrackedTemporary tracked(temp.c_str());
    ::close(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
    std::raise(SIGINT);  // asks to quit only: the program carries on to its crash
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child went on past its crash";
  EXPECT_FALSE(fs::exists(temp));
}

}  // namespace
