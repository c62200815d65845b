// The high-score table, its file and the entry of a new score.
#include "game/engine/high_scores.h"

#include <vector>

#include "tests/game/world/world_fixture.h"

namespace world_test {
namespace {

// The right side of an assignment is evaluated before the left, so the name is built while i still
// holds the entry's own index. TableOf({50, 40, 40}) therefore gives P0, P1 and P2, and the
// entries after them keep their defaults.
HighScores TableOf(std::initializer_list<int16_t> scores) {
  HighScores t;
  int i = 0;
  for (int16_t s : scores)
    t.entries[static_cast<size_t>(i++)] = HighScoreEntry{"P" + std::to_string(i), s};
  return t;
}

TEST(HighScoreTable, PlaceOfANewScore) {
  HighScores full;
  // Scores fall in tens from 300 to 10, so the table has no free place and 10 is the score to
  // reach.
  for (int i = 0; i < 30; ++i)
    full.entries[static_cast<size_t>(i)] = {"x", static_cast<int16_t>(300 - i * 10)};
  struct Case {
    const HighScores* table;
    int16_t score, place;
  };
  HighScores empty;
  HighScores three = TableOf({50, 40, 40});
  // Places count from 1, and 0 means the score does not get in. A new score goes ahead of its
  // equals: 40 against 50, 40, 40 takes place 2, while 39 takes the free place 4. In the full
  // table 15 beats only the last score, 10, and gets place 30.
  const Case cases[] = {
      {&empty, 1, 1},  {&empty, 0, 0},  {&empty, -5, 0}, {&three, 60, 1}, {&three, 40, 2},
      {&three, 39, 4}, {&full, 300, 1}, {&full, 10, 30}, {&full, 9, 0},   {&full, 15, 30},
  };
  for (const Case& c : cases) EXPECT_EQ(HighScorePlace(*c.table, c.score), c.place) << c.score;
}

TEST(HighScoreTable, FileBytesRoundTripAndBadFilesGiveAnEmptyTable) {
  HighScores t = TableOf({500, 20});
  // The longest name that fits, on an entry whose score is the -1 of an unused one: both must
  // survive the round trip.
  t.entries[2] = {std::string(50, 'n'), -1};
  auto bytes = HighScoreBytes(t);
  // Thirty entries of 53 bytes: a length byte, 50 bytes of name and a two-byte score.
  ASSERT_EQ(bytes.size(), 1590u);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[51], 0xF4);  // 500 little-endian
  EXPECT_EQ(bytes[52], 0x01);
  HighScores back;
  ASSERT_TRUE(ParseHighScores(bytes, back));
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(back.entries[static_cast<size_t>(i)].name, t.entries[static_cast<size_t>(i)].name);
    EXPECT_EQ(back.entries[static_cast<size_t>(i)].score, t.entries[static_cast<size_t>(i)].score);
  }

  auto longName = bytes;
  // Byte 53 is the second entry's length, here one more than a name can hold.
  longName[53] = 51;
  std::vector<uint8_t> shortFile(bytes.begin(), bytes.begin() + 1589);
  std::vector<uint8_t> longFile(1591, 0);
  std::copy(bytes.begin(), bytes.end(), longFile.begin());
  for (const auto* bad : {&longName, &shortFile, &longFile}) {
    // Filled beforehand, so the checks below fail if a refused file leaves old entries standing.
    HighScores read = TableOf({1, 2, 3});
    EXPECT_FALSE(ParseHighScores(*bad, read));
    for (const auto& e : read.entries) {
      EXPECT_TRUE(e.name.empty());
      EXPECT_EQ(e.score, -1);
    }
  }
}

TEST(HighScoreTable, AnyBytesGiveEitherTheirTableOrAnEmptyOne) {
  // A fixed seed makes each run test the same bytes.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<uint8_t>(seed >> 16); };
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bytes(1590);
    for (auto& b : bytes) b = next();
    // Even rounds bring every length byte into 0 to 50; odd rounds leave it as drawn, so lengths
    // over 50 turn up too.
    for (int i = 0; i < 30; ++i) bytes[static_cast<size_t>(i * 53)] %= (round % 2 == 0) ? 51 : 256;
    HighScores t;
    bool ok = ParseHighScores(bytes, t);
    for (int i = 0; i < 30; ++i) {
      const auto& e = t.entries[static_cast<size_t>(i)];
      ASSERT_LE(e.name.size(), 50u);
      if (!ok) {
        ASSERT_TRUE(e.name.empty() && e.score == -1);
      }
    }
    if (ok) {
      // Tables are compared rather than bytes, because the bytes behind a short name are random
      // here.
      HighScores again;
      ASSERT_TRUE(ParseHighScores(HighScoreBytes(t), again));
      for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(again.entries[static_cast<size_t>(i)].name,
                  t.entries[static_cast<size_t>(i)].name);
        EXPECT_EQ(again.entries[static_cast<size_t>(i)].score,
                  t.entries[static_cast<size_t>(i)].score);
      }
    }
  }
}

TEST_F(WorldTest, NewHighScoreIsEnteredSavedAndReadBack) {
  g.world.info.worldName = "TOWN";
  LoadHighScores(g);  // no file yet: an empty table
  EXPECT_EQ(g.highScores.entries[0].score, -1);
  m.Type("Ann\r");
  NewHighScore(g, 120);
  m.Type("Bob\r");
  NewHighScore(g, 120);  // an equal score goes above the old one
  m.Type("\r");
  NewHighScore(g, 5);  // an empty name leaves a score the list does not show
  NewHighScore(g, 0);  // nothing happens, no key is read
  ASSERT_TRUE(Exists("TOWN.OH"));
  EXPECT_EQ(Read("TOWN.OH").size(), 1590u);

  // Emptied first, so that what follows can only come from the file.
  g.highScores = HighScores{};
  LoadHighScores(g);
  EXPECT_EQ(g.highScores.entries[0].name, "Bob");
  EXPECT_EQ(g.highScores.entries[1].name, "Ann");
  EXPECT_EQ(g.highScores.entries[2].name, "");
  EXPECT_EQ(g.highScores.entries[2].score, 5);
  EXPECT_EQ(g.highScores.entries[3].score, -1);
}

TEST_F(WorldTest, TheFullTableDropsItsLastEntry) {
  g.world.info.worldName = "FULL";
  for (int i = 0; i < 30; ++i)
    g.highScores.entries[static_cast<size_t>(i)] = {"e" + std::to_string(i + 1),
                                                    static_cast<int16_t>(300 - i * 10)};
  NewHighScore(g, 5);  // below all thirty: not entered, nothing asked
  EXPECT_EQ(g.highScores.entries[29].name, "e30");
  m.Type("Zed\r");
  // Entry e30 holds 300 - 29 * 10 = 10, and the newcomer pushes it off the end while e29 stays
  // put.
  NewHighScore(g, 10);  // equal to the thirtieth: takes its place
  EXPECT_EQ(g.highScores.entries[29].name, "Zed");
  EXPECT_EQ(g.highScores.entries[28].name, "e29");
}

TEST_F(WorldTest, HighScoreFileNameIsTheBareWorldName) {
  // Joined to the folder as it stands, this name would lead to the parent folder, which is where
  // the test looks for the file.
  g.world.info.worldName = "../EVIL";
  m.Type("Eve\r");
  NewHighScore(g, 50);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir).parent_path() / "EVIL.OH"));
}

}  // namespace
}  // namespace world_test
