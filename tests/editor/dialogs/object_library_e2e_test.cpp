// The object library and the help viewer reached through the real editor's
// keys.
#include <gtest/gtest.h>

#include <string>

#include "pc/cp437.h"
#include "tests/editor/support/vekto_run.h"

namespace {

using editor_test::ProgramRun;

// The character shown at a column (1-based) of a dump's row.
char32_t CellAt(const std::string &row, int col) {
  // One shown character can take several bytes in the UTF-8 dump, so the row is decoded before
  // columns are counted. A row that does not decode, or that is shorter than the column, gives 0,
  // which matches no expected character.
  const auto text = pc::DecodeUtf8(row);
  return text && static_cast<size_t>(col) <= text->size() ? (*text)[static_cast<size_t>(col - 1)]
                                                          : 0;
}

// A data line holds the count of program lines, the character, the foreground, the background, two
// steps and the cycle. The Guard has 2 program lines, character 71 ('G') and colour 20 on 1.
const char *kLibrary =
    "Test things\r\n"
    "*made for the tests\r\n"
    "Smiley\r\n"
    "1,2,14,1,0,0,3\r\n"
    "@smiley\r\n"
    "Guard\r\n"
    "2,71,20,1,1,0,2\r\n"
    "@guard\r\n"
    "#end\r\n";

// The cursor starts on the player's cell, where F5 opens no file list, so the script steps right
// before it tries again. The last F5 leaves the list by Esc over the guard already placed, which
// must survive.
TEST(VektoLibrary, F5PlacesTheChosenObjectAtTheCursor) {
  ProgramRun run("library");
  run.WriteText("LIB.OVL", kLibrary);
  const std::string script =
      "wait 2\n"
      "key F5\nscreen refused.txt\n"
      "key Right\n"  // off the player's cell
      "key F5\nscreen files.txt\n"
      "key Enter\nscreen list.txt\n"
      "key Down\nkey Enter\nscreen placed.txt\n"
      "key F5\nkey Enter\nkey Esc\nscreen kept.txt\n"
      "key q\nkey y\n";
  ASSERT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  EXPECT_FALSE(run.DumpRowHas("refused.txt", 4, "Select A File:"))
      << "nothing is placed over the player";
  EXPECT_TRUE(run.DumpRowHas("files.txt", 4, "Select A File:"));
  EXPECT_TRUE(run.DumpRowHas("files.txt", 13, "LIB.OVL"));
  EXPECT_TRUE(run.DumpRowHas("files.txt", 13, "Test things"));
  EXPECT_TRUE(run.DumpRowHas("list.txt", 4, "Select An Object:"));
  EXPECT_TRUE(run.DumpRowHas("list.txt", 13, "Smiley"));
  EXPECT_TRUE(run.DumpRowHas("list.txt", 14, "Guard"));
  // The look at column 51 has the object's own colour: 20 is 4 plus blinking, so 20 on 1 gives
  // 0x80 + 0x10 + 4 = 0x94.
  EXPECT_EQ(run.DumpAttr("list.txt", 14, 51), 0x94) << "blinking red on blue";
  // The guard stands at the cursor, in its own colour.
  EXPECT_EQ(CellAt(run.DumpRow("placed.txt", 13), 31), U'G');
  EXPECT_EQ(run.DumpAttr("placed.txt", 13, 31), 0x94);
  EXPECT_FALSE(run.DumpRowHas("placed.txt", 4, "Select An Object:"));
  // Escape in the list places nothing: the guard is still there.
  EXPECT_EQ(CellAt(run.DumpRow("kept.txt", 13), 31), U'G');
}

// The selected line stays on row 13 and the topic's link stands on row 20, so seven Downs bring it
// to the selection before Enter follows it.
TEST(VektoHelp, HOpensTheShippedHelpAndItsLinksLead) {
  ProgramRun run("help");
  const std::string script =
      "wait 2\n"
      "key h\nscreen contents.txt\n"
      "key Down\nkey Down\nkey Down\nkey Down\n"
      "key Down\nkey Down\nkey Down\n"
      "key Enter\nscreen topic.txt\n"
      "key Esc\nscreen closed.txt\n"
      "key q\nkey y\n";
  ASSERT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  EXPECT_TRUE(run.DumpRowHas("contents.txt", 4, "VEK Tolvane Help"));
  EXPECT_TRUE(run.DumpRowHas("contents.txt", 22, "Press [P] to Print"));
  EXPECT_TRUE(run.DumpRowHas("contents.txt", 13, "VEK Tolvane Help"));
  EXPECT_TRUE(run.DumpRowHas("contents.txt", 20, "Moving and drawing"));
  EXPECT_TRUE(run.DumpRowHas("topic.txt", 13, "Moving and drawing"));
  EXPECT_FALSE(run.DumpRowHas("topic.txt", 12, "Patterns"))
      << "the contents section does not show above the topic";
  EXPECT_FALSE(run.DumpRowHas("closed.txt", 4, "VEK Tolvane Help"));
}

}  // namespace
