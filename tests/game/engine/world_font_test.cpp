// A world's own font: the font program its header names, looked for beside the world, shown while
// that world is; the standard font otherwise, told once when the named one cannot be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "game/engine/world_font.h"
#include "pc/font.h"
#include "tests/game/world/world_fixture.h"

namespace world_test {
namespace {

constexpr size_t kFontNameAt = 2;  // the name's first byte in WorldInfo's last reserved bytes

// The standard font with the glyph of `ch` turned negative: a font that shows where it is used.
std::vector<uint8_t> FontWithNegative(uint8_t ch) {
  std::vector<uint8_t> table(pc::kStandardFont, pc::kStandardFont + pc::Font::kBytes);
  for (int r = 0; r < pc::Font::kHeight; ++r) table[ch * pc::Font::kHeight + r] ^= 0xFF;
  return table;
}

// A font program as the world editor writes it: loader block, glyph table, a zero byte.
std::vector<uint8_t> FontProgram(const std::vector<uint8_t>& table) {
  std::vector<uint8_t> program(pc::Font::kProgramBytes, 0x90);
  std::copy(table.begin(), table.end(), program.end() - 1 - pc::Font::kBytes);
  program.back() = 0;
  return program;
}

class WorldFontTest : public WorldTest {
 protected:
  // Saves the world as name + ".OVV" with its header naming font (the bytes the editor keeps it
  // in, which the game keeps and writes as they are).
  void SaveNaming(const std::string& name, const std::string& font) {
    auto& field = g.world.info.reserved2;
    std::fill(field.begin() + kFontNameAt, field.end(), 0);
    std::copy(font.begin(), font.end(), field.begin() + kFontNameAt);
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    SaveWorld(g, name, ".OVV");
  }
  bool Shows(const std::vector<uint8_t>& table) {
    return std::equal(table.begin(), table.end(), m->font.Table().begin());
  }
  bool ShowsStandardFont() {
    return std::equal(pc::kStandardFont, pc::kStandardFont + pc::Font::kBytes,
                      m->font.Table().begin());
  }
  // What loading the world twice (as the title screen and then play do) tells on standard
  // error.
  std::string LoadTwice(const std::string& name) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadWorld(g, name, ".OVV", true));
    EXPECT_TRUE(LoadWorld(g, name, ".OVV", false));
    return testing::internal::GetCapturedStderr();
  }

  const std::vector<uint8_t> fancy = FontWithNegative('A');
};

TEST_F(WorldFontTest, TheFontProgramItNamesBesideItIsShown) {
  struct Case {
    const char* world;
    const char* named;
    const char* file;
  };
  const Case cases[] = {
      {"TOWN", "FANCY.COM", "FANCY.COM"},
      {"TOWN", "fancy.com", "FANCY.COM"},  // names are found whatever their case
      {"maps/TOWN", "FANCY.COM", "maps/FANCY.COM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world + std::string(" ") + c.named);
    SaveNaming(c.world, c.named);
    Write(c.file, FontProgram(fancy));
    EXPECT_EQ(LoadTwice(c.world), "");
    EXPECT_TRUE(Shows(fancy));
    std::filesystem::remove(Path(c.file));
    UseStandardFont(g);
  }
}

TEST_F(WorldFontTest, AFontItCannotHaveLeavesTheStandardFontAndIsToldOnce) {
  struct Case {
    const char* what;
    const char* world;
    const char* named;
    const char* file;  // where the font program is, if anywhere
    size_t bytes;      // how much of the font program is written there
    const char* told;
  };
  const Case cases[] = {
      {"missing", "TOWN", "FANCY.COM", nullptr, 0,
       "ovvek: FANCY.COM, the font of TOWN.OVV, is not in its folder; the standard font is used\n"},
      {"too short", "TOWN", "FANCY.COM", "FANCY.COM", 100,
       "ovvek: FANCY.COM, the font of TOWN.OVV, is not a font program (100 bytes); the standard "
       "font is used\n"},
      {"beside the program, not the world", "maps/TOWN", "FANCY.COM", "FANCY.COM",
       pc::Font::kProgramBytes,
       "ovvek: maps/FANCY.COM, the font of maps/TOWN.OVV, is not in its folder; the standard "
       "font is used\n"},
      {"a path out of the world's folder", "maps/TOWN", "../FANCY.COM", "FANCY.COM",
       pc::Font::kProgramBytes,
       "ovvek: maps/FANCY.COM, the font of maps/TOWN.OVV, is not in its folder; the standard "
       "font is used\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.settings.fontsTold.clear();
    m->font.Set(fancy.data());  // the font of the world shown before
    SaveNaming(c.world, c.named);
    std::vector<uint8_t> program = FontProgram(fancy);
    program.resize(c.bytes);
    if (c.file) Write(c.file, program);
    EXPECT_EQ(LoadTwice(c.world), c.told);
    EXPECT_TRUE(ShowsStandardFont());
    if (c.file) std::filesystem::remove(Path(c.file));
  }
}

TEST_F(WorldFontTest, AWorldWithoutAFontOfItsOwnReturnsToTheStandardFont) {
  SaveNaming("FANCY", "FANCY.COM");
  Write("FANCY.COM", FontProgram(fancy));
  SaveNaming("PLAIN", "");
  ASSERT_TRUE(LoadWorld(g, "FANCY", ".OVV", true));
  ASSERT_TRUE(Shows(fancy));
  ASSERT_TRUE(LoadWorld(g, "PLAIN", ".OVV", true));
  EXPECT_TRUE(ShowsStandardFont());

  ASSERT_TRUE(LoadWorld(g, "FANCY", ".OVV", true));
  NewWorld(g);
  EXPECT_TRUE(ShowsStandardFont());
}

// A world begun after one with a font is a world of its own: saved, it names no font.
TEST_F(WorldFontTest, ANewWorldDoesNotTakeTheFontOfTheWorldBeforeIt) {
  SaveNaming("FANCY", "FANCY.COM");
  Write("FANCY.COM", FontProgram(fancy));
  ASSERT_TRUE(LoadWorld(g, "FANCY", ".OVV", false));
  NewWorld(g);
  SaveWorld(g, "BLANK", ".OVV");
  ASSERT_TRUE(LoadWorld(g, "BLANK", ".OVV", true));
  EXPECT_TRUE(ShowsStandardFont());
  const auto& field = g.world.info.reserved2;
  EXPECT_TRUE(std::all_of(field.begin(), field.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(WorldFontTest, TheFontGivenOnTheCommandLineWins) {
  const std::vector<uint8_t> given = FontWithNegative('Z');
  m->font.Set(given.data());
  g.settings.fontFromCommandLine = true;
  SaveNaming("FANCY", "FANCY.COM");
  Write("FANCY.COM", FontProgram(fancy));
  SaveNaming("LOST", "LOST.COM");
  for (const char* world : {"FANCY", "LOST"}) {
    SCOPED_TRACE(world);
    EXPECT_EQ(LoadTwice(world), "");
    EXPECT_TRUE(Shows(given));
  }
  NewWorld(g);
  EXPECT_TRUE(Shows(given));
}

// A terminal draws its own characters: a world's font is not seen there, so nothing is told
// (it would only be written over the screen).
TEST_F(WorldFontTest, ADisplayWithoutFontsIsNotToldAboutThem) {
  class TerminalLike : public testing_support::ScriptedFrontend {
   public:
    bool ShowsFont() const override { return false; }
  };
  pc::Machine terminal(std::make_unique<TerminalLike>());
  terminal.dos.root = dir;
  Game other(terminal);
  NewWorld(other);
  SaveNaming("LOST", "LOST.COM");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(LoadWorld(other, "LOST", ".OVV", true));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace world_test
