/*
 * Checks how a font of 256 characters, 14 bytes each, is written into a program file, read back
 * from one, taken from STANDARD.CHR or the built-in table, and loaded into the machine's adapter.
 * The file tests work in the fixture's folder and set m->dos.fault to make chosen DOS calls fail.
 * The adapter tests change glyphs in the editor's copy, e.font, then call the load functions and
 * look at m->font and at rendered pixels. The last test ties the loader bytes to the assembler
 * source.
 */
#include "editor/font/font_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/font/font_loader.h"
#include "frontends/common/cell_render.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using editor::FontString;
using editor::kFontBytes;

constexpr size_t kProgramBytes = pc::Font::kProgramBytes;

// A font whose bytes differ from glyph to glyph and include the values a text
// read would mangle (26 ends a DOS text file, 0, 13, 10).
FontString PatternFont() {
  FontString f{};
  // The same row of neighbouring glyphs differs by 14 * 7 + 1 = 99, kept modulo 256, so a table
  // read at a wrong offset does not match by chance. Glyph 1, for example, starts with 98 + 1 =
  // 99.
  for (int i = 0; i < kFontBytes; ++i) f[i] = static_cast<uint8_t>(i * 7 + i / 14);
  f[0] = 26;
  f[1] = 0;
  f[2] = 13;
  f[3] = 10;
  // The last table byte is an end-of-file mark too, so a reader that stops at or strips a trailing
  // 26 loses part of the table.
  f[kFontBytes - 1] = 26;
  return f;
}

std::vector<uint8_t> Bytes(const FontString &f) { return {f.begin(), f.end()}; }

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FontFile : public editor_test::EditorTest {};

TEST_F(FontFile, WrittenProgramIsLoaderTableAndZeroAndReadsBack) {
  const FontString font = PatternFont();
  std::string message;
  ASSERT_TRUE(editor::WriteFontProgram(e, "MINE.COM", font, message)) << message;

  const std::vector<uint8_t> file = Read("MINE.COM");
  ASSERT_EQ(file.size(), kProgramBytes);
  // Spelled out here because a comparison with kFontLoader alone would follow any change made to
  // that array.
  const std::vector<uint8_t> header = {0xEB, 0x47, 0xA2, 0x05, 0x22, 0x0E, 0x00};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), file.begin()));
  EXPECT_TRUE(std::equal(editor::kFontLoader, editor::kFontLoader + editor::kFontLoaderBytes,
                         file.begin()));
  EXPECT_TRUE(std::equal(font.begin(), font.end(), file.begin() + editor::kFontLoaderBytes));
  EXPECT_EQ(file.back(), 0);

  // The name is given in lower case on purpose: the file written as MINE.COM must be found
  // whatever the case.
  FontString back{};
  ASSERT_TRUE(editor::ReadFontProgram(e, "mine.com", back, message)) << message;
  EXPECT_EQ(back, font);
}

TEST_F(FontFile, WritingReplacesAnOldFileAndAFailedWriteKeepsIt) {
  Write("OLD.COM", std::vector<uint8_t>(9000, 0x55));
  std::string message;
  ASSERT_TRUE(editor::WriteFontProgram(e, "OLD.COM", PatternFont(), message));
  // The size must be exact, so nothing of the 9000 old bytes may remain behind the new end.
  EXPECT_EQ(Read("OLD.COM").size(), kProgramBytes);

  const std::vector<uint8_t> before = Read("OLD.COM");
  // The hook gets the name of each DOS operation and returns an error code, or 0 to let it go
  // ahead. Only "write" fails here, so the failure comes after the steps before it have succeeded.
  m->dos.fault = [](const std::string &op, const std::string &) {
    return op == "write" ? pc::doserr::DiskFull : 0;
  };
  // An all-zero font differs from the pattern already in the file, so even a partly done write
  // would show in the comparison below.
  FontString other{};
  EXPECT_FALSE(editor::WriteFontProgram(e, "OLD.COM", other, message));
  EXPECT_NE(message.find("OLD.COM"), std::string::npos) << message;
  EXPECT_EQ(Read("OLD.COM"), before);
}

// The table is whatever ends one byte before the end, whatever came before it.
TEST_F(FontFile, TableIsReadFromTheEndOfFilesOfAnyLength) {
  const FontString font = PatternFont();
  struct Case {
    const char *what;
    std::vector<uint8_t> file;
    bool readsTheTable;
  };
  // With two bytes behind the table the window slides by one: out[0] is font[1] and the last byte
  // is the first of the two zeros. The read still succeeds, since the contents are not checked.
  const std::vector<Case> cases = {
      {"table and one byte", Join(Bytes(font), {0}), true},
      {"long head", Join(Join(std::vector<uint8_t>(4000, 0xCC), Bytes(font)), {7}), true},
      {"two bytes after the table",
       Join(Join(std::vector<uint8_t>(editor::kFontLoaderBytes, 1), Bytes(font)), {0, 0}), false},
  };
  for (const Case &c : cases) {
    Write("F.COM", c.file);
    FontString out{};
    std::string message;
    ASSERT_TRUE(editor::ReadFontProgram(e, "F.COM", out, message)) << c.what;
    EXPECT_EQ(out == font, c.readsTheTable) << c.what;
    // Whatever the bytes mean, the result is the 3584 bytes that end one before the end of the
    // file.
    EXPECT_TRUE(std::equal(out.begin(), out.end(), c.file.end() - kFontBytes - 1)) << c.what;
  }
}

TEST_F(FontFile, FilesThatHoldNoFontAreRefusedWithAMessage) {
  struct Case {
    const char *what;
    bool create;
    size_t size;
    int readFault;
  };
  // The smallest file accepted is 3585 bytes, the table and one more. The unreadable file has the
  // full program size, so only the read fault can be the reason it is refused.
  const std::vector<Case> cases = {
      {"missing", false, 0, 0},
      {"empty", true, 0, 0},
      {"one byte", true, 1, 0},
      {"a bare table, no byte after it", true, 3584, 0},
      {"unreadable", true, kProgramBytes, pc::doserr::ReadFault},
  };
  for (const Case &c : cases) {
    // The file of the case before would otherwise still be there when "missing" is tried.
    std::filesystem::remove(Path("BAD.COM"));
    if (c.create) Write("BAD.COM", std::vector<uint8_t>(c.size, 0xAB));
    m->dos.fault = [&](const std::string &op, const std::string &) {
      return op == "read" ? c.readFault : 0;
    };
    FontString out{};
    // 0x11 occurs nowhere in the files, which hold 0xAB, so a single byte copied before the
    // refusal would be seen.
    out.fill(0x11);
    std::string message;
    EXPECT_FALSE(editor::ReadFontProgram(e, "BAD.COM", out, message)) << c.what;
    EXPECT_NE(message.find("BAD.COM"), std::string::npos) << c.what << ": " << message;
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0x11; }))
        << c.what << ": the font was touched";
  }
}

TEST_F(FontFile, StandardFontComesFromTheFolderOrTheProgram) {
  const FontString mine = PatternFont();
  FontString builtIn{};
  std::copy_n(pc::kStandardFont, kFontBytes, builtIn.begin());
  struct Case {
    const char *what;
    bool create;
    std::vector<uint8_t> file;
    bool fromFile;
  };
  // Unlike a font program, this file is read from its start and needs no byte after the table. A
  // short one is not mixed with the built-in font: all 3584 bytes then come from the program.
  const std::vector<Case> cases = {
      {"missing", false, {}, false},
      {"exact", true, Bytes(mine), true},
      {"longer: the rest is not read", true, Join(Bytes(mine), {1, 2, 3}), true},
      {"short", true, std::vector<uint8_t>(100, 0xFF), false},
  };
  for (const Case &c : cases) {
    std::filesystem::remove(Path("STANDARD.CHR"));
    if (c.create) Write("STANDARD.CHR", c.file);
    // Both fonts are cleared so that what the case before left behind cannot pass for a fresh
    // load.
    e.font.fill(0);
    e.standardFont.fill(0);
    EXPECT_EQ(editor::ReadStandardFont(e), c.fromFile) << c.what;
    EXPECT_EQ(e.standardFont, c.fromFile ? mine : builtIn) << c.what;
    EXPECT_EQ(e.font, e.standardFont) << c.what;
  }
}

TEST(FontGlyph, GlyphOfIsTheCharactersFourteenRows) {
  // Addresses are compared, not bytes: the result points into the font itself and is valid only as
  // long as the font is. Character 65 starts at 65 * 14 = 910.
  const FontString font = PatternFont();
  for (int ch : {0, 1, 65, 255})
    EXPECT_EQ(editor::GlyphOf(font, static_cast<uint8_t>(ch)), font.data() + ch * 14);
}

// The cells of one character on the screen as the window draws them.
std::vector<uint32_t> CellPixels(const pc::Machine &m, int col, int row) {
  std::vector<uint32_t> screen(frontends::kPixelWidth * frontends::kPixelHeight);
  frontends::RenderScreen(m.screen, m.font, true, true, screen.data());
  std::vector<uint32_t> cell;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x)
      cell.push_back(screen[(row * 14 + y) * frontends::kPixelWidth + col * 8 + x]);
  // Pixels lie row by row, 8 to a row and 112 in all, so index 0 is the top left one and index 1
  // its right neighbour.
  return cell;
}

class FontAdapter : public editor_test::EditorTest {
 protected:
  void SetUp() override {
    // Only the editor's copy is changed here. The adapter keeps the standard font until a test
    // calls a load function.
    std::copy_n(pc::kStandardFont, kFontBytes, e.font.begin());
    m->screen.Put(0, 0, 'A', 0x0F, m->screen.visiblePage);
    m->screen.Put(1, 0, 'B', 0x0F, m->screen.visiblePage);
    // A glyph that no standard character has: one pixel top left.
    std::fill_n(e.font.begin() + 'A' * 14, 14, 0);
    // The highest bit of a row byte is its leftmost pixel.
    e.font['A' * 14] = 0x80;
  }
};

TEST_F(FontAdapter, OneGlyphChangesOnlyThatCharacterOnTheScreen) {
  const std::vector<uint32_t> a = CellPixels(*m, 0, 0), b = CellPixels(*m, 1, 0);
  // The window redraws when this counter has moved, so a glyph load that left it alone would
  // change the table but not the picture.
  const uint64_t version = m->font.version;
  editor::LoadGlyphToAdapter(e, 'A');
  EXPECT_GT(m->font.version, version) << "the window would not draw again";
  EXPECT_TRUE(
      std::equal(e.font.begin() + 'A' * 14, e.font.begin() + 'A' * 14 + 14, m->font.Glyph('A')));
  const std::vector<uint32_t> a2 = CellPixels(*m, 0, 0);
  EXPECT_NE(a2, a);
  // Attribute 0x0F draws set pixels in colour 15 on a background of colour 0.
  EXPECT_EQ(a2[0], frontends::kPalette[15]);
  EXPECT_EQ(a2[1], frontends::kPalette[0]);
  EXPECT_EQ(CellPixels(*m, 1, 0), b);
  for (int ch = 0; ch < 256; ++ch) {
    if (ch == 'A') continue;
    ASSERT_TRUE(std::equal(pc::kStandardFont + ch * 14, pc::kStandardFont + ch * 14 + 14,
                           m->font.Glyph(ch)))
        << ch;
  }
}

TEST_F(FontAdapter, WholeFontIsInstalledAndAModeSetBringsTheStandardBack) {
  // A second changed glyph tells a load of the whole table from a load of 'A' alone.
  e.font['B' * 14 + 3] ^= 0xFF;
  editor::LoadFontToAdapter(e);
  EXPECT_EQ(m->font.Table(), e.font);

  // A wrong width makes the mode set visible: it must put back 80 columns as well as the standard
  // glyphs. A font of the editor's own therefore has to be loaded after the mode set, not before.
  m->screen.columns = 40;
  editor::SetFontVideoMode(e);
  EXPECT_EQ(m->screen.columns, 80);
  EXPECT_TRUE(
      std::equal(pc::kStandardFont, pc::kStandardFont + kFontBytes, m->font.Table().begin()));
}

TEST_F(FontAdapter, WithoutTheLauncherTheAdapterKeepsItsFont) {
  e.session.launcherStarted = false;
  // A copy, so later changes to the adapter's table do not reach it.
  const auto before = m->font.Table();
  m->screen.columns = 40;
  editor::LoadGlyphToAdapter(e, 'A');
  editor::LoadFontToAdapter(e);
  editor::SetFontVideoMode(e);
  EXPECT_EQ(m->font.Table(), before);
  EXPECT_EQ(m->screen.columns, 40);
}

// A file that cannot be opened gives an empty vector, which the size check in the test below then
// reports.
std::vector<uint8_t> FileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The committed block is what its source assembles to, and what the program
// carries.
TEST(FontLoaderBlock, MatchesItsSource) {
  const std::string source = OVV_SOURCE_DIR "/tools/fontloader/fontload.asm";
  const std::string committed = OVV_SOURCE_DIR "/data/FONTLOAD.BIN";
  const std::vector<uint8_t> block = FileBytes(committed);
  // Must stop the test on a mismatch, as the comparison after it reads as many bytes of
  // kFontLoader as the block has.
  ASSERT_EQ(block.size(), static_cast<size_t>(editor::kFontLoaderBytes));
  EXPECT_TRUE(std::equal(block.begin(), block.end(), editor::kFontLoader));

  // By now the committed block has been compared with the built-in one, so a machine without nasm
  // skips only the assembling.
  if (std::system("command -v nasm >/dev/null 2>&1") != 0) GTEST_SKIP() << "nasm is not installed";
  const std::string out = editor_test::ScratchDir() + "/fontload.bin";
  const std::string command = "nasm -f bin -o '" + out + "' '" + source + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(FileBytes(out), block) << "data/FONTLOAD.BIN is not what tools/fontloader/fontload.asm "
                                      "assembles to";
  std::filesystem::remove_all(std::filesystem::path(out).parent_path());
}

}  // namespace
