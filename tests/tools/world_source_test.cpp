#include "tools/worldsrc/world_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "format/world_format.h"
#include "tools/worldsrc/element_names.h"

namespace {

using format::kBoardInfoSize;
using format::kInfoAt;
using format::kStatRecordSize;
using format::kTitleSize;
using format::kWorldHeaderSize;
namespace stat = format::stat;
using worldsrc::Compile;
using worldsrc::Decompile;
using worldsrc::FileKind;

constexpr size_t kHealthAt = 11;  // within WorldInfo

// Stores the low byte first. The masks make negative numbers come out as two's complement, so -1
// becomes 0xFF 0xFF and 100 becomes 0x64 0x00.
void PutWord(std::vector<uint8_t>& v, size_t at, int w) {
  v[at] = static_cast<uint8_t>(w & 0xFF);
  v[at + 1] = static_cast<uint8_t>((w >> 8) & 0xFF);
}

// A board block: title, runs, settings, stats. Each stat is (record, program).
std::vector<uint8_t> Block(const std::string& title,
                           const std::vector<std::array<uint8_t, 3>>& runs,
                           const std::vector<std::pair<std::vector<uint8_t>, std::string>>& stats) {
  // The title field has a fixed size: a length byte, the characters, then zeros. The copy has no
  // bound of its own, so a title must be shorter than kTitleSize.
  std::vector<uint8_t> b(kTitleSize, 0);
  b[0] = static_cast<uint8_t>(title.size());
  std::copy(title.begin(), title.end(), b.begin() + 1);
  for (const auto& r : runs) b.insert(b.end(), r.begin(), r.end());
  std::vector<uint8_t> info(kBoardInfoSize, 0);
  info[0] = 255;
  b.insert(b.end(), info.begin(), info.end());
  // The count leaves out the first stat, so three stats are stored as 2. The list must not be
  // empty, as 0 - 1 would be stored as 255, and the high byte is fixed at 0.
  b.push_back(static_cast<uint8_t>(stats.size() - 1));
  b.push_back(0);
  // A program's text follows its own record directly. Nothing here compares it with the length in
  // the record, so the caller must pass a matching one.
  for (const auto& [rec, prog] : stats) {
    b.insert(b.end(), rec.begin(), rec.end());
    b.insert(b.end(), prog.begin(), prog.end());
  }
  return b;
}

// The length is taken as given: 0 for no program, a positive count of the bytes that follow, or a
// negative number naming the stat whose program is shared, -1 for stat 1.
std::vector<uint8_t> StatRecord(uint8_t x, uint8_t y, int16_t length) {
  std::vector<uint8_t> r(kStatRecordSize, 0);
  r[stat::X] = x;
  r[stat::Y] = y;
  PutWord(r, stat::Cycle, 1);
  PutWord(r, stat::Follower, -1);
  PutWord(r, stat::Leader, -1);
  PutWord(r, stat::ProgramLength, length);
  return r;
}

// Word 0 is -1 and word 2 the number of the last board, so a world of one block stores 0 there.
// Each block then follows its own size, again low byte first.
std::vector<uint8_t> World(const std::vector<std::vector<uint8_t>>& blocks) {
  std::vector<uint8_t> w(kWorldHeaderSize, 0);
  PutWord(w, 0, -1);
  PutWord(w, 2, static_cast<int>(blocks.size()) - 1);
  PutWord(w, kInfoAt + kHealthAt, 100);
  for (const auto& b : blocks) {
    w.push_back(static_cast<uint8_t>(b.size() & 0xFF));
    w.push_back(static_cast<uint8_t>(b.size() >> 8));
    w.insert(w.end(), b.begin(), b.end());
  }
  return w;
}

// EXPECT is used because gtest's ASSERT macros only work in functions that return void. After a
// failed compile the bytes are still returned, so the caller's comparison runs as well, and the
// source text is printed with the error.
std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& bytes, FileKind kind) {
  const std::string text = Decompile(bytes, kind);
  const auto r = Compile(text);
  EXPECT_TRUE(r.ok) << r.error << "\n" << text;
  return r.bytes;
}

// Count, element and colour for each run. The counts add up to the whole board: 5 * 255 + 224 + 1
// = 1500 = 60 * 25 cells, with the last cell a player (element 4).
std::vector<std::array<uint8_t, 3>> PlainRuns() {
  return {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0},
          {255, 0, 0}, {224, 0, 0}, {1, 4, 0x1F}};
}

// Each case spoils one thing in an otherwise ordinary world, so a failure names the part of the
// format that the text did not carry over.
TEST(WorldSource, RoundTripsEveryOddityExactly) {
  // Carriage returns, a byte of value 1 and a backslash go through the trip too, as bytes that
  // plain text does not carry unchanged by itself.
  const std::string prog = "@guard\r#end\r:touch\r\x01\\weird";
  // Three stats cover the three kinds of length: none, a program of its own, and -1 for sharing
  // the program of stat 1.
  auto normal = Block("Town", PlainRuns(),
                      {{StatRecord(30, 12, 0), ""},
                       {StatRecord(5, 5, static_cast<int16_t>(prog.size())), prog},
                       {StatRecord(6, 5, -1), ""}});
  // Equal runs side by side and counts of 0 are only one of several ways to write the same cells,
  // so a source that kept just the picture could not give these bytes back.
  auto oddRuns =
      Block("Odd", {{0, 22, 0x0E}, {0, 22, 0x0E}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 5, 3}},
            {{StatRecord(1, 1, 0), ""}});
  auto titleGarbage = normal;
  titleGarbage[40] = 0x99;  // a byte past the title's length
  titleGarbage[0] = 200;    // a length above the capacity
  auto withTrailing = normal;
  withTrailing.push_back(7);  // bytes after the last stat
  // World writes 70 as this block's size, so the record is whole and only its content breaks off.
  // The truncated world further down is the opposite case.
  std::vector<uint8_t> truncatedBlock(normal.begin(), normal.begin() + 70);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    FileKind kind;
  } cases[] = {
      {"plain world", World({normal}), FileKind::World},
      {"non-canonical runs", World({oddRuns, normal}), FileKind::World},
      {"string garbage", World({titleGarbage}), FileKind::World},
      {"block trailing bytes", World({withTrailing}), FileKind::World},
      {"undecodable block", World({truncatedBlock}), FileKind::World},
      {"short file", std::vector<uint8_t>(100, 0xAB), FileKind::World},
      {"board file",
       [&] {
         // A board file has no world header: just the block's size, low byte first, and the block.
         // The extra byte at the end lies outside the block and must survive as well.
         std::vector<uint8_t> f{static_cast<uint8_t>(normal.size() & 0xFF),
                                static_cast<uint8_t>(normal.size() >> 8)};
         f.insert(f.end(), normal.begin(), normal.end());
         f.push_back(1);
         return f;
       }(),
       FileKind::Board},
  };
  for (auto& c : cases) EXPECT_EQ(RoundTrip(c.bytes, c.kind), c.bytes) << c.name;

  auto header = World({normal});
  header[300] = 1;      // the header's unused bytes
  header[4 + 261] = 9;  // reserved2
  header[4 + 46] = 3;   // a flag
  EXPECT_EQ(RoundTrip(header, FileKind::World), header);
  auto old = World({normal});
  // Without the first word the board count comes first. Two zero bytes at 510 make up for the two
  // removed, so the boards begin at the same offset as before.
  old.erase(old.begin(), old.begin() + 2);
  old.insert(old.begin() + 510, {0, 0});
  PutWord(old, 0, 0);
  EXPECT_EQ(RoundTrip(old, FileKind::World), old) << "old header";
  auto truncated = World({normal, normal});
  // The cut falls in the second block, while its size and the header's board count still promise
  // all of it.
  truncated.resize(truncated.size() - 10);
  EXPECT_EQ(RoundTrip(truncated, FileKind::World), truncated) << "truncated world";
}

TEST(WorldSource, RandomBytesRoundTrip) {
  // A fixed seed gives the same 200 cases on each run, so a failing case number can be looked at
  // again.
  std::mt19937 rng(7);
  auto normal = Block("T", PlainRuns(), {{StatRecord(30, 12, 0), ""}});
  for (int i = 0; i < 200; ++i) {
    auto bytes = World({normal, normal});
    const int flips = 1 + static_cast<int>(rng() % 8);
    // The damage can land anywhere, board count and record sizes included. Since C++17 the value
    // on the right is drawn before the index on the left; splitting the statement the other way
    // round would change the cases.
    for (int f = 0; f < flips; ++f) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
    ASSERT_EQ(RoundTrip(bytes, FileKind::World), bytes) << "case " << i;
  }
}

TEST(WorldSource, CompilesHandWrittenBoards) {
  // Builds 25 rows of 60 characters between bars. The first holds "Hi", 57 spaces and "#", which
  // is 2 + 57 + 1 = 60.
  std::string rows;
  for (int y = 0; y < 25; ++y)
    rows += y == 0 ? "|Hi" + std::string(57, ' ') + "#|\n" : "|" + std::string(60, ' ') + "|\n";
  const std::string text =
      "ovvek-world 1\nname \"DEMO\"\nboard \"Start\"\nlegend\n  \" \" Empty 0x00\n  \"#\" Normal "
      "0x0E\n"
      "  text TextWhite\nend\ntiles\n" +
      rows + "end\nstat 30 12\n  cycle 1\n";
  const auto r = Compile(text);
  ASSERT_TRUE(r.ok) << r.error;
  // Header, then the record's byte count, the block's title, then runs: 'H' and 'i' as white text.
  const uint8_t* runs = r.bytes.data() + kWorldHeaderSize + format::kRecordCountSize + kTitleSize;
  // A run is three bytes, so index 3 starts the second one. 'H' and 'i' are not in the legend and
  // so become the legend's text element, 53, with the character in the byte that otherwise holds a
  // colour.
  EXPECT_EQ(runs[0], 1);
  EXPECT_EQ(runs[1], 53);
  EXPECT_EQ(runs[2], 'H');
  EXPECT_EQ(runs[5], 'i');
  EXPECT_EQ(r.bytes[kInfoAt + kHealthAt], 100) << "health defaults to a new world's";
}

// The words of sources already written: each element is named as it always was, and every id
// reads back from its word.
TEST(WorldSource, ElementWordsStayAsSourcesUseThem) {
  std::istringstream words(
      "Empty BoardEdge Messenger Monitor Player Ammo Torch Gem Key Door Scroll Passage Duplicator "
      "Bomb Energizer Star Clockwise Counter Bullet Water Forest Solid Normal Breakable Boulder "
      "SliderNS SliderEW Fake Invisible BlinkWall Transporter Line Ricochet BlinkRayH Bear Ruffian "
      "Object Slime Shark SpinningGun Pusher Lion Tiger BlinkRayV Head Segment E46 TextBlue "
      "TextGreen TextCyan TextRed TextPurple TextBrown TextWhite E54");
  int id = 0;
  for (std::string word; words >> word; ++id) EXPECT_EQ(worldsrc::ElementName(id), word) << id;
  EXPECT_EQ(id, 55);
  // Ids from 55 up are not in the list above, but they need a word that reads back as well, which
  // also means that no two ids may share one.
  for (int i = 0; i < 256; ++i) {
    const std::string word = worldsrc::ElementName(static_cast<uint8_t>(i));
    EXPECT_EQ(worldsrc::ElementByName(word), i) << word;
  }
  EXPECT_EQ(worldsrc::ElementByName("spinninggun"), 39) << "in any case";
}

TEST(WorldSource, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 0: empty source"},
      {"hello\n", "line 1: the first line is"},
      {"ovvek-world 1\nammo lots\n", "line 2: 'lots' is not a number"},
      {"ovvek-world 1\nboard \"x\"\nlegend\n \"#\" Dragon 0x0E\nend\n",
       "line 4: unknown element 'Dragon'"},
      {"ovvek-world 1\nboard \"x\"\nmaxShots 300\n", "line 3: 300 is outside 0..255"},
      {"ovvek-world 1\nboard \"x\"\ntiles\n|short|\n", "line 4: a picture row is |60 characters|"},
      {"ovvek-world 1\nboard \"x\"\n", "board without tiles"},
      {"ovvek-world 1\nbogus 1\n", "line 2: unknown world setting 'bogus'"},
  };
  for (const Case& c : cases) {
    const auto r = Compile(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

}  // namespace

namespace {

// Binary mode keeps line ends as they are on systems that would translate them. A file that cannot
// be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// The bundled worlds as built, and every world and board file kept as a fuzzing regression.
TEST(WorldSource, ShippedWorldsAndFuzzFilesRoundTrip) {
  namespace fs = std::filesystem;
  // Folders that are missing are passed over, so the count is what keeps the test from passing
  // without having read a single file.
  int files = 0;
  for (const fs::path& dir :
       {fs::path(OVV_BINARY_DIR) / "share/ovvek", fs::path(OVV_SOURCE_DIR) / "fuzz/corpus/world",
        fs::path(OVV_SOURCE_DIR) / "fuzz/corpus/engine",
        fs::path(OVV_SOURCE_DIR) / "fuzz/corpus/board"}) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file() || entry.path().extension() == ".md" ||
          entry.path().filename() == "README")
        continue;
      // The folder decides the kind: only those in "board" are read as board files, without a
      // world header.
      const auto kind = dir.filename() == "board" ? FileKind::Board : FileKind::World;
      const std::vector<uint8_t> bytes = ReadBytes(entry.path());
      EXPECT_EQ(RoundTrip(bytes, kind), bytes) << entry.path();
      ++files;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
