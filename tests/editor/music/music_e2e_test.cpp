// The music test reached through the real editor: an object placed from a
// library, its program opened from the stat editor, and Alt+T.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor/support/vekto_run.h"

namespace {

using editor_test::ProgramRun;

TEST(VektoMusic, AltTPlaysTheProgramsTunesWithTheLevels) {
  ProgramRun run("music");
  run.WriteText("LIB.OVL",
                "Music\r\n"
                "Singer\r\n"
                "3,2,14,1,0,0,3\r\n"
                "@singer\r\n"
                "/n/e#play icdefgab\r\n"
                "#play hc\r\n");
  const std::string script =
      "wait 2\n"
      "key Right\nkey F5\nkey Enter\nkey Enter\n"  // placed
      "key Enter\nkey Enter\n"                     // stat editor, Edit Program
      "key Alt+T\nscreen playing.txt\n"
      "key V\nscreen lines.txt\n"
      "key Esc\nscreen stopped.txt\n"
      "key Esc\nkey Esc\nkey q\nkey y\n";
  ASSERT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  EXPECT_TRUE(run.DumpRowHas("playing.txt", 5, "Octave: 2"));
  EXPECT_TRUE(run.DumpRowHas("playing.txt", 6, "Length: 8"));
  EXPECT_TRUE(run.DumpRowHas("playing.txt", 7, "VUs (V): Bars"));
  EXPECT_TRUE(run.DumpRowHas("playing.txt", 21, "ABCDEFG012456789"));
  // The notation lies over its own line: "/n/e#play " fills columns 10 to 19.
  EXPECT_EQ(run.DumpAttr("playing.txt", 13, 19), 0x13);
  int lit = 0;
  for (int col = 20; col <= 27; ++col) lit += run.DumpAttr("playing.txt", 13, col) == 0x1F;
  EXPECT_EQ(lit, 1) << "the character being played is white";
  EXPECT_TRUE(run.DumpRowHas("lines.txt", 7, "VUs (V): Lines"));
  // Escape ends the walk: the program editor's own legend is back.
  EXPECT_TRUE(run.DumpRowHas("stopped.txt", 5, "Help"));
  EXPECT_FALSE(run.DumpRowHas("stopped.txt", 5, "Octave"));
}

}  // namespace
