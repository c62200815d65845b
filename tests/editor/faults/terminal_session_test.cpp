// The real editor in a terminal (a tmux pane), as the game is tested there:
// Ctrl+\ is a key, not the end of the program, and however the editor ends, the
// terminal is left with the modes it had (stty -g before and after), out of the
// full screen and with its cursor shown. Skipped where tmux is not installed.
// Only with the terminal frontend built.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/support/terminal_pane.h"

namespace {

using test_support::TerminalPane;

TEST(EditorTerminalSession, CtrlBackslashIsAKeyAndEveryEndingRestoresTheTerminal) {
  if (!TerminalPane::Available()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    const char *what;
    int signal;
    const char *exitCode;  // as the pane's shell reports it
  } cases[] = {
      {"ended by SIGTERM (asked to quit)", SIGTERM, "0"},
      {"ended by SIGHUP (asked to quit)", SIGHUP, "0"},
      {"killed by SIGQUIT", SIGQUIT, "131"},
      // (Under a sanitizer its own handler takes the crash and ends with 1.)
      {"killed by a crash signal", SIGSEGV, nullptr},
  };
  TerminalPane pane("editor_terminal");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(pane.Start("'" OVV_EDITOR_EXE "' --display=terminal '&'"))
        << "the editor did not start";
    const pid_t editor = pane.ProgramPid();
    pane.Tmux("send-keys -t t 'C-\\'");
    // A key after it still reaches the editor: it opens the information screen.
    pane.Tmux("send-keys -t t i");
    EXPECT_TRUE(pane.WaitForText("Current World File")) << pane.Screen();
    EXPECT_FALSE(pane.ProgramEnded()) << "Ctrl+\\ ended the editor: " << pane.ExitCode();
    EXPECT_TRUE(TerminalPane::Alive(editor)) << "the editor is gone after Ctrl+\\";

    ::kill(editor, c.signal);
    ASSERT_TRUE(TerminalPane::WaitFor([&] { return pane.Ended(); })) << "the editor did not end";
    if (c.exitCode)
      EXPECT_EQ(pane.ExitCode(), c.exitCode);
    else
      EXPECT_TRUE(pane.ExitCode() == "139" || pane.ExitCode() == "1") << pane.ExitCode();
    EXPECT_EQ(pane.ModesAfter(), pane.ModesBefore());
    EXPECT_EQ(pane.Pane("#{alternate_on}"), "0") << "still in the full screen";
    EXPECT_EQ(pane.Pane("#{cursor_flag}"), "1") << "the cursor is hidden";
  }
}

}  // namespace
#endif
