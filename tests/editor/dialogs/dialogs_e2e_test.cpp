// The dialogs reached through the real editor's command keys.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor/support/vekto_run.h"

namespace {

using editor_test::ProgramRun;

// The whole script runs before the first check, and each screen line leaves a dump under the file
// name that the checks below read.
TEST(VektoDialogs, InfoDialogsFromTheMainLoop) {
  ProgramRun run("dialogs");
  // The field opens in insert mode with the point on its first character, so Del takes away a
  // character of the old value before -5 is typed in front of the rest.
  const std::string script =
      "wait 2\n"
      "key w\nscreen world.txt\n"
      "key PgDn\nkey Up\nkey Up\nkey Up\nkey Up\n"
      "key Up\nkey Up\nkey Up\nkey Up\n"  // Ammo
      "key Enter\nkey Del\ntype -5\nkey Enter\n"
      "screen ammo.txt\n"
      "key Esc\nscreen closed.txt\n"
      "key a\nkey Down\nkey Down\nkey Enter\n"
      "screen board.txt\nkey Esc\n"
      "key q\nkey y\n";
  ASSERT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  EXPECT_TRUE(run.DumpRowHas("world.txt", 1, "World Info"));
  EXPECT_TRUE(run.DumpRowHas("world.txt", 2, "World Name:"));
  EXPECT_TRUE(run.DumpRowHas("world.txt", 18, "Health:          100"));
  // The dump is UTF-8. It was taken before PgDn and Up, so the arrow is still on the first entry.
  EXPECT_TRUE(run.DumpRowHas("world.txt", 2, "\xE2\x96\xBA World Name:"));  // the arrow
  EXPECT_EQ(run.DumpAttr("world.txt", 2, 5), 0x1B);
  EXPECT_TRUE(run.DumpRowHas("ammo.txt", 16, "Ammo:            -5"));
  EXPECT_FALSE(run.DumpRowHas("closed.txt", 1, "World Info"));
  EXPECT_TRUE(run.DumpRowHas("board.txt", 8, "Board Info"));
  EXPECT_TRUE(run.DumpRowHas("board.txt", 12, "Board Is Dark:       Yes"));
}

}  // namespace
