// The editor's own keys in a terminal (a tmux pane): Ctrl+Z is its undo, not the terminal's
// suspend, and Ctrl+C its replace-all, not the terminal's interrupt, so an author in a terminal
// has the keys one in the window has. Skipped where tmux is
// not installed. Only with the terminal frontend built.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/terminal_pane.h"

namespace {

using test_support::TerminalPane;

// The pane's characters, a line each (the cursor shows only in colours, so it is not there).
std::vector<std::string> Lines(TerminalPane &pane) {
  std::vector<std::string> lines;
  std::istringstream in(pane.Tmux("capture-pane -p -t t"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits for the pane to show something other than before (a key needs time to be read).
std::vector<std::string> LinesAfter(TerminalPane &pane, const std::vector<std::string> &before) {
  std::vector<std::string> now;
  TerminalPane::WaitFor([&] {
    now = Lines(pane);
    return now != before;
  });
  return now;
}

TEST(EditorTerminalKeys, CtrlZUndoesAndCtrlCReplacesAll) {
  if (!TerminalPane::Available()) GTEST_SKIP() << "tmux is not installed";
  TerminalPane pane("editor_keys");
  // The plot's recovery copy stays in the scratch folder.
  ASSERT_TRUE(pane.Start("VEKTO_RECOVERY_DIR=\"$PWD\" '" OVV_EDITOR_EXE "' --display=terminal '&'"))
      << "the editor did not start";
  // Off the player's cell, where a new world's cursor starts.
  pane.Tmux("send-keys -t t Right");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::vector<std::string> empty = Lines(pane);
  pane.Tmux("send-keys -t t Space");
  const std::vector<std::string> plotted = LinesAfter(pane, empty);
  ASSERT_NE(plotted, empty) << "Space plotted nothing";
  pane.Tmux("send-keys -t t C-z");
  const std::vector<std::string> undone = LinesAfter(pane, plotted);
  EXPECT_EQ(undone, empty) << "Ctrl+Z did not undo the plot";
  // Every empty cell like the cursor's becomes the pattern.
  pane.Tmux("send-keys -t t C-c");
  const std::vector<std::string> filled = LinesAfter(pane, undone);
  EXPECT_FALSE(pane.ProgramEnded()) << "Ctrl+C ended the editor: " << pane.ExitCode();
  ASSERT_GT(filled.size(), 15u);
  EXPECT_NE(filled[15].find("\u2588\u2588\u2588\u2588"), std::string::npos) << filled[15];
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
  // One key at a time: the editor's main loop acts on the last of the keys that come together.
  for (const char *key : {"Right", "Right", "F2", "o", "Enter", "@", "x", "Enter", "'#end'", "Up",
                          "F7", "Down", "F8", "C-c"}) {
    pane.Tmux(std::string("send-keys -t t ") + key);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_FALSE(pane.ProgramEnded()) << "Ctrl+C ended the editor: " << pane.ExitCode();
  EXPECT_EQ(pane.Tmux("show-buffer"), "@x\n#end\n");
}

}  // namespace
#endif
