// The world format's reader and writer, on blocks and headers made byte by byte.
#include "format/world_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace format;
using Bytes = std::vector<uint8_t>;
namespace field = format::stat;  // ::stat is the C library's

// A block: a title, the runs given, BoardInfo, statCount and the stat records given (each with
// its programLength and the text that follows it).
struct StatSpec {
  // A negative length means the stat has no text of its own and uses another stat's program. The
  // number goes into the record as given and is not taken from text, so a case can make the two
  // disagree.
  int16_t programLength = 0;
  std::string text;
};

// statCount is the number of the last stat, not the number of records: a whole block with
// statCount 1 holds stats 0 and 1. It is written without a look at stats.size(), so faulty blocks
// come from the same helper, such as statCount 151 with no records at all.
Bytes Block(const Bytes& runs, int16_t statCount, const std::vector<StatSpec>& stats) {
  Bytes out;
  ByteWriter w(out);
  // The title is a length byte and then a field of fixed width. Four letters and kTitleLength - 4
  // zeros fill it, so the runs start at kTitleSize whatever the title is.
  w.U8(4);
  w.Bytes(reinterpret_cast<const uint8_t*>("Hall"), 4);
  w.Zeros(kTitleLength - 4);
  w.Bytes(runs.data(), runs.size());
  WriteBoardInfo(w, BoardInfo{});
  w.I16(statCount);
  for (const StatSpec& s : stats) {
    WriteStat(w, Stat{}, s.programLength);
    w.Bytes(reinterpret_cast<const uint8_t*>(s.text.data()), s.text.size());
  }
  return out;
}

// Six runs covering the board: five of 255 cells and one of 225.
Bytes FullRuns(uint8_t element = 0) {
  // A run is three bytes: count, element, colour. 5 * 255 + 225 = 1500 cells, the whole board of
  // 60 by 25. The tests compare PutRuns with these bytes, so the split has to stay as the writer
  // makes it.
  Bytes runs;
  for (int i = 0; i < 5; ++i) runs.insert(runs.end(), {255, element, 0});
  runs.insert(runs.end(), {225, element, 0});
  return runs;
}

TEST(WorldFormat, StatRecordFieldsLieWhereTheFormatSays) {
  // The values rise from field to field, and a two-byte number has two different bytes. stepX
  // 0x0403 puts 3 at field::StepX and 4 after it, so a swapped byte order or a shifted field gives
  // a wrong value below.
  Stat s;
  s.x = 1;
  s.y = 2;
  s.stepX = 0x0403;
  s.stepY = 0x0605;
  s.cycle = 0x0807;
  s.p1 = 9;
  s.p2 = 10;
  s.p3 = 11;
  s.follower = 0x0D0C;
  s.leader = 0x0F0E;
  s.underElement = 16;
  s.underColour = 17;
  s.programField = {18, 19, 20, 21};
  s.programPos = 0x1716;
  s.reserved = {25, 26, 27, 28, 29, 30, 31, 32};
  std::array<uint8_t, kStatRecordSize> bytes{};
  // The length comes from the argument, as s.programLength is not set here. The returned pointer
  // is one past the record, which lets a caller write records one after another.
  ASSERT_EQ(PutStat(bytes.data(), s, 0x1918), bytes.data() + kStatRecordSize);
  // Each field's low byte at the offset the stat's bytes are read at.
  const struct {
    int at;
    uint8_t value;
  } fields[] = {{field::X, 1},
                {field::Y, 2},
                {field::StepX, 3},
                {field::StepY, 5},
                {field::Cycle, 7},
                {field::P1, 9},
                {field::P2, 10},
                {field::P3, 11},
                {field::Follower, 12},
                {field::Leader, 14},
                {field::UnderElement, 16},
                {field::UnderColour, 17},
                {field::Program, 18},
                {field::ProgramPos, 22},
                {field::ProgramLength, 24},
                {field::Reserved, 25}};
  for (const auto& f : fields) EXPECT_EQ(bytes[static_cast<size_t>(f.at)], f.value) << f.at;
  EXPECT_EQ(ProgramLengthOf(bytes.data()), 0x1918);

  // Reading the record and writing it again has to give the same bytes, so GetStat may drop
  // nothing, not even the program field or the reserved bytes. The length has to be handed over
  // from back, because PutStat takes it apart from the stat.
  Stat back;
  GetStat(bytes.data(), back);
  std::array<uint8_t, kStatRecordSize> again{};
  PutStat(again.data(), back, back.programLength);
  EXPECT_EQ(again, bytes);
}

TEST(WorldFormat, RecordsHaveTheirSizes) {
  // The three records go into one buffer, so each check adds the size of the record just written
  // to the sum so far.
  Bytes out;
  ByteWriter w(out);
  WriteWorldInfo(w, WorldInfo{});
  EXPECT_EQ(out.size(), kWorldInfoSize);
  WriteBoardInfo(w, BoardInfo{});
  EXPECT_EQ(out.size(), kWorldInfoSize + kBoardInfoSize);
  WriteStat(w, Stat{}, 0);
  EXPECT_EQ(out.size(), kWorldInfoSize + kBoardInfoSize + kStatRecordSize);
  // A record cut short is not read, and the record read into stays as it was.
  ByteReader r(out.data(), kWorldInfoSize - 1);
  WorldInfo info;
  // The 7 is a mark: if ReadWorldInfo filled in fields before finding the record one byte short,
  // it would be overwritten.
  info.ammo = 7;
  EXPECT_FALSE(ReadWorldInfo(r, info));
  EXPECT_EQ(info.ammo, 7);
}

TEST(WorldFormat, HeaderFormsAndFaults) {
  Bytes marked;
  ByteWriter w(marked);
  WorldHeader h;
  h.boardCount = 3;
  h.info.ammo = 42;
  h.info.worldName = "TOWN";
  WriteWorldHeader(w, h);
  ASSERT_EQ(marked.size(), kWorldHeaderSize);
  // The first word 0xFFFF, which is -1, marks this form, and the boardCount follows at byte 2. The
  // world name is stored like a title, a length byte and then its letters.
  EXPECT_EQ(marked[0], 0xFF);
  EXPECT_EQ(marked[1], 0xFF);
  EXPECT_EQ(marked[kWorldNameAt], 4);
  EXPECT_EQ(marked[kWorldNameAt + 1], 'T');

  Bytes older;
  ByteWriter o(older);
  // The same header is written again in the older form, with no mark and the boardCount in the
  // first word. The count changes from 3 to 5 so that the two forms can't be mistaken for each
  // other, while ammo stays 42 to show that info is found at either offset.
  h.older = true;
  h.boardCount = 5;
  WriteWorldHeader(o, h);
  ASSERT_EQ(older.size(), kWorldHeaderSize);

  // The faulty headers are copies of the marked one with one byte changed. 0xFE in byte 0 makes
  // the first word 0xFFFE, or -2, which is neither the mark nor a possible count. 101 in byte 2
  // changes the low byte of the boardCount, whose high byte is already 0.
  const struct {
    const char* what;
    Bytes bytes;
    HeaderError error;
    bool older;
    int boardCount;
  } cases[] = {
      {"marked", marked, HeaderError::None, false, 3},
      {"older: the first word is the boardCount", older, HeaderError::None, true, 5},
      {"shorter than a header", Bytes(marked.begin(), marked.begin() + 300), HeaderError::Truncated,
       false, 0},
      {"a first word of -2",
       [&] {
         Bytes b = marked;
         b[0] = 0xFE;
         return b;
       }(),
       HeaderError::Incompatible, false, 0},
      {"boardCount 101",
       [&] {
         Bytes b = marked;
         b[2] = 101;
         return b;
       }(),
       HeaderError::TooManyBoards, false, 101},
  };
  for (const auto& c : cases) {
    WorldHeader read;
    EXPECT_EQ(ReadWorldHeader(c.bytes.data(), c.bytes.size(), read), c.error) << c.what;
    // After these two errors nothing in the header is looked at. TooManyBoards goes on to the
    // checks below: the count of 101 and the info are filled in even though the header is refused.
    if (c.error == HeaderError::Truncated || c.error == HeaderError::Incompatible) continue;
    EXPECT_EQ(read.older, c.older) << c.what;
    EXPECT_EQ(read.boardCount, c.boardCount) << c.what;
    EXPECT_EQ(read.info.ammo, 42) << c.what;
    // The padding starts right after info, and info starts at a different offset in each form, so
    // padAt has to follow the form that was read.
    EXPECT_EQ(read.padAt, (c.older ? kOlderInfoAt : kInfoAt) + kWorldInfoSize) << c.what;
  }
}

TEST(WorldFormat, FontNameLiesInTheUnusedHeaderBytes) {
  // The name passes through SetFontName and the writer before FontNameOf reads it back. A name
  // that comes out empty may have been refused on either side; the cases check the two together.
  const auto header = [](std::string_view name, bool marked = true) {
    WorldHeader h;
    h.older = !marked;
    SetFontName(h.info, name);
    Bytes out;
    ByteWriter w(out);
    WriteWorldHeader(w, h);
    return out;
  };
  const Bytes fancy = header("FANCY.COM");
  // Ten bytes are compared, nine letters and the zero that ends them. The expected string is given
  // its length because it would otherwise stop at that zero.
  EXPECT_EQ(std::string(fancy.begin() + kFontNameAt, fancy.begin() + kFontNameAt + 10),
            std::string("FANCY.COM\0", 10));

  const struct {
    const char* what;
    Bytes bytes;
    std::string name;
  } cases[] = {
      {"ended by a zero byte", fancy, "FANCY.COM"},
      {"twelve characters, then the zero of the padding", header("ABCDEFGH.COM"), "ABCDEFGH.COM"},
      {"no name", header(""), ""},
      {"a space means none", header("MY FONT.COM"), ""},
      {"a control character means none", header("A\x07.COM"), ""},
      {"a character from 128 up means none", header("\xC4.COM"), ""},
      {"only the bare name of a path", header("..\\X\\F.COM"), "F.COM"},
      {"an older header names no font", header("FANCY.COM", false), ""},
      {"a header cut before the name", Bytes(fancy.begin(), fancy.begin() + kFontNameAt), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FontNameOf(c.bytes.data(), c.bytes.size()), c.name) << c.what;
}

TEST(WorldFormat, BoardRecordFaults) {
  // The byte count is a signed word, low byte first. {3, 0} announces three bytes, and the 9 after
  // them belongs to the next record. {4, 0} asks for one byte more than is there, and {0xFF, 0xFF}
  // is -1.
  const struct {
    const char* what;
    Bytes bytes;
    RecordError error;
  } cases[] = {
      {"a whole record", {3, 0, 1, 2, 3, 9}, RecordError::None},
      {"no byte count", {3}, RecordError::Truncated},
      {"a block past the end", {4, 0, 1, 2, 3}, RecordError::Truncated},
      {"a negative byte count", {0xFF, 0xFF, 1}, RecordError::NegativeSize},
  };
  for (const auto& c : cases) {
    ByteReader r(c.bytes);
    const uint8_t* block = nullptr;
    size_t size = 0;
    EXPECT_EQ(ReadBoardRecord(r, block, size), c.error) << c.what;
    if (c.error != RecordError::None) continue;
    EXPECT_EQ(size, 3u);
    // The block is a pointer into the bytes being read, not a copy, so it is good only as long as
    // they are. It starts at 2, past the byte count, and the reader stands at 2 + 3 = 5.
    EXPECT_EQ(block, c.bytes.data() + 2);
    EXPECT_EQ(r.position(), 5u) << "the next record starts after this one";
  }
}

TEST(WorldFormat, TitleTextHoldsToItsLengthAndTheBytes) {
  const Bytes hall = Block(FullRuns(), 0, {{}});
  Bytes long50(kTitleSize, 'x');
  long50[0] = 200;  // a length byte past the field
  // The text ends at the smallest of the length byte, the number of characters to keep and the
  // bytes present. {200, 'A'} claims 200 characters but has one, giving "A". An empty vector may
  // have a null data pointer, so there not even the length byte can be read.
  const struct {
    const char* what;
    Bytes bytes;
    size_t kept;
    std::string title;
  } cases[] = {
      {"a block", hall, kTitleLength, "Hall"},
      {"kept shorter", hall, 2, "Ha"},
      {"a length past the field", long50, kTitleLength, std::string(kTitleLength, 'x')},
      {"a length past the bytes", {200, 'A'}, kTitleLength, "A"},
      {"no bytes", {}, kTitleLength, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TitleText(c.bytes.data(), c.bytes.size(), c.kept), c.title) << c.what;
}

TEST(WorldFormat, BlockFaultsAndLimits) {
  // Stat 0 has no program and stat 1 has "abc", so the block ends in a stat record and three bytes
  // of text. Cutting one byte leaves a program of two bytes out of three; cutting four also takes
  // the last byte of stat 1's record.
  const Bytes good = Block(FullRuns(), 1, {{0, ""}, {3, "abc"}});
  const size_t afterRuns = kTitleSize + FullRuns().size();
  const BlockLimits format;
  // The limits are the lowest statCount, the highest, and whether a shared program has to belong
  // to an earlier stat. With -1 allowed, a block may hold no stat records.
  const BlockLimits relaxed{-1, kMaxStat, false};
  // The cases follow the order of the parts. Two runs cover 510 of 1500 cells, so the tiles are
  // cut short. One byte after BoardInfo is half of statCount, which still counts as InfoCutShort.
  // 151 is refused before any record is looked for, as none follow. A length of -1 in stat 1
  // points at stat 1 itself, which is not earlier.
  const struct {
    const char* what;
    Bytes bytes;
    BlockLimits limits;
    BlockFault fault;
    // The number of the stat at fault; it stays 0 when the fault lies before the stats.
    int faultStat;
  } cases[] = {
      {"a whole block", good, format, BlockFault::None, 0},
      {"shorter than a title", Bytes(good.begin(), good.begin() + 50), format, BlockFault::NoTitle,
       0},
      {"runs that end early", Bytes(good.begin(), good.begin() + kTitleSize + 2 * kRunSize), format,
       BlockFault::TilesCutShort, 0},
      {"no room for the settings",
       Bytes(good.begin(), good.begin() + static_cast<long>(afterRuns + kBoardInfoSize + 1)),
       format, BlockFault::InfoCutShort, 0},
      {"statCount 151", Block(FullRuns(), 151, {}), format, BlockFault::StatCount, 0},
      {"statCount -1", Block(FullRuns(), -1, {}), format, BlockFault::StatCount, 0},
      {"statCount -1 where a reader allows it", Block(FullRuns(), -1, {}), relaxed,
       BlockFault::None, 0},
      {"a stat record cut short", Bytes(good.begin(), good.end() - 4), format,
       BlockFault::StatCutShort, 1},
      {"a program past the end", Bytes(good.begin(), good.end() - 1), format,
       BlockFault::ProgramCutShort, 1},
      {"a program of a later stat", Block(FullRuns(), 1, {{0, ""}, {-1, ""}}), format,
       BlockFault::SharedNotEarlier, 1},
      {"a program of a later stat where a reader allows it",
       Block(FullRuns(), 1, {{0, ""}, {-1, ""}}), relaxed, BlockFault::None, 0},
  };
  for (const auto& c : cases) {
    BlockParts parts;
    EXPECT_EQ(CheckBlock(c.bytes.data(), c.bytes.size(), c.limits, parts),
              c.fault == BlockFault::None)
        << c.what;
    EXPECT_EQ(parts.fault, c.fault) << c.what;
    EXPECT_EQ(parts.faultStat, c.faultStat) << c.what;
  }

  BlockParts parts;
  Bytes trailing = good;
  trailing.push_back(0xAA);
  // The offsets are used for walking the block below, so the test stops here if the check fails.
  // Stats start two bytes after BoardInfo because statCount lies between them.
  ASSERT_TRUE(CheckBlock(trailing.data(), trailing.size(), format, parts));
  EXPECT_EQ(parts.info, afterRuns);
  EXPECT_EQ(parts.stats, afterRuns + kBoardInfoSize + 2);
  EXPECT_EQ(parts.statCount, 1);
  EXPECT_EQ(parts.texts, 1);
  EXPECT_EQ(parts.end, good.size()) << "a byte after the last stat belongs to no part";
  std::vector<std::string> texts;
  // The text is a pointer and a length with no ending zero, and n is 0 for a stat without a
  // program, so the strings are built from both ends.
  ForEachStat(trailing.data(), parts, [&](int, const uint8_t*, const uint8_t* text, size_t n) {
    texts.emplace_back(text, text + n);
  });
  EXPECT_EQ(texts, (std::vector<std::string>{"", "abc"}));
}

TEST(WorldFormat, EveryWayOfKeepingTheCellsReadsTheSameCells) {
  // One-cell runs in fours and odd ones out, a run of 0 (256 cells), and a last run passing the
  // last cell.
  Bytes runs;
  // The counts are 9 * 1 + 256 + 4 * 255 = 1285 cells, and the last run of 250 would reach 1535.
  // Only its first 215 cells are on the board.
  for (int i = 0; i < 9; ++i) runs.insert(runs.end(), {1, static_cast<uint8_t>(i), 0x1F});
  runs.insert(runs.end(), {0, 22, 0x0E});
  for (int i = 0; i < 4; ++i) runs.insert(runs.end(), {255, static_cast<uint8_t>(30 + i), 7});
  runs.insert(runs.end(), {250, 47, 'H'});
  const Bytes block = Block(runs, 0, {{}});
  std::vector<Tile> expected;
  for (int i = 0; i < 9; ++i) expected.push_back({static_cast<uint8_t>(i), 0x1F});
  expected.insert(expected.end(), 256, Tile{22, 0x0E});
  for (int i = 0; i < 4; ++i)
    expected.insert(expected.end(), 255, Tile{static_cast<uint8_t>(30 + i), 7});
  // Fills the remaining 215 cells with the last run's tile and leaves out what passes the board's
  // end.
  expected.resize(kCells, Tile{47, 'H'});

  BlockParts parts;
  // This form needs room for kRunCells, more than the board, as a last run may be written past
  // cell 1500. The extra cells are cut off before comparing. The form with separate elements and
  // colours below is given just kCells.
  std::vector<Tile> rows(kRunCells);
  ASSERT_TRUE(CheckBlock(block.data(), block.size(), BlockLimits{}, parts, rows.data()));
  rows.resize(kCells);
  EXPECT_EQ(rows, expected);

  std::vector<uint8_t> elements(kCells), colours(kCells);
  ASSERT_TRUE(CheckBlock(block.data(), block.size(), BlockLimits{}, parts, elements.data(),
                         colours.data()));
  for (int i = 0; i < kCells; ++i) {
    ASSERT_EQ(elements[static_cast<size_t>(i)], expected[static_cast<size_t>(i)].element) << i;
    ASSERT_EQ(colours[static_cast<size_t>(i)], expected[static_cast<size_t>(i)].colour) << i;
  }
  EXPECT_EQ(parts.info, kTitleSize + runs.size());

  std::vector<uint8_t> counts;
  ForEachRun(block.data(), parts,
             [&](uint8_t count, uint8_t, uint8_t) { counts.push_back(count); });
  EXPECT_EQ(counts.size(), runs.size() / kRunSize);
  // ForEachRun hands on the count byte as stored, so a caller gets 0 for a run of 256 cells and
  // has to turn it into 256 itself.
  EXPECT_EQ(counts[9], 0);
}

TEST(WorldFormat, RunsAreAtMost255CellsAndCoverTheBoard) {
  // PutRuns writes into a buffer that has to hold the worst case and returns the end of what it
  // wrote; the difference gives the length to keep.
  const auto runsOf = [](const std::function<Tile(int, int)>& cellAt) {
    Bytes out(kMostRunBytes);
    out.resize(static_cast<size_t>(PutRuns(out.data(), cellAt) - out.data()));
    return out;
  };
  EXPECT_EQ(runsOf([](int, int) { return Tile{}; }), FullRuns());
  // Row 1 alone differs: a run ends with it.
  const Bytes rim = runsOf([](int, int y) { return Tile{static_cast<uint8_t>(y == 1), 0}; });
  // Rows count from 1, so the differing row comes first: 60 + 5 * 255 + 165 = 1500. Runs go on
  // across row ends, and a long stretch is split at 255, not written as a 0 for 256.
  EXPECT_EQ(rim,
            (Bytes{60, 1, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 165, 0, 0}));
  // x + y differs between neighbours, also from the end of one row to the start of the next, so no
  // two cells share a run: 1500 runs of three bytes, the most there can be.
  const Bytes busy = runsOf([](int x, int y) { return Tile{static_cast<uint8_t>(x + y), 0}; });
  EXPECT_EQ(busy.size(), kMostRunBytes);
}

}  // namespace
