// The real editor binary, headless, driven by scripts from start to save.
#include <gtest/gtest.h>

#include <string>

#include "tests/editor/support/vekto_run.h"

namespace {

using editor_test::ProgramRun;

TEST(VektoRun, WithoutTheLauncherMarkItWarnsAndEndsOnAnyKeyButY) {
  ProgramRun run("warning");
  EXPECT_EQ(run.Editor("wait 2\nscreen warn.txt\nkey n\n", "TOWN.OVV"), 0) << run.output;
  EXPECT_NE(run.DumpRow("warn.txt", 2).find("If you have Windows XP or 2000 press [Y] to continue,"),
            std::string::npos);
  EXPECT_NE(run.DumpRow("warn.txt", 3).find("otherwise please run VEKTO.BAT to start the editor..."),
            std::string::npos);
  EXPECT_NE(run.DumpRow("warn.txt", 4).find("Press any other key to exit..."), std::string::npos);
  EXPECT_EQ(run.DumpAttr("warn.txt", 2, 14), 0x4E);
  EXPECT_FALSE(run.Exists("VEKTO.CFG"));
}

TEST(VektoRun, NewWorldShowsTheSidebar) {
  ProgramRun run("sidebar");
  EXPECT_EQ(run.Editor("wait 2\nscreen new.txt\nkey q\nkey y\n", "'&'"), 0) << run.output;
  const struct {
    int row;
    const char *text;
  } rows[] = {{2, "VEK Tolvane"}, {5, " N  New"},       {5, " H  Help"},   {6, " Q  Quit"},
              {7, " I  Info"},    {9, " W  World info"}, {14, " Tab  Draw"}, {21, " F5  Object Lib"}};
  for (const auto &r : rows)
    EXPECT_NE(run.DumpRow("new.txt", r.row).find(r.text), std::string::npos) << r.row << ": " << r.text;
  EXPECT_EQ(run.DumpAttr("new.txt", 5, 62), 0x70); // odd row key cap
  EXPECT_EQ(run.DumpAttr("new.txt", 6, 62), 0x30); // even row key cap
  EXPECT_EQ(run.DumpAttr("new.txt", 14, 68), 0x17); // draw mode off
  EXPECT_TRUE(run.Exists("VEKTO.CFG"));
  EXPECT_FALSE(run.Exists("UNTITLED.OVV")); // nothing saved unasked
}

} // namespace
