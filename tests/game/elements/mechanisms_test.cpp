// Pushing, transporters, conveyors, duplicators, pushers, blink walls, messenger and monitor.
#include "tests/game/elements/elements_fixture.h"

namespace elements_test {
namespace {

using Rows = std::vector<std::string>;

// Letters for reading tiles back. Direction lives in the stat and not in the tile, so T and t name
// one element here. The ray letters stand only in this table: no test places a ray, the blink
// walls draw them.
const std::vector<ReadLegend> kMechanisms{
    {'N', kSliderNS},   {'E', kSliderEW},  {'T', kTransporter},        {'t', kTransporter},
    {'P', kPusher},     {'W', kBlinkWall}, {'-', kBlinkRayHorizontal}, {'|', kBlinkRayVertical},
    {'D', kDuplicator}, {'L', kLion},      {'C', kClockwise}};

class Mechanisms : public ElementsTest {
 protected:
  // Adds the mechanism letters to the fixture's own board and hides the base method of the same
  // name. A test may give a letter again, as Conveyors does with C, and relies on the later entry
  // taking the place of this one. The lion's 3 and 7 are what Duplicators looks for in the copied
  // stat, so change both places together.
  BoardBuilder Board() {
    BoardBuilder b = ElementsTest::Board();
    b.Legend('N', kSliderNS, 0x0E)
        .Legend('E', kSliderEW, 0x0E)
        .Legend('T', kTransporter, 0x0E, StatInit().Step(1, 0))
        .Legend('t', kTransporter, 0x0E, StatInit().Step(-1, 0))
        .Legend('P', kPusher, 0x0E, StatInit().Step(1, 0))
        .Legend('L', kLion, 0x0C, StatInit().P1(3).P2(7))
        .Legend('C', kClockwise, 0x0E, StatInit());
    return b;
  }
  Rows Row(int16_t x0, int16_t y, int16_t w) { return Read(x0, y, w, 1, kMechanisms); }
};

TEST_F(Mechanisms, PushingThings) {
  struct Case {
    const char* name;
    const char* picture;  // at (10, 10): the player pushes east into (11, 10)
    const char* expected;
  };
  const Case cases[] = {
      {"a boulder rolls", "@o  ", "@ o "},
      {"a line of boulders rolls", "@oo ", "@ oo"},
      {"against a wall nothing moves", "@oo#", "@oo#"},
      {"a line crushes a gem", "@oo$", "@ oo"},
      {"a line crushes a lion", "@ooL", "@ oo"},
      {"a slider (NS) does not go sideways", "@N  ", "@N  "},
      {"a slider (EW) does", "@E  ", "@ E "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Picture({c.picture}, 10, 10).Build();
    // Touch runs only the reaction of the neighbour; it does not take the player's own step. A
    // push that works therefore leaves a gap: "@o  " becomes "@ o " and not " @o ".
    Touch(11, 10, 0, 1, 0);
    EXPECT_EQ(Row(10, 10, 4), Rows{c.expected});
  }
  // Up to the board edge: nothing moves.
  Board().Picture({"@oo"}, 58, 10).Build();
  // The player is at 58 and the boulders at 59 and 60, the last column, so the line has nowhere to
  // go.
  Touch(59, 10, 0, 1, 0);
  EXPECT_EQ(Row(58, 10, 3), Rows{"@oo"});
  // A slider (NS) goes north and south.
  Board().Picture({"@", "N", " "}, 10, 10).Build();
  Touch(10, 11, 0, 0, 1);
  EXPECT_EQ(tile(10, 12).element, kSliderNS);
  // A push without a direction pushes nothing (and ends).
  Board().Picture({"@o "}, 10, 10).Build();
  // With a zero step the tile ahead is the tile itself, so a push that works its way along a line
  // would never get past it. That the call returns at all is half of the check.
  Push(g, 11, 10, 0, 0);
  EXPECT_EQ(Row(10, 10, 3), Rows{"@o "});
}

TEST_F(Mechanisms, Transporters) {
  struct Case {
    const char* name;
    const char* picture;  // at (10, 10): the player steps east into the transporter at (11, 10)
    const char* expected;
  };
  // The third case by columns: the east-facing transporter is at 11, the wall at 12 and the
  // west-facing one at 13, so the player from 10 comes out at 14, behind the one that faces back.
  const Case cases[] = {
      {"through to the far side", "@T   ", " T@  "},
      {"pushing a boulder out of the way", "@To  ", " T@o "},
      {"over a wall, past a transporter facing back", "@T#t ", " T#T@"},
      {"the wrong way round: nothing", "@t   ", "@T   "},  // (read back, both kinds show as T)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Picture({c.picture}, 10, 10).Build();
    const auto step = Touch(11, 10, 0, 1, 0);
    // The step comes back as zero even where the player was carried, so a caller that goes on to
    // move by it does not move the player a second time.
    EXPECT_EQ(step, (std::pair<int16_t, int16_t>{0, 0}));
    EXPECT_EQ(Row(10, 10, 5), Rows{c.expected});
  }
  // No free tile up to the board edge: the player stays.
  Board().Picture({"@T##"}, 57, 10).Build();
  Touch(58, 10, 0, 1, 0);
  EXPECT_EQ(stat(0).x, 57);
  // A transporter without a direction, touched with or without one: nothing happens.
  Board().Legend('0', kTransporter, 0x0E, StatInit().Step(0, 0)).Picture({"@0  "}, 10, 10).Build();
  Touch(11, 10, 0, 1, 0);
  // A zero touch equals the transporter's zero step, so comparing the two alone would let it
  // through, and a search for the far side along that step would never leave the tile.
  Touch(11, 10, 0, 0, 0);
  Transport(g, 11, 10, 0, 0);
  EXPECT_EQ(stat(0).x, 10);
}

TEST_F(Mechanisms, TransporterGlyphs) {
  struct Case {
    int16_t stepX, stepY, cycle;
    uint8_t glyphs[4];  // for tick counters 0, 2, 4, 6 with cycle 2
  };
  const Case cases[] = {
      {0, -1, 2, {'~', '^', '~', '-'}}, {0, 1, 2, {'v', '_', 'v', '-'}},
      {-1, 0, 2, {40, 60, 40, 179}},    {1, 0, 2, {41, 62, 41, 179}},
      {1, 0, 0, {41, 41, 41, 41}},  // never ticked: the first phase
  };
  for (const Case& c : cases) {
    Board()
        .Legend('x', kTransporter, 0x0E, StatInit().Step(c.stepX, c.stepY).Cycle(c.cycle))
        .Picture({"x"}, 10, 10)
        .Build();
    for (int k = 0; k < 4; ++k) {
      // The phase is the counter divided by the cycle, modulo 4. Starting at 8 adds one whole
      // round: for k = 3 the counter is 14, 14 / 2 = 7 and 7 % 4 = 3, the last glyph. The row with
      // cycle 0 must not be divided and keeps its first glyph throughout.
      g.state.tickCounter = static_cast<int16_t>(k * 2 + 8);
      EXPECT_EQ(Glyph(10, 10), c.glyphs[k]) << c.stepX << "," << c.stepY << " k " << k;
    }
  }
  // A step from a file that no glyph fits still draws.
  Board().Legend('x', kTransporter, 0x0E, StatInit().Step(0, 9)).Picture({"x"}, 10, 10).Build();
  // The step 9 lies outside the -1 to 1 that the glyphs are made for, so the element's own glyph
  // is drawn instead.
  EXPECT_EQ(Glyph(10, 10), g.elements[kTransporter].glyph);
}

TEST_F(Mechanisms, Conveyors) {
  struct Case {
    const char* name;
    ElementId conveyor;
    Rows picture;  // 3x3 at (9, 9), the conveyor in the middle
    Rows expected;
  };
  const Case cases[] = {
      {"clockwise: north goes north-east",
       kClockwise,
       {" o ", " C ", "   "},
       {"  o", " C ", "   "}},
      {"counter-clockwise: north goes north-west",
       kCounterClockwise,
       {" o ", " C ", "   "},
       {"o  ", " C ", "   "}},
      {"a wall ahead holds the boulder", kClockwise, {" o#", " C ", "   "}, {" o#", " C ", "   "}},
      {"a line of two turns together", kClockwise, {"oo ", " C ", "   "}, {" oo", " C ", "   "}},
      {"the player rides along", kClockwise, {"   ", " C@", "   "}, {"   ", " C ", "  @"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Legend('C', c.conveyor, 0x0E, StatInit()).Picture(c.picture, 9, 9).Build();
    Tick(StatIndexAt(g, 10, 10));
    // kMechanisms has no letter for the counter-clockwise conveyor, so the one under test is named
    // here.
    const Rows got = Read(9, 9, 3, 3, {{'C', c.conveyor}});
    EXPECT_EQ(got, c.expected);
  }
  // The player carried along is still stat 0, at its new place.
  EXPECT_EQ(stat(0).x, 11);
  // These two checks look at the board left by the last case, where the player rode from (11, 10)
  // to (11, 11). The player's case has to stay at the end of the table.
  EXPECT_EQ(stat(0).y, 11);

  const uint8_t clockwise[4] = {179, 47, 196, 92}, counter[4] = {92, 196, 47, 179};
  Board()
      .Legend('C', kClockwise, 0x0E, StatInit())
      .Legend('c', kCounterClockwise, 0x0E, StatInit())
      .Picture({"Cc"}, 10, 10)
      .Build();
  for (int k = 0; k < 4; ++k) {
    // The counter is a multiple of each conveyor's own cycle, so k is the phase for both even if
    // their cycles differ. The counter-clockwise glyphs are the clockwise ones in reverse.
    g.state.tickCounter = static_cast<int16_t>(k * g.elements[kClockwise].cycle);
    EXPECT_EQ(Glyph(10, 10), clockwise[k]);
    g.state.tickCounter = static_cast<int16_t>(k * g.elements[kCounterClockwise].cycle);
    EXPECT_EQ(Glyph(11, 10), counter[k]);
  }
}

TEST_F(Mechanisms, Duplicators) {
  struct Case {
    const char* name;
    const char* picture;  // at (9, 10): output, duplicator (source to the east), source
    uint8_t phase;
    const char* expected;
  };
  const Case cases[] = {
      {"still charging", " D$", 2, " D$"},
      {"copies a tile", " D$", 5, "$D$"},
      {"copies a creature with its stat", " DL", 5, "LDL"},
      {"pushes a boulder out of the way first", "oD$", 5, "$D$"},
      {"blocked: nothing", "#D$", 5, "#D$"},
      {"copies a transporter", " DT", 5, "TDT"},
      {"never copies the player", " D@", 5, " D@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool pushes = c.picture[0] == 'o';  // the boulder at (9, 10) goes west to (8, 10)
    Board()
        .Legend('D', kDuplicator, 0x0F, StatInit().Step(1, 0).P1(c.phase).P2(4))
        .Picture({c.picture}, 9, 10)
        .Build();
    const int16_t dup = StatIndexAt(g, 10, 10);
    const int16_t before = board().statCount;
    Tick(dup);
    EXPECT_EQ(Row(9, 10, static_cast<int16_t>(std::string(c.expected).size())), Rows{c.expected});
    // The rate comes from p2 on each tick: with p2 = 4 the cycle is (9 - 4) * 3 = 15, so a higher
    // p2 makes a faster duplicator.
    EXPECT_EQ(stat(dup).cycle, (9 - 4) * 3);
    // Phase 5 is the one that copies, and it returns to 0 even when the output was blocked or the
    // source was the player. Below that a tick only counts up, here from 2 to 3.
    EXPECT_EQ(stat(dup).p1, c.phase == 5 ? 0 : c.phase + 1);
    if (std::string(c.expected) == "LDL") {
      ASSERT_EQ(board().statCount, before + 1);
      // The new stat is added at the end, so statCount is its index. Its p1 and p2 must be those
      // of the source lion, which shows that the stat was copied along with the tile.
      EXPECT_EQ(stat(board().statCount).p1, 3);
      EXPECT_EQ(stat(board().statCount).p2, 7);
      EXPECT_EQ(stat(board().statCount).x, 9);
    }
    if (pushes) {
      EXPECT_EQ(tile(8, 10).element, kBoulder);
    }
  }
  // The player at the output end touches the source instead: a gem there is picked up.
  Board()
      .Legend('D', kDuplicator, 0x0F, StatInit().Step(1, 0).P1(5))
      .Picture({"@D$"}, 9, 10)
      .Build();
  info().gems = 0;
  // The player is stat 0 and the duplicator stat 1. Nothing is copied on this tick: the gem leaves
  // the source tile and is counted.
  Tick(1);
  EXPECT_EQ(info().gems, 1);
  EXPECT_EQ(tile(11, 10).element, kEmpty);

  // The player at the output end of a duplicator fed by a still transporter: the touch ends.
  Board()
      .Legend('D', kDuplicator, 0x0F, StatInit().Step(1, 0).P1(5))
      .Legend('0', kTransporter, 0x0E, StatInit().Step(0, 0))
      .Picture({"@D0"}, 9, 10)
      .Build();
  // The input step and the transporter's step are both zero, the same pair that Transporters tries
  // by direct calls, now reached through a duplicator's tick.
  g.input.inputDX = g.input.inputDY = 0;
  Tick(1);
  EXPECT_EQ(stat(0).x, 9);
  EXPECT_EQ(stat(1).p1, 0);

  // Indexed by p1. Ticking keeps p1 within 0 to 5, so 6 comes only from setting it directly, and
  // it draws the same 250 as phase 0.
  const uint8_t glyphs[7] = {250, 250, 249, 248, 111, 79, 250};
  for (uint8_t p1 = 0; p1 < 7; ++p1) {
    Board().Legend('D', kDuplicator, 0x0F, StatInit().P1(p1)).Picture({"D"}, 10, 10).Build();
    EXPECT_EQ(Glyph(10, 10), glyphs[p1]) << int(p1);
  }
}

TEST_F(Mechanisms, Pushers) {
  struct Case {
    const char* name;
    const char* picture;  // at (10, 10), pushing east; the front pusher is ticked
    const char* expected;
  };
  const Case cases[] = {
      {"moves on", "P   ", " P  "},
      {"pushes a boulder", "Po  ", " Po "},
      {"blocked by a wall", "Po# ", "Po# "},
      {"a line of pushers moves together", "PPo ", " PPo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Picture({c.picture}, 10, 10).Build();
    int16_t front = 0;
    // The last match wins, so front is the easternmost pusher: in "PPo " that is x 11. Only this
    // one is ticked, yet " PPo" is expected, so the pusher behind has to be drawn along within the
    // same tick.
    for (int16_t x = 10; x < 14; ++x)
      if (tile(x, 10).element == kPusher) front = StatIndexAt(g, x, 10);
    Tick(front);
    EXPECT_EQ(Row(10, 10, 4), Rows{c.expected});
  }
  const std::pair<int16_t, int16_t> steps[4] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
  const uint8_t glyphs[4] = {16, 17, 30, 31};
  for (int i = 0; i < 4; ++i) {
    Board()
        .Legend('p', kPusher, 0x0E, StatInit().Step(steps[i].first, steps[i].second))
        .Picture({"p"}, 10, 10)
        .Build();
    EXPECT_EQ(Glyph(10, 10), glyphs[i]);
  }
}

TEST_F(Mechanisms, BlinkWallRayComesAndGoes) {
  Board()
      .Legend('W', kBlinkWall, 0x0E, StatInit().Step(1, 0).P1(0).P2(2))
      .Picture({"W   #"}, 10, 10)
      .Build();
  const Rows on{"W---#"}, off{"W   #"};
  std::vector<Rows> seen;
  for (int t = 0; t < 10; ++t) {
    Tick(1);
    seen.push_back(Row(10, 10, 5));
  }
  // The ray stands for ticks 1 to 3, is gone for 4 to 8 and is back on tick 9. It fills the three
  // free tiles and leaves the solid at x 14 alone.
  const std::vector<Rows> expected{on, on, on, off, off, off, off, off, on, on};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Glyph(10, 10), 206);
  // Works only because the ten ticks end while the ray is out: (11, 10) then holds a ray tile,
  // which takes the colour of its wall.
  EXPECT_EQ(tile(11, 10).colour, 0x0E);
}

TEST_F(Mechanisms, BlinkWallRayAndThePlayer) {
  struct Case {
    const char* name;
    Rows picture;  // at (10, 9): the wall fires east along row 10
    int16_t playerX, playerY;
    bool dead;
  };
  // The pictures start at y 9, so the player stands at (13, 10) in the path of the ray, with the
  // tiles above and below at y 9 and 11. Up is tried before down.
  const Case cases[] = {
      {"steps up out of the way", {"     ", "W  @ ", "     "}, 13, 9, false},
      {"or down when up is taken", {"   # ", "W  @ ", "     "}, 13, 11, false},
      {"trapped: killed", {"   # ", "W  @ ", "   # "}, 13, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board()
        .Legend('W', kBlinkWall, 0x0E, StatInit().Step(1, 0).P1(0).P2(2))
        .Picture(c.picture, 10, 9)
        .Build();
    info().health = 100;
    Tick(1);
    EXPECT_EQ(stat(0).x, c.playerX);
    EXPECT_EQ(stat(0).y, c.playerY);
    if (c.dead) {
      EXPECT_LE(info().health, 0);
      // The ray covers x 11 and 12 and stops in front of the player, who stays on the board even
      // when killed.
      EXPECT_EQ(Row(10, 10, 5), Rows{"W--@ "});
    } else {
      EXPECT_EQ(info().health, 90);  // the ray still grazes once
      EXPECT_EQ(Row(10, 10, 5), Rows{"W----"});
    }
  }
}

TEST_F(Mechanisms, BlinkWallVerticalRay) {
  Board()
      .Legend('W', kBlinkWall, 0x0E, StatInit().Step(0, 1).P1(0).P2(1))
      .Picture({"W", " ", " ", "#"}, 10, 10)
      .Build();
  Tick(1);
  EXPECT_EQ(Read(10, 10, 1, 4, kMechanisms), (Rows{"W", "|", "|", "#"}));
}

TEST_F(Mechanisms, MessengerShowsAndLeaves) {
  Board().Build();
  DisplayMessage(g, 3, "Hi");
  // The messenger's stat sits at (0, 0), outside the playing field, and with only the player
  // before it gets index 1.
  const int16_t messenger = StatIndexAt(g, 0, 0);
  ASSERT_EQ(messenger, 1);
  Tick(messenger);
  // The text is centred with a blank before it: the blank is at column (60 - 2) / 2 = 29 and the H
  // follows at 30.
  EXPECT_EQ(m->screen.Char(29, 24), ' ');
  EXPECT_EQ(m->screen.Char(30, 24), 'H');
  EXPECT_EQ(m->screen.Char(31, 24), 'i');
  // The colour comes from the time left, which is still 3 on the first tick: 3 % 7 + 9 = 12. It
  // changes as the time runs down.
  EXPECT_EQ(m->screen.Attr(30, 24), 3 % 7 + 9);
  Tick(messenger);
  Tick(messenger);
  EXPECT_EQ(board().statCount, 0);
  EXPECT_EQ(board().info.message.str(), "");
  // The messenger removed itself during its own tick, at index 1. The current index is pulled back
  // to 0, so a loop that then steps on does not skip the stat that would have moved into its
  // place.
  EXPECT_EQ(g.state.currentStat, 0);
}

TEST_F(Mechanisms, MonitorWatchesTheTitleKeys) {
  const std::pair<uint8_t, bool> cases[] = {{27, true},   {'a', true},  {'P', true},
                                            {'p', true},  {'|', true},  {'w', true},
                                            {'x', false}, {'1', false}, {0, false}};
  Board().Legend('m', kMonitor, 0x07).Picture({"m"}, 10, 10).Build();
  for (auto [key, ends] : cases) {
    // Cleared for each key, or the true left by an earlier one would make 'x', '1' and no key at
    // all look as if they ended play.
    g.state.endPlay = false;
    g.input.inputKey = key;
    Tick(0);
    EXPECT_EQ(g.state.endPlay, ends) << int(key);
  }
}

}  // namespace
}  // namespace elements_test
