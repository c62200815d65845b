#include "game/platform/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "tests/support/test_machine.h"

namespace game {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void Press(uint8_t ascii, uint8_t scan = 0) { tm->keyboard.Push({ascii, scan}); }
  void Poll() { ReadInput(g); }

  testing_support::TestMachine tm;
  Game g{*tm};
  // Refers into g, which in turn is built on tm, so these three members must keep this order.
  InputState& in = g.input;
};

TEST_F(InputTest, KeysToDirectionsAndShiftFires) {
  struct Case {
    const char* what;
    pc::Key key;
    bool shift;
    uint8_t code;
    int16_t dx, dy;
    bool fire;
  };
  // Extended keys come out as the scan code plus 128: page down is scan 81, hence 209. Digits give
  // a step but keep their own character as the code. Shift fires only together with a step, so the
  // shifted letter leaves fire false.
  const Case cases[] = {
      {"up", {0, pc::scan::Up}, false, keys::Up, 0, -1, false},
      {"left", {0, pc::scan::Left}, false, keys::Left, -1, 0, false},
      {"right", {0, pc::scan::Right}, false, keys::Right, 1, 0, false},
      {"down", {0, pc::scan::Down}, false, keys::Down, 0, 1, false},
      {"shift right", {0, pc::scan::Right}, true, keys::Right, 1, 0, true},
      {"digit 8", {'8', 0}, false, '8', 0, -1, false},
      {"digit 4", {'4', 0}, false, '4', -1, 0, false},
      {"digit 6 with shift", {'6', 0}, true, '6', 1, 0, true},
      {"digit 2", {'2', 0}, false, '2', 0, 1, false},
      {"a letter", {'a', 0}, true, 'a', 0, 0, false},
      {"page down", {0, pc::scan::PgDn}, false, 209, 0, 0, false},
      {"alt-p", {0, 0x19}, false, keys::AltP, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flags belong to the keyboard and not to the pushed key, so they have to be set before
    // the poll that reads it.
    tm->keyboard.shiftFlags = c.shift ? pc::shift::Left : 0;
    Press(c.key.ascii, c.key.scan);
    Poll();
    EXPECT_EQ(in.inputKey, c.code);
    EXPECT_EQ(in.inputDX, c.dx);
    EXPECT_EQ(in.inputDY, c.dy);
    EXPECT_EQ(in.inputFire, c.fire);
  }
  tm->keyboard.shiftFlags = pc::shift::Right;
  Poll();
  EXPECT_EQ(in.inputKey, 0);
  EXPECT_FALSE(in.inputFire);  // Shift alone asks for nothing
  EXPECT_TRUE(in.inputShift);
}

TEST_F(InputTest, KeysTypedBetweenPollsComeOutOnePerPollInOrder) {
  Press('a');
  Press(0, pc::scan::F1);
  Press('c');
  Poll();
  EXPECT_EQ(tm->keyboard.Pending(), 0u);  // all taken into the game's own queue at once
  EXPECT_EQ(in.inputKey, 'a');
  Poll();
  EXPECT_EQ(in.inputKey, keys::F1);
  Poll();
  EXPECT_EQ(in.inputKey, 'c');
  Poll();
  EXPECT_EQ(in.inputKey, 0);
}

TEST_F(InputTest, ControlCodesOneAndTwoMarkTheNextKeyExtended) {
  Press(1);
  Press('x');
  Poll();
  // 'x' is 0x78, so the marked key is 0xF8; the prefix and its key take a single poll between
  // them.
  EXPECT_EQ(in.inputKey, static_cast<uint8_t>('x' | 0x80));

  // A prefix arriving alone waits for its key rather than blocking the poll.
  Press(2);
  Poll();
  EXPECT_EQ(in.inputKey, 0);
  // 'H' is 0x48, the scan code of the up arrow, so with the top bit set it becomes keys::Up and
  // gives a step as well.
  Press('H');
  Poll();
  EXPECT_EQ(in.inputKey, keys::Up);
  EXPECT_EQ(in.inputDY, -1);
}

TEST_F(InputTest, GameQueueHoldsAtMost255Keys) {
  // Each round adds 15 keys and takes one, a net 14, so 18 rounds leave 252. The 19th would reach
  // 267 but stops at 255, and its poll leaves 254; the 20th ends the same way. Without the limit
  // 280 would remain.
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 15; ++i) Press('k');
    Poll();
  }
  // 300 keys typed, one handed out per poll: the queue filled to 255 and the last poll took one.
  EXPECT_EQ(in.keyQueue.size(), 254u);
}

TEST_F(InputTest, WaitKeyIdlesUntilAKeyComes) {
  tm.Key('q');
  const uint64_t before = tm->clock.Ticks();
  WaitKey(g);
  EXPECT_EQ(in.inputKey, 'q');
  EXPECT_GT(tm->clock.Ticks(), before);  // it let time pass while waiting
  // With no scripted key left the test machine throws, which ends a wait that has nothing to
  // return.
  EXPECT_THROW(WaitKey(g), testing_support::OutOfKeys);
}

TEST_F(InputTest, MouseMotionBecomesStepsPastTheThreshold) {
  struct Case {
    int moveX, moveY;
    int16_t dx, dy, accX, accY;
  };
  // A step needs more than 60 on one axis and more than on the other. It sets the winning axis
  // back to 0 and keeps the rest, while a poll without a step keeps both sums.
  const Case cases[] = {
      {61, 10, 1, 0, 0, 10},    // a step right; the 10 down are kept
      {60, 0, 0, 0, 60, 0},     // not past the threshold yet
      {-70, 20, -1, 0, 0, 20},  // left
      {5, -80, 0, -1, 5, 0},    // up
      {70, 70, 0, 0, 70, 70},   // a tie moves nowhere
  };
  in.mouseEnabled = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moveX);
    // The second case leaves 60 behind, which would push a later case over the threshold.
    in.mouseAccX = in.mouseAccY = 0;
    tm->mouse.dx = c.moveX;
    tm->mouse.dy = c.moveY;
    Poll();
    EXPECT_EQ(in.inputDX, c.dx);
    EXPECT_EQ(in.inputDY, c.dy);
    EXPECT_EQ(in.mouseAccX, c.accX);
    EXPECT_EQ(in.mouseAccY, c.accY);
    // The poll takes the motion out of the mouse, so the same movement is not counted twice.
    EXPECT_EQ(tm->mouse.dx, 0);
  }
}

TEST_F(InputTest, MouseMotionAddsUpOverPolls) {
  in.mouseEnabled = true;
  tm->mouse.dx = 40;
  Poll();
  EXPECT_EQ(in.inputDX, 0);
  // 40 was kept from the first poll; 40 + 30 = 70 passes 60.
  tm->mouse.dx = 30;
  Poll();
  EXPECT_EQ(in.inputDX, 1);
  tm->mouse.dx = 32767;
  Poll();
  tm->mouse.dx = 32767;
  Poll();  // the sum saturates instead of turning negative
  EXPECT_EQ(in.inputDX, 1);
}

TEST_F(InputTest, MouseRightButtonRepeatsTheLastStep) {
  in.mouseEnabled = true;
  tm->mouse.buttons = 0x02;
  // The first poll uses up this motion, so the steps after it can only come from the held button.
  tm->mouse.dy = 100;
  Poll();
  EXPECT_EQ(in.inputDY, 1);
  Poll();
  EXPECT_EQ(in.inputDY, 1);  // held
  tm->mouse.buttons = 0x04;  // the middle button holds as well
  Poll();
  EXPECT_EQ(in.inputDY, 1);
  tm->mouse.buttons = 0;
  Poll();
  EXPECT_EQ(in.inputDY, 0);
  tm->mouse.buttons = 0x02;
  Poll();
  EXPECT_EQ(in.inputDY, 0);  // released: the held step was forgotten
}

TEST_F(InputTest, ButtonFiresUntilItsPressIsUsedAndThenNeedsARelease) {
  struct Device {
    const char* what;
    void (*setup)(InputState&, pc::Machine&);
    void (*press)(pc::Machine&, bool);
  };
  const Device devices[] = {
      {"mouse", [](InputState& in, pc::Machine&) { in.mouseEnabled = true; },
       [](pc::Machine& m, bool down) { m.mouse.buttons = down ? 1 : 0; }},
      {"joystick",
       [](InputState& in, pc::Machine& m) {
         m.joystick.present = true;
         in.joystickEnabled = true;
         // Centre x and y, then the reach to the left, right, up and down as offsets from the
         // centre.
         in.calibration = {50, 50, -40, 40, -40, 40};
       },
       [](pc::Machine& m, bool down) { m.joystick.button1 = down; }},
  };
  for (const Device& d : devices) {
    SCOPED_TRACE(d.what);
    InitInput(g);
    // Only the device that setup turns on may answer, or a fire could come from the other one.
    in.joystickEnabled = in.mouseEnabled = false;
    d.setup(in, *tm);
    d.press(*tm, true);
    Poll();
    EXPECT_TRUE(in.inputFire);
    Poll();
    EXPECT_TRUE(in.inputFire);
    // ReadInput does not set this when it reports fire; until it is set, a held button keeps
    // firing on each poll.
    in.buttonHeld = true;  // a consumer used the press
    Poll();
    EXPECT_FALSE(in.inputFire);
    d.press(*tm, false);
    Poll();
    // The poll that sees the button up clears the flag, which lets the next press fire.
    EXPECT_FALSE(in.buttonHeld);
    d.press(*tm, true);
    Poll();
    EXPECT_TRUE(in.inputFire);
    d.press(*tm, false);
  }
}

// The left button as the driver reports it between polls ('d' down, 'u' up): every press fires
// once however short, and a button held on repeats until a consumer marks its press used.
TEST_F(InputTest, EveryMouseClickFiresOnceAndAHeldButtonRepeats) {
  struct Case {
    const char* what;
    std::vector<std::string> beforePolls;
    bool used;          // every press that fired is marked used, as a window does
    std::string fires;  // one poll after each entry of beforePolls: 'F' fired, '.' not
  };
  const Case cases[] = {
      {"a click between two polls", {"du", ""}, false, "F."},
      {"two clicks between two polls", {"dudu", "", ""}, false, "FF."},
      {"held down it repeats", {"d", "", ""}, false, "FFF"},
      {"held down and used it waits for a release", {"d", "", "u", "d"}, true, "F..F"},
      {"released and pressed again between two polls", {"d", "ud", ""}, true, "FF."},
      {"a click of the right button", {"DU", ""}, false, ".."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitInput(g);
    tm->mouse = pc::Mouse{};
    in.mouseEnabled = true;
    std::string fired;
    for (const std::string& events : c.beforePolls) {
      for (char e : events) tm->mouse.Button(e == 'd' || e == 'u' ? 1 : 2, e == 'd' || e == 'D');
      Poll();
      fired += in.inputFire ? 'F' : '.';
      if (in.inputFire && c.used) in.buttonHeld = true;
    }
    EXPECT_EQ(fired, c.fires);
  }
}

TEST_F(InputTest, JoystickStepsPastHalfTheCalibratedReach) {
  struct Case {
    int x, y;
    int16_t dx, dy;
  };
  // Centre 50,50; reach 40 each way (so 20 is needed), except right which reaches 30 (15).
  const Case cases[] = {
      {50, 50, 0, 0}, {29, 50, -1, 0}, {30, 50, 0, 0}, {66, 50, 1, 0},
      {65, 50, 0, 0}, {50, 29, 0, -1}, {50, 71, 0, 1}, {80, 75, 1, 0},
  };
  // At x = 29 the offset is -21, past -20, while 30 gives exactly -20 and no step. To the right 66
  // gives 16, past 15, and 65 does not. At 80,75 both axes are past their half and the horizontal
  // one wins.
  tm->joystick.present = true;
  in.joystickEnabled = true;
  in.calibration = {50, 50, -40, 30, -40, 40};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    tm->joystick.x = c.x;
    tm->joystick.y = c.y;
    Poll();
    EXPECT_EQ(in.inputDX, c.dx);
    EXPECT_EQ(in.inputDY, c.dy);
    EXPECT_EQ(in.joystickMoved, c.dx != 0 || c.dy != 0);
  }
  // A key direction wins over the stick.
  tm->joystick.x = 0;
  // The stick at x = 0 is 50 left of centre and would step left on its own.
  Press(0, pc::scan::Right);
  Poll();
  EXPECT_EQ(in.inputDX, 1);
  EXPECT_FALSE(in.joystickMoved);
}

TEST_F(InputTest, DetectionOffersOnlyWhatAnswers) {
  struct Case {
    bool present;
    int x, y;
    bool mouse;
    bool joystickOffered;
  };
  // An axis that reads 0 counts as no joystick even when one is present. The third case follows
  // one that switched both devices on, so detection must also switch them off again.
  const Case cases[] = {
      {false, 50, 50, false, false},
      {true, 50, 50, true, true},
      {true, 0, 50, false, false},
      {true, 50, 0, true, false},
  };
  for (const Case& c : cases) {
    tm->joystick = {c.present, c.x, c.y, false, false};
    tm->mouse.present = c.mouse;
    DetectControllers(g);
    EXPECT_EQ(in.joystickEnabled, c.joystickOffered);
    EXPECT_EQ(in.mouseEnabled, c.mouse);
  }
  tm->joystick.present = false;
  const JoystickReading r = ReadJoystick(g);
  EXPECT_EQ(r.x, -1);
  EXPECT_EQ(r.y, -1);
  EXPECT_GT(r.ticks, 3);
}

}  // namespace
}  // namespace game
