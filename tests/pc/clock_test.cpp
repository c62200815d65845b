/*
 * Checks the emulated PC clock, mostly in virtual time, where ticks pass only through Advance and
 * the results are exact. The time of day is derived from the tick count, and a timer hook runs for
 * each tick. The last test uses real time and can therefore check only bounds.
 */
#include "pc/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, VirtualTicksRunTheHookOncePerTick) {
  pc::Clock clock(false);
  int calls = 0;
  clock.timerHook = [&] { ++calls; };
  clock.Advance(3);
  clock.Advance();
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(clock.Ticks(), 4u);
  EXPECT_EQ(clock.Sync(), 0);  // virtual time never moves by itself
  EXPECT_EQ(clock.Ticks(), 4u);
}

// A day has 0x1800B0 ticks, so the count one below it is the last time before midnight.
TEST(Clock, TimeOfDayStepsWithTheTicksAsDosDerivesIt) {
  struct Case {
    uint64_t ticks;
    int hour, minute, second, hundredths;
  } cases[] = {
      {0, 0, 0, 0, 0},        {1, 0, 0, 0, 5},
      {2, 0, 0, 0, 10},       {18, 0, 0, 0, 98},
      {19, 0, 0, 1, 4},       {1092, 0, 0, 59, 97},
      {1093, 0, 1, 0, 3},     {65543, 0, 59, 59, 97},
      {65544, 1, 0, 0, 3},    {0x1800AF, 23, 59, 59, 79},
      {0x1800B0, 0, 0, 0, 0},  // midnight rolls over
  };
  for (const Case& c : cases) {
    pc::Clock clock(false);
    clock.Advance(c.ticks);
    const auto t = clock.Now();
    EXPECT_EQ(t.hour, c.hour) << c.ticks;
    EXPECT_EQ(t.minute, c.minute) << c.ticks;
    EXPECT_EQ(t.second, c.second) << c.ticks;
    EXPECT_EQ(t.hundredths, c.hundredths) << c.ticks;
  }
}

// A program that measures time in hundredths of the DOS clock, the way the game's tick timer
// does, sees an interval of 8 hundredths pass on every second timer tick.
TEST(Clock, EightHundredthsPassEverySecondTick) {
  pc::Clock clock(false);
  auto hundredths = [&] {
    const auto t = clock.Now();
    return t.second * 100 + t.hundredths;
  };
  int stamp = hundredths();
  int fired = 0;
  uint64_t lastFired = 0;
  for (int i = 0; i < 2000; ++i) {
    clock.Advance();
    const int now = hundredths();
    // Adding 6000 before the remainder carries the interval over a minute's end: from 59.97 to
    // 0.03 is 3 - 5997 + 6000 = 6 hundredths. One tick adds 5 or 6, so 8 is first reached on the
    // second.
    if ((now - stamp + 6000) % 6000 >= 8) {
      stamp = now;
      ++fired;
      // Zero means nothing has fired yet, so the first firing has no interval to check.
      if (lastFired) {
        EXPECT_EQ(clock.Ticks() - lastFired, 2u) << "at tick " << clock.Ticks();
      }
      lastFired = clock.Ticks();
    }
  }
  EXPECT_EQ(fired, 1000);
}

TEST(Clock, RealTimeFollowsTheWallClock) {
  pc::Clock clock(true);
  EXPECT_TRUE(clock.RealTime());
  EXPECT_GT(clock.SecondsToNextTick(), 0.0);
  EXPECT_LE(clock.SecondsToNextTick(), 1.0 / pc::Clock::kTickHz + 1e-6);
  EXPECT_LT(clock.BiosTicks(), 0x1800B0u);
}

}  // namespace
