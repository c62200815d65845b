// The editor's own keys in a terminal (a tmux pane): Ctrl+Z is its undo, not the terminal's
// suspend, and Ctrl+C its replace-all, not the terminal's interrupt, so an author in a terminal
// has the keys one in the window has. Skipped where tmux is
// not installed. Only with the terminal frontend built.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/terminal_pane.h"

namespace {

using test_support::TerminalPane;

// Off the player's cell, where a new world's cursor starts: text entry takes every key in turn,
// where the main loop acts on the last of the keys that come together.
const std::vector<TerminalPane::Step> kOffThePlayer = {{"F4", "Enter text"},
                                                       {"Right Escape", "Enter text", false}};

TEST(EditorTerminalKeys, CtrlZUndoesAndCtrlCReplacesAll) {
  if (!TerminalPane::Available()) GTEST_SKIP() << "tmux is not installed";
  TerminalPane pane("editor_keys");
  // The plot's recovery copy stays in the scratch folder.
  ASSERT_TRUE(pane.Start("VEKTO_RECOVERY_DIR=\"$PWD\" '" OVV_EDITOR_EXE "' --display=terminal '&'"))
      << "the editor did not start";
  ASSERT_EQ(pane.Steps(kOffThePlayer), "");
  // The player and the solid wall plotted east of it; then every empty cell like the cursor's
  // becomes the pattern.
  const std::string plotted = "\u263B\u2588";
  std::string walls;
  for (int i = 0; i < 60; ++i) walls += "\u2588";
  ASSERT_EQ(pane.Steps({{"Space", plotted}, {"C-z", plotted, false}, {"C-c", walls}}), "");
  EXPECT_FALSE(pane.ProgramEnded()) << "Ctrl+C ended the editor: " << pane.ExitCode();
  ASSERT_EQ(pane.Steps({{"q", "Are you sure"}}), "");
  pane.Tmux("send-keys -t t y");
  ASSERT_TRUE(TerminalPane::WaitFor([&] { return pane.Ended(); })) << "the editor did not end";
  EXPECT_EQ(pane.ExitCode(), "0");
  EXPECT_EQ(pane.ModesAfter(), pane.ModesBefore());
}

// In the program editor Ctrl+C copies the marked block, to the terminal's clipboard (here tmux's
// buffer), as Ctrl+Ins does.
TEST(EditorTerminalKeys, CtrlCCopiesInTheProgramEditor) {
  if (!TerminalPane::Available()) GTEST_SKIP() << "tmux is not installed";
  TerminalPane pane("editor_copy");
  ASSERT_TRUE(pane.Start("VEKTO_RECOVERY_DIR=\"$PWD\" TERM=tmux-256color '" OVV_EDITOR_EXE
                         "' --display=terminal '&'"))
      << "the editor did not start";
  pane.Tmux("set -g set-clipboard on");
  ASSERT_EQ(pane.Steps(kOffThePlayer), "");
  // An object there, its program: two lines, the first marked to the last.
  ASSERT_EQ(pane.Steps({{"F2", "Beasts:"},
                        {"o", "Edit Program"},
                        {"Enter", "Object Program Editor"},
                        {"@ x Enter '#end'", "Line: 2/2"},
                        {"Up F7", "Line: 1/2"}}),
            "");
  pane.Tmux("send-keys -t t Down F8 C-c");
  EXPECT_TRUE(TerminalPane::WaitFor([&] { return pane.Tmux("show-buffer") == "@x\n#end\n"; }))
      << pane.Tmux("show-buffer");
  EXPECT_FALSE(pane.ProgramEnded()) << "Ctrl+C ended the editor: " << pane.ExitCode();
}

}  // namespace
#endif
