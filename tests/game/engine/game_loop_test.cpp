#include <cctype>
#include <vector>

#include "game/engine/game_loop.h"
#include "game/engine/sidebar.h"
#include "game/platform/sound.h"
#include "tests/game/engine/engine_fixture.h"

namespace engine_test {
namespace {

// Turns seen by the recording tick: (tick number, stat index, the stat's p1 as its name).
struct Turn {
  int16_t tick, stat, name;
  bool operator==(const Turn&) const = default;
};
std::vector<Turn> turns;
int16_t stopAfterTick = 0;
uint64_t lastTimerTick = 0;
std::vector<uint64_t> tickGaps;

void Record(Game& g, int16_t statId) {
  turns.push_back({g.state.tickCounter, statId, g.world.board.stats[statId].p1});
}

// Stat 0's tick ends the loop once the wanted number of ticks has passed, and notes how many
// timer ticks each game tick took.
void PlayerClock(Game& g, int16_t) {
  const uint64_t now = g.pc.clock.Ticks();
  if (lastTimerTick != 0) tickGaps.push_back(now - lastTimerTick);
  lastTimerTick = now;
  if (--stopAfterTick <= 0) g.state.endPlay = true;
}

void RemoveFirst(Game& g, int16_t statId) {
  Record(g, statId);
  RemoveStat(g, 1);
}

void AddFollower(Game& g, int16_t statId) {
  Record(g, statId);
  Stat t;
  t.p1 = 99;
  if (g.world.board.statCount < 2) AddStat(g, 40, 20, kTiger, 0x0B, 1, t);
}

class GameLoopTest : public EngineTest {
 protected:
  GameLoopTest() {
    turns.clear();
    tickGaps.clear();
    lastTimerTick = 0;
    InstallSound(g);
    g.elements[kPlayer].tick = PlayerClock;
    g.elements[kLion].tick = Record;
    g.elements[kTiger].tick = Record;
    g.state.playElement = kPlayer;
    g.state.firstEntry = false;
    g.state.paused = false;
  }
  // Runs whole ticks: the loop ends at stat 0's turn in the tick after them.
  void Run(int16_t ticks, int firstTick) {
    stopAfterTick = static_cast<int16_t>(ticks + 1);
    m->random.Script(firstTick);
    GameLoop(g, false);
  }
  std::vector<int16_t> TicksOf(int16_t name) {
    std::vector<int16_t> t;
    for (const Turn& turn : turns)
      if (turn.name == name) t.push_back(turn.tick);
    return t;
  }
};

TEST_F(GameLoopTest, AStatActsWhenItsIndexMatchesTheTickModuloItsCycle) {
  BoardBuilder(g)
      .Legend('L', kLion, 0x0C, StatInit().Cycle(1).P1(1))
      .Legend('y', kLion, 0x0C, StatInit().Cycle(0).P1(2))
      .Legend('T', kLion, 0x0C, StatInit().Cycle(3).P1(5))
      .Picture({"@LyyyT"}, 10, 10)
      .Build();
  g.state.gameSpeed = 0;
  Run(425, 0);
  const std::vector<int16_t> five = TicksOf(5);  // stat 5, cycle 3
  ASSERT_GE(five.size(), 6u);
  const std::vector<int16_t> first(five.begin(), five.begin() + 3);
  const std::vector<int16_t> aroundWrap(five.end() - 4, five.end());
  EXPECT_EQ(first, (std::vector<int16_t>{2, 5, 8}));
  EXPECT_EQ(aroundWrap, (std::vector<int16_t>{416, 419, 2, 5}));  // 420 wraps to 1
  EXPECT_TRUE(TicksOf(2).empty());                                // cycle 0 never acts
  EXPECT_EQ(TicksOf(1).size(), 425u);
  EXPECT_EQ(tile(10, 10).element, kPlayer);
}

TEST_F(GameLoopTest, RemovingALowerStatDoesNotCostTheNextOneItsTurn) {
  g.elements[kTiger].tick = RemoveFirst;
  BoardBuilder(g)
      .Legend('L', kLion, 0x0C, StatInit().Cycle(1).P1(1))
      .Legend('T', kTiger, 0x0B, StatInit().Cycle(1).P1(2))
      .Legend('M', kLion, 0x0C, StatInit().Cycle(1).P1(3))
      .Picture({"@LTM"}, 10, 10)
      .Build();
  Run(1, 0);
  // T removes stat 1 below it: M moves down to index 2 and still gets its turn.
  const std::vector<Turn> want{{1, 1, 1}, {1, 2, 2}, {1, 2, 3}};
  EXPECT_EQ(turns, want);
}

TEST_F(GameLoopTest, AStatAddedAboveTheCurrentOneActsInTheSameTick) {
  g.elements[kLion].tick = AddFollower;
  BoardBuilder(g)
      .Legend('L', kLion, 0x0C, StatInit().Cycle(1).P1(1))
      .Picture({"@L"}, 10, 10)
      .Build();
  Run(2, 0);
  const std::vector<Turn> want{{1, 1, 1}, {1, 2, 99}, {2, 1, 1}, {2, 2, 99}};
  EXPECT_EQ(turns, want);
}

TEST_F(GameLoopTest, TicksAreSpacedByTheGameSpeed) {
  struct Case {
    int16_t speed;
    uint64_t timerTicksPerTick;
  };
  // A timer tick is 6 units: speed 4 waits 8 units (two timer ticks), speed 8 waits 16 (three).
  const Case cases[] = {{4, 2}, {8, 3}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    BoardBuilder(g).Build();
    g.state.gameSpeed = c.speed;
    tickGaps.clear();
    lastTimerTick = 0;
    m->WaitTicks(3);
    Run(6, 0);
    EXPECT_EQ(g.state.tickInterval, c.speed * 2);
    ASSERT_EQ(tickGaps.size(), 6u);
    for (uint64_t gap : tickGaps) EXPECT_EQ(gap, c.timerTicksPerTick);
  }
}

TEST_F(GameLoopTest, SpeedZeroRunsTicksBackToBack) {
  BoardBuilder(g).Build();
  g.state.gameSpeed = 0;
  m->WaitTicks(3);
  Run(6, 0);
  EXPECT_EQ(g.state.tickInterval, 0);
  for (uint64_t gap : tickGaps) EXPECT_LE(gap, 1u);
}

TEST_F(GameLoopTest, PauseWaitsForAMoveOntoSomethingWalkable) {
  BoardBuilder(g).Legend('#', kNormal, 0x0E).Picture({"@#"}, 10, 10).Build();
  g.state.paused = true;
  m.Extended(pc::scan::Right);  // into the wall: still paused
  m.Extended(pc::scan::Down);   // onto empty ground
  Run(1, 0);
  EXPECT_FALSE(g.state.paused);
  EXPECT_EQ(stat(0).x, 10);
  EXPECT_EQ(stat(0).y, 11);
  EXPECT_EQ(tile(10, 11).element, kPlayer);
  EXPECT_EQ(tile(10, 10).element, kEmpty);
  EXPECT_EQ(tile(11, 10).element, kNormal);
  EXPECT_EQ(g.world.info.playedFlag, 1);
}

TEST_F(GameLoopTest, PauseKeepsWaitingWithoutAMove) {
  BoardBuilder(g).PlayerAt(10, 10).Build();
  g.state.paused = true;
  m->random.Script(0);
  m.frontend->idleBudget = 40;
  // No key comes: the pause blinks until the test machine gives up waiting.
  EXPECT_THROW(GameLoop(g, false), testing_support::OutOfKeys);
  EXPECT_EQ(testing_support::ScreenRow(m->screen, 5).substr(64, 10), "Pausing...");
  EXPECT_TRUE(g.state.paused);
  EXPECT_TRUE(turns.empty());
  const uint8_t shown = ScreenChar(10, 10);
  EXPECT_TRUE(shown == 2 || shown == ' ');
}

TEST_F(GameLoopTest, TitleScreenShowsTheMonitorAndThePrompt) {
  BoardBuilder(g).PlayerAt(30, 13).Build();
  g.state.playElement = kMonitor;
  g.elements[kMonitor].tick = [](Game& gg, int16_t) {
    if (gg.input.inputKey != 0) gg.state.endPlay = true;
  };
  m.Key('n');
  m->random.Script(0);
  GameLoop(g, false);
  EXPECT_EQ(g.input.inputKey, 'n');
  EXPECT_EQ(tile(30, 13).element, kPlayer);  // the stored board holds the player again
  EXPECT_EQ(testing_support::ScreenRow(m->screen, 5).substr(60, 20), "\xB3                   ");
}

TEST_F(GameLoopTest, EscapeWhilePausedAsksWhetherToEndTheGame) {
  BoardBuilder(g).PlayerAt(10, 10).Build();
  g.world.info.health = 100;
  g.state.paused = true;
  m.Key(27);
  m.Key('n');  // no: still paused, waiting
  m.frontend->idleBudget = 20;
  EXPECT_THROW(Run(1, 0), testing_support::OutOfKeys);
  EXPECT_TRUE(g.state.paused);
  EXPECT_FALSE(g.state.endPlay);
  m.Key(27);
  m.Key('y');
  Run(1, 0);
  EXPECT_TRUE(g.state.endPlay);
  EXPECT_TRUE(turns.empty());
}

void PullTurnBack(Game& g, int16_t statId) {
  Record(g, statId);
  --g.state.currentStat;  // asks for its own turn again, for ever
}

TEST_F(GameLoopTest, ATickEndsEvenWhenAStatKeepsTakingTheTurnBack) {
  g.elements[kTiger].tick = PullTurnBack;
  BoardBuilder(g)
      .Legend('T', kTiger, 0x0B, StatInit().Cycle(1).P1(1))
      .Picture({"@T"}, 10, 10)
      .Build();
  Run(3, 0);
  EXPECT_EQ(TicksOf(1).back(), 3);
}

TEST_F(GameLoopTest, StatsOffThePlayfieldNeitherCrashNorHang) {
  struct Case {
    const char* name;
    uint8_t x, y;
  };
  const Case cases[] = {
      {"past the grid", 200, 3}, {"on the edge ring", 0, 26}, {"far corner", 255, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardBuilder(g)
        .Legend('L', kLion, 0x0C, StatInit().Cycle(1).P1(1))
        .Picture({"@L"}, 10, 10)
        .Build();
    stat(1).x = c.x;
    stat(1).y = c.y;
    turns.clear();
    Run(3, 0);
    // The cell under a stat off the grid reads as board edge, which does nothing on its turn.
    EXPECT_TRUE(TicksOf(1).empty());
    RemoveStat(g, 1);
    EXPECT_EQ(board().statCount, 0);
  }
  // A paused player off the playfield waits without drawing outside the board.
  BoardBuilder(g).Build();
  stat(0).x = 70;
  stat(0).y = 30;
  g.state.paused = true;
  m.Extended(pc::scan::Left);
  m.frontend->idleBudget = 20;
  EXPECT_THROW(Run(1, 0), testing_support::OutOfKeys);
  EXPECT_EQ(stat(0).x, 70);
}

}  // namespace
}  // namespace engine_test
