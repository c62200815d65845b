// The world in memory: new worlds, packing and unpacking boards, and the board block's bytes.
#include "tests/game/world/world_fixture.h"

namespace world_test {
namespace {

// The fixture's constructor has already called NewWorld, so the test reads its result directly.
// Both counts name the highest index in use, not a quantity: boardCount 0 means board 0 exists,
// and statCount 0 means stats[0], the player, is there.
TEST_F(WorldTest, NewWorldHasOneTitleBoardWithWallRingAndPlayer) {
  EXPECT_EQ(g.world.boardCount, 0);
  EXPECT_EQ(board().title.str(), "Title Screen");
  EXPECT_EQ(g.world.info.currentBoard, 0);
  EXPECT_EQ(g.world.info.health, 100);
  EXPECT_EQ(g.world.info.ammo + g.world.info.gems + g.world.info.score + g.world.info.torches, 0);
  EXPECT_EQ(g.world.info.playedFlag, 0);
  EXPECT_TRUE(g.world.fileName.empty());
  EXPECT_EQ(board().statCount, 0);
  EXPECT_EQ(board().stats[0].x, 30);
  EXPECT_EQ(board().stats[0].y, 12);
  EXPECT_EQ(board().tiles[30][12].element, kPlayer);
  EXPECT_EQ(board().tiles[30][12].colour, g.elements[kPlayer].colour);
  // The playfield runs from 1 to 60 across and 1 to 25 down. Columns 0 and 61 and rows 0 and 26
  // form a ring of kBoardEdge around it, so the grid needs 62 by 27 cells.
  for (int x = 1; x <= 60; ++x) {
    EXPECT_EQ(board().tiles[x][1], (Tile{kNormal, 0x0E}));
    EXPECT_EQ(board().tiles[x][25], (Tile{kNormal, 0x0E}));
    EXPECT_EQ(board().tiles[x][0], (Tile{kBoardEdge, 0}));
    EXPECT_EQ(board().tiles[x][26], (Tile{kBoardEdge, 0}));
  }
  for (int y = 1; y <= 25; ++y) {
    EXPECT_EQ(board().tiles[1][y], (Tile{kNormal, 0x0E}));
    EXPECT_EQ(board().tiles[61][y], (Tile{kBoardEdge, 0}));
  }
  EXPECT_EQ(board().tiles[2][2], (Tile{kEmpty, 0}));
  for (bool hint : g.elementsState.hintFlags) EXPECT_TRUE(hint);
  EXPECT_FALSE(g.boardOps.forceVisible);
  EXPECT_GT(g.world.boardSize[0], 0);  // the cleared board was packed into slot 0
}

// A positive stored length is followed by that many program bytes, while a negative one names the
// stat whose block is shared. The text is 13 bytes long, so stat 1 stores 13, stat 2 stores -1 and
// stat 3 stores -2, because the nearest earlier sharer is stat 2 and not the first owner.
TEST_F(WorldTest, SharedProgramsAreStoredAsReferencesToTheLastEarlierSharer) {
  // Stats 1, 2 and 3 share one block; stat 4 has its own; stat 5 none.
  const Program shared = MakeProgram("@shared\r#end\r");
  board().statCount = 5;
  for (int i = 1; i <= 5; ++i) {
    board().stats[i].x = static_cast<uint8_t>(10 + i);
    board().stats[i].y = 5;
  }
  for (int i = 1; i <= 3; ++i) {
    board().stats[i].program = shared;
    board().stats[i].programLength = static_cast<int16_t>(shared->size());
  }
  board().stats[4].program = MakeProgram("own");
  board().stats[4].programLength = 3;
  board().stats[5].program = MakeProgram("ignored");  // a length of 0 means no program
  board().stats[5].programLength = 0;

  PackBoard(g);
  EXPECT_EQ(StoredProgramLengths(g.world.boardData[0]),
            (std::vector<int16_t>{0, 13, -1, -2, 3, 0}));
  for (const Stat& s : board().stats)
    EXPECT_EQ(s.program, nullptr);  // packing releases every block

  // Stat 3's -2 leads to stat 2, which was itself stored as a reference, yet all three must end
  // with one and the same block. The pointers are compared, not the text, and the real length 13
  // must replace the negative one.
  UnpackBoard(g, 0);
  const auto& st = board().stats;
  ASSERT_NE(st[1].program, nullptr);
  EXPECT_EQ(st[2].program, st[1].program);
  EXPECT_EQ(st[3].program, st[1].program);
  EXPECT_EQ(st[3].programLength, 13);
  EXPECT_EQ(std::string(st[1].program->begin(), st[1].program->end()), "@shared\r#end\r");
  EXPECT_NE(st[4].program, st[1].program);
  EXPECT_EQ(st[5].program, nullptr);

  // Sharing survives a second round.
  PackBoard(g);
  UnpackBoard(g, 0);
  EXPECT_EQ(board().stats[3].program, board().stats[1].program);
}

// Fills fields that the game might otherwise tidy up with odd values and checks that a round trip
// changes none of them.
TEST_F(WorldTest, PackAndUnpackKeepEveryByte) {
  board().title = "A board";
  board().title.bytes[40] = 0x55;  // past the length: kept
  board().info.reserved.fill(0xA5);
  board().info.entryX = 7;
  board().info.exits = {1, 2, 3, 4};
  board().info.timeLimit = -3;
  board().tiles[5][6] = Tile{200, 0x9C};  // an element no table row names stays as it is
  board().statCount = 1;
  Stat& s = board().stats[1];
  s.x = 5;
  s.y = 6;
  s.stepX = -1;
  s.cycle = 3;
  s.follower = 0;
  s.programField = {1, 2, 3, 4};
  s.reserved.fill(0x3C);
  s.program = MakeProgram("hello");
  s.programLength = 5;
  s.programPos = 2;

  PackBoard(g);
  // A copy, because the second PackBoard writes slot 0 again. Comparing the two blocks also covers
  // bytes not checked one by one, such as the one behind the title's end.
  const std::vector<uint8_t> first = g.world.boardData[0];
  UnpackBoard(g, 0);
  EXPECT_EQ(board().tiles[5][6], (Tile{200, 0x9C}));
  EXPECT_EQ(board().info.reserved[15], 0xA5);
  EXPECT_EQ(board().stats[1].reserved[7], 0x3C);
  EXPECT_EQ(board().stats[1].programField[3], 4);
  PackBoard(g);
  EXPECT_EQ(g.world.boardData[0], first);
  EXPECT_EQ(g.world.boardSize[0], static_cast<int16_t>(first.size()));
}

// The loops overwrite the wall ring and the player's tile as well, so that all 1500 cells are
// equal. A run's count is one byte, which gives 5 x 255 = 1275 cells and a last run of 225. Stat 0
// is still written, hence one stat record in the size.
TEST_F(WorldTest, EqualCellsPackIntoRunsOf255) {
  for (int x = 1; x <= 60; ++x)
    for (int y = 1; y <= 25; ++y) board().tiles[x][y] = Tile{kSolid, 0x0E};
  const std::vector<uint8_t> block = BoardBytes(board());
  const std::vector<uint8_t> runs(block.begin() + kTitleSize, block.begin() + kTitleSize + 18);
  const std::vector<uint8_t> expected = {255, kSolid, 0x0E, 255, kSolid, 0x0E, 255, kSolid, 0x0E,
                                         255, kSolid, 0x0E, 255, kSolid, 0x0E, 225, kSolid, 0x0E};
  EXPECT_EQ(runs, expected);
  EXPECT_EQ(block.size(), kTitleSize + 18 + kBoardInfoSize + 2 + kStatRecordSize);
}

// Cells are stored row by row, so cell n lies at x = n % 60 + 1, y = n / 60 + 1. Cell 255 gives
// (16, 5) and cell 1279 gives (20, 22). The forest run starts at cell 1280 and is cut off at 1500
// instead of being refused.
TEST_F(WorldTest, RunCountZeroFills256CellsAndRunsMayPassTheEnd) {
  // 256 + 256 + 256 + 256 + 256 cells, then a run of 250 that passes cell 1500 by 30.
  std::vector<std::array<uint8_t, 3>> runs(5, {0, kWater, 0x19});
  runs.push_back({250, kForest, 0x20});
  const std::vector<uint8_t> block = HandBlock(runs, 0, {BlockStat{30, 12}});
  ASSERT_TRUE(ReadBoardBlock(block.data(), block.size(), board()));
  EXPECT_EQ(board().tiles[16][5], (Tile{kWater, 0x19}));   // cell 255 (0-based): (16, 5)
  EXPECT_EQ(board().tiles[20][22], (Tile{kWater, 0x19}));  // cell 1279, the last of the fifth run
  EXPECT_EQ(board().tiles[21][22], (Tile{kForest, 0x20}));
  EXPECT_EQ(board().tiles[60][25], (Tile{kForest, 0x20}));
  EXPECT_EQ(board().tiles[0][0], (Tile{kBoardEdge, 0}));  // the ring is not stored and not touched
  EXPECT_EQ(board().stats[0].x, 30);
}

// Packing first matters: the new title is only in the expanded board, and expanding slot 0 without
// it would bring back the old title. An index above boardCount or below 0 then falls back to the
// current board.
TEST_F(WorldTest, UnpackAboveBoardCountReexpandsTheCurrentBoard) {
  board().title = "Kept";
  PackBoard(g);
  UnpackBoard(g, 5);
  EXPECT_EQ(g.world.info.currentBoard, 0);
  EXPECT_EQ(board().title.str(), "Kept");
  UnpackBoard(g, -4);
  EXPECT_EQ(board().title.str(), "Kept");
}

TEST_F(WorldTest, ChangeBoardPutsThePlayerBackAndSwitches) {
  // Without this, index 1 would lie above boardCount and the current board would be expanded
  // again.
  g.world.boardCount = 1;
  board().tiles[30][12] = Tile{kMonitor, 0x07};  // the title screen's monitor stands there
  ChangeBoard(g, 1);  // slot 1 was never packed: it expands as an empty board
  EXPECT_EQ(g.world.info.currentBoard, 1);
  EXPECT_EQ(board().title.str(), "");
  board().title = "Second";
  ChangeBoard(g, 0);
  EXPECT_EQ(board().title.str(), "Title Screen");
  // Leaving board 0 put the player's tile at stat 0's place before packing, so the monitor is gone
  // from the stored board.
  EXPECT_EQ(board().tiles[30][12].element, kPlayer);
  ChangeBoard(g, 1);
  EXPECT_EQ(board().title.str(), "Second");
}

TEST_F(WorldTest, StatsReadFromAnyBlockStayInsideTheGridAndStatList) {
  // Stat 1 has no program text, so its record is the last thing in the block and can be found from
  // the end. Its position (200, 90) must come back as (61, 26), the far corner of the edge ring.
  std::vector<uint8_t> block = HandBlock(PlainRuns(), 1, {BlockStat{30, 12}, BlockStat{200, 90}});
  // Chain indices far outside the stat list.
  const size_t second = block.size() - kStatRecordSize;
  // The chain indices are 16-bit values with the low byte first: 0x7530 is 30000 and 0xFFFE is -2.
  // Both must be read as -1.
  block[second + 11] = 0x30;
  block[second + 12] = 0x75;  // follower 30000
  block[second + 13] = 0xFE;
  block[second + 14] = 0xFF;  // leader -2
  ASSERT_TRUE(ReadBoardBlock(block.data(), block.size(), board()));
  EXPECT_EQ(board().stats[1].x, 61);
  EXPECT_EQ(board().stats[1].y, 26);
  EXPECT_EQ(board().stats[1].follower, -1);
  EXPECT_EQ(board().stats[1].leader, -1);
}

struct BadBlock {
  const char* what;
  std::vector<uint8_t> bytes;
};

// Works on its own copy, so the caller's block stays whole. The drop must not exceed the size,
// since the subtraction is unsigned.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

TEST(BoardBlock, MalformedBlocksAreRefusedAndLeaveTheBoardAlone) {
  // Proves that the base block is accepted, so a case cut from it fails because of the cut alone.
  const std::vector<uint8_t> good =
      HandBlock(PlainRuns(), 1, {BlockStat{}, BlockStat{2, 2, 4, "abcd"}});
  ASSERT_TRUE(ValidateBoardBlock(good.data(), good.size()));
  // Each case breaks one rule. For statCount 151 all 152 records are supplied, so the limit itself
  // must refuse it and not a shortage of bytes. The cut program has 3 of its 4 bytes left. A
  // reference must point to an earlier stat, and -32768 has no positive counterpart in 16 bits.
  const std::vector<BadBlock> cases = {
      {"empty", {}},
      {"title cut", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"runs short of 1500 cells",
       HandBlock(std::vector<std::array<uint8_t, 3>>(5, {250, 0, 0}), 0, {})},
      {"info cut", std::vector<uint8_t>(good.begin(), good.begin() + kTitleSize + 18 + 40)},
      {"statCount 151", HandBlock(PlainRuns(), 151, std::vector<BlockStat>(152))},
      {"statCount -1", HandBlock(PlainRuns(), -1, {})},
      {"stat records missing", HandBlock(PlainRuns(), 3, {BlockStat{}, BlockStat{}})},
      {"program past the block", Cut(good, 1)},
      {"program length far past the block",
       HandBlock(PlainRuns(), 0, {BlockStat{1, 1, 32767, "x"}})},
      {"shares with itself", HandBlock(PlainRuns(), 1, {BlockStat{}, BlockStat{1, 1, -1}})},
      {"shares with a later stat",
       HandBlock(PlainRuns(), 2, {BlockStat{}, BlockStat{1, 1, -2}, BlockStat{}})},
      {"shares with -32768", HandBlock(PlainRuns(), 1, {BlockStat{}, BlockStat{1, 1, -32768}})},
  };
  for (const BadBlock& c : cases) {
    EXPECT_FALSE(ValidateBoardBlock(c.bytes.data(), c.bytes.size())) << c.what;
    // A fresh board for each case. The title comes first in the block, so a reader that stored
    // fields before checking the rest would already have changed it.
    Board b;
    b.title = "untouched";
    EXPECT_FALSE(ReadBoardBlock(c.bytes.data(), c.bytes.size(), b)) << c.what;
    EXPECT_EQ(b.title.str(), "untouched") << c.what;
  }
}

TEST(BoardBlock, TrailingBytesAfterTheLastStatAreAllowed) {
  std::vector<uint8_t> block = HandBlock(PlainRuns(), 0, {BlockStat{}});
  block.push_back(0x99);
  EXPECT_TRUE(ValidateBoardBlock(block.data(), block.size()));
}

struct BigBoardCase {
  int stats;
  size_t programSize;
  // Whether every program survives packing; if false, some must be lost but not all.
  bool allKept;
};

// Each stat costs a 33-byte record plus its program: 100 x (33 + 220) = 25300 bytes, and 150 x (33
// + 300) = 49950.
TEST_F(WorldTest, BoardsPastThePackBufferAreKeptUpToTheRecordLimit) {
  const std::vector<BigBoardCase> cases = {
      {100, 220, true},   // about 25000 bytes: more than the 20000-byte buffer, kept whole
      {150, 300, false},  // about 50000 bytes: programs that would pass 32767 are left out
  };
  for (const BigBoardCase& c : cases) {
    board().statCount = static_cast<int16_t>(c.stats);
    for (int i = 1; i <= c.stats; ++i) {
      Stat& s = board().stats[i];
      s.x = static_cast<uint8_t>(1 + i % 60);
      s.y = static_cast<uint8_t>(1 + i / 60);
      // Every stat gets a block of its own, even where the letter repeats, as for stats 1 and 27.
      // Sharing goes by block and not by equal text, otherwise the first case would stay below the
      // pack buffer's size.
      s.program = MakeProgram(std::string(c.programSize, static_cast<char>('A' + i % 26)));
      s.programLength = static_cast<int16_t>(c.programSize);
    }
    // Taken before PackBoard, which releases the programs.
    const std::vector<uint8_t> block = BoardBytes(board());
    EXPECT_LE(block.size(), kMaxBlockSize);
    EXPECT_GT(block.size(), static_cast<size_t>(kPackBufferSize));
    ASSERT_TRUE(ValidateBoardBlock(block.data(), block.size()));
    PackBoard(g);
    UnpackBoard(g, 0);
    int kept = 0;
    // A program that was left out comes back with a different length, so this counts the whole
    // ones. The stats themselves all remain, as the statCount check below shows.
    for (int i = 1; i <= c.stats; ++i)
      kept += board().stats[i].programLength == static_cast<int16_t>(c.programSize);
    EXPECT_EQ(kept == c.stats, c.allKept) << c.stats;
    EXPECT_GT(kept, 0);
    EXPECT_EQ(board().statCount, c.stats);
  }
}

}  // namespace
}  // namespace world_test
