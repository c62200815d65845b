// The real game, headless, stopped by a signal while it saves a game: it ends at once, with no
// temporary file left and no half-saved game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& part) {
  for (const auto& n : names)
    if (n.find(part) != std::string::npos) return true;
  return false;
}

TEST(HeadlessSignal, StoppedWhileSavingLeavesNoTemporary) {
  for (int sig : {SIGTERM, SIGINT}) {
    const fs::path dir =
        fs::temp_directory_path() /
        ("headless_signal_" + std::to_string(::getpid()) + "_" + std::to_string(sig));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "OVV.DAT").close();  // no about window at start
    // Play, take the first step (a paused game reads no commands), save under the offered name.
    std::ofstream(dir / "s.txt") << "key k\nkey c\nwait 20\nkey p\nwait 10\nkey Right\nwait 5\n"
                                    "key s\nwait 5\nkey Enter\nwait 50\n";
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(99);
      ::setenv("OVV_TEST_STALL_SAVE_MS", "20000", 1);
      ::execl(OVV_GAME_EXE, OVV_GAME_EXE, "--display=none", "--seed", "1", "--script", "s.txt",
              static_cast<char*>(nullptr));
      ::_exit(98);
    }
    bool saving = false;
    for (int i = 0; i < 1500 && !saving; ++i) {
      saving = Contains(Names(dir), "SAVED.OVS.");
      if (!saving) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(saving) << "the save never started";
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    const auto left = Names(dir);
    EXPECT_FALSE(Contains(left, "SAVED"))
        << "signal " << sig << ": " << left.size() << " files left";
    fs::remove_all(dir);
  }
}

}  // namespace
