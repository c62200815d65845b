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
  // Each step's keys go once the screen shows what the step before did: the editor's main loop
  // acts on the last of the keys that come together, however slow the machine is.
  const auto send = [&](const std::string &keys) { pane.Tmux("send-keys -t t " + keys); };
  // Two cells east of the player (text entry takes every key in turn), an object there, its
  // program open.
  send("F4");
  ASSERT_TRUE(pane.WaitForText("Enter text")) << pane.Screen();
  send("Right Right Escape");
  ASSERT_TRUE(pane.WaitForNoText("Enter text")) << pane.Screen();
  send("F2");
  ASSERT_TRUE(pane.WaitForText("Beasts:")) << pane.Screen();
  send("o");
  ASSERT_TRUE(pane.WaitForText("Edit Program")) << pane.Screen();
  send("Enter");
  ASSERT_TRUE(pane.WaitForText("Object Program Editor")) << pane.Screen();
  const std::string program =
      "@singer\n#play cdefgab+cdefgab+cdefgab\n' a line longer than the key queue\n#end";
  pane.Tmux("set-buffer -- \"" + program + "\"");
  pane.Tmux("paste-buffer -p -t t");
  ASSERT_TRUE(pane.WaitForText("Line: 4/4")) << pane.Screen();
  // The last two lines marked and copied.
  send("Up");
  ASSERT_TRUE(pane.WaitForText("Line: 3/4")) << pane.Screen();
  send("F7 Down");
  ASSERT_TRUE(pane.WaitForText("Line: 4/4")) << pane.Screen();
  send("F8 C-IC");
  const std::string copied = "' a line longer than the key queue\n#end\n";
  EXPECT_TRUE(TerminalPane::WaitFor([&] { return pane.Tmux("show-buffer") == copied; }))
      << pane.Tmux("show-buffer");
  send("F9 Escape");
  ASSERT_TRUE(pane.WaitForNoText("Object Program Editor")) << pane.Screen();
  send("s");
  ASSERT_TRUE(pane.WaitForText("Type Filename")) << pane.Screen();
  send("Enter");
  ASSERT_TRUE(pane.WaitForNoText("Type Filename")) << pane.Screen();
  send("q");
  ASSERT_TRUE(pane.WaitForText("Are you sure")) << pane.Screen();
  send("y");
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
