// The real editor driven by the headless script's pointer commands: a stroke,
// a grab, a click that places, the sidebar and a menu, the quit question.
#include <gtest/gtest.h>

#include <string>

#include "common/element_ids.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/state/editor.h"
#include "tests/editor/support/vekto_run.h"
#include "tests/support/test_machine.h"

namespace {

TEST(PointerRun, PlaceDragGrabAndPick) {
  editor_test::ProgramRun run("pointer");
  const std::string script =
      "wait 2\n"
      "wheel down      # pattern 1: normal wall\n"
      "drag 5 5 9 5    # a stroke of five\n"
      "key 3           # slot 3\n"
      "rclick 7 5      # grabs the wall into it\n"
      "click 20 10\n"
      "key Space       # plots the slot\n"
      "click 25 12\n"
      "click 64 17     # F1 on the sidebar\n"
      "click 70 7      # Ammo\n"
      "screen placed.txt\n"
      "key s\nkey Enter\n"
      "click 75 6      # Q\n"
      "click 37 13     # the Y of the question\n";
  EXPECT_EQ(run.Editor(script, "'&TOWN.OVV'"), 0) << run.output;
  ASSERT_TRUE(run.Exists("TOWN.OVV")) << run.output;

  testing_support::TestMachine tm;
  tm->dos.root = run.dir;
  editor::Editor e(*tm);
  std::string message;
  ASSERT_TRUE(editor::LoadWorldFile(e, "TOWN.OVV", message)) << message;
  auto at = [&](int x, int y) { return e.board.elementMap[editor::CellIndex(x, y)]; };
  for (int x = 4; x <= 10; ++x)
    EXPECT_EQ(at(x, 5), x >= 5 && x <= 9 ? common::kNormal : common::kEmpty) << x;
  EXPECT_EQ(at(20, 10), common::kNormal);
  EXPECT_EQ(at(25, 12), common::kAmmo);
  // The cursor is where the last click put it.
  EXPECT_EQ(run.DumpAttr("placed.txt", 12, 25) & 0x70, 0x70) << run.DumpRow("placed.txt", 12);
}

// The font editor and the help viewer in the real program: the strip and a
// pixel clicked, the help left by a click outside it.
TEST(PointerRun, FontEditorAndHelpViewer) {
  editor_test::ProgramRun run("pointer-tools");
  const std::string script =
      "wait 2\n"
      "key Alt+C\n"
      "screen before.txt\n"
      "click 43 6      # three characters on\n"
      "click 13 7      # the first pixel\n"
      "screen font.txt\n"
      "key Esc\n"
      "key H\n"
      "click 70 13     # outside the help: leaves it\n"
      "screen after.txt\n"
      "click 75 6      # Q\n"
      "click 37 13     # the Y of the question\n";
  EXPECT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  // The character's number, shown after the title.
  auto shown = [&](const char *dump) {
    const std::string row = run.DumpRow(dump, 5);
    const size_t at = row.find_first_of("0123456789", row.find("Editor"));
    return at == std::string::npos ? -1 : std::stoi(row.substr(at));
  };
  EXPECT_EQ(shown("font.txt"), (shown("before.txt") + 3) % 256) << run.DumpRow("font.txt", 5);
  // The first pixel row of both glyphs is blank: the click set one pixel,
  // drawn two cells wide.
  auto blocks = [&](const char *dump) {
    const std::string row = run.DumpRow(dump, 7);
    int n = 0;
    for (size_t at = row.find("\u2588"); at != std::string::npos; at = row.find("\u2588", at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(blocks("font.txt"), blocks("before.txt") + 2) << run.DumpRow("font.txt", 7);
  EXPECT_EQ(run.DumpRow("after.txt", 4).find("Help"), std::string::npos)
      << run.DumpRow("after.txt", 4);
}

}  // namespace
