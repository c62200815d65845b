// The real editor, headless: an object's program written in the program editor (wrapping, a
// block exported, a file imported, the whole exported), saved, and run by the game; the stat
// editor's values as the saved world holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/support/vekto_run.h"
#include "tests/editor/support/world_reader.h"

namespace {

using editor_test::ProgramRun;
using editor_test::ReadWorldBytes;

std::vector<uint8_t> Bytes(const std::string &s) { return {s.begin(), s.end()}; }

std::string Repeat(const std::string &s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(VektoPrograms, ProgramWrittenInTheEditorIsSavedAndRunByTheGame) {
  ProgramRun run("program");
  run.WriteText("IMPORT.TXT", "'imported one\r\n'imported two\r\n");
  const std::string script =
      "key Right\nkey Right\n"
      "key F2\nkey o\n"  // an object east of the player, its settings open
      "key Enter\n"      // Edit Program
      "type @mover\nkey Enter\ntype /e\nkey Enter\ntype #end\nkey Enter\n"
      "type 'a comment line that is long enough to wrap over the edge\n"
      "wait 2\nscreen typed.txt\n"
      "key F8\nkey Up\nkey F7\n"  // the two comment lines marked
      "key F10\n" +
      Repeat("key Del\n", 10) +  // the name EXPORT.TXT cleared
      "type BLOCK.TXT\nkey Enter\n"
      "key F9\n"
      "key F2\ntype I\nkey Enter\n"  // IMPORT.TXT, before the comment
      "wait 2\nscreen imported.txt\n"
      "key F3\nkey Enter\n"  // EXPORT.TXT
      "key Esc\n"
      "key s\nkey Enter\n"
      "key q\nkey y\n";
  ASSERT_EQ(run.Editor(script, "'&'"), 0) << run.output;

  // The wrapped line, coloured: a comment in its own colour, the pointer rows around line 5.
  EXPECT_NE(run.DumpRow("typed.txt", 12).find("'a comment line that is long enough to"),
            std::string::npos);
  EXPECT_NE(run.DumpRow("typed.txt", 13).find("wrap over the edge"), std::string::npos);
  EXPECT_NE(run.DumpRow("typed.txt", 22).find("Line: 5/5"), std::string::npos)
      << run.DumpRow("typed.txt", 22);
  EXPECT_NE(run.DumpAttr("typed.txt", 9, 10),
            run.DumpAttr("typed.txt", 12, 10));  // label and comment differ

  const std::string program =
      "@mover\r/e\r#end\r'imported one\r'imported two\r"
      "'a comment line that is long enough to\rwrap over the edge\r";
  EXPECT_EQ(run.Read("BLOCK.TXT"),
            Bytes("'a comment line that is long enough to\r\nwrap over the edge\r\n"));
  EXPECT_EQ(run.Read("EXPORT.TXT"),
            Bytes("@mover\r\n/e\r\n#end\r\n'imported one\r\n'imported two\r\n"
                  "'a comment line that is long enough to\r\nwrap over the edge\r\n"));
  const auto world = ReadWorldBytes(run.Read("UNTITLED.OVV"));
  ASSERT_TRUE(world.ok);
  const auto *object = world.boards.at(0).StatAt(32, 13);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->program, program);
  EXPECT_EQ(object->programLength, static_cast<int>(program.size()));

  // In the game the object walks one step east once play begins.
  ASSERT_EQ(run.Game("key k\nkey c\nwait 20\nkey p\nwait 10\nkey Left\nwait 20\nscreen play.txt\n",
                     "UNTITLED"),
            0)
      << run.output;
  EXPECT_EQ(run.DumpRow("play.txt", 13).substr(0, 37), std::string(28, ' ') + "☻   ☻")
      << run.DumpRow("play.txt", 13);
}

// A program pasted into the program editor goes in whole, longer than the
// key queue holds; the world saved under a name without an extension is a
// world the game plays by that name.
TEST(VektoPrograms, PastedProgramIsSavedWholeUnderANameWithoutExtension) {
  ProgramRun run("paste");
  const std::string program = "@singer\r#play cdefgab+cdefgab+c\r#end\r'pasted whole\r";
  const std::string script =
      "key Right\nkey Right\n"
      "key F2\nkey o\n"  // an object east of the player, its settings open
      "key Enter\n"      // Edit Program
      "paste @singer\\n#play cdefgab+cdefgab+c\\n#end\\n'pasted whole\n"
      "key Esc\n"
      "key s\n" +
      Repeat("key Del\n", 12) + "type CASTLE\nkey Enter\nkey q\nkey y\n";
  ASSERT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  ASSERT_TRUE(run.Exists("CASTLE.OVV"));
  EXPECT_FALSE(run.Exists("CASTLE"));
  const auto world = ReadWorldBytes(run.Read("CASTLE.OVV"));
  ASSERT_TRUE(world.ok);
  EXPECT_EQ(world.name, "CASTLE");
  const auto *object = world.boards.at(0).StatAt(32, 13);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->program, program);

  EXPECT_EQ(run.Game("key k\nkey c\nwait 20\nscreen title.txt\n", "CASTLE"), 0) << run.output;
  EXPECT_NE(run.DumpRow("title.txt", 9).find("CASTLE"), std::string::npos)
      << run.DumpRow("title.txt", 9);
}

TEST(VektoPrograms, StatEditorValuesReachTheSavedWorld) {
  ProgramRun run("stats");
  const std::string script =
      "key b\nkey End\nkey Enter\n"            // board 1
      "key b\nkey End\nkey Enter\n"            // board 2
      "key b\nkey Home\nkey Enter\n"           // back on board 0
      "key Right\nkey Right\nkey F2\nkey l\n"  // a lion: intelligence up by two
      "key Enter\nkey Enter\nkey Esc\n"
      "key Right\nkey Right\nkey F3\nkey t\n"  // a transporter: next direction
      "key Down\nkey Down\nkey Down\nwait 2\nscreen transporter.txt\nkey Enter\n"
      "wait 2\nscreen turned.txt\nkey Esc\n"
      "key Right\nkey Right\nkey F2\nkey o\n"  // an object: cycle 7
      "key Down\nkey Down\nkey Enter\nkey Del\ntype 7\nkey Enter\nkey Esc\n"
      "key Right\nkey Right\nkey F1\nkey p\n"  // a passage to board 2
      "key Enter\nkey Down\nkey Down\nkey Enter\nkey Esc\n"
      "key s\nkey Enter\nkey q\nkey y\n";
  ASSERT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  EXPECT_NE(run.DumpRow("transporter.txt", 13).find("Direction:"), std::string::npos)
      << run.DumpRow("transporter.txt", 13);
  const auto world = ReadWorldBytes(run.Read("UNTITLED.OVV"));
  ASSERT_TRUE(world.ok);
  ASSERT_EQ(world.boards.size(), 3u);
  const auto &b = world.boards[0];
  const auto *lion = b.StatAt(32, 13), *transporter = b.StatAt(34, 13), *object = b.StatAt(36, 13),
             *passage = b.StatAt(38, 13);
  ASSERT_TRUE(lion && transporter && object && passage);
  EXPECT_EQ(b.ElementAt(32, 13), 41);
  EXPECT_EQ(lion->p1, 6);  // placed with 4 (shown 5), two Enters
  EXPECT_EQ(b.ElementAt(34, 13), 30);
  EXPECT_NE(run.DumpRow("turned.txt", 13), run.DumpRow("transporter.txt", 13));
  EXPECT_TRUE(transporter->stepX != 0 || transporter->stepY != 0)
      << transporter->stepX << "," << transporter->stepY;
  EXPECT_EQ(object->cycle, 7);
  EXPECT_EQ(b.ElementAt(38, 13), 11);
  EXPECT_EQ(passage->p3, 2);
}

}  // namespace
