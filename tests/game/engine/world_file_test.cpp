// World, saved-game and board files: reading, writing and refusing what cannot be read.
#include "tests/game/world/world_fixture.h"

namespace world_test {
namespace {

// A world of `boards` boards titled "B0", "B1", ...; board 1 has three stats sharing a program.
void MakeWorld(Game& g, int boards) {
  // boardCount is the index of the last board, not how many there are: three boards leave it at 2.
  // It is raised before ChangeBoard goes to the new index.
  for (int i = 1; i < boards; ++i) {
    g.world.boardCount = static_cast<int16_t>(i);
    ChangeBoard(g, static_cast<int16_t>(i));
    ClearBoard(g);
  }
  // world.board holds only the current board. ChangeBoard stores the one being left, so a title
  // written here reaches the world's data at the next change.
  for (int i = 0; i < boards; ++i) {
    ChangeBoard(g, static_cast<int16_t>(i));
    g.world.board.title = "B" + std::to_string(i);
  }
  ChangeBoard(g, boards > 1 ? 1 : 0);
  Board& b = g.world.board;
  // The reserved bytes get patterns other than zero, so a reader or writer that drops or clears
  // them shows up when files are compared.
  b.info.reserved.fill(0x11);
  // The index of the last stat; stat 0 stays in front of the three set up here.
  b.statCount = 3;
  // The three stats hold the same pointer, which lets the tests check that sharing survives
  // packing and reading.
  const Program shared = MakeProgram("#cycle 1\r");
  for (int i = 1; i <= 3; ++i) {
    b.stats[i].x = static_cast<uint8_t>(3 + i);
    b.stats[i].y = 3;
    b.stats[i].program = shared;
    b.stats[i].programLength = static_cast<int16_t>(shared->size());
    b.stats[i].reserved.fill(static_cast<uint8_t>(0x20 + i));
    b.tiles[3 + i][3] = Tile{kObject, 0x0F};
  }
  g.world.info.reserved1 = {0x12, 0x34};
  g.world.info.reserved2.fill(0x77);
  g.world.info.worldName = "TOWN";
  g.world.info.worldName.bytes[19] = 0x42;  // past the length
  g.world.info.flags[3] = "OPEN";
  g.world.info.score = 1234;
}

TEST_F(WorldTest, SaveLoadSaveGivesTheSameBytes) {
  MakeWorld(g, 3);
  SaveWorld(g, "A", ".OVV");
  const std::vector<uint8_t> a = Read("A.OVV");
  ASSERT_GT(a.size(), kWorldHeaderSize);
  EXPECT_EQ(a[0], 0xFF);
  EXPECT_EQ(a[1], 0xFF);
  // Words are stored low byte first. The first word is -1 and the second is boardCount, 2 for
  // three boards; WorldInfo follows at offset 4.
  EXPECT_EQ(a[2], 2);
  EXPECT_EQ(a[4 + 21], 0x12);            // reserved1
  EXPECT_EQ(a[4 + 261 + 13], 0x77);      // last reserved2 byte
  EXPECT_EQ(a[4 + 25 + 20], 0x42);       // worldName byte past its length
  EXPECT_EQ(a[4 + kWorldInfoSize], 0);   // zeros up to 512
  EXPECT_EQ(board().title.str(), "B1");  // the current board is expanded again after saving
  EXPECT_EQ(board().stats[2].program, board().stats[1].program);

  ASSERT_TRUE(LoadWorld(g, "A", ".OVV", false));
  EXPECT_EQ(g.world.boardCount, 2);
  EXPECT_EQ(g.world.fileName.str(), "A");
  EXPECT_EQ(g.world.info.currentBoard, 1);
  EXPECT_EQ(board().stats[3].program, board().stats[1].program);
  EXPECT_EQ(board().stats[3].reserved[0], 0x23);
  EXPECT_EQ(StoredProgramLengths(g.world.boardData[0]).size(), 1u);
  SaveWorld(g, "B", ".OVV");
  // The header keeps the name "TOWN" in both files; if saving put the file's name there, A and B
  // would differ.
  EXPECT_EQ(Read("B.OVV"), a);
}

TEST_F(WorldTest, TitleOnlyReadsBoardZeroAndMarksTheWorldPlayed) {
  MakeWorld(g, 4);
  SaveWorld(g, "MANY", ".OVV");
  std::vector<uint8_t> bytes = Read("MANY.OVV");
  // A full load refuses a file cut short like this, so success shows that reading stopped after
  // board 0.
  bytes.resize(bytes.size() - 10);  // the later boards are not even read
  Write("MANY.OVV", bytes);
  ASSERT_TRUE(LoadWorld(g, "MANY", ".OVV", true));
  EXPECT_EQ(g.world.boardCount, 0);
  EXPECT_EQ(g.world.info.currentBoard, 0);
  // The flag makes a later play read the world again, which is needed because only board 0 is in
  // memory.
  EXPECT_EQ(g.world.info.playedFlag, 1);
  EXPECT_EQ(board().title.str(), "B0");
}

TEST_F(WorldTest, OlderHeaderHoldsBoardCountInTheFirstWord) {
  MakeWorld(g, 6);
  g.world.info.currentBoard = 0;
  std::vector<uint8_t> bytes = WorldBytes(g.world);
  // WorldBytes writes the stored boards, so the current one has to be packed first.
  PackBoard(g);
  bytes = WorldBytes(g.world);
  // First word 5, WorldInfo at offset 2, the rest of the header zero.
  std::vector<uint8_t> old(bytes.begin() + 2, bytes.begin() + 2 + 2 + kWorldInfoSize);
  // The copy starts at the second header word, which puts WorldInfo at offset 2. That word is then
  // overwritten with 5, the last index of six boards.
  old[0] = 5;
  old[1] = 0;
  // Padded to the full header size, so the boards start at the same offset as in the newer layout.
  old.resize(kWorldHeaderSize, 0);
  old.insert(old.end(), bytes.begin() + kWorldHeaderSize, bytes.end());
  Write("OLD.OVV", old);
  ASSERT_TRUE(LoadWorld(g, "OLD", ".OVV", false));
  EXPECT_EQ(g.world.boardCount, 5);
  EXPECT_EQ(g.world.info.score, 1234);
  EXPECT_EQ(g.world.info.flags[3].str(), "OPEN");
  ChangeBoard(g, 5);
  EXPECT_EQ(board().title.str(), "B5");
}

TEST_F(WorldTest, NegativeFirstWordOtherThanMinusOneIsNotCompatible) {
  // Longer than the 512-byte header, so the file is refused for its first word and not for being
  // too short.
  std::vector<uint8_t> bytes(600, 0);
  bytes[0] = 0xFE;
  bytes[1] = 0xFF;  // -2
  Write("NEW.OVV", bytes);
  board().title = "Still here";
  EXPECT_FALSE(LoadWorld(g, "NEW", ".OVV", false));
  EXPECT_EQ(Row(5).substr(63, 15), "This file isn't");
  EXPECT_EQ(Row(6).substr(63, 11), "compatible!");
  EXPECT_EQ(m->screen.Attr(63, 5), 0x1E);
  EXPECT_EQ(board().title.str(), "Still here");
}

// One way to damage a good file: spoil edits the copy it is given, and error is the code the load
// must leave in lastError.
struct BadWorld {
  const char* what;
  std::function<void(std::vector<uint8_t>&)> spoil;
  int error;
};

void SetWord(std::vector<uint8_t>& b, size_t at, int16_t v) {
  // Low byte first, negatives in two's complement: -3 is stored as FD FF.
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

TEST_F(WorldTest, FilesBreakingTheLimitsAreRefusedAndTheWorldStaysUsable) {
  MakeWorld(g, 2);
  PackBoard(g);
  const std::vector<uint8_t> good = WorldBytes(g.world);
  // Packing was only needed to take the bytes; the current board must be expanded again before the
  // loads below are tried against it.
  UnpackBoard(g, g.world.info.currentBoard);
  const size_t board0 = kWorldHeaderSize;
  const size_t board0Size = static_cast<size_t>(good[board0] | good[board0 + 1] << 8);
  // Found from the end of the block: board 0 has only stat 0, so one stat record comes last and
  // the two-byte count stands just before it. The + 2 skips the size word in front of the block.
  const size_t board0Stats = board0 + 2 + board0Size - 2 - kStatRecordSize;  // statCount of board 0
  // Data that ends too early counts as truncated, and a value outside its limits as bad contents.
  // So a size of 30000 is truncated, as the file has no such amount left, while -3 is bad whatever
  // the file's length.
  const std::vector<BadWorld> cases = {
      {"shorter than the header", [](auto& b) { b.resize(300); }, kErrorTruncated},
      {"boardCount 101", [](auto& b) { SetWord(b, 2, 101); }, kErrorBadContents},
      {"old header boardCount 101", [](auto& b) { SetWord(b, 0, 101); }, kErrorBadContents},
      {"boardCount -5", [](auto& b) { SetWord(b, 2, -5); }, kErrorBadContents},
      {"last board cut short", [](auto& b) { b.resize(b.size() - 5); }, kErrorTruncated},
      {"board record missing", [&](auto& b) { b.resize(board0 + 2 + board0Size); },
       kErrorTruncated},
      {"board size past the file", [&](auto& b) { SetWord(b, board0, 30000); }, kErrorTruncated},
      {"negative board size", [&](auto& b) { SetWord(b, board0, -3); }, kErrorBadContents},
      {"board size shorter than its block", [&](auto& b) { SetWord(b, board0, 200); },
       kErrorBadContents},
      {"statCount 151", [&](auto& b) { SetWord(b, board0Stats, 151); }, kErrorBadContents},
  };
  for (const BadWorld& c : cases) {
    // A fresh copy for each case, so only one thing is wrong at a time.
    std::vector<uint8_t> bytes = good;
    c.spoil(bytes);
    Write("BAD.OVV", bytes);
    board().title = "Before";
    // Queues the key that closes the error window, so it has to come before the load that opens
    // it.
    AnswerErrorWindow();
    EXPECT_FALSE(LoadWorld(g, "BAD", ".OVV", false)) << c.what;
    EXPECT_EQ(m->dos.lastError, c.error) << c.what;
    EXPECT_EQ(board().title.str(), "Before") << c.what;
    EXPECT_EQ(g.world.boardCount, 1) << c.what;
    ChangeBoard(g, 0);  // the world in memory is still whole
    EXPECT_EQ(board().title.str(), "B0") << c.what;
    // Back to board 1, where the next case expects to write its "Before" title.
    ChangeBoard(g, 1);
  }
}

TEST_F(WorldTest, CurrentBoardOutsideTheWorldIsReadAsBoardZero) {
  MakeWorld(g, 2);
  PackBoard(g);
  std::vector<uint8_t> bytes = WorldBytes(g.world);
  // Offset 13 of WorldInfo is currentBoard. 77 is past the last board, 1, but the load must fall
  // back to board 0 and not fail.
  SetWord(bytes, 4 + 13, 77);
  Write("ODD.OVV", bytes);
  ASSERT_TRUE(LoadWorld(g, "ODD", ".OVV", false));
  EXPECT_EQ(g.world.info.currentBoard, 0);
  EXPECT_EQ(board().title.str(), "B0");
}

TEST_F(WorldTest, MissingFileShowsTheErrorWindowAndKeepsTheWorld) {
  AnswerErrorWindow();
  EXPECT_FALSE(LoadWorld(g, "NOWHERE", ".OVV", false));
  EXPECT_EQ(m->dos.lastError, pc::doserr::FileNotFound);
  EXPECT_EQ(board().title.str(), "Title Screen");
}

TEST_F(WorldTest, FailedSaveLeavesTheOldFileAsItWas) {
  SaveWorld(g, "KEEP", ".OVV");
  const std::vector<uint8_t> before = Read("KEEP.OVV");
  board().title = "Changed";
  // Only the write fails; returning 0 lets the other file operations go on, so the save breaks off
  // partway.
  m->dos.fault = [](const std::string& op, const std::string&) {
    return op == "write" ? pc::doserr::WriteFault : 0;
  };
  AnswerErrorWindow();
  SaveWorld(g, "KEEP", ".OVV");
  EXPECT_EQ(Read("KEEP.OVV"), before);
  EXPECT_EQ(board().title.str(), "Changed");  // the board is expanded again after the failure

  // Cleared so that the second failure comes from the full disk alone; 100 bytes cannot even hold
  // the header.
  m->dos.fault = nullptr;
  m->dos.diskFreeBytes = 100;  // a full disk: no partial file remains
  AnswerErrorWindow();
  SaveWorld(g, "FRESH", ".OVV");
  EXPECT_FALSE(Exists("FRESH.OVV"));
  // Looks at the whole folder, since a leftover could also lie there under a temporary name.
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    EXPECT_TRUE(e.path().filename() == "KEEP.OVV") << e.path();
  }
}

TEST_F(WorldTest, CheckIoErrorOnlyActsOnAFailure) {
  m->dos.lastError = 0;
  EXPECT_FALSE(CheckIoError(g));
  m->dos.lastError = pc::doserr::DiskFull;
  AnswerErrorWindow();
  EXPECT_TRUE(CheckIoError(g));
  EXPECT_EQ(m.frontend->keys.size(), 0u);  // the window ran and took its key
}

TEST_F(WorldTest, LoadProgressCyclesThroughEightColours) {
  // The ninth entry repeats the first, which shows that the cycle starts over after eight steps.
  const uint8_t colours[] = {0x14, 0x1C, 0x15, 0x1D, 0x16, 0x1E, 0x17, 0x1F, 0x14};
  g.settings.loadProgressStep = 0;
  for (uint8_t colour : colours) {
    LoadProgress(g);
    bool found = false;
    // Any non-blank cell in the five columns will do, as the test does not fix which one carries
    // the colour.
    for (int c = 69; c < 74; ++c)
      found |= m->screen.Char(c, 5) != ' ' && m->screen.Attr(c, 5) == colour;
    EXPECT_TRUE(found) << int(colour);
  }
}

TEST(BoardFile, OneRecordRoundTripsAndBadRecordsAreRefused) {
  const std::vector<uint8_t> block = HandBlock(PlainRuns(), 0, {BlockStat{}}, "Exported");
  const std::vector<uint8_t> file = BoardFileBytes(block);
  std::vector<uint8_t> read;
  ASSERT_TRUE(ParseBoardFile(file, read));
  EXPECT_EQ(read, block);

  std::vector<uint8_t> shortFile(file.begin(), file.end() - 1);
  std::vector<uint8_t> lying = file;
  // The size word now says 10 while the whole block still follows, so the size and the file's
  // length disagree.
  lying[0] = 10;
  lying[1] = 0;
  for (const auto& bad :
       {shortFile, lying, std::vector<uint8_t>{}, std::vector<uint8_t>{0xFF, 0xFF}}) {
    // A marker value: a refused file must leave the caller's buffer as it was.
    std::vector<uint8_t> out = {1};
    EXPECT_FALSE(ParseBoardFile(bad, out));
    EXPECT_EQ(out, std::vector<uint8_t>{1});
  }
}

TEST(BareWorldFileName, KeepsOnlyANameInTheCurrentDirectory) {
  // Everything up to the last slash, backslash or drive colon is dropped. If "." or ".." is left,
  // or the name holds a control character such as a newline, the result is empty; spaces are kept.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"TOWN", "TOWN"},
      {"../../etc/passwd", "passwd"},
      {"C:\\GAMES\\CAVE", "CAVE"},
      {"A:TOWN", "TOWN"},
      {"..", ""},
      {"dir/..", ""},
      {".", ""},
      {"", ""},
      {"BAD\nNAME", ""},
      {"/", ""},
      {"my world", "my world"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(BareWorldFileName(in), out) << in;
}

}  // namespace
}  // namespace world_test
