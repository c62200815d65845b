// The real editor driven by the headless script's pointer commands: a stroke,
// a grab, a click that places, the sidebar and a menu, the quit question.
#include <gtest/gtest.h>

#include <string>

#include "common/element_ids.h"
#include "editor/core/editor.h"
#include "editor/core/world_store.h"
#include "tests/editor/support/vekto_run.h"
#include "tests/support/test_machine.h"

namespace {

TEST(PointerRun, PlaceDragGrabAndPick) {
  editor_test::ProgramRun run("pointer");
  const std::string script = "wait 2\n"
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
  auto at = [&](int x, int y) {
    return e.board.elementMap[editor::CellIndex(x, y)];
  };
  for (int x = 4; x <= 10; ++x)
    EXPECT_EQ(at(x, 5), x >= 5 && x <= 9 ? common::kNormal : common::kEmpty)
        << x;
  EXPECT_EQ(at(20, 10), common::kNormal);
  EXPECT_EQ(at(25, 12), common::kAmmo);
  // The cursor is where the last click put it.
  EXPECT_EQ(run.DumpAttr("placed.txt", 12, 25) & 0x70, 0x70)
      << run.DumpRow("placed.txt", 12);
}

} // namespace
