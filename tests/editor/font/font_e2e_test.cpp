// The font editor in the real program, headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/font/font_loader.h"
#include "pc/font.h"
#include "tests/editor/support/vekto_run.h"
#include "tests/editor/support/world_bytes.h"

namespace {

using editor_test::ProgramRun;

TEST(FontEditorRun, AltCOpensTheEditorAndEscGivesTheBoardBack) {
  ProgramRun run("font-open");
  const std::string script =
      "wait 2\nscreen board.txt\nkey Alt+C\nkey +\nscreen font.txt\n"
      "key Esc\nscreen back.txt\nkey q\nkey y\n";
  ASSERT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  EXPECT_NE(run.DumpRow("font.txt", 5).find("DOS Font Editor"), std::string::npos);
  EXPECT_NE(run.DumpRow("font.txt", 5).find("  1"), std::string::npos);
  EXPECT_NE(run.DumpRow("font.txt", 21).find("S - Save font file"), std::string::npos);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(run.DumpRow("back.txt", row), run.DumpRow("board.txt", row)) << row;
}

TEST(FontEditorRun, SavedFontProgramHoldsTheEdit) {
  ProgramRun run("font-save");
  // Character 0 is blank in the standard font: negative makes it solid.
  const std::string script = "wait 2\nkey Alt+C\nkey n\nkey s\nkey Enter\nkey Esc\nkey q\nkey y\n";
  ASSERT_EQ(run.Editor(script, "'&'"), 0) << run.output;
  const std::vector<uint8_t> file = run.Read("FONT.COM");
  ASSERT_EQ(file.size(), pc::Font::kProgramBytes);
  EXPECT_EQ(file[0], 0xEB);
  // Character 0's rows open the glyph table, right after the loader block.
  const auto glyph = file.begin() + editor::kFontLoaderBytes;
  EXPECT_TRUE(std::all_of(glyph, glyph + pc::Font::kHeight, [](uint8_t b) { return b == 0xFF; }));
}

// A world whose font program cannot be read loads with the standard font and
// says so, whether the editor starts on it or L loads it.
TEST(FontEditorRun, AWorldWhoseFontCannotBeReadSaysSo) {
  std::vector<uint8_t> world = editor_test::World({editor_test::Board{}});
  const std::string font = "GONE.COM";
  std::copy(font.begin(), font.end(), world.begin() + 267);
  struct Case {
    const char *what;
    const char *keys;
    const char *commandLine;
  } cases[] = {
      {"the world it starts on", "", "'&FONTED.OVV'"},
      {"a world loaded with L", "key l\nkey Enter\n", "'&'"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run("font-gone");
    run.Write("FONTED.OVV", world);
    ASSERT_EQ(run.Editor(std::string("wait 2\n") + c.keys + "screen m.txt\nkey Esc\nscreen b.txt\n",
                         c.commandLine),
              0)
        << run.output;
    std::string shown, after;
    for (int row = 1; row <= 25; ++row) {
      shown += run.DumpRow("m.txt", row);
      after += run.DumpRow("b.txt", row);
    }
    EXPECT_NE(shown.find("Font GONE.COM could not be read; the"), std::string::npos) << shown;
    EXPECT_NE(shown.find("standard font is used"), std::string::npos) << shown;
    EXPECT_EQ(after.find("could not be read"), std::string::npos) << after;
  }
}

}  // namespace
