/*
 * Checks how the editor loads, saves, switches, exports and imports world files, by comparing
 * bytes rather than trusting the code under test to read its own output. A board usually starts as
 * a BoardSpec, which Block turns into a record's body, Record gives its length word and World puts
 * behind a header. The test writes that to disk, loads it into the fixture's editor state e,
 * perhaps edits it, and saves. The saved bytes are then taken apart by RecordsOf, CellsOf, RunsOf
 * and StatsOf, which share no code with the editor's encoder. Refusals are checked by comparing
 * State() before and after the call.
 */
#include "editor/core/world_store.h"
#include "editor/core/world_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "editor/dialogs/screen.h"
#include "editor/font/font_file.h"
#include "format/world_format.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using editor::CellIndex;
using Bytes = std::vector<uint8_t>;

// Where the parts of a record lie: its length word, the title, then the runs.
constexpr size_t kRunsAt = format::kRecordCountSize + format::kTitleSize;

// ---- Building files as the game writes them --------------------------------

struct StatSpec {
  uint8_t x = 30, y = 12;
  // Kept apart from program so that the two can disagree: a negative length marks a stat that uses
  // another's program, and 5000 beside five bytes of text claims more than the record holds.
  int16_t programLength = 0;  // written as given
  std::string program;        // written after the record when not empty
  uint8_t reservedFill = 0;
};

// The defaults give a board that loads, so a test sets just the fields it is about. Lengths and
// counts are plain fields, not derived from the data, which lets a test write a board that
// contradicts itself.
struct BoardSpec {
  uint8_t titleLength = 7;
  std::string title = "A board";  // the 50-byte field, zero padded
  Bytes runs;                     // empty: 1500 empty cells
  std::string message;
  uint8_t entryX = 0, entryY = 0;
  uint8_t reservedFill = 0;
  int16_t timeLimit = 0;
  // One stat at the start, because a board normally has at least the player; it is written with a
  // stat count of 0.
  std::vector<StatSpec> stats{StatSpec{}};
  bool countStats = true;
  int16_t statCount = 0;  // used when countStats is off
};

// Builds a record's body without its length word, in file order: title, runs, settings, stat
// count, stats. Nothing is checked here, since several tests need bodies that a loader must
// refuse.
Bytes Block(const BoardSpec &s) {
  Bytes out;
  common::ByteWriter w(out);
  w.U8(s.titleLength);
  std::string title = s.title;
  title.resize(format::kTitleLength, '\0');
  w.Bytes(reinterpret_cast<const uint8_t *>(title.data()), format::kTitleLength);
  if (s.runs.empty()) {
    // 1500 cells make six runs of 250, so the default tiles take 18 bytes.
    for (int left = editor::kCells; left > 0; left -= 250)
      w.Bytes(Bytes{static_cast<uint8_t>(std::min(left, 250)), 0, 0}.data(), 3);
  } else {
    // The runs go in as given, even when they do not add up to 1500 cells.
    w.Bytes(s.runs.data(), s.runs.size());
  }
  w.U8(255);  // maxShots
  w.U8(1);    // dark
  // Four different values, so that bytes kept in the wrong order would show when the settings are
  // compared.
  w.Bytes(Bytes{1, 2, 3, 4}.data(), 4);
  w.U8(1);
  std::string message = s.message;
  // The length is taken before resize pads the string; afterwards even an empty message would
  // claim the whole field.
  w.U8(static_cast<uint8_t>(message.size()));
  message.resize(format::kMessageLength, '\0');
  w.Bytes(reinterpret_cast<const uint8_t *>(message.data()), format::kMessageLength);
  w.U8(s.entryX);
  w.U8(s.entryY);
  w.I16(s.timeLimit);
  // The fill byte lets a test see whether the reserved bytes were kept or overwritten.
  w.Bytes(Bytes(16, s.reservedFill).data(), 16);
  // The file stores one less than the number of stats: a lone player gives 0, and -1 means no
  // stats at all.
  w.I16(s.countStats ? static_cast<int16_t>(s.stats.size() - 1) : s.statCount);
  for (const StatSpec &st : s.stats) {
    w.U8(st.x);
    w.U8(st.y);
    w.I16(1);   // stepX
    w.I16(0);   // stepY
    w.I16(3);   // cycle
    w.U8(7);    // p1
    w.U8(8);    // p2
    w.U8(9);    // p3
    w.I16(-1);  // follower
    w.I16(-1);  // leader
    w.U8(0);
    w.U8(0);
    w.I32(0x11223344);  // the program reference, meaningless in files
    w.I16(0);
    w.I16(st.programLength);
    w.Bytes(Bytes(8, st.reservedFill).data(), 8);
    // A program directly follows its own 33-byte stat record, so the next stat's position depends
    // on the length of this text.
    w.Bytes(reinterpret_cast<const uint8_t *>(st.program.data()), st.program.size());
  }
  return out;
}

// The length word counts the block but not itself, so the result is two bytes longer than the
// number it starts with. The word is signed, so a block must stay at or below 32767 bytes for it
// to read back as written.
Bytes Record(const Bytes &block) {
  Bytes out;
  common::ByteWriter w(out);
  w.I16(static_cast<int16_t>(block.size()));
  w.Bytes(block.data(), block.size());
  return out;
}

// A boardCount of -2 means "work it out from the records"; other values are written as given, so
// the header can promise more or fewer boards than follow. -1 could not serve as the default
// because it is itself a case to test: a world with no boards.
Bytes World(const std::vector<Bytes> &records, int16_t startBoard = 0, int16_t boardCount = -2,
            const std::string &fontName = "") {
  Bytes out;
  common::ByteWriter w(out);
  w.I16(-1);
  w.I16(boardCount == -2 ? static_cast<int16_t>(records.size() - 1) : boardCount);
  w.I16(12);  // ammo
  w.I16(3);   // gems
  w.Bytes(Bytes{1, 0, 1, 0, 0, 0, 1}.data(), 7);
  w.I16(77);  // health
  w.I16(startBoard);
  w.I16(4);    // torches
  w.I16(100);  // torchTicks
  w.I16(20);   // energizerTicks
  // Offset 25. The editor puts its ":)" mark in this word and "42" in the one at 262; here both
  // stay zero, as in a file the editor has not written.
  w.I16(0);
  w.I16(999);  // score
  common::PString<20> name("GAMEWORLD");
  w.String(name);
  for (int i = 0; i < 10; ++i) w.String(common::PString<20>(i == 2 ? "DOOROPEN" : ""));
  w.I16(15);  // boardTime
  w.I16(0);
  w.U8(1);  // played
  w.Zeros(2);
  Bytes font(fontName.begin(), fontName.end());
  // The font field has no length byte: a short name is padded with zeros and a longer one is cut
  // at 12.
  font.resize(12, 0);
  w.Bytes(font.data(), 12);
  // The fields so far take 279 bytes, and the padding brings the first record to the end of the
  // header, where RecordsOf starts looking.
  w.Zeros(format::kWorldHeaderSize - out.size());
  for (const Bytes &r : records) w.Bytes(r.data(), r.size());
  return out;
}

// The tiles of a record, read the simple way: count copies of each run, a
// count of 0 being 256, until 1500 cells are filled.
struct Cells {
  Bytes elements, colours;
  size_t afterRuns = 0;  // offset in the record of the byte after the runs
};
// Stops at 1500 cells or when fewer than three bytes remain. A last run that goes too far is cut,
// but its three bytes still count as read: six runs of 255 give 1500 cells, not 1530, and
// afterRuns lands 18 bytes past kRunsAt.
Cells CellsOf(const Bytes &record) {
  Cells c;
  size_t p = kRunsAt;
  while (c.elements.size() < static_cast<size_t>(editor::kCells) && p + 3 <= record.size()) {
    const int n = record[p] == 0 ? 256 : record[p];
    for (int i = 0; i < n && c.elements.size() < editor::kCells; ++i) {
      c.elements.push_back(record[p + 1]);
      c.colours.push_back(record[p + 2]);
    }
    p += 3;
  }
  c.afterRuns = p;
  return c;
}

// Gives the runs as stored, not expanded, for tests that care how the tiles were split and not
// just what they are.
Bytes RunsOf(const Bytes &record) {
  return Bytes(record.begin() + kRunsAt,
               record.begin() + static_cast<long>(CellsOf(record).afterRuns));
}

// The part of a record after its settings: stat count and stats.
Bytes StatsOf(const Bytes &record) {
  // The slice goes to the end of the record and so includes the programs between the stats. The
  // record must hold its tiles and settings in full, or the start would lie past the end.
  return Bytes(
      record.begin() + static_cast<long>(CellsOf(record).afterRuns + format::kBoardInfoSize),
      record.end());
}

// Follows the length words and ignores the board count in the header, so a test can compare the
// two. Meant for whole files: a length that runs past the end is not caught here.
std::vector<Bytes> RecordsOf(const Bytes &world) {
  std::vector<Bytes> out;
  size_t p = format::kWorldHeaderSize;
  while (p + 2 <= world.size()) {
    // Low byte first, then 2 added for the word itself: bytes 0x2C 0x01 mean 300, so the next
    // record starts 302 bytes further on.
    const size_t n = static_cast<size_t>(world[p] | world[p + 1] << 8) + 2;
    out.emplace_back(world.begin() + static_cast<long>(p),
                     world.begin() + static_cast<long>(p + n));
    p += n;
  }
  return out;
}

// Adds short forms of load and save to the fixture. Both clear message first, so text found in it
// afterwards comes from that call.
class WorldStore : public editor_test::EditorTest {
 protected:
  bool Load(const std::string &name) {
    message.clear();
    return editor::LoadWorldFile(e, name, message);
  }
  bool Save(const std::string &name) {
    message.clear();
    return editor::SaveWorldFile(e, name, message);
  }
  // Everything a load could change, to show that a refused load changed none
  // of it.
  std::string State() {
    std::string s = e.worldFileName + "|" + e.header.worldName + "|" +
                    std::to_string(e.boardTotal) + "|" + std::to_string(e.currentBoardIndex) + "|" +
                    std::to_string(e.board.statTotal) + "|";
    s.append(e.board.elementMap.begin(), e.board.elementMap.end());
    // Goes through all the board tables, not just the first boardTotal, so a record or title left
    // behind in an unused table by a half-finished load shows too.
    for (int k = 0; k < editor::kBoardTables; ++k) {
      s += e.boardTitles[k] + "|";
      s.append(e.store.records[k].begin(), e.store.records[k].end());
    }
    return s;
  }
  // Tests that pass this straight to an editor function must clear it themselves if they check
  // that the call wrote something.
  std::string message;
};

// ---- New worlds and the editor's marks -------------------------------------

TEST_F(WorldStore, NewWorldSavedAtOnceCarriesTheMarksAndOneBoard) {
  editor::NewEditorWorld(e);
  ASSERT_TRUE(Save("NEW.OVV")) << message;
  const Bytes f = Read("NEW.OVV");
  ASSERT_GT(f.size(), 512u);
  EXPECT_EQ(f[0], 255);
  EXPECT_EQ(f[1], 255);
  // The header stores one less than the number of boards, so a single board reads as 0.
  EXPECT_EQ(f[2] | f[3] << 8, 0);  // one board
  EXPECT_EQ(f[15] | f[16] << 8, 100);
  EXPECT_EQ(std::string(f.begin() + 25, f.begin() + 27), ":)");
  EXPECT_EQ(std::string(f.begin() + 262, f.begin() + 264), "42");
  // The world name follows the name of the file written, padded with spaces.
  EXPECT_EQ(f[29], 3);
  EXPECT_EQ(std::string(f.begin() + 30, f.begin() + 50), "NEW                 ");
  EXPECT_EQ(Bytes(f.begin() + 267, f.begin() + 279), Bytes(12, 0));
  EXPECT_NE(f[279], ' ');
  EXPECT_EQ(f[511], ' ');

  const std::vector<Bytes> records = RecordsOf(f);
  ASSERT_EQ(records.size(), 1u);
  const Bytes &r = records[0];
  EXPECT_EQ(f.size(), format::kWorldHeaderSize + r.size());
  // The length byte covers the 12 letters of "Title screen"; the rest of the 50-byte field is
  // filled with 38 spaces.
  EXPECT_EQ(r[2], 12);
  EXPECT_EQ(std::string(r.begin() + kRunsAt - format::kTitleLength, r.begin() + kRunsAt),
            "Title screen" + std::string(38, ' '));
  // 255 + 255 + 239 = 749 empty cells come before the player's tile, which is cell 749: column 30,
  // row 13, or 12 x 60 + 29. The other 750 cells split into 255, 255 and 240.
  EXPECT_EQ(RunsOf(r),
            (Bytes{255, 0, 0, 255, 0, 0, 239, 0, 0, 1, 4, 31, 255, 0, 0, 255, 0, 0, 240, 0, 0}));
  const Bytes stats = StatsOf(r);
  // The player's stat is zero but for x, y and the low byte of its cycle at offset 6. The position
  // has to match the tile found in the runs above.
  Bytes player(editor::kStatRecordBytes, 0);
  player[0] = 30;
  player[1] = 13;
  player[6] = 1;
  // The stat count word: 0 stands for one stat.
  Bytes expected{0, 0};
  expected.insert(expected.end(), player.begin(), player.end());
  EXPECT_EQ(stats, expected);
}

TEST_F(WorldStore, ClearedBoardIsNamedAfterItsNumber) {
  editor::NewEditorWorld(e);
  // The number is set directly, without opening a board, because the new title is made from it.
  // The tile and time limit are changed first so that clearing them can be seen.
  e.currentBoardIndex = 3;
  e.board.elementMap[0] = 22;
  e.board.timeLimit = 50;
  editor::ClearCurrentBoard(e);
  EXPECT_EQ(e.boardTitles[3], "Board 3");
  EXPECT_EQ(e.board.elementMap[0], 0);
  EXPECT_EQ(e.board.timeLimit, 0);
  EXPECT_EQ(e.board.maxShots, 255);
  EXPECT_EQ(e.board.statTotal, 1);
  // statMap holds the slot number of the stat on a cell, with slots counted from 1 and 0 meaning
  // no stat. The cleared board has its player in slot 1.
  EXPECT_EQ(e.board.statMap[CellIndex(30, 13)], 1);
}

// ---- Runs ------------------------------------------------------------------

TEST(EncodeRuns, RunsHoldAtMost255CellsAndCoverTheBoard) {
  struct Case {
    const char *what;
    int sameCells;  // leading cells of element 22; the rest alternate
    Bytes expectedStart;
  };
  const Case cases[] = {
      {"600 equal cells", 600, {255, 22, 14, 255, 22, 14, 90, 22, 14}},
      {"1500 equal cells",
       1500,
       {255, 22, 14, 255, 22, 14, 255, 22, 14, 255, 22, 14, 255, 22, 14, 225, 22, 14}},
      {"one cell alone", 1, {1, 22, 14, 1, 1, 0}},
  };
  for (const Case &c : cases) {
    editor::EditBoard b;
    for (int i = 0; i < editor::kCells; ++i) {
      // The rest alternates between elements 1 and 0, so those cells cannot join into longer runs.
      // With one leading cell, cell 1 holds element 1, which gives {1, 22, 14} and then {1, 1, 0}.
      b.elementMap[i] = i < c.sameCells ? 22 : static_cast<uint8_t>(i % 2);
      b.colourMap[i] = i < c.sameCells ? 14 : 0;
    }
    // 600 equal cells split into 255 + 255 + 90, and 1500 into five runs of 255 and one of 225.
    const Bytes runs = editor::EncodeRuns(b);
    ASSERT_GE(runs.size(), c.expectedStart.size()) << c.what;
    EXPECT_EQ(Bytes(runs.begin(), runs.begin() + c.expectedStart.size()), c.expectedStart)
        << c.what;
    int cells = 0;
    for (size_t p = 0; p < runs.size(); p += 3) {
      // A count of 0 would be read back as 256 cells, so the encoder must not write one.
      EXPECT_NE(runs[p], 0) << c.what;
      cells += runs[p];
    }
    EXPECT_EQ(cells, editor::kCells) << c.what;
  }
}

TEST_F(WorldStore, CountZeroRunReadsAs256Cells) {
  BoardSpec s;
  // 256 walls from a count of 0, then the rest empty.
  s.runs = {0, 22, 14, 250, 0, 0, 250, 0, 0, 250, 0, 0, 250, 0, 0, 244, 0, 0};
  ASSERT_TRUE(editor::DecodeBoardRecord(e, Record(Block(s)), message)) << message;
  // Cell 255 is the last of the 256 walls and cell 256 the first empty one, so a count taken as 0
  // or 255 would fail here.
  EXPECT_EQ(e.board.elementMap[255], 22);
  EXPECT_EQ(e.board.elementMap[256], 0);
  // Written back in runs the game and the editor read alike.
  const Bytes r = editor::EncodeBoardRecord(e);
  // The 256 walls come back as 255 and 1.
  EXPECT_EQ(Bytes(r.begin() + kRunsAt, r.begin() + kRunsAt + 6), (Bytes{255, 22, 14, 1, 22, 14}));
}

TEST_F(WorldStore, RunPastTheLastCellEndsTheTiles) {
  BoardSpec s;
  // Six runs of 255 make 1530 cells. Five give just 1275, so the sixth is needed, though 30 of its
  // cells have nowhere to go.
  s.runs = {255, 5, 1, 255, 5, 1, 255, 5, 1, 255, 5, 1, 255, 5, 1, 255, 5, 1};
  s.timeLimit = 321;
  ASSERT_TRUE(editor::DecodeBoardRecord(e, Record(Block(s)), message)) << message;
  EXPECT_EQ(e.board.elementMap[editor::kCells - 1], 5);
  // The time limit comes after the tiles, so reading 321 shows that the decoder went on at the
  // byte right behind the sixth run.
  EXPECT_EQ(e.board.timeLimit, 321);
}

// ---- Round trips
// -------------------------------------------------------------

const std::string kBundledWorld = std::string(OVV_BINARY_DIR) + "/share/ovvek/BELLMOOR.OVV";

// Takes a path on the host, not a name in the fixture's directory. A file that cannot be opened
// gives an empty vector, which the size check in the test then reports.
Bytes ReadPath(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(WorldStore, BundledWorldSavesBackWithItsBoardsUnchanged) {
  const Bytes original = ReadPath(kBundledWorld);
  ASSERT_GT(original.size(), 512u) << kBundledWorld;
  Write("BELLMOOR.OVV", original);
  e.config.worldNameIsFileName = 0;
  ASSERT_TRUE(Load("BELLMOOR.OVV")) << message;
  // The starting board lies at offset 17. It is also the board left open after the load, so the
  // edit further down lands in this record.
  const int start = original[17] | original[18] << 8;
  EXPECT_EQ(e.currentBoardIndex, start);
  EXPECT_EQ(e.boardTotal, (original[2] | original[3] << 8) + 1);
  ASSERT_TRUE(Save("OUT.OVV")) << message;
  const Bytes saved = Read("OUT.OVV");

  // The counters of the header are those of the game's file.
  for (size_t at : {4, 6, 15, 19, 21, 23, 27, 260})
    EXPECT_EQ(saved[at] | saved[at + 1] << 8, original[at] | original[at + 1] << 8)
        << "offset " << at;
  const auto before = RecordsOf(original), after = RecordsOf(saved);
  ASSERT_EQ(before.size(), after.size());
  // The board open in the editor was left as it was, so it goes back as it
  // came too.
  for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(after[k], before[k]) << "board " << k;

  // An edit makes the open board the editor's own writing: same stats, the
  // tiles with the edit.
  ASSERT_TRUE(Load("BELLMOOR.OVV")) << message;
  // Flipping a bit changes the tile whatever the bundled world has there; the expected cells get
  // the same flip below.
  e.board.elementMap[CellIndex(2, 2)] ^= 1;
  ASSERT_TRUE(Save("EDITED.OVV")) << message;
  const auto edited = RecordsOf(Read("EDITED.OVV"));
  ASSERT_EQ(edited.size(), before.size());
  EXPECT_NE(edited[start], before[start]);
  EXPECT_EQ(StatsOf(edited[start]), StatsOf(before[start]));
  Cells cells = CellsOf(before[start]);
  cells.elements[CellIndex(2, 2)] ^= 1;
  EXPECT_EQ(CellsOf(edited[start]).elements, cells.elements);

  // What the editor wrote it reads and writes again byte for byte.
  ASSERT_TRUE(Load("OUT.OVV")) << message;
  ASSERT_TRUE(Save("AGAIN.OVV")) << message;
  EXPECT_EQ(Read("AGAIN.OVV"), saved);
}

TEST_F(WorldStore, ReencodedBoardKeepsWhatTheEditorKeeps) {
  BoardSpec s;
  s.titleLength = 50;
  // 20 + 1 + 29 = 50 characters, filling the field. The editor keeps 34 of them: the 20 T's, byte
  // 26 and 13 u's.
  s.title = std::string(20, 'T') + "\x1a" + std::string(29, 'u');
  s.message = "a message";
  s.entryX = 5;
  s.entryY = 6;
  s.reservedFill = 0xAB;
  // Position 0, 0 is off the board, so this stat is found under kOffBoardCell and not under a
  // tile.
  StatSpec messenger;
  messenger.x = 0;
  messenger.y = 0;
  StatSpec scroll;
  scroll.x = 10;
  scroll.y = 10;
  // The literal is split because a hex escape takes in all the hex digits that follow: written in
  // one piece, the e of "end" would become part of \x1a.
  scroll.program = std::string("@a\r\x1a") + "end\r";
  scroll.programLength = static_cast<int16_t>(scroll.program.size());
  scroll.reservedFill = 0xCD;
  StatSpec sharer;
  sharer.x = 11;
  sharer.y = 10;
  sharer.programLength = -2;
  s.stats = {StatSpec{}, scroll, sharer, messenger};
  const Bytes block = Block(s);
  Write("W.OVV", World({Record(block)}));
  ASSERT_TRUE(Load("W.OVV")) << message;
  EXPECT_EQ(e.boardTitles[0], s.title.substr(0, 34));
  EXPECT_EQ(e.board.statTotal, 4);
  EXPECT_EQ(e.board.statMap[editor::kOffBoardCell], 4);
  // The slot follows the order in the file: the scroll is the second stat, the messenger the
  // fourth.
  EXPECT_EQ(e.board.statMap[CellIndex(10, 10)], 2);
  // Left as it was, the board goes back byte for byte, message and all.
  ASSERT_TRUE(Save("SAME.OVV")) << message;
  EXPECT_EQ(RecordsOf(Read("SAME.OVV")).at(0), Record(block));
  // Once edited, it is written the editor's way.
  e.board.elementMap[CellIndex(40, 20)] = 21;
  ASSERT_TRUE(Save("OUT.OVV")) << message;

  const Bytes r = RecordsOf(Read("OUT.OVV")).at(0);
  EXPECT_EQ(r[2], 34);
  EXPECT_EQ(std::string(r.begin() + kRunsAt - format::kTitleLength, r.begin() + kRunsAt),
            s.title.substr(0, 34) + std::string(16, ' '));
  const size_t settings = CellsOf(r).afterRuns;
  // The settings begin right after the runs: 255 shots, the dark byte 1, the four bytes in their
  // order, then 1.
  EXPECT_EQ(Bytes(r.begin() + settings, r.begin() + settings + 7), (Bytes{255, 1, 1, 2, 3, 4, 1}));
  EXPECT_EQ(r[settings + 7], 0);  // the message is gone, entry becomes spaces
  EXPECT_EQ(Bytes(r.begin() + settings + 8, r.begin() + settings + 68), Bytes(60, ' '));
  // Bytes 68 and 69 are the time limit and are passed over here. The 16 reserved bytes behind it
  // held 0xAB and are now spaces, while those inside the stats keep their 0xCD.
  EXPECT_EQ(Bytes(r.begin() + settings + 70, r.begin() + settings + 86), Bytes(16, ' '));
  // The stats, their programs (byte 26 included), reserved bytes and the
  // stat off the board come back exactly.
  EXPECT_EQ(StatsOf(r), StatsOf(Record(block)));
}

// The editor reads two boards the game would refuse, and keeps them as they
// are: one without even a player (a stat count of -1), and one whose stat uses
// the program of a later stat.
TEST_F(WorldStore, BoardsTheGameRefusesAreReadAndKeptAsTheyAre) {
  BoardSpec noStats;
  noStats.stats.clear();
  noStats.countStats = false;
  noStats.statCount = -1;
  BoardSpec sharedLater;
  StatSpec user, owner;
  user.programLength = -2;
  owner.programLength = 6;
  owner.program = "@guard";
  sharedLater.stats = {StatSpec{}, user, owner};
  const Bytes good = Record(Block(BoardSpec{}));
  const Bytes empty = Record(Block(noStats)), shared = Record(Block(sharedLater));
  Write("ODD.OVV", World({good, empty, shared}));
  ASSERT_TRUE(Load("ODD.OVV")) << message;
  ASSERT_TRUE(editor::OpenBoard(e, 1));
  EXPECT_EQ(e.board.statTotal, 0);
  ASSERT_TRUE(editor::OpenBoard(e, 2));
  EXPECT_EQ(e.board.statTotal, 3);
  e.board.elementMap[CellIndex(1, 1)] = 21;  // the board is written anew
  ASSERT_TRUE(Save("OUT.OVV")) << message;
  const auto records = RecordsOf(Read("OUT.OVV"));
  ASSERT_EQ(records.size(), 3u);
  // Opening a board is not an edit: board 1 was visited and still comes back byte for byte, its
  // count of -1 included.
  EXPECT_EQ(records[1], empty);
  EXPECT_NE(records[2], shared);
  EXPECT_EQ(StatsOf(records[2]), StatsOf(shared)) << "the stats as they were read";
}

TEST_F(WorldStore, RemovedStatsLeaveTheOthersInSlotOrder) {
  BoardSpec s;
  s.stats.clear();
  for (uint8_t i = 0; i < 7; ++i) {
    StatSpec st;
    st.x = static_cast<uint8_t>(1 + i);
    st.y = 1;
    s.stats.push_back(st);
  }
  ASSERT_TRUE(editor::DecodeBoardRecord(e, Record(Block(s)), message));
  // Stats are removed by cell, not by slot. Taking out the third and fifth of seven leaves gaps
  // that the encoder has to pass over without changing the order of the rest.
  editor::RemoveStatAt(e, CellIndex(3, 1));
  editor::RemoveStatAt(e, CellIndex(5, 1));
  EXPECT_EQ(e.board.statTotal, 5);
  const Bytes stats = StatsOf(editor::EncodeBoardRecord(e));
  ASSERT_EQ(stats.size(), 2 + 5 * format::kStatRecordSize);
  // Five stats remain, stored as 4.
  EXPECT_EQ(stats[0] | stats[1] << 8, 4);
  std::vector<int> columns;
  // The first byte of a stat record is its x. Stepping by a fixed size works because none of these
  // stats has a program.
  for (size_t p = 2; p < stats.size(); p += format::kStatRecordSize) columns.push_back(stats[p]);
  EXPECT_EQ(columns, (std::vector<int>{1, 2, 4, 6, 7}));
}

TEST_F(WorldStore, StatsGoIntoTheLowestFreeSlotUntilAllAreTaken) {
  editor::NewEditorWorld(e);
  editor::StatBytes object(editor::kStatRecordBytes, 0);
  object[2] = 9;  // a field that is kept
  // The position comes from the cell and replaces the x and y in the bytes passed in; the other
  // fields stay, as the 9 at offset 2 shows.
  ASSERT_TRUE(editor::AddStatAt(e, CellIndex(5, 7), object));
  EXPECT_EQ(e.board.statMap[CellIndex(5, 7)], 2);
  EXPECT_EQ(e.board.statSlots[2][editor::stat::X], 5);
  EXPECT_EQ(e.board.statSlots[2][editor::stat::Y], 7);
  EXPECT_EQ(e.board.statSlots[2][2], 9);
  for (int cell = 0; e.board.statTotal < editor::kMaxStats; ++cell)
    ASSERT_TRUE(editor::AddStatAt(e, cell, object));
  // With all slots taken the call must fail without marking the cell, or the map would point to a
  // stat that does not exist.
  EXPECT_FALSE(editor::AddStatAt(e, 1400, object));
  EXPECT_EQ(e.board.statMap[1400], 0);
  // Frees slot 2 in an otherwise full table, so the next stat can go nowhere else.
  editor::RemoveStatAt(e, CellIndex(5, 7));
  ASSERT_TRUE(editor::AddStatAt(e, editor::kOffBoardCell, object));
  EXPECT_EQ(e.board.statMap[editor::kOffBoardCell], 2);
  EXPECT_EQ(e.board.statSlots[2][editor::stat::X], 0);
}

TEST_F(WorldStore, SwitchingBoardsKeepsEachBoardsEdits) {
  BoardSpec a, b;
  a.title = "First";
  a.titleLength = 5;
  b.title = "Second";
  b.titleLength = 6;
  Write("W.OVV", World({Record(Block(a)), Record(Block(b))}));
  ASSERT_TRUE(Load("W.OVV")) << message;
  e.board.elementMap[CellIndex(2, 2)] = 21;
  // Puts the edit into the stored record before board 1 takes its place in e.board.
  editor::StoreCurrentBoard(e);
  ASSERT_TRUE(editor::OpenBoard(e, 1));
  EXPECT_EQ(e.boardTitles[1], "Second");
  EXPECT_EQ(e.board.elementMap[CellIndex(2, 2)], 0);
  ASSERT_TRUE(editor::OpenBoard(e, 0));
  EXPECT_EQ(e.board.elementMap[CellIndex(2, 2)], 21);
  // With two boards, 2 is the first number past the end. Both refused calls must leave board 0
  // open.
  EXPECT_FALSE(editor::OpenBoard(e, 2));
  EXPECT_FALSE(editor::OpenBoard(e, -1));
  EXPECT_EQ(e.currentBoardIndex, 0);
}

TEST_F(WorldStore, StartingBoardOutsideTheWorldOpensBoardZero) {
  BoardSpec a, b;
  b.title = "Second";
  b.titleLength = 6;
  // 1 is the last board, 2 is one past it and -1 lies below the range. The header keeps the number
  // as stored, even when board 0 is opened instead.
  for (int16_t start : {1, 2, -1}) {
    Write("W.OVV", World({Record(Block(a)), Record(Block(b))}, start));
    ASSERT_TRUE(Load("W.OVV")) << message;
    EXPECT_EQ(e.currentBoardIndex, start == 1 ? 1 : 0) << start;
    EXPECT_EQ(e.header.startBoard, start) << start;
  }
}

TEST_F(WorldStore, ExportedBoardImportsIntoAnotherBoard) {
  BoardSpec s;
  StatSpec scroll;
  scroll.x = 4;
  scroll.y = 4;
  scroll.program = "hello\r";
  scroll.programLength = 6;
  s.stats.push_back(scroll);
  s.timeLimit = 90;
  Write("W.OVV", World({Record(Block(s)), Record(Block(BoardSpec{}))}));
  ASSERT_TRUE(Load("W.OVV")) << message;
  ASSERT_TRUE(editor::WriteBoardFile(e, "EXPORT.OVB", message)) << message;
  // boardSizes includes the length word, since a board file is the whole record and nothing else.
  EXPECT_EQ(static_cast<size_t>(e.boardSizes[0]), Read("EXPORT.OVB").size());
  ASSERT_TRUE(editor::OpenBoard(e, 1));
  // Written in capitals and read in lower case, as DOS names do not depend on case. The import
  // goes into board 1, the one now open.
  ASSERT_TRUE(editor::ReadBoardFile(e, "export.ovb", message)) << message;
  EXPECT_EQ(e.boardTitles[1], "A board");
  EXPECT_EQ(e.board.timeLimit, 90);
  ASSERT_EQ(e.board.statTotal, 2);
  // A slot holds the 33-byte record with the six bytes of its program behind it.
  EXPECT_EQ(e.board.statSlots[2].size(), 33u + 6);
  EXPECT_EQ(editor::EncodeBoardRecord(e), Read("EXPORT.OVB"));
}

TEST_F(WorldStore, TheWorldsFontIsABareName) {
  struct Case {
    const char *stored;
    const char *kept;
  };
  // Folder parts are dropped from the front, while a control byte anywhere empties the whole name.
  // In each case the world itself still loads.
  const Case cases[] = {
      {"MYFONT.COM", "MYFONT.COM"}, {"../../x.COM", "x.COM"}, {"AB\x05.COM", ""}, {"", ""}};
  for (const Case &c : cases) {
    Write("F.OVV", World({Record(Block(BoardSpec{}))}, 0, -2, c.stored));
    ASSERT_TRUE(Load("F.OVV")) << c.stored;
    EXPECT_EQ(e.header.fontFileName, c.kept) << c.stored;
  }
}

TEST_F(WorldStore, TheWorldsFontProgramBecomesTheFont) {
  editor::ReadStandardFont(e);
  editor::FontString font = e.standardFont;
  // One changed byte tells this font from the standard one, so the comparison after the load
  // cannot pass by falling back to the standard font.
  font[100] ^= 0xFF;
  ASSERT_TRUE(editor::WriteFontProgram(e, "MINE.COM", font, message));
  Write("F.OVV", World({Record(Block(BoardSpec{}))}, 0, -2, "MINE.COM"));
  ASSERT_TRUE(Load("F.OVV")) << message;
  EXPECT_EQ(message, "");
  EXPECT_EQ(e.font, font);

  // Without its program the world still loads, in the standard font, and the
  // user is told.
  m->dos.Delete("MINE.COM");
  ASSERT_TRUE(Load("F.OVV"));
  EXPECT_NE(message.find("MINE.COM"), std::string::npos) << message;
  EXPECT_EQ(e.font, e.standardFont);
}

// ---- Files that are not usable worlds --------------------------------------

TEST_F(WorldStore, UnusableFilesLeaveTheWorldAsItWas) {
  const Bytes good = Record(Block(BoardSpec{}));
  auto withBlock = [](BoardSpec s) { return World({Record(Block(s))}); };
  BoardSpec tooManyStats;
  // 152 stats are written with a count word of 151.
  tooManyStats.stats.assign(152, StatSpec{});
  BoardSpec negativeStats;
  negativeStats.countStats = false;
  negativeStats.statCount = -3;
  BoardSpec longProgram;
  StatSpec liar;
  liar.programLength = 5000;
  liar.program = "short";
  longProgram.stats.push_back(liar);
  BoardSpec shortRuns;
  // Nothing marks the end of the tiles, so after 200 cells a reader goes on into the settings.
  // Read as CellsOf does it, 24 bytes of them pass for eight more runs, which leaves nine bytes
  // where the stat needs 33.
  shortRuns.runs = {200, 0, 0};
  Bytes cutRecord = World({good});
  cutRecord.resize(cutRecord.size() - 10);
  Bytes negativeLength = World({good});
  // 0xFFF0 is -16 as a signed word.
  negativeLength[format::kWorldHeaderSize] = 0xF0;
  negativeLength[format::kWorldHeaderSize + 1] = 0xFF;
  // A record whose length word is smaller than the board it holds: the stats
  // would be read past the record.
  Bytes blockPastRecord = World({good, good});
  // Claims 20 bytes fewer than the block has. A second board follows, so the bytes past the record
  // do exist in the file and the end of the file alone would not stop the reader.
  blockPastRecord[format::kWorldHeaderSize] = static_cast<uint8_t>(good.size() - 2 - 20);
  blockPastRecord[format::kWorldHeaderSize + 1] = static_cast<uint8_t>((good.size() - 2 - 20) >> 8);
  // Longer than a header, so it cannot be refused for its size alone; its first word is not -1.
  Bytes text(600, 'x');
  Bytes small = World({good});
  small.resize(300);
  Bytes headerOnly = World({good});
  headerOnly.resize(format::kWorldHeaderSize);
  Bytes oldHeader = World({good});
  oldHeader[0] = 0;
  oldHeader[1] = 0;

  struct Case {
    const char *what;
    Bytes file;
    const char *message;  // expected in the message; "" for none
  };
  // Board counts are stored less one: -1 is no boards, 101 is 102 boards, and 3 promises four
  // where one record follows, so the load fails at board 1.
  const Case cases[] = {
      {"text file", text, ""},
      {"300 bytes", small, ""},
      {"header alone", headerOnly, ""},
      {"older header form", oldHeader, ""},
      {"no boards", World({good}, 0, -1), "boards"},
      {"102 boards", World({good}, 0, 101), "boards"},
      {"more boards than the file holds", World({good}, 0, 3), "board 1"},
      {"file cut inside a board", cutRecord, "ends inside"},
      {"negative record length", negativeLength, "negative"},
      {"board past its record", blockPastRecord, "Board 0"},
      {"152 stats", withBlock(tooManyStats), "151"},
      {"negative stat count", withBlock(negativeStats), "negative"},
      {"program longer than the file", withBlock(longProgram), "program"},
      {"tiles cut short", withBlock(shortRuns), "Board 0"},
  };
  for (const Case &c : cases) {
    editor::NewEditorWorld(e);
    // The edit is in the open board and, once stored, in its record, so a load that replaced
    // either before failing would change State().
    e.board.elementMap[5] = 21;
    editor::StoreCurrentBoard(e);
    const std::string before = State();
    Write("BAD.OVV", c.file);
    EXPECT_FALSE(Load("BAD.OVV")) << c.what;
    if (*c.message == 0)
      EXPECT_EQ(message, "") << c.what;
    else
      EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(State(), before) << c.what;
  }
}

TEST_F(WorldStore, MissingWorldIsReportedAndTheWorldStays) {
  editor::NewEditorWorld(e);
  const std::string before = State();
  EXPECT_FALSE(Load("NOWHERE.OVV"));
  EXPECT_NE(message.find("NOWHERE.OVV"), std::string::npos) << message;
  EXPECT_EQ(State(), before);
}

TEST_F(WorldStore, UnusableBoardFilesAreRefused) {
  struct Case {
    const char *what;
    Bytes file;
  };
  Bytes good = Record(Block(BoardSpec{}));
  Bytes cut = good;
  cut.resize(cut.size() - 1);
  BoardSpec tooMany;
  tooMany.stats.assign(200, StatSpec{});
  const Case cases[] = {
      {"one byte", {7}}, {"cut short", cut}, {"201 stats", Record(Block(tooMany))}, {"empty", {}}};
  editor::NewEditorWorld(e);
  const std::string before = State();
  for (const Case &c : cases) {
    Write("B.OVB", c.file);
    message.clear();
    EXPECT_FALSE(editor::ReadBoardFile(e, "B.OVB", message)) << c.what;
    // Each of these refusals comes with a text, unlike some of the world files above that are
    // refused without one.
    EXPECT_FALSE(message.empty()) << c.what;
    EXPECT_EQ(State(), before) << c.what;
  }
  // Bytes after the record are not part of the board.
  good.push_back(99);
  Write("B.OVB", good);
  EXPECT_TRUE(editor::ReadBoardFile(e, "B.OVB", message)) << message;
  // The size is that of the record with its length word; good now has the extra byte as well,
  // hence one less.
  EXPECT_EQ(e.boardSizes[0], static_cast<int32_t>(good.size() - 1));
}

// ---- Saving
// ------------------------------------------------------------------

TEST_F(WorldStore, FailedSaveKeepsTheOldFileAndSaysSo) {
  editor::NewEditorWorld(e);
  ASSERT_TRUE(Save("KEEP.OVV"));
  const Bytes old = Read("KEEP.OVV");
  // Makes the board differ from the file, so a save that went through would show in the
  // comparison.
  e.board.elementMap[0] = 21;
  // Round 0 fails on the write itself, round 1 because 100 free bytes are fewer than the header
  // needs. Both settings are put back after each round so that the second fails for its own
  // reason.
  for (int how = 0; how < 2; ++how) {
    if (how == 0)
      m->dos.fault = [](const std::string &op, const std::string &) {
        return op == "write" ? pc::doserr::AccessDenied : 0;
      };
    else
      m->dos.diskFreeBytes = 100;
    EXPECT_FALSE(Save("KEEP.OVV")) << how;
    EXPECT_NE(message.find("unchanged"), std::string::npos) << message;
    EXPECT_EQ(Read("KEEP.OVV"), old) << how;
    m->dos.fault = nullptr;
    m->dos.diskFreeBytes = -1;
  }
}

TEST_F(WorldStore, SaveDialogSavesUnderTheTypedName) {
  struct Case {
    const char *what;
    int deletes;  // Del keys first, at the start of the name offered
    std::string keys;
    bool failWrites;
    const char *file;  // written, or "" for none
    const char *fileNameAfter;
  };
  // Eight deletes remove "UNTITLED" and leave ".OVV", so typing MINE gives MINE.OVV. The failed
  // write has one more key, a space, to answer the message that follows.
  const Case cases[] = {
      {"the name offered", 0, "\r", false, "UNTITLED.OVV", "UNTITLED.OVV"},
      {"a name typed instead", 8, "MINE\r", false, "MINE.OVV", "MINE.OVV"},
      {"Escape", 0, "\x1b", false, "", "UNTITLED.OVV"},
      {"a failed write", 8, "X\r ", true, "", "UNTITLED.OVV"},
  };
  for (const Case &c : cases) {
    editor::NewEditorWorld(e);
    // Gives the dialog something to cover, so the check on row 12 shows that it puts the screen
    // back.
    editor::PutText(e, 12, 22, "board view", 0x07);
    const std::string before = Row(12);
    if (c.failWrites)
      m->dos.fault = [](const std::string &op, const std::string &) {
        return op == "write" ? pc::doserr::DiskFull : 0;
      };
    for (int i = 0; i < c.deletes; ++i) m.Extended(pc::scan::Del);
    // The keys are queued before the dialog opens, because SaveDialog returns only when it is
    // finished. An empty queue afterwards shows that it took them all.
    m.Type(c.keys);
    editor::SaveDialog(e);
    m->dos.fault = nullptr;
    EXPECT_TRUE(m.frontend->keys.empty()) << c.what;
    if (*c.file) {
      EXPECT_TRUE(Exists(c.file)) << c.what;
    }
    EXPECT_EQ(m->dos.List("*.OVV").size(), *c.file ? 1u : 0u) << c.what;
    EXPECT_EQ(e.worldFileName, c.fileNameAfter) << c.what;
    EXPECT_EQ(Row(12), before) << c.what;
    // Later cases count the world files, so each one has to start with none.
    for (const std::string &name : m->dos.List("*.OVV")) m->dos.Delete(name);
  }
}

// A world saved under a name typed without an extension is a world file the
// editor lists and the game plays, named after its file.
TEST_F(WorldStore, NameWithoutAnExtensionIsSavedAsAWorld) {
  struct Case {
    const char *typed;
    const char *file;
    const char *worldName;
  };
  // The added extension is in lower case when the name is, and in capitals for a mixed one such as
  // Castle. A dot at the end counts as no extension, while .V2 is kept.
  const Case cases[] = {
      {"CASTLE", "CASTLE.OVV", "CASTLE"},   {"castle", "castle.ovv", "castle"},
      {"Castle", "Castle.OVV", "Castle"},   {"CASTLE.", "CASTLE.OVV", "CASTLE"},
      {"CASTLE.V2", "CASTLE.V2", "CASTLE"}, {"DUNGEON_2", "DUNGEON_2.OVV", "DUNGEON_2"},
  };
  for (const Case &c : cases) {
    editor::NewEditorWorld(e);
    // The name offered, UNTITLED.OVV, has 12 characters, so this empties the field.
    for (int i = 0; i < 12; ++i) m.Extended(pc::scan::Del);
    m.Type(std::string(c.typed) + "\r");
    editor::SaveDialog(e);
    EXPECT_EQ(e.worldFileName, c.file) << c.typed;
    ASSERT_TRUE(Exists(c.file)) << c.typed;
    const Bytes saved = Read(c.file);
    // The world name has its length at offset 29 and its text from 30; the padding after it is not
    // compared.
    EXPECT_EQ(std::string(saved.begin() + 30, saved.begin() + 30 + saved[29]), c.worldName)
        << c.typed;
    // Two cases write CASTLE.OVV, and a file left from the first would satisfy the check for the
    // second.
    std::filesystem::remove(Path(c.file));
  }
  // A world opened from a file named without an extension is saved back there.
  editor::NewEditorWorld(e);
  ASSERT_TRUE(Save("OLDWORLD"));
  ASSERT_TRUE(Load("OLDWORLD"));
  m.Type("\r");
  editor::SaveDialog(e);
  EXPECT_EQ(e.worldFileName, "OLDWORLD");
  EXPECT_FALSE(Exists("OLDWORLD.OVV"));
}

// Only the last dot after the last slash or backslash starts an extension: A.B.OVV gives A.B, and
// the dot in MAPS.V2/TOWN belongs to the folder. The folder stays in the name.
TEST(WorldNameOf, TheFileNameWithoutItsExtension) {
  struct Case {
    const char *file, *name;
  };
  for (const Case &c : {Case{"TOWN.OVV", "TOWN"}, Case{"CASTLE", "CASTLE"}, Case{"A.B.OVV", "A.B"},
                        Case{"MAPS/TOWN.OVV", "MAPS/TOWN"}, Case{"MAPS.V2/TOWN", "MAPS.V2/TOWN"},
                        Case{"OLD.V2\\TOWN", "OLD.V2\\TOWN"}, Case{"", ""}})
    EXPECT_EQ(editor::WorldNameOf(c.file), c.name) << c.file;
}

TEST_F(WorldStore, BoardTooLargeForItsRecordIsNotSaved) {
  editor::NewEditorWorld(e);
  ASSERT_TRUE(Save("BIG.OVV"));
  const Bytes old = Read("BIG.OVV");
  for (int cell = 0; cell < 3; ++cell) {
    // Three stats with 12000 bytes of program take 3 x 12033 = 36099 bytes, more than the 32767 a
    // signed length word can hold; two would still fit.
    editor::StatBytes s(editor::kStatRecordBytes + 12000, 'a');
    // The fields of the stat are zeroed, leaving the letters to the program behind them.
    std::fill(s.begin(), s.begin() + editor::kStatRecordBytes, 0);
    ASSERT_TRUE(editor::AddStatAt(e, cell, s));
  }
  // In memory the board is whole and opens again.
  editor::StoreCurrentBoard(e);
  ASSERT_TRUE(editor::OpenBoard(e, 0));
  EXPECT_EQ(e.board.statTotal, 4);
  EXPECT_FALSE(Save("BIG.OVV"));
  EXPECT_NE(message.find("too large"), std::string::npos) << message;
  EXPECT_EQ(Read("BIG.OVV"), old);
  // An exported board has the same length word and so the same limit, and the refusal must not
  // leave a file behind.
  EXPECT_FALSE(editor::WriteBoardFile(e, "BIG.OVB", message));
  EXPECT_FALSE(Exists("BIG.OVB"));
}

// A world whose file name does not fit the 12-character field (a longer name,
// or one given with its folder) is saved back to that file by S and Enter.
TEST_F(WorldStore, SaveDialogOffersTheWholeNameOfTheWorldsFile) {
  std::filesystem::create_directories(Path("MAPS"));
  for (const std::string name : {"MYADVENTURE.OVV", "MAPS/TOWN.OVV"}) {
    editor::NewEditorWorld(e);
    ASSERT_TRUE(Save(name)) << name << ": " << message;
    ASSERT_TRUE(Load(name)) << name << ": " << message;
    e.board.elementMap[CellIndex(1, 1)] = 21;
    m.Type("\r");
    editor::SaveDialog(e);
    EXPECT_EQ(e.worldFileName, name);
    // Cut to 12 characters the names would be "MYADVENTURE." and "MAPS/TOWN.OV"; neither may turn
    // up as a file.
    EXPECT_FALSE(Exists(name.substr(0, 12))) << name;
    // Cell (1, 1) is the first of the board, so its element is the second byte of the first run.
    EXPECT_EQ(RecordsOf(Read(name)).at(0)[kRunsAt + 1], 21) << name;
    m->dos.Delete(name);
  }
}

TEST_F(WorldStore, ProgressBarShowsTheFraction) {
  struct Case {
    double fraction;
    int done;
  };
  // The bar is 40 columns wide, from 11 to 50. 0.49 x 40 = 19.6 is rounded to 20, and a fraction
  // above 1 still fills just the 40.
  for (const Case &c : {Case{0, 0}, Case{0.5, 20}, Case{0.49, 20}, Case{1, 40}, Case{7, 40}}) {
    editor::DrawProgress(e, "Please wait, saving file...", c.fraction);
    int done = 0;
    for (int col = 11; col < 51; ++col) {
      EXPECT_EQ(AttrAt(14, col, editor::kVisiblePage), 0x08);
      // Counts the filled columns; those not filled must hold character 176, so no column is left
      // blank.
      done += CharAt(14, col, editor::kVisiblePage) == 178;
      if (CharAt(14, col) != 178) {
        EXPECT_EQ(CharAt(14, col), 176);
      }
    }
    EXPECT_EQ(done, c.done) << c.fraction;
    EXPECT_NE(Row(12, editor::kVisiblePage).find("Please wait, saving file..."), std::string::npos);
  }
}

}  // namespace
