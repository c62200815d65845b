// The real editor in a terminal (a tmux pane): a paste the terminal brackets reaches the program
// editor whole, however long, and a marked block copied with Ctrl+Ins reaches the terminal's
// clipboard (here tmux's buffer). Skipped where tmux is not installed. Only with the terminal
// frontend built.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "tests/editor/support/world_reader.h"
#include "tests/support/terminal_pane.h"

namespace {

using test_support::TerminalPane;

TEST(EditorTerminalClipboard, APasteGoesInWholeAndACopyReachesTheTerminal) {
  if (!TerminalPane::Available()) GTEST_SKIP() << "tmux is not installed";
  TerminalPane pane("editor_clipboard");
  const std::string dir = pane.dir.string();
  ASSERT_TRUE(pane.Start("VEKTO_RECOVERY_DIR='" + dir +
                         "' TERM=tmux-256color '" OVV_EDITOR_EXE "' --display=terminal '&'"))
      << "the editor did not start";
  pane.Tmux("set -g set-clipboard on");
  // One key at a time: the editor's main loop acts on the last of the keys that come together.
  const auto keys = [&](const std::string &names) {
    std::istringstream each(names);
    for (std::string name; each >> name;) {
      pane.Tmux("send-keys -t t " + name);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  };
  keys("Right Right F2 o");  // an object east of the player, its settings open
  keys("Enter");             // Edit Program
  const std::string program =
      "@singer\n#play cdefgab+cdefgab+cdefgab\n' a line longer than the key queue\n#end";
  pane.Tmux("set-buffer -- \"" + program + "\"");
  pane.Tmux("paste-buffer -p -t t");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  keys("Up F7 Down F8 C-IC F9");  // the last two lines marked and copied
  EXPECT_EQ(pane.Tmux("show-buffer"), "' a line longer than the key queue\n#end\n");
  keys("Escape");
  keys("s Enter");
  keys("q y");
  ASSERT_TRUE(TerminalPane::WaitFor([&] { return pane.Ended(); })) << "the editor did not end";
  EXPECT_EQ(pane.ModesAfter(), pane.ModesBefore());

  const auto world = editor_test::ReadWorldBytes(std::vector<uint8_t>([&] {
    const std::string bytes = TerminalPane::Slurp(pane.dir / "UNTITLED.OVV");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  }()));
  ASSERT_TRUE(world.ok);
  const auto *object = world.boards.at(0).StatAt(32, 13);
  ASSERT_NE(object, nullptr);
  std::string saved = program + "\r";
  for (char &c : saved)
    if (c == '\n') c = '\r';
  EXPECT_EQ(object->program, saved);
}

}  // namespace
#endif
