// Both programs started in a terminal they cannot drive (a pseudo-terminal of their own, with
// TERM chosen by the test): they say so, and what to do instead, and end with an error status
// rather than drawing over a terminal that cannot show the screen. Only with the terminal
// frontend built.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

struct Ran {
  std::string output;  // what the terminal received
  int code = -1;       // the exit code; -1 when the program had to be stopped
};

// Runs the program with --display=terminal on a new pseudo-terminal, TERM set to term (unset
// when empty), for at most ten seconds.
Ran RunInTerminal(const std::string& program, const std::string& term) {
  Ran ran;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return ran;
  if (pid == 0) {
    if (term.empty()) {
      ::unsetenv("TERM");
    } else {
      ::setenv("TERM", term.c_str(), 1);
    }
    ::execl(program.c_str(), program.c_str(), "--display=terminal", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) {
      ran.output.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;  // the program is gone (EIO once the last writer closed)
    }
  }
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (ended == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  } else if (WIFEXITED(status)) {
    ran.code = WEXITSTATUS(status);
  }
  ::close(master);
  return ran;
}

TEST(TerminalStart, ATerminalThatCannotShowTheScreenIsRefusedWithWhatToDo) {
  const struct {
    const char* what;
    const char* term;
    const char* says;
  } terms[] = {
      {"no cursor addressing", "dumb", "TERM=dumb cannot move the cursor"},
      {"no description", "no-such-terminal-here", "no description of TERM=no-such-terminal-here"},
      {"no TERM at all", "", "TERM does not say what it is"},
  };
  for (const char* program : {OVV_GAME_EXE, OVV_EDITOR_EXE}) {
    for (const auto& t : terms) {
      SCOPED_TRACE(std::string(program) + ", " + t.what);
      const Ran ran = RunInTerminal(program, t.term);
      EXPECT_EQ(ran.code, 2) << ran.output;
      EXPECT_NE(ran.output.find("this terminal cannot show the screen"), std::string::npos)
          << ran.output;
      EXPECT_NE(ran.output.find(t.says), std::string::npos) << ran.output;
      EXPECT_NE(ran.output.find("--display=sdl"), std::string::npos) << ran.output;
      EXPECT_EQ(ran.output.find('\033'), std::string::npos) << "the screen was drawn on";
    }
  }
}

}  // namespace
#endif
