// Creatures: beasts, ruffians, bears, sharks, slimes, spinning guns and centipedes.
#include "tests/game/elements/elements_fixture.h"

namespace elements_test {
namespace {

using Rows = std::vector<std::string>;

// One row of a before-and-after table: a picture to build, the creature's parameters and step, the
// draws it will be given and the picture expected after a single tick.
struct MoveCase {
  const char* name;
  Rows picture;  // drawn at (10, 10); the creature is the first stat after the player
  uint8_t p1, p2;
  int16_t stepX, stepY;
  // Handed out in this order during the tick, so the order must follow the creature's own sequence
  // of draws.
  std::vector<int> randoms;
  Rows expected;
  // A successful attack costs the player 10, so those rows say 90 and the others can leave this
  // out.
  int16_t health = 100;
};

class CreatureMoves : public ElementsTest {
 protected:
  // Builds each case afresh, ticks the creature once and compares both the picture and the
  // player's health. The creature stands on water, so a square it leaves reads back as '~': "L
  // @" turns into "~L  @", which tells a move from a creature that simply vanished.
  void Run(ElementId element, char letter, const std::vector<MoveCase>& cases) {
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(c.name);
      Board()
          .Legend(letter, element, g.elements[element].colour,
                  StatInit().P1(c.p1).P2(c.p2).Step(c.stepX, c.stepY).Under(kWater, 0xF9))
          .Picture(c.picture, 10, 10)
          .Build();
      // Draws left unused by the previous case would otherwise be dealt to this one first.
      m->random.ClearScript();
      for (int v : c.randoms) m->random.Script(v);
      info().health = 100;
      // Stat 0 is the player, so the creature has to be the first stat in the picture to be number
      // 1.
      Tick(1);
      // The size of the area read comes from the expected picture, whose rows must therefore all
      // be as long as the first.
      EXPECT_EQ(Read(10, 10, static_cast<int16_t>(c.expected[0].size()),
                     static_cast<int16_t>(c.expected.size()), {{letter, element}}),
                c.expected);
      EXPECT_EQ(info().health, c.health);
    }
  }
};

TEST_F(CreatureMoves, Lion) {
  // The first draw is weighed against P1: 0 with P1 9 heads for the player, 5 with P1 0 wanders.
  // The second draw then picks the direction, and for the wanderer 0 means west. In the attack row
  // the lion is used up and its water is left behind.
  Run(kLion, 'L',
      {
          {"a clever lion closes in", {"L   @"}, 9, 0, 0, 0, {0, 0}, {"~L  @"}},
          {"a dull lion wanders", {" L  @"}, 0, 0, 0, 0, {5, 0}, {"L~  @"}},
          {"a wall stops it", {"L#  @"}, 9, 0, 0, 0, {0, 0}, {"L#  @"}},
          {"so does water", {"L~  @"}, 9, 0, 0, 0, {0, 0}, {"L~  @"}},
          {"beside the player it attacks", {"L@"}, 9, 0, 0, 0, {0, 0}, {"~@"}, 90},
      });
}

TEST_F(CreatureMoves, Shark) {
  // The mirror image of the lion's table: here water is the way and empty floor the obstacle. The
  // player can still be bitten while standing on land.
  Run(kShark, 'Y',
      {
          {"swims through water", {"Y~  @"}, 9, 0, 0, 0, {0, 0}, {"~Y  @"}},
          {"never onto land", {"Y   @"}, 9, 0, 0, 0, {0, 0}, {"Y   @"}},
          {"bites a player on the shore", {"Y@"}, 9, 0, 0, 0, {0, 0}, {"~@"}, 90},
      });
}

TEST_F(CreatureMoves, Bear) {
  // P1 narrows the range in rows: 8 leaves just the bear's own row, while 0 still reacts to a
  // player 7 rows down. The bear goes sideways first, as "~B" shows in that case, and vertically
  // once the columns match. No draws are scripted for it.
  Run(kBear, 'B',
      {
          {"sensitivity 8 moves in the player's row", {"B   @"}, 8, 0, 0, 0, {}, {"~B  @"}},
          {"sensitivity 8 ignores a player one row off",
           {"B    ", "    @"},
           8,
           0,
           0,
           0,
           {},
           {"B    ", "    @"}},
          {"sensitivity 0 reacts within 8 rows",
           {"B    ", "     ", "     ", "     ", "     ", "     ", "     ", "    @"},
           0,
           0,
           0,
           0,
           {},
           {"~B   ", "     ", "     ", "     ", "     ", "     ", "     ", "    @"}},
          {"in the player's column it goes straight",
           {"B", " ", " ", "@"},
           0,
           0,
           0,
           0,
           {},
           {"~", "B", " ", "@"}},
          {"a breakable wall breaks and the bear is gone", {"B%  @"}, 8, 0, 0, 0, {}, {"~   @"}},
      });
}

// P1 is intelligence and P2 resting time. With P2 8 a draw of 15 lets it sleep on and 16 wakes it;
// with P2 0 a draw of 3 keeps it moving and 8 sends it to rest. Waking just chooses a step, so the
// ruffian first changes square on a later tick.
TEST_F(CreatureMoves, Ruffian) {
  // The player is at (60, 25), in no row or column of the ruffian unless the picture has one.
  Run(kRuffian, 'R',
      {
          {"resting time 8 stays asleep on 15", {"R"}, 0, 8, 0, 0, {15}, {"R"}},
          {"wakes on 16 but does not move yet", {"R"}, 0, 8, 0, 0, {16, 0, 0, 0}, {"R"}},
          {"moving on", {"R "}, 0, 0, 1, 0, {3}, {"~R"}},
          {"moving, then resting", {"R "}, 0, 0, 1, 0, {8}, {"~R"}},
          {"blocked", {"R#"}, 0, 0, 1, 0, {}, {"R#"}},
          {"runs into the player", {"R@"}, 0, 0, 1, 0, {1}, {"~@"}, 90},
      });
}

// Looks at the step the ruffian keeps for its next tick, which the pictures of the previous test
// cannot show.
TEST_F(ElementsTest, RuffianKeepsOrDropsItsStep) {
  struct Case {
    const char* name;
    int16_t stepX;
    std::vector<int> randoms;
    int16_t wantStepX, wantStepY;
  };
  // Traced for the waking rows: 16 wakes it, then 0 chooses seeking and 1 the vertical way, giving
  // (0, 1) towards the player below. With 8 in second place it wanders instead, and the 2 after it
  // means east, (1, 0).
  const Case cases[] = {
      {"asleep stays asleep", 0, {15}, 0, 0},
      {"wakes seeking the player below", 0, {16, 0, 1}, 0, 1},
      {"wakes wandering", 0, {16, 8, 2}, 1, 0},
      {"keeps going", 1, {3}, 1, 0},
      {"rests after a step", 1, {8}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board()
        .Legend('R', kRuffian, 0x0D, StatInit().P1(0).P2(c.stepX ? 0 : 8).Step(c.stepX, 0))
        .Picture({"R "}, 10, 10)
        .Build();
    m->random.ClearScript();
    for (int v : c.randoms) m->random.Script(v);
    Tick(1);
    EXPECT_EQ(stat(1).stepX, c.wantStepX);
    EXPECT_EQ(stat(1).stepY, c.wantStepY);
  }
}

// The first draw decides about firing and the other two are there for the move that follows. A
// shot goes up or down when the player is in nearly the same column, and sideways when nearly in
// the same row: from (10, 10) a player at (15, 12) is two rows off, so the bullet starts at (11,
// 10).
TEST_F(ElementsTest, TigerFiresThenMoves) {
  struct Case {
    const char* name;
    int16_t playerX, playerY;
    // Holds two things: bit 7 selects stars and the lower bits are the firing rate, so 128 means
    // stars at rate 0.
    uint8_t p2;
    std::vector<int> randoms;
    ElementId shot;  // kEmpty: nothing fired
    int16_t shotX, shotY, shotStepX, shotStepY;
  };
  const Case cases[] = {
      {"rate 0 fires when the draw is 0", 10, 15, 0, {0, 0, 0}, kBullet, 10, 11, 0, 1},
      {"rate 0 holds fire otherwise", 10, 15, 0, {1, 0, 0}, kEmpty, 0, 0, 0, 0},
      {"bit 7 fires stars", 10, 15, 128, {0, 0, 0}, kStar, 10, 11, 0, 1},
      {"sideways when two rows off", 15, 12, 8, {0, 0, 0}, kBullet, 11, 10, 1, 0},
      {"not aligned: no shot", 20, 20, 8, {0, 0, 0}, kEmpty, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board()
        .Legend('T', kTiger, 0x0B, StatInit().P2(c.p2))
        .Picture({"T"}, 10, 10)
        .PlayerAt(c.playerX, c.playerY)
        .Build();
    m->random.ClearScript();
    for (int v : c.randoms) m->random.Script(v);
    Tick(1);
    if (c.shot == kEmpty) {
      // The count leaves out the player, so 1 is the tiger alone.
      EXPECT_EQ(board().statCount, 1);
      continue;
    }
    // Must hold before stat 2 is read; a failure here ends the whole test, later cases included.
    ASSERT_EQ(board().statCount, 2);
    const Stat& s = stat(2);
    EXPECT_EQ(tile(s.x, s.y).element, c.shot);
    EXPECT_EQ(s.x, c.shotX);
    EXPECT_EQ(s.y, c.shotY);
    EXPECT_EQ(s.stepX, c.shotStepX);
    EXPECT_EQ(s.stepY, c.shotStepY);
    EXPECT_EQ(s.p1, 1);  // an enemy's shot
  }
}

TEST_F(ElementsTest, SpinningGun) {
  Board()
      .Legend('G', kSpinningGun, 0x0E, StatInit())
      .Picture({"G"}, 10, 10)
      .PlayerAt(10, 15)
      .Build();
  // Each glyph lasts two ticks: counters 8 and 9 give 24, 10 and 11 give 26, and so on round the
  // four directions up to 15.
  const uint8_t glyphs[8] = {24, 24, 26, 26, 25, 25, 27, 27};
  for (int t = 0; t < 8; ++t) {
    g.state.tickCounter = static_cast<int16_t>(t + 8);
    EXPECT_EQ(Glyph(10, 10), glyphs[t]) << t;
  }

  struct Case {
    const char* name;
    uint8_t p1, p2;
    std::vector<int> randoms;
    int16_t shotX, shotY;  // 0: nothing fired
  };
  // The first draw must be below the rate, so 7 fires at rate 8 and 8 does not. The second is held
  // against P1: 0 with P1 8 aims at the player below, while 5 with P1 0 shoots at random, where
  // the third draw, 2, means east.
  const Case cases[] = {
      {"rate 0 never fires", 8, 0, {0, 0}, 0, 0},
      {"rate 8 fires on 7", 8, 8, {7, 0}, 10, 11},
      {"rate 8 holds on 8", 8, 8, {8, 0}, 0, 0},
      {"a dull gun fires anywhere", 0, 8, {0, 5, 2}, 11, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board()
        .Legend('G', kSpinningGun, 0x0E, StatInit().P1(c.p1).P2(c.p2))
        .Picture({"G"}, 10, 10)
        .PlayerAt(10, 15)
        .Build();
    m->random.ClearScript();
    for (int v : c.randoms) m->random.Script(v);
    Tick(1);
    if (c.shotX == 0) {
      EXPECT_EQ(board().statCount, 1);
      continue;
    }
    ASSERT_EQ(board().statCount, 2);
    EXPECT_EQ(stat(2).x, c.shotX);
    EXPECT_EQ(stat(2).y, c.shotY);
    // Unlike the tiger, the gun stays where it is after firing.
    EXPECT_EQ(tile(10, 10).element, kSpinningGun);
  }
}

TEST_F(ElementsTest, SlimeSpreadsOrHardens) {
  // Walled in: it hardens into a breakable wall of its own colour.
  Board()
      .Legend('V', kSlime, 0x0A, StatInit().P1(2).P2(2))
      .Picture({" # ", "#V#", " # "}, 9, 9)
      .Build();
  // P1 counts up to P2; with both at 2 the slime is due on this very tick.
  Tick(1);
  EXPECT_EQ(board().statCount, 0);
  EXPECT_EQ(tile(10, 10), (Tile{kBreakable, 0x0A}));

  // Four ways free: north is taken by the slime itself, the other three get new slimes.
  Board().Legend('V', kSlime, 0x0A, StatInit().P1(2).P2(2)).Picture({"V"}, 10, 10).Build();
  Tick(1);
  // The original and three copies.
  ASSERT_EQ(board().statCount, 4);
  EXPECT_EQ(stat(1).x, 10);
  EXPECT_EQ(stat(1).y, 9);
  // The slime that moved north starts counting again from 0.
  EXPECT_EQ(stat(1).p1, 0);
  EXPECT_EQ(tile(10, 10), (Tile{kBreakable, 0x0A}));
  // In the order the stats were added: south, west, east.
  const int16_t spawned[3][2] = {{10, 11}, {9, 10}, {11, 10}};
  for (int i = 0; i < 3; ++i) {
    const Stat& s = stat(2 + i);
    EXPECT_EQ(s.x, spawned[i][0]);
    EXPECT_EQ(s.y, spawned[i][1]);
    // Copies inherit the speed of the slime they came from.
    EXPECT_EQ(s.p2, 2);
    EXPECT_EQ(s.cycle, g.elements[kSlime].cycle);
    EXPECT_EQ(tile(s.x, s.y), (Tile{kSlime, 0x0A}));
  }

  // Still waiting: only the counter moves.
  Board().Legend('V', kSlime, 0x0A, StatInit().P1(0).P2(2)).Picture({"V"}, 10, 10).Build();
  Tick(1);
  EXPECT_EQ(stat(1).p1, 1);
  EXPECT_EQ(board().statCount, 1);

  // A full stat list: no copies, but the slime still moves.
  Board().Legend('V', kSlime, 0x0A, StatInit()).Picture({"V"}, 10, 10).Build();
  // Fills the list to its last index with stats parked on one square far from the slime, so they
  // cannot block its way.
  for (int i = 2; i <= kMaxStat; ++i) {
    stat(i) = Stat{};
    stat(i).x = 40;
    stat(i).y = 20;
  }
  board().statCount = kMaxStat;
  Tick(1);
  EXPECT_EQ(board().statCount, kMaxStat);
  EXPECT_EQ(stat(1).y, 9);
}

TEST_F(ElementsTest, TouchingSlimeKillsItAndLeavesAWall) {
  Board().Legend('V', kSlime, 0x0C, StatInit()).Picture({"@V"}, 10, 10).Build();
  // The slime is the second letter of the picture, hence (11, 10); the player, stat 0, walks east
  // into it.
  Touch(11, 10, 0, 1, 0);
  EXPECT_EQ(board().statCount, 0);
  EXPECT_EQ(tile(11, 10), (Tile{kBreakable, 0x0C}));  // not walkable: the player stays
}

// Lays out centipedes and links their stats. Letters become stats from left to right, so "HSS"
// gives 1, 2 and 3, the numbers the tests pass to Chain.
class Centipede : public ElementsTest {
 protected:
  // Head at (10, 10) heading west, segments following to the east, linked in order.
  void Build(const Rows& picture, int16_t x0 = 9, int16_t y0 = 9) {
    Board()
        .Legend('H', kHead, 0x0E, StatInit().Step(-1, 0))
        .Legend('S', kSegment, 0x0E, StatInit())
        .Legend('s', kSegment, 0x0E, StatInit())
        .Picture(picture, x0, y0)
        .Build();
  }
  // Takes stat numbers from head to tail and writes both directions of each link, with -1 closing
  // the ends. For {1, 2, 3}, stat 2 gets leader 1 and follower 3. Call it after Build, which
  // creates the stats.
  void Chain(std::initializer_list<int16_t> ids) {
    std::vector<int16_t> v(ids);
    for (size_t i = 0; i < v.size(); ++i) {
      stat(v[i]).leader = i == 0 ? -1 : v[i - 1];
      stat(v[i]).follower = i + 1 < v.size() ? v[i + 1] : -1;
    }
  }
  // Reads columns 9 to 14, so short chains come back padded with blanks. Loose and linked segments
  // both read as 'S'.
  std::vector<std::string> Row(int16_t y) {
    return Read(9, y, 6, 1, {{'H', kHead}, {'S', kSegment}});
  }
};

TEST_F(Centipede, MovesAndPullsItsChain) {
  Build({"", " HSS"});
  Chain({1, 2, 3});
  Script({0});
  // Ticking just the head is enough: it pulls the segments along, each into the square of the one
  // ahead.
  Tick(1);
  EXPECT_EQ(Row(10), Rows{"HSS   "});
  EXPECT_EQ(stat(2).stepX, -1);
  EXPECT_EQ(stat(3).x, 11);
  EXPECT_EQ(stat(3).leader, 2);
}

TEST_F(Centipede, BoxedInItReverses) {
  Build({" ### ", "#HSS#", " ### "});
  Chain({1, 2, 3});
  Script({0, 0, 0});
  Tick(1);
  // Nobody changes square; the roles do. The chain 1-2-3 becomes 3-2-1, with the old tail as head
  // and the old head, its step cleared, as the tail.
  EXPECT_EQ(Row(10), Rows{"#SSH# "});
  EXPECT_EQ(stat(3).follower, 2);
  EXPECT_EQ(stat(2).follower, 1);
  EXPECT_EQ(stat(2).leader, 3);
  EXPECT_EQ(stat(1).leader, 2);
  EXPECT_EQ(stat(1).follower, -1);
  EXPECT_EQ(stat(1).stepX, 0);
  EXPECT_EQ(stat(1).stepY, 0);
}

TEST_F(Centipede, AdoptsALooseSegmentBehindIt) {
  // Chain is not called, so the segment starts out unlinked. The head takes it over and pulls it
  // along within the same tick.
  Build({"", " Hs"});
  Script({0});
  Tick(1);
  EXPECT_EQ(Row(10), Rows{"HS    "});
  EXPECT_EQ(stat(1).follower, 2);
  EXPECT_EQ(stat(2).leader, 1);
}

TEST_F(Centipede, HeadBitingThePlayerHandsOnTheLead) {
  Build({"", "@HSS"});
  Chain({1, 2, 3});
  Script({0, 0});
  Tick(1);
  EXPECT_EQ(info().health, 90);
  // The head's stat is removed by the attack, so the numbers behind it move down: old stat 2 is
  // now stat 1.
  ASSERT_EQ(board().statCount, 2);
  EXPECT_EQ(tile(11, 10).element, kHead);
  // Segments are built without a step, so this -1 was handed over by the lost head.
  EXPECT_EQ(stat(1).stepX, -1);  // the old first segment, now the head
}

TEST_F(Centipede, LoneSegmentBecomesAHeadOnItsSecondTick) {
  Build({"s"}, 10, 10);
  // Both ticks need the same board, as the waiting is remembered between them.
  Tick(1);
  EXPECT_EQ(tile(10, 10).element, kSegment);
  Tick(1);
  EXPECT_EQ(tile(10, 10).element, kHead);
}

TEST_F(Centipede, BrokenLinksFromAFileEndEveryTick) {
  struct Case {
    const char* name;
    Rows picture;
    // Mind the order, follower first: {3, 1} on stat 2 means 3 behind it and 1 ahead.
    std::vector<std::pair<int16_t, int16_t>> links;  // follower, leader of stats 1, 2, ...
  };
  const Case cases[] = {
      {"a loop", {"", " HSS"}, {{2, -1}, {3, 1}, {1, 2}}},
      {"a follower past the list", {"", " HS"}, {{9, -1}, {40, 1}}},
      {"a follower pointing at itself", {"", " HS"}, {{2, -1}, {2, 1}}},
      {"a follower 0 (the player)", {"", " HS"}, {{2, -1}, {0, 1}}},
      {"boxed in with a loop", {" ### ", "#HSS#", " ### "}, {{2, -1}, {3, 1}, {1, 2}}},
      {"boxed in past the list", {" ### ", "#HS##", " ### "}, {{2, -1}, {77, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.picture);
    for (size_t i = 0; i < c.links.size(); ++i) {
      stat(static_cast<int>(i + 1)).follower = c.links[i].first;
      stat(static_cast<int>(i + 1)).leader = c.links[i].second;
    }
    for (int t = 0; t < 5; ++t) {
      Script({0, 0, 0});
      // The count is read again on each pass because a tick may remove stats.
      for (int16_t id = 1; id <= board().statCount; ++id) Tick(id);
    }
    // The shape of the chain is left open. What counts is that the ticks return and that the
    // stats, the player's included, still have squares on the playfield.
    for (int16_t id = 0; id <= board().statCount; ++id) {
      EXPECT_TRUE(OnPlayfield(stat(id).x, stat(id).y)) << id;
    }
  }
}

}  // namespace
}  // namespace elements_test
