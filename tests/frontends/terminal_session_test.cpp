// The real game in a terminal (a tmux pane): Ctrl+\ is a key, not the end of the program, and
// however the program ends, the terminal is left with the modes it had (stty -g before and
// after), out of the full screen and with its cursor shown. Skipped where tmux is not installed.
// Only with the terminal frontend built.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Polls until ready() holds, for at most ten seconds.
template <class Ready>
bool WaitFor(Ready ready) {
  for (int i = 0; i < 1000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class TerminalSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const std::string id = std::to_string(::getpid()) + "_" + std::to_string(counter_++);
    socket_ = "ovv_terminal_" + id;
    dir_ = fs::temp_directory_path() / ("terminal_session_" + id);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "OVV.DAT").close();
  }
  void TearDown() override {
    if (socket_.empty()) return;
    Tmux("kill-server");
    fs::remove_all(dir_);
  }

  std::string Tmux(const std::string& args) {
    const std::string command = "env -u TMUX tmux -L " + socket_ + " " + args + " 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      ::pclose(p);
    }
    return out;
  }
  std::string Pane(const std::string& format) { return Trimmed(Tmux("display-message -p -t t '" + format + "'")); }

  // Starts the game in a new pane, between two readings of the terminal's modes.
  void Start() {
    std::ofstream(dir_ / "run.sh") << "cd '" << dir_.string() << "'\n"
                                   << "ulimit -c 0\n"
                                      // The shell outlives a key that ends the game (the caught
                                      // signals are not passed on as ignored).
                                      "trap true INT QUIT\n"
                                      "stty -g > before.txt\n"
                                      "echo $$ > shell.pid\n"
                                      "'" OVV_GAME_EXE
                                      "' --display=terminal --seed 1\n"
                                      "echo $? > rc.txt\n"
                                      "stty -g > after.txt\n"
                                      "sleep 60\n";
    Tmux("-f /dev/null new-session -d -s t -x 100 -y 30 'sh " + (dir_ / "run.sh").string() + "'");
    // The game is up once its screen is drawn in the full-screen mode.
    ASSERT_TRUE(WaitFor([&] { return Pane("#{alternate_on}") == "1" && Pane("#{pane_pid}") != ""; }))
        << "the game did not start";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(dir_ / "shell.pid") && GamePid() > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  pid_t GamePid() {
    const std::string shell = Trimmed(Slurp(dir_ / "shell.pid"));
    if (shell.empty()) return 0;
    std::istringstream children(Slurp("/proc/" + shell + "/task/" + shell + "/children"));
    long pid = 0;
    children >> pid;
    return static_cast<pid_t>(pid);
  }
  static bool Alive(pid_t pid) {
    const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z';
  }
  bool Ended() { return fs::exists(dir_ / "after.txt") && !Slurp(dir_ / "after.txt").empty(); }

  fs::path dir_;
  std::string socket_;
  static int counter_;
};
int TerminalSession::counter_ = 0;

TEST_F(TerminalSession, CtrlBackslashIsAKeyAndEveryEndingRestoresTheTerminal) {
  struct Case {
    const char* what;
    int signal;
  } cases[] = {
      {"ended by SIGTERM (asked to quit)", SIGTERM},
      {"ended by SIGHUP (asked to quit)", SIGHUP},
      {"killed by SIGQUIT", SIGQUIT},
      {"killed by a crash signal", SIGSEGV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    if (HasFatalFailure()) return;
    const pid_t game = GamePid();
    Tmux("send-keys -t t 'C-\\'");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(fs::exists(dir_ / "rc.txt")) << "Ctrl+\\ ended the game: " << Slurp(dir_ / "rc.txt");
    EXPECT_TRUE(Alive(game)) << "the game is gone after Ctrl+\\";

    ::kill(game, c.signal);
    ASSERT_TRUE(WaitFor([&] { return Ended(); })) << "the game did not end";
    EXPECT_EQ(Slurp(dir_ / "after.txt"), Slurp(dir_ / "before.txt"));
    EXPECT_EQ(Pane("#{alternate_on}"), "0") << "still in the full screen";
    EXPECT_EQ(Pane("#{cursor_flag}"), "1") << "the cursor is hidden";
    Tmux("kill-server");
    fs::remove(dir_ / "rc.txt");
    fs::remove(dir_ / "after.txt");
    fs::remove(dir_ / "shell.pid");
  }
}

}  // namespace
#endif
