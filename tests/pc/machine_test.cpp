/*
 * Checks when a machine redraws, how waiting moves its clock and when a request to quit takes
 * effect. The tests run it with a frontend that draws nothing and counts the calls it gets, so
 * each step can be compared with the count before it. That frontend reports that it does not run
 * in real time, so waits advance the clock without the test sleeping.
 */
#include "pc/machine.h"

#include <gtest/gtest.h>

namespace {

class Recorder : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override { ++pumps; }
  void Present(pc::Machine&) override { ++presents; }
  void Wait(pc::Machine&, double) override { ++waits; }
  int pumps = 0, presents = 0, waits = 0;
};

// The machine owns the Recorder. rec is taken before the move, which empties fe, and is valid only
// as long as m lives.
struct Fixture {
  Fixture() {
    auto fe = std::make_unique<Recorder>();
    rec = fe.get();
    m = std::make_unique<pc::Machine>(std::move(fe));
  }
  Recorder* rec;
  std::unique_ptr<pc::Machine> m;
};

TEST(Machine, PresentsOnlyWhatChanged) {
  Fixture f;
  // The first poll presents although the test has changed nothing yet.
  f.m->Poll();
  EXPECT_EQ(f.rec->presents, 1);
  f.m->Poll();
  EXPECT_EQ(f.rec->presents, 1);
  f.m->screen.Put(0, 0, 'a', 0x07);
  f.m->Poll();
  EXPECT_EQ(f.rec->presents, 2);
  f.m->screen.Put(0, 0, 'a', 0x07);  // the same again
  f.m->Poll();
  EXPECT_EQ(f.rec->presents, 2);

  // The changes pile up on one machine and are not undone, so each must differ from the state the
  // earlier ones left.
  struct Change {
    const char* what;
    void (*apply)(pc::Machine&);
  } changes[] = {
      {"cursor moved", [](pc::Machine& m) { m.screen.cursorCol = 5; }},
      {"cursor shown", [](pc::Machine& m) { m.screen.cursorVisible = true; }},
      {"cursor a block", [](pc::Machine& m) { m.screen.cursorStart = 0; }},
      {"cursor a line shorter", [](pc::Machine& m) { m.screen.cursorEnd = 12; }},
      {"border", [](pc::Machine& m) { m.screen.border = 1; }},
      {"40 columns", [](pc::Machine& m) { m.screen.columns = 40; }},
      {"page flipped", [](pc::Machine& m) { m.screen.visiblePage = 1; }},
      {"blink off", [](pc::Machine& m) { m.screen.blinkEnabled = false; }},
      {"glyph",
       [](pc::Machine& m) {
         const uint8_t rows[14] = {0xFF};
         m.font.SetGlyph('A', rows);
       }},
  };
  for (const Change& c : changes) {
    const int before = f.rec->presents;
    c.apply(*f.m);
    f.m->Poll();
    EXPECT_EQ(f.rec->presents, before + 1) << c.what;
  }
}

// After Delay(55) about 0.1 ms is left over. Adding 30 and 30 makes one tick and leaves about 5
// ms, and 1000 more makes 18 ticks, so 8 becomes 26.
TEST(Machine, VirtualWaitsAdvanceTheClock) {
  Fixture f;
  int hooks = 0;
  f.m->clock.timerHook = [&] { ++hooks; };
  f.m->Idle();
  EXPECT_EQ(f.m->clock.Ticks(), 1u);
  EXPECT_EQ(f.rec->waits, 1);
  f.m->WaitTicks(5);
  EXPECT_EQ(f.m->clock.Ticks(), 6u);
  f.m->Delay(55);  // one tick is 54.9 ms
  EXPECT_EQ(f.m->clock.Ticks(), 7u);
  f.m->Delay(30);  // the remainder is kept: two short delays make a tick
  f.m->Delay(30);
  EXPECT_EQ(f.m->clock.Ticks(), 8u);
  f.m->Delay(1000);
  EXPECT_EQ(f.m->clock.Ticks(), 26u);
  // The hook ran once for every tick, also when a single delay covered 18 of them.
  EXPECT_EQ(hooks, 26);
}

TEST(Machine, QuitRunsOnQuitAtTheNextWaitPoint) {
  Fixture f;
  int code = -1;
  f.m->onQuit = [&](int c) { code = c; };
  f.m->RequestQuit(4);
  EXPECT_EQ(code, -1);
  f.m->Poll();
  EXPECT_EQ(code, 4);
  EXPECT_FALSE(f.m->quitRequested);
}

}  // namespace
