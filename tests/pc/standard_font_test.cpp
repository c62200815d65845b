// The standard font the programs draw with: every character its own picture, box lines with as
// many strokes as their names say, meeting their neighbours, and built from its readable source.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/font.h"

namespace {

constexpr int kHeight = pc::Font::kHeight;
const uint8_t* Glyph(int code) { return pc::kStandardFont + code * kHeight; }
bool Blank(int code) {
  return std::all_of(Glyph(code), Glyph(code) + kHeight, [](uint8_t row) { return row == 0; });
}

TEST(StandardFont, EveryCharacterHasAPictureOfItsOwn) {
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(Blank(code), code == 0 || code == 32 || code == 255) << "character " << code;
  for (int a = 0; a < 256; ++a) {
    if (Blank(a)) continue;
    for (int b = a + 1; b < 256; ++b)
      EXPECT_NE(std::memcmp(Glyph(a), Glyph(b), kHeight), 0)
          << "characters " << a << " and " << b << " look the same";
  }
}

// Where a line leaves its cell: the pixels of the top or bottom row, or of the left or right
// column, read as a string of '#' and '.'.
enum Edge { Top, Bottom, Left, Right };
std::string EdgeOf(int code, Edge edge) {
  std::string s;
  if (edge == Top || edge == Bottom) {
    const uint8_t row = Glyph(code)[edge == Top ? 0 : kHeight - 1];
    for (int c = 0; c < 8; ++c) s += row & (0x80 >> c) ? '#' : '.';
  } else {
    const uint8_t bit = edge == Left ? 0x80 : 0x01;
    for (int r = 0; r < kHeight; ++r) s += Glyph(code)[r] & bit ? '#' : '.';
  }
  return s;
}

int Strokes(const std::string& edge) {
  int n = 0;
  for (size_t i = 0; i < edge.size(); ++i) n += edge[i] == '#' && (i == 0 || edge[i - 1] == '.');
  return n;
}

// The line characters by the lines leaving each side: 0 none, 1 single, 2 double.
struct Line {
  int code;
  const char* shape;
  int up, down, left, right;
};
constexpr Line kLines[] = {
    {0xB3, "│", 1, 1, 0, 0}, {0xB4, "┤", 1, 1, 1, 0}, {0xB5, "╡", 1, 1, 2, 0},
    {0xB6, "╢", 2, 2, 1, 0}, {0xB7, "╖", 0, 2, 1, 0}, {0xB8, "╕", 0, 1, 2, 0},
    {0xB9, "╣", 2, 2, 2, 0}, {0xBA, "║", 2, 2, 0, 0}, {0xBB, "╗", 0, 2, 2, 0},
    {0xBC, "╝", 2, 0, 2, 0}, {0xBD, "╜", 2, 0, 1, 0}, {0xBE, "╛", 1, 0, 2, 0},
    {0xBF, "┐", 0, 1, 1, 0}, {0xC0, "└", 1, 0, 0, 1}, {0xC1, "┴", 1, 0, 1, 1},
    {0xC2, "┬", 0, 1, 1, 1}, {0xC3, "├", 1, 1, 0, 1}, {0xC4, "─", 0, 0, 1, 1},
    {0xC5, "┼", 1, 1, 1, 1}, {0xC6, "╞", 1, 1, 0, 2}, {0xC7, "╟", 2, 2, 0, 1},
    {0xC8, "╚", 2, 0, 0, 2}, {0xC9, "╔", 0, 2, 0, 2}, {0xCA, "╩", 2, 0, 2, 2},
    {0xCB, "╦", 0, 2, 2, 2}, {0xCC, "╠", 2, 2, 0, 2}, {0xCD, "═", 0, 0, 2, 2},
    {0xCE, "╬", 2, 2, 2, 2}, {0xCF, "╧", 1, 0, 2, 2}, {0xD0, "╨", 2, 0, 1, 1},
    {0xD1, "╤", 0, 1, 2, 2}, {0xD2, "╥", 0, 2, 1, 1}, {0xD3, "╙", 2, 0, 0, 1},
    {0xD4, "╘", 1, 0, 0, 2}, {0xD5, "╒", 0, 1, 0, 2}, {0xD6, "╓", 0, 2, 0, 1},
    {0xD7, "╫", 2, 2, 1, 1}, {0xD8, "╪", 1, 1, 2, 2}, {0xD9, "┘", 1, 0, 1, 0},
    {0xDA, "┌", 0, 1, 0, 1},
};

// Each side of a line character has the strokes its shape says, in the very pixels of the plain
// single or double line of that direction, so that any two meet without a step.
TEST(StandardFont, LineCharactersHaveTheirStrokesWhereTheirNeighboursMeetThem) {
  const std::string vertical[] = {"........", EdgeOf(0xB3, Top), EdgeOf(0xBA, Top)};
  const std::string horizontal[] = {std::string(kHeight, '.'), EdgeOf(0xC4, Left),
                                    EdgeOf(0xCD, Left)};
  for (int kind = 0; kind < 3; ++kind) {
    EXPECT_EQ(Strokes(vertical[kind]), kind) << vertical[kind];
    EXPECT_EQ(Strokes(horizontal[kind]), kind) << horizontal[kind];
  }
  for (const Line& l : kLines) {
    EXPECT_EQ(EdgeOf(l.code, Top), vertical[l.up]) << l.shape << " up";
    EXPECT_EQ(EdgeOf(l.code, Bottom), vertical[l.down]) << l.shape << " down";
    EXPECT_EQ(EdgeOf(l.code, Left), horizontal[l.left]) << l.shape << " left";
    EXPECT_EQ(EdgeOf(l.code, Right), horizontal[l.right]) << l.shape << " right";
  }
}

std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The glyphs of the readable source (tools/font/standard_font.txt): a line "glyph XX ..." and
// 14 rows of '#' and '.' for each character in order; lines starting with ';' are notes.
std::vector<uint8_t> SourceGlyphs(const std::string& path) {
  std::ifstream in(path);
  std::vector<uint8_t> font;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == ';' || line.rfind("glyph ", 0) == 0) continue;
    uint8_t row = 0;
    for (char c : line) row = static_cast<uint8_t>(row << 1 | (c == '#'));
    font.push_back(row);
  }
  return font;
}

// The font the programs carry is data/STANDARD.CHR, and that is what its source says.
TEST(StandardFont, TheEmbeddedFontIsTheShippedFileBuiltFromItsSource) {
  const std::vector<uint8_t> embedded(pc::kStandardFont, pc::kStandardFont + pc::Font::kBytes);
  EXPECT_EQ(FileBytes(std::string(OVV_SOURCE_DIR) + "/data/STANDARD.CHR"), embedded);
  EXPECT_EQ(SourceGlyphs(std::string(OVV_SOURCE_DIR) + "/tools/font/standard_font.txt"), embedded);
}

// The picture of the font in docs/ is the one its script draws from the font the programs carry,
// so a reader sees the glyphs as they are; a font changed since (one pixel) no longer matches it.
TEST(StandardFont, ThePictureInTheDocsShowsTheShippedFont) {
  const std::string dir =
      std::filesystem::temp_directory_path() / ("ovv-font-sheet-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<uint8_t> changed(pc::kStandardFont, pc::kStandardFont + pc::Font::kBytes);
  changed['A' * kHeight + 5] ^= 0x01;
  struct Case {
    const char* what;
    std::vector<uint8_t> font;
    bool shown;
  } cases[] = {
      {"the shipped font", FileBytes(std::string(OVV_SOURCE_DIR) + "/data/STANDARD.CHR"), true},
      {"a font one pixel off", changed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir + "/FONT.CHR", std::ios::binary)
        .write(reinterpret_cast<const char*>(c.font.data()),
               static_cast<std::streamsize>(c.font.size()));
    const std::string command =
        "PYTHONDONTWRITEBYTECODE=1 python3 '" OVV_SOURCE_DIR
        "/tools/font/font_sheet.py' --check '" +
        dir + "/FONT.CHR' '" OVV_SOURCE_DIR "/docs/standard-font.png' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.shown ? 0 : 1);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
