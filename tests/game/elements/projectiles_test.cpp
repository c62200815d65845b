// Bullets with their ricochets, stars, bombs and the blast.
#include "tests/game/elements/elements_fixture.h"

namespace elements_test {
namespace {

using Rows = std::vector<std::string>;

TEST_F(ElementsTest, BulletFlight) {
  struct Case {
    // The bullet is at the middle row's second cell, so every case starts it at (10, 10).
    const char* name;
    Rows picture;  // 3 rows at (9, 9); the bullet B flies east
    // Goes into the bullet's p1: 0 for a shot of the player's, 1 for an enemy's.
    uint8_t owner;
    Rows expected;
    // A step of 0, 0 marks a bullet that should be gone, since a flying one has a non-zero step.
    int16_t stepX, stepY;  // the bullet's step afterwards, if it still flies
    int16_t health = 100, score = 0;
  };
  const Case cases[] = {
      {"over empty floor", {"     ", " B   ", "     "}, 0, {"     ", "  B  ", "     "}, 1, 0},
      {"over water", {"     ", " B~  ", "     "}, 0, {"     ", "  B  ", "     "}, 1, 0},
      {"into a wall: gone", {"     ", " B#  ", "     "}, 0, {"     ", "  #  ", "     "}, 0, 0},
      {"a ricochet ahead sends it back",
       {"     ", " B*  ", "     "},
       0,
       {"     ", "B *  ", "     "},
       -1,
       0},
      {"a ricochet below turns it up",
       {"     ", " B#  ", " *   "},
       0,
       {" B   ", "  #  ", " *   "},
       0,
       -1},
      {"a ricochet above turns it down",
       {" *   ", " B#  ", "     "},
       0,
       {" *   ", "  #  ", " B   "},
       0,
       1},
      {"only one ricochet a tick",
       {"     ", "*B*  ", "     "},
       0,
       {"     ", "* *  ", "     "},
       0,
       0},
      {"the player's shot kills and scores",
       {"     ", " BL  ", "     "},
       0,
       {"     ", "     ", "     "},
       0,
       0,
       100,
       1},
      {"the player's shot takes a gem",
       {"     ", " B$  ", "     "},
       0,
       {"     ", "     ", "     "},
       0,
       0},
      {"an enemy's shot spares a lion",
       {"     ", " BL  ", "     "},
       1,
       {"     ", "  L  ", "     "},
       0,
       0},
      {"an enemy's shot hurts the player",
       {"     ", " B@  ", "     "},
       1,
       {"     ", "  @  ", "     "},
       0,
       0,
       90},
      {"so does the player's own shot",
       {"     ", " B@  ", "     "},
       0,
       {"     ", "  @  ", "     "},
       0,
       0,
       90},
      {"anyone's shot breaks a breakable wall",
       {"     ", " B%  ", "     "},
       1,
       {"     ", "     ", "     "},
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board()
        .Legend('B', kBullet, 0x0F, StatInit().Step(1, 0).P1(c.owner).P2(100))
        .Legend('L', kLion, 0x0C, StatInit())
        .Picture(c.picture, 9, 9)
        .Build();
    info().health = 100;
    info().score = 0;
    // Looked up by place, so the test does not depend on the order in which bullet and lion enter
    // the stat list.
    const int16_t bullet = StatIndexAt(g, 10, 10);
    const int16_t before = board().statCount;
    Tick(bullet);
    // Compares the whole 5 by 3 window, so a bullet that moved to the wrong cell or left a copy
    // behind shows up as well.
    EXPECT_EQ(Read(9, 9, 5, 3, {{'B', kBullet}, {'L', kLion}}), c.expected);
    EXPECT_EQ(info().health, c.health);
    EXPECT_EQ(info().score, c.score);
    const bool flies = c.stepX != 0 || c.stepY != 0;
    if (flies) {
      EXPECT_EQ(board().statCount, before);
      EXPECT_EQ(stat(bullet).stepX, c.stepX);
      EXPECT_EQ(stat(bullet).stepY, c.stepY);
    } else {
      // Less than, not exactly one fewer: the player's shot at a lion takes away two stats, the
      // bullet's and the lion's.
      EXPECT_LT(board().statCount, before);
      // Removing a stat moves the later ones down by one. With the bullet at 1, the next stat
      // slides into 1, so the current stat must step back to 0 or that one would be skipped.
      EXPECT_EQ(g.state.currentStat, bullet - 1);  // the next stat still gets its turn
    }
  }
}

TEST_F(ElementsTest, BulletIntoAnObjectStopsThere) {
  Board()
      .Legend('B', kBullet, 0x0F, StatInit().Step(1, 0))
      .Legend('O', kObject, 0x0F, StatInit().Program("@thing\r:shot\r#die\r"))
      .Picture({"BO"}, 10, 10)
      .Build();
  // Ticks the bullet's stat alone; the object behind it has had no turn yet.
  Tick(1);
  // One stat is left, the object's. Its program leads from :shot to #die, but that needs a tick of
  // its own.
  EXPECT_EQ(board().statCount, 1);
  EXPECT_EQ(tile(10, 10).element, kEmpty);
}

TEST_F(ElementsTest, StarLifeAndChase) {
  struct Case {
    const char* name;
    Rows picture;  // at (10, 10)
    // Starting p2, lowered before it is looked at. 4 becomes 3, which is odd, so the star stays; 3
    // becomes 2, which is even, so it moves; 1 becomes 0 and the star is gone.
    uint8_t life;
    Rows expected;
    int16_t health = 100;
  };
  const Case cases[] = {
      {"its last tick", {"S   @"}, 1, {"    @"}},
      {"odd ticks only twinkle", {"S   @"}, 4, {"S   @"}},
      {"even ticks chase the player", {"S   @"}, 3, {" S  @"}},
      {"pushing a boulder out of the way", {"So  @"}, 3, {" So @"}},
      {"a wall stops it", {"S#  @"}, 3, {"S#  @"}},
      {"beside the player it strikes", {"S@"}, 3, {" @"}, 90},
      {"and breaks a breakable wall", {"S%  @"}, 3, {"    @"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board()
        .Legend('S', kStar, 0x0F, StatInit().P1(1).P2(c.life))
        .Picture(c.picture, 10, 10)
        .Build();
    info().health = 100;
    // Fixes the draw that the chase may use to choose its axis. The player is in the same row in
    // each case, so the star heads east.
    Script({0});
    Tick(1);
    // A star on its last tick or an odd one does not chase, so the scripted number may be left
    // over and would reach the next case.
    m->random.ClearScript();
    // The width comes from the expected row, because the pictures are not equally wide: "S@" has
    // two cells, the others five.
    EXPECT_EQ(Read(10, 10, static_cast<int16_t>(c.expected[0].size()), 1, {{'S', kStar}}),
              c.expected);
    EXPECT_EQ(info().health, c.health);
  }
}

TEST_F(ElementsTest, StarGlyphAndColourTurn) {
  Board().Legend('S', kStar, 14, StatInit()).Picture({"S"}, 10, 10).Build();
  const uint8_t glyphs[4] = {179, 47, 196, 92};
  const uint8_t colours[4] = {15, 9, 10, 11};
  for (int t = 0; t < 4; ++t) {
    // Counters 4 to 7 must give glyphs 0 to 3, so the remainder by four selects the glyph.
    g.state.tickCounter = static_cast<int16_t>(t + 4);
    EXPECT_EQ(Glyph(10, 10), glyphs[t]);
    // No tick runs here: asking for the glyph moves the stored colour on by itself. 14 becomes 15,
    // then wraps to 9, 10 and 11, so the order of these two checks matters.
    EXPECT_EQ(tile(10, 10).colour, colours[t]);
  }
}

// The colour the star turns to is the one drawn, at once, whatever colour it was stored with.
TEST_F(ElementsTest, StarIsDrawnInTheColourItTurnsTo) {
  const struct {
    // The stored colour goes up by one and falls back to 9 if that passes 15: 0x0E gives 0x0F and
    // 0x08 gives 0x09, while 0x4B would give 0x4C and so becomes 9.
    uint8_t stored, shown;
  } cases[] = {{0x0E, 0x0F}, {0x4B, 0x09}, {0xF1, 0x09}, {0x70, 0x09}, {0x08, 0x09}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Board().Legend('S', kStar, c.stored, StatInit()).Picture({"S"}, 10, 10).Build();
    DrawTile(g, 10, 10);
    // Screen cells count from 0 and board cells from 1, so board (10, 10) is screen (9, 9).
    EXPECT_EQ(m->screen.Attr(9, 9), c.shown);
    EXPECT_EQ(tile(10, 10).colour, c.shown);
  }
}

TEST_F(ElementsTest, BombIsLitThenPushed) {
  Board().Legend('b', kBomb, 0x0E, StatInit()).Picture({"@b "}, 10, 10).Build();
  EXPECT_EQ(Glyph(11, 10), 11);
  // An unlit bomb has p1 at 0. The first touch only lights it, setting the fuse to 9, and does not
  // move it.
  Touch(11, 10, 0, 1, 0);
  EXPECT_EQ(stat(1).p1, 9);
  EXPECT_EQ(Glyph(11, 10), '9');
  EXPECT_EQ(Message(), "Bomb activated!");
  Touch(11, 10, 0, 1, 0);  // lit: now it is pushed
  EXPECT_EQ(stat(1).x, 12);
  EXPECT_EQ(tile(12, 10).element, kBomb);
}

TEST_F(ElementsTest, BombCountsDownExplodesAndClearsUp) {
  Board()
      .Legend('b', kBomb, 0x0E, StatInit().P1(9))
      .Legend('L', kLion, 0x0C, StatInit())
      .Picture({"%     b=$    L"}, 24, 12)
      .Build();
  // The lion at (37, 12) is 7 columns off (49 < 50): inside. The breakable at (24, 12) is 6 off.
  tile(30, 17) = {kNormal, 0x0E};  // 5 rows down: 50, just outside
  // From a fuse of 9, seven ticks show 8 down to 2 as digits. The blast belongs to the tick that
  // reaches 1.
  for (int fuse = 8; fuse >= 2; --fuse) {
    Tick(1);
    EXPECT_EQ(Glyph(30, 12), '0' + fuse);
  }
  Tick(1);  // 1: the blast
  EXPECT_EQ(Glyph(30, 12), 11);
  EXPECT_EQ(board().statCount, 1);  // the lion is gone
  EXPECT_EQ(tile(37, 12).element, kBreakable);
  EXPECT_EQ(tile(32, 12).element, kBreakable);  // the gem became debris too
  EXPECT_EQ(tile(31, 12).element, kNormal);     // walls stand
  // Rows count double in the distance: 4 rows down is 2 * 16 = 32, well inside 50.
  EXPECT_EQ(tile(30, 16).element, kBreakable);
  EXPECT_EQ(tile(30, 17).element, kNormal);
  EXPECT_EQ(tile(38, 12).element, kEmpty);  // 8 off: outside
  // Debris colour is held to a range, 9 to 15, not to one value.
  EXPECT_GE(tile(30, 16).colour, 9);
  EXPECT_LE(tile(30, 16).colour, 15);
  Tick(1);  // 0: the bomb is gone and so is the debris
  // The count leaves out the player, who is stat 0, so 0 means that no other stat remains.
  EXPECT_EQ(board().statCount, 0);
  EXPECT_EQ(tile(30, 12).element, kEmpty);
  EXPECT_EQ(tile(37, 12).element, kEmpty);
  // This breakable wall was there before the blast. The clearing tick cannot tell it from debris,
  // so it goes too, being 36 from the bomb.
  EXPECT_EQ(tile(24, 12).element, kEmpty);
  EXPECT_EQ(tile(31, 12).element, kNormal);
}

TEST_F(ElementsTest, BlastHurtsThePlayerOnce) {
  // A fuse of 2 reaches 1 in the single tick below, which sets off the blast with the player 3
  // columns away, a distance of 9.
  Board().Legend('b', kBomb, 0x0E, StatInit().P1(2)).Picture({"b  @"}, 30, 12).Build();
  info().health = 100;
  Tick(1);
  // One hit costs 10. A blast that struck the player again while going over its cells would leave
  // less than 90.
  EXPECT_EQ(info().health, 90);
  EXPECT_EQ(tile(33, 12).element, kPlayer);
}

}  // namespace
}  // namespace elements_test
