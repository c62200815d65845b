// Damage, attacks, shots, the creatures' direction choices, messages and arriving on boards.
#include "tests/game/engine/engine_fixture.h"

namespace engine_test {
namespace {

// ---- DamageStat -------------------------------------------------------------------------------

TEST_F(EngineTest, DamagingThePlayer) {
  struct Case {
    const char* name;
    int16_t health;
    // Whether a surviving player is sent back to the entry cell after a hit.
    bool reenter;
    uint8_t entryX, entryY;
    int16_t wantHealth;
    int16_t wantX, wantY;
    bool wantPaused;
  };
  // A hit costs 10. The player is sent back only if some health is left and the entry lies on the
  // playfield, so 10 drops to 0 without a move, and an entry at (0, 200) costs health but moves
  // nobody.
  const Case cases[] = {
      {"plain hit", 100, false, 5, 5, 90, 30, 13, false},
      {"sent back to the entry", 100, true, 5, 6, 90, 5, 6, true},
      {"last hit: no re-entry", 10, true, 5, 6, 0, 30, 13, false},
      {"already dead", 0, true, 5, 6, 0, 30, 13, false},
      {"entry off the playfield", 50, true, 0, 200, 40, 30, 13, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardBuilder(g).PlayerAt(30, 13).Build();
    // The previous case may have left the game paused.
    g.state.paused = false;
    g.world.info.health = c.health;
    // Any value but 0 will do, so that a reset on re-entry can be seen.
    g.world.info.boardTime = 17;
    board().info.reenterWhenZapped = c.reenter;
    board().info.entryX = c.entryX;
    board().info.entryY = c.entryY;
    DamageStat(g, 0);
    EXPECT_EQ(g.world.info.health, c.wantHealth);
    EXPECT_EQ(stat(0).x, c.wantX);
    EXPECT_EQ(stat(0).y, c.wantY);
    EXPECT_EQ(g.state.paused, c.wantPaused);
    if (c.health > 0) {
      // The cell where the player was hit turns 0x7F, also when the player has left it for the
      // entry. One who was already dead is not marked again.
      EXPECT_EQ(board().tiles[30][13].colour, 0x7F);
    }
    if (c.wantPaused) {
      EXPECT_EQ(tile(30, 13).element, kEmpty);
      EXPECT_EQ(g.world.info.boardTime, 0);
    }
  }
}

TEST_F(EngineTest, DamagingAnotherStatRemovesIt) {
  BoardBuilder(g)
      .Legend('L', kLion, 0x0C, StatInit().Under(kFake, 0x2E))
      .Picture({"L"}, 10, 10)
      .Build();
  DamageStat(g, 1);
  EXPECT_EQ(board().statCount, 0);
  // The lion's saved tile comes back with its colour, not a bare empty cell.
  EXPECT_EQ(tile(10, 10), (Tile{kFake, 0x2E}));
  DestroyAt(g, 11, 10);  // nothing there: stays empty
  tile(12, 10) = {kNormal, 0x0E};
  DestroyAt(g, 12, 10);
  // Only the element changes when a plain tile is destroyed; the colour stays.
  EXPECT_EQ(tile(12, 10), (Tile{kEmpty, 0x0E}));
}

// ---- Attack -----------------------------------------------------------------------------------

TEST_F(EngineTest, AttacksHurtBothSidesUnlessThePlayerIsEnergized) {
  struct Case {
    const char* name;
    int16_t attacker;  // 0 the player, 1 the lion
    int16_t energizer;
    int16_t wantHealth, wantScore, wantStatCount;
  };
  const Case cases[] = {
      {"lion bites the player", 1, 0, 90, 0, 0},
      {"lion bites an energized player", 1, 50, 100, 1, 0},
      {"player touches a lion", 0, 0, 90, 0, 0},
      {"energized player eats a lion", 0, 50, 100, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardBuilder(g)
        .Legend('@', kPlayer, 0x1F)
        .Legend('L', kLion, 0x0C, StatInit())
        .Picture({"@L"}, 10, 10)
        .Build();
    g.world.info.health = 100;
    g.world.info.score = 0;
    g.world.info.energizerTicks = c.energizer;
    // This is the lion's own index, so a step back shows as 0 and no change as 1.
    g.state.currentStat = 1;
    if (c.attacker == 1)
      Attack(g, 1, 10, 10);
    else
      Attack(g, 0, 11, 10);
    EXPECT_EQ(g.world.info.health, c.wantHealth);
    // The lion dies in all four cases but scores only while the energizer runs, and then the
    // player loses no health.
    EXPECT_EQ(g.world.info.score, c.wantScore);
    EXPECT_EQ(board().statCount, c.wantStatCount);
    EXPECT_EQ(tile(11, 10).element, kEmpty);
    // The lion was removed at or below the current stat: the next stat keeps its turn.
    EXPECT_EQ(g.state.currentStat, c.attacker == 1 ? 0 : 1);
  }
}

// ---- Shoot ------------------------------------------------------------------------------------

TEST_F(EngineTest, ShootFiresOverWalkableTilesAndHitsWhatItMay) {
  struct Case {
    // What the shot from (10, 10) going east finds at (11, 10).
    const char* name;
    Tile target;
    bool withStat;
    // The owner is 0 for the player and 1 for an enemy; it decides what may be hit.
    int16_t owner, energizer;
    // True also when the shot hits something right beside the shooter, in which case no bullet is
    // created.
    bool wantResult;
    bool wantBullet;
    ElementId wantTarget;
  };
  // A target the shot can pass gets a bullet on it; one it may hit is damaged at once. A gem falls
  // only to the player's shot, and an energized player cannot shoot the lion.
  const Case cases[] = {
      {"into empty", {kEmpty, 0}, false, 0, 0, true, true, kBullet},
      {"over a fake wall", {kFake, 0x2E}, false, 1, 0, true, true, kBullet},
      {"over water", {kWater, 0x19}, false, 0, 0, true, true, kBullet},
      {"into a solid wall", {kSolid, 0x0E}, false, 0, 0, false, false, kSolid},
      {"into a breakable wall", {kBreakable, 0x0E}, false, 1, 0, true, false, kEmpty},
      {"player's shot at a gem", {kGem, 0x0E}, false, 0, 0, true, false, kEmpty},
      {"enemy's shot at a gem", {kGem, 0x0E}, false, 1, 0, false, false, kGem},
      {"player's shot at a lion", {kLion, 0x0C}, true, 0, 0, true, false, kEmpty},
      {"energized player's shot at a lion", {kLion, 0x0C}, true, 0, 50, false, false, kLion},
      {"enemy's shot at the player", {kPlayer, 0x1F}, false, 1, 0, true, false, kPlayer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool player = c.target.element == kPlayer;
    // For the last case the player has to stand on the target cell, so that stat 0 is found there
    // and takes the hit.
    BoardBuilder(g).PlayerAt(player ? 11 : 40, 10).Build();
    g.world.info.health = 100;
    g.world.info.energizerTicks = c.energizer;
    if (c.withStat)
      AddStat(g, 11, 10, c.target.element, c.target.colour, 2, Stat{});
    else
      tile(11, 10) = c.target;
    const int16_t before = board().statCount;
    EXPECT_EQ(Shoot(g, kBullet, 10, 10, 1, 0, c.owner), c.wantResult);
    EXPECT_EQ(tile(11, 10).element, c.wantTarget);
    if (c.wantBullet) {
      ASSERT_EQ(board().statCount, before + 1);
      // A new stat goes to the end of the list, so the bullet is the last one.
      const Stat& b = stat(board().statCount);
      EXPECT_EQ(b.p1, c.owner);
      EXPECT_EQ(b.p2, 100);
      EXPECT_EQ(b.stepX, 1);
      EXPECT_EQ(b.stepY, 0);
      EXPECT_EQ(b.cycle, 1);
      // Saved so that the floor, fake wall or water can return when the bullet flies on.
      EXPECT_EQ(b.underElement, c.target.element);
    }
    if (player) {
      EXPECT_EQ(g.world.info.health, 90);
    }
  }
}

TEST_F(EngineTest, ShootingOffTheGridFiresNothing) {
  BoardBuilder(g).Build();
  // From column 61 the target would be 62, the first one outside the grid.
  EXPECT_FALSE(Shoot(g, kBullet, 61, 5, 1, 0, 0));
  EXPECT_EQ(board().statCount, 0);
}

// ---- RandomStep / SeekStep --------------------------------------------------------------------

TEST_F(EngineTest, RandomStepDrawsTheAxisThenTheSign) {
  struct Case {
    std::vector<int> draws;
    int16_t wantX, wantY;
  };
  // The first draw, less one, is the step across: 0 gives -1 and 2 gives 1. A draw of 1 leaves no
  // step across, and a second draw picks up for 0 or down for 1.
  const Case cases[] = {{{0}, -1, 0}, {{2}, 1, 0}, {{1, 0}, 0, -1}, {{1, 1}, 0, 1}};
  for (const Case& c : cases) {
    for (int d : c.draws) m->random.Script(d);
    m->random.Script(77);  // a marker: must be the next draw
    // Neither 9 can be a result, so an output that RandomStep fails to set is noticed.
    int16_t x = 9, y = 9;
    RandomStep(g, x, y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
    // Getting 77 here shows that no number was drawn too many or left over.
    EXPECT_EQ(m->random.Next(100), 77);
  }
}

TEST_F(EngineTest, SeekStepHeadsForThePlayerOrFleesAnEnergizedOne) {
  struct Case {
    const char* name;
    int16_t x, y;
    int draw;
    int16_t energizer;
    int16_t wantX, wantY;
  };
  // The player is at (20, 5). From (10, 10), draw 0 steps across and draw 1 goes up. If that axis
  // has no distance, the other one is used, and an energizer turns the sign round.
  const Case cases[] = {
      {"draw 0: across", 10, 10, 0, 0, 1, 0},
      {"draw 1: along the column", 10, 10, 1, 0, 0, -1},
      {"same row: always across", 10, 5, 1, 0, 1, 0},
      {"same column: up or down", 20, 10, 0, 0, 0, -1},
      {"energized: away", 10, 10, 0, 50, -1, 0},
      {"on the player: no step", 20, 5, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardBuilder(g).PlayerAt(20, 5).Build();
    g.world.info.energizerTicks = c.energizer;
    m->random.Script(c.draw);
    int16_t x = 9, y = 9;
    SeekStep(g, c.x, c.y, x, y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
  }
}

// ---- DisplayMessage ---------------------------------------------------------------------------

TEST_F(EngineTest, DisplayMessageKeepsOneMessengerAtTheCorner) {
  BoardBuilder(g).Legend('#', kNormal, 0x0E).Picture({"###"}, 1, 25).Build();
  // Makes the message's life easy to follow: the time is divided by the interval plus one, so 200
  // / 9 gives 22 and 100 / 9 gives 11.
  g.state.tickInterval = 8;
  DisplayMessage(g, 200, "First");
  ASSERT_EQ(board().statCount, 1);
  EXPECT_EQ(stat(1).x, 0);
  EXPECT_EQ(stat(1).y, 0);
  EXPECT_EQ(stat(1).p2, 22);  // 200 / 9
  EXPECT_EQ(tile(0, 0).element, kMessenger);
  DisplayMessage(g, 100, std::string(70, 'x'));
  // Still one: the old messenger is replaced, not joined by a second.
  ASSERT_EQ(board().statCount, 1);
  EXPECT_EQ(stat(1).p2, 11);
  // A text of 70 characters is cut to 58.
  EXPECT_EQ(board().info.message.str(), std::string(58, 'x'));
  // The message row shows over the board's bottom edge; clearing it redraws the edge.
  m->screen.Put(0, 24, 'M', 0x0F);
  DisplayMessage(g, 100, "");
  // An empty text removes the old messenger and adds none.
  EXPECT_EQ(board().statCount, 0);
  EXPECT_EQ(tile(0, 0).element, kBoardEdge);
  EXPECT_EQ(ScreenChar(1, 25), 178);
}

// ---- EnterBoard / EnterPassage ----------------------------------------------------------------

TEST_F(EngineTest, EnterBoardSetsTheEntryAndGivesTheDarkHintOnce) {
  BoardBuilder(g).PlayerAt(7, 8).Dark().Build();
  // Not 0, so that the reset on entering can be seen.
  g.world.info.boardTime = 55;
  DisplayMessage(g, 200, "old");
  EnterBoard(g);
  EXPECT_EQ(board().info.entryX, 7);
  EXPECT_EQ(board().info.entryY, 8);
  EXPECT_EQ(g.world.info.boardTime, 0);
  // The flag is cleared once the hint has been given, which keeps it from coming again.
  EXPECT_FALSE(g.elementsState.hintFlags[6]);
  EXPECT_EQ(board().statCount, 0);  // the hint is an empty message: the old one is gone
  DisplayMessage(g, 200, "new");
  EnterBoard(g);
  // A second hint would be another empty message and would take away "new", leaving a count of 0.
  EXPECT_EQ(board().statCount, 1);  // no second hint
}

TEST_F(EngineTest, PassageLeadsToTheLastPassageOfItsColour) {
  BoardBuilder(g)
      .Legend('@', kPlayer, 0x1F)
      .Legend('P', kPassage, 0x1F, StatInit().P3(0))
      .Legend('Q', kPassage, 0x1F, StatInit().P3(0))
      .Legend('r', kPassage, 0x4F, StatInit().P3(0))
      .Picture({"@P  r", "     ", "  Q  "}, 10, 10)
      .Build();
  // Passage 'r' comes last in the scan, in column 14, but its colour is 0x4F and not 0x1F, so Q is
  // chosen.
  EnterPassage(g, 11, 10);
  // Columns are scanned left to right: Q at (12, 12) comes after P at (11, 10).
  EXPECT_EQ(stat(0).x, 12);
  EXPECT_EQ(stat(0).y, 12);
  // The cell the player left is made empty with colour 0.
  EXPECT_EQ(tile(10, 10), (Tile{kEmpty, 0}));
  EXPECT_EQ(tile(12, 12).element, kPassage);  // the player stands on it until it moves
  EXPECT_TRUE(g.state.paused);
  // The new place also becomes the entry, so a later return to the entry leads here.
  EXPECT_EQ(board().info.entryX, 12);
}

TEST_F(EngineTest, PassageWithoutAStatOrDestinationLeadsNowhere) {
  BoardBuilder(g)
      .Legend('@', kPlayer, 0x1F)
      .Legend('P', kPassage, 0x1F)
      .Legend('F', kPassage, 0x2F, StatInit().P3(99))
      .Picture({"@P F"}, 10, 10)
      .Build();
  // With three boards, the 99 in the p3 of 'F' names none. 'P' has no stat and so no destination
  // at all.
  g.world.boardCount = 3;
  EnterPassage(g, 11, 10);
  EnterPassage(g, 13, 10);
  EXPECT_EQ(stat(0).x, 10);
  EXPECT_FALSE(g.state.paused);
  // The player's tile must still be there; clearing it before finding the destination would lose
  // it.
  EXPECT_EQ(tile(10, 10).element, kPlayer);
}

// ---- ClearCellForPlacing ----------------------------------------------------------------------

TEST_F(EngineTest, ClearCellForPlacing) {
  BoardBuilder(g)
      .Legend('@', kPlayer, 0x1F)
      .Legend('L', kLion, 0x0C, StatInit())
      .Legend('#', kNormal, 0x0E)
      .Legend('~', kWater, 0x19)
      .Picture({"@L#~"}, 10, 10)
      .Build();
  // The player is never cleared away, and false tells the caller not to place anything.
  EXPECT_FALSE(ClearCellForPlacing(g, 10, 10));
  EXPECT_EQ(tile(10, 10).element, kPlayer);
  EXPECT_TRUE(ClearCellForPlacing(g, 11, 10));
  // The lion goes together with its stat.
  EXPECT_EQ(board().statCount, 0);
  EXPECT_TRUE(ClearCellForPlacing(g, 12, 10));
  EXPECT_EQ(tile(12, 10), (Tile{kEmpty, 0x0E}));
  EXPECT_TRUE(ClearCellForPlacing(g, 13, 10));
  // Water may have things placed on top, so the cell counts as ready and the water stays.
  EXPECT_EQ(tile(13, 10).element, kWater);
}

// ---- PromptText -------------------------------------------------------------------------------

TEST_F(EngineTest, PromptTextReadsALineAndRestoresTheBoard) {
  BoardBuilder(g).Legend('#', kNormal, 0x0E).Picture({"#"}, 10, 20).Build();
  // The keys have to be waiting before PromptText is called, because it returns only after a whole
  // line has been read.
  m.Type("hello");
  m.Key('\r');
  std::string text = "old";
  PromptText(g, "Name?", text);
  // Typing replaces the old text; it is not added to the end of "old".
  EXPECT_EQ(text, "hello");
  // Whatever the prompt drew over the board, the wall must show again in its own glyph and colour.
  EXPECT_EQ(ScreenChar(10, 20), 178);
  EXPECT_EQ(ScreenAttr(10, 20), 0x0E);
}

}  // namespace
}  // namespace engine_test
