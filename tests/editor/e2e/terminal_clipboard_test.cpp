// The real editor in a terminal (a tmux pane): a paste the terminal brackets reaches the program
// editor whole, however long, and a marked block copied with Ctrl+Ins reaches the terminal's
// clipboard (here tmux's buffer). Skipped where tmux is not installed. Only with the terminal
// frontend built.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>

#include <string>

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
  // Two cells east of the player (text entry takes every key in turn), an object there, its
  // program open.
  ASSERT_EQ(pane.Steps({{"F4", "Enter text"},
                        {"Right Right Escape", "Enter text", false},
                        {"F2", "Beasts:"},
                        {"o", "Edit Program"},
                        {"Enter", "Object Program Editor"}}),
            "");
  const std::string program =
      "@singer\n#play cdefgab+cdefgab+cdefgab\n' a line longer than the key queue\n#end";
  pane.Tmux("set-buffer -- \"" + program + "\"");
  pane.Tmux("paste-buffer -p -t t");
  ASSERT_TRUE(pane.WaitForText("Line: 4/4")) << pane.Screen();
  // The last two lines marked and copied.
  ASSERT_EQ(pane.Steps({{"Up", "Line: 3/4"}, {"F7 Down", "Line: 4/4"}}), "");
  pane.Tmux("send-keys -t t F8 C-IC");
  const std::string copied = "' a line longer than the key queue\n#end\n";
  EXPECT_TRUE(TerminalPane::WaitFor([&] { return pane.Tmux("show-buffer") == copied; }))
      << pane.Tmux("show-buffer");
  ASSERT_EQ(pane.Steps({{"F9 Escape", "Object Program Editor", false},
                        {"s", "Type Filename"},
                        {"Enter", "Type Filename", false},
                        {"q", "Are you sure"}}),
            "");
  pane.Tmux("send-keys -t t y");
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
