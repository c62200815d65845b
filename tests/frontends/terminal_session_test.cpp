// The real game in a terminal (a tmux pane): Ctrl+\ is a key, not the end of the program, and
// however the program ends, the terminal is left with the modes it had (stty -g before and
// after), out of the full screen and with its cursor shown. Skipped where tmux is not installed.
// Only with the terminal frontend built.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "tests/support/terminal_pane.h"

namespace {

using test_support::TerminalPane;

TEST(TerminalSession, CtrlBackslashIsAKeyAndEveryEndingRestoresTheTerminal) {
  if (!TerminalPane::Available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char* what;
    int signal;
  } cases[] = {
      {"ended by SIGTERM (asked to quit)", SIGTERM},
      {"ended by SIGHUP (asked to quit)", SIGHUP},
      {"killed by SIGQUIT", SIGQUIT},
      {"killed by a crash signal", SIGSEGV},
  };
  TerminalPane pane("terminal_session");
  std::ofstream(pane.dir / "OVV.DAT").close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(pane.Start("'" OVV_GAME_EXE "' --display=terminal --seed 1"))
        << "the game did not start";
    const pid_t game = pane.ProgramPid();
    pane.Tmux("send-keys -t t 'C-\\'");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(pane.ProgramEnded()) << "Ctrl+\\ ended the game: " << pane.ExitCode();
    EXPECT_TRUE(TerminalPane::Alive(game)) << "the game is gone after Ctrl+\\";

    ::kill(game, c.signal);
    ASSERT_TRUE(TerminalPane::WaitFor([&] { return pane.Ended(); })) << "the game did not end";
    EXPECT_EQ(pane.ModesAfter(), pane.ModesBefore());
    EXPECT_EQ(pane.Pane("#{alternate_on}"), "0") << "still in the full screen";
    EXPECT_EQ(pane.Pane("#{cursor_flag}"), "1") << "the cursor is hidden";
  }
}

}  // namespace
#endif
