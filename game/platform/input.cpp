/*
 * Turns keys, joystick and mouse into one step direction, one fire flag and one key per poll, all
 * left in InputState for the caller. ReadInput clears the last result, moves waiting keys into a
 * queue, hands out the oldest, and asks the joystick or else the mouse only when that key is not a
 * direction. DetectControllers sets which devices are enabled, ChooseController narrows that to
 * one at most, and CalibrateJoystick supplies the ranges that joystick steps are measured against.
 * Consumers share buttonHeld with the device readers to stop a held button from firing again.
 */
#include "game/platform/input.h"

#include <algorithm>
#include <cstdlib>

#include "game/game.h"
#include "game/platform/console.h"

namespace game {

namespace {

constexpr uint8_t kExtendedBit = 0x80;
constexpr int kMouseLeft = 0x01, kMouseRight = 0x02, kMouseMiddle = 0x04;
// A game port that never answers runs the count to its time-out.
constexpr int16_t kJoystickTimeoutTicks = 4;
constexpr uint8_t kEscape = 27;
constexpr int kSettleMs = 25;

int16_t Sign(int v) { return static_cast<int16_t>((v > 0) - (v < 0)); }

// The sum is formed as int and then clamped, so 32760 + 100 stays at 32767 instead of turning
// negative and reversing the direction.
int16_t SaturatingAdd(int16_t a, int b) {
  return static_cast<int16_t>(
      std::clamp(a + b, static_cast<int>(INT16_MIN), static_cast<int>(INT16_MAX)));
}

// A key that finds the queue full is dropped. The code and its flag are added together because
// ReadInput removes them as a pair.
void Enqueue(InputState& in, uint8_t code, bool extended) {
  if (in.keyQueue.size() >= kKeyQueueCapacity) return;
  in.keyQueue += static_cast<char>(code);
  in.keyQueueExtended.push_back(extended);
}

// Codes 0, 1 and 2 announce that the next code is an extended key. A prefix that comes without
// its key waits for the next poll instead of blocking.
void TakeCode(InputState& in, uint8_t code) {
  if (in.prefixPending) {
    in.prefixPending = false;
    // The high bit keeps extended keys apart from plain ASCII: scan code 0x48 becomes 0xC8, which
    // is keys::Up.
    Enqueue(in, static_cast<uint8_t>(code | kExtendedBit), true);
  } else if (code <= 2) {
    in.prefixPending = true;
  } else {
    Enqueue(in, code, false);
  }
}

void QueueWaitingKeys(Game& g) {
  InputState& in = g.input;
  while (auto key = g.pc.keyboard.Read()) {
    TakeCode(in, key->ascii);
    if (key->ascii == 0) TakeCode(in, key->scan);
  }
}

// Writes only the axis the key belongs to, so the caller must have zeroed both. Typed digits 8, 4,
// 6 and 2 steer like the arrows.
bool KeyDirection(uint8_t key, int16_t& dx, int16_t& dy) {
  switch (key) {
    case keys::Up:
    case '8': dy = -1; return true;
    case keys::Left:
    case '4': dx = -1; return true;
    case keys::Right:
    case '6': dx = 1; return true;
    case keys::Down:
    case '2': dy = 1; return true;
    default: return false;
  }
}

void ReadJoystickInput(Game& g) {
  InputState& in = g.input;
  const JoystickCalibration& cal = in.calibration;
  const JoystickReading r = ReadJoystick(g);
  const int dx = r.x - cal.centreX;
  const int dy = r.y - cal.centreY;
  // Only the axis with the larger deflection can step, so there are no diagonals; a tie goes to
  // the vertical. The stick must pass half its calibrated range: with cal.left -80, dx -41 steps
  // left and -40 does not.
  if (std::abs(dx) > std::abs(dy)) {
    if (dx < cal.left / 2)
      in.inputDX = -1;
    else if (dx > cal.right / 2)
      in.inputDX = 1;
  } else {
    if (dy < cal.up / 2)
      in.inputDY = -1;
    else if (dy > cal.down / 2)
      in.inputDY = 1;
  }
  if (in.inputDX != 0 || in.inputDY != 0) in.joystickMoved = true;
  if (JoystickButton(g)) {
    if (!in.buttonHeld) in.inputFire = true;
  } else {
    in.buttonHeld = false;
  }
}

void ReadMouseInput(Game& g) {
  InputState& in = g.input;
  pc::Mouse& mouse = g.pc.mouse;
  // The driver's motion counters restart at every read.
  in.mouseAccX = SaturatingAdd(in.mouseAccX, mouse.dx);
  in.mouseAccY = SaturatingAdd(in.mouseAccY, mouse.dy);
  mouse.dx = mouse.dy = 0;

  const int ax = std::abs(in.mouseAccX), ay = std::abs(in.mouseAccY);
  // Only the axis that steps is reset. With a threshold of 60, totals of 70 and 30 give one step
  // in x and leave 30 in y for later polls; equal totals give no step.
  if (ax > ay && ax > in.mouseThresholdX) {
    in.inputDX = Sign(in.mouseAccX);
    in.mouseAccX = 0;
  } else if (ay > ax && ay > in.mouseThresholdY) {
    in.inputDY = Sign(in.mouseAccY);
    in.mouseAccY = 0;
  }

  // Each counted press fires on a poll of its own, without regard to buttonHeld: three quick
  // clicks fire on three polls in a row.
  in.mouseClicks = SaturatingAdd(in.mouseClicks, mouse.TakePresses(kMouseLeft));
  if (in.mouseClicks > 0) {
    // A new press fires whether or not the button is still down; one held on fires again at the
    // next polls until a consumer marks it used.
    --in.mouseClicks;
    in.inputFire = true;
  } else if (mouse.buttons & kMouseLeft) {
    if (!in.buttonHeld) in.inputFire = true;
  } else {
    in.buttonHeld = false;
  }

  // With the right or middle button down, the latest step is remembered and repeated on polls
  // without a new one; letting go of both forgets it.
  if ((mouse.buttons & (kMouseRight | kMouseMiddle)) == 0) {
    in.heldDX = in.heldDY = 0;
  } else if (in.inputDX != 0 || in.inputDY != 0) {
    in.heldDX = in.inputDX;
    in.heldDY = in.inputDY;
  } else {
    in.inputDX = in.heldDX;
    in.inputDY = in.heldDY;
  }
}

uint8_t UpperKey(const pc::Key& k) {
  return k.ascii >= 'a' && k.ascii <= 'z' ? static_cast<uint8_t>(k.ascii - 'a' + 'A') : k.ascii;
}

// One calibration reading: the stick's position when the button goes down. False on Escape.
bool TakeReading(Game& g, const char* prompt, JoystickReading& reading) {
  ConsoleWrite(g, prompt);
  bool escape = false;
  for (;;) {
    reading = ReadJoystick(g);
    // ConsoleKeyPressed also polls the machine, which keeps the button state fresh in this loop.
    // Keys other than Escape are read and dropped.
    if (ConsoleKeyPressed(g) && ConsoleReadKey(g).ascii == kEscape) escape = true;
    if (escape || JoystickButton(g)) break;
    g.pc.Idle();
  }
  g.pc.Delay(kSettleMs);
  // Waits for the release, since a button still down would answer the next prompt at once. The
  // delays on both sides let the contact settle.
  while (!escape && JoystickButton(g)) {
    if (ConsoleKeyPressed(g) && ConsoleReadKey(g).ascii == kEscape)
      escape = true;
    else
      g.pc.Idle();
  }
  g.pc.Delay(kSettleMs);
  ConsoleWriteLine(g);
  ConsoleWriteLine(g);
  return !escape;
}

}  // namespace

// Also clears the enabled flags and the calibration, so DetectControllers has to come after it.
void InitInput(Game& g) { g.input = InputState{}; }

bool ShiftHeld(Game& g) { return (g.pc.keyboard.shiftFlags & pc::shift::Either) != 0; }

void ReadInput(Game& g) {
  g.pc.Poll();
  InputState& in = g.input;
  in.inputDX = in.inputDY = 0;
  in.inputFire = false;
  in.joystickMoved = false;
  in.inputShift = ShiftHeld(g);

  QueueWaitingKeys(g);
  // Keys put into keyQueue directly (without their flag) count as typed.
  in.keyQueueExtended.resize(in.keyQueue.size(), false);
  if (in.keyQueue.empty()) {
    in.inputKey = 0;
    in.inputExtended = false;
  } else {
    in.inputKey = static_cast<uint8_t>(in.keyQueue.front());
    in.inputExtended = in.keyQueueExtended.front();
    in.keyQueue.erase(0, 1);
    in.keyQueueExtended.erase(in.keyQueueExtended.begin());
  }

  // A direction key wins over the devices, which are not read in this poll; with Shift held it
  // fires as well as steps.
  if (KeyDirection(in.inputKey, in.inputDX, in.inputDY)) {
    in.inputFire = in.inputShift;
  } else if (in.joystickEnabled) {
    ReadJoystickInput(g);
  } else if (in.mouseEnabled) {
    ReadMouseInput(g);
  }
}

// Goes through ReadInput, so the key is left in inputKey, and steps or fire from earlier polls are
// overwritten.
void WaitKey(Game& g) {
  for (;;) {
    ReadInput(g);
    if (g.input.inputKey != 0) return;
    g.pc.Idle();
  }
}

JoystickReading ReadJoystick(Game& g) {
  const pc::Joystick& j = g.pc.joystick;
  JoystickReading r;
  if (!j.present) {
    // A missing stick reads -1 on both axes, which fails the test for positive counts in
    // DetectControllers.
    r.x = r.y = -1;
    r.ticks = kJoystickTimeoutTicks;
    return r;
  }
  r.x = static_cast<int16_t>(j.x);
  r.y = static_cast<int16_t>(j.y);
  return r;
}

bool JoystickButton(Game& g) { return g.pc.joystick.button1 || g.pc.joystick.button2; }

void DetectControllers(Game& g) {
  // Asking the devices is a look at the outside world: a frontend tells what it has on first
  // contact.
  g.pc.Poll();
  const JoystickReading r = ReadJoystick(g);
  g.input.joystickEnabled = r.x > 0 && r.y > 0;
  g.input.mouseEnabled = g.pc.mouse.present;
  // The driver's reset starts its motion and press counters afresh.
  g.pc.mouse.dx = g.pc.mouse.dy = 0;
  g.pc.mouse.presses = {};
  g.input.mouseClicks = 0;
}

}  // namespace game

namespace game {

// False only when Escape was pressed. Without a joystick or mouse nothing is asked, and an aborted
// calibration still returns true, with the keyboard alone in use.
bool ChooseController(Game& g) {
  InputState& in = g.input;
  const bool joystick = in.joystickEnabled, mouse = in.mouseEnabled;
  if (!joystick && !mouse) return true;
  ConsoleWriteLine(g);
  std::string question = "  Game Controller:  K)eyboard";
  if (joystick) question += ",  J)oystick";
  if (mouse) question += ",  M)ouse";
  ConsoleWrite(g, question + "?  ");

  uint8_t choice = 0;
  while (choice == 0) {
    const uint8_t key = UpperKey(ConsoleReadKey(g));
    if (key == 'K' || key == kEscape || (key == 'J' && joystick) || (key == 'M' && mouse))
      choice = key;
  }
  ConsoleWriteLine(g);
  in.joystickEnabled = false;
  in.mouseEnabled = false;
  if (choice == 'J') {
    in.joystickEnabled = true;
    CalibrateJoystick(g);
  } else if (choice == 'M') {
    in.mouseEnabled = true;
  }
  ConsoleWriteLine(g);
  return choice != kEscape;
}

void CalibrateJoystick(Game& g) {
  InputState& in = g.input;
  for (;;) {
    // The stick stays off until a calibration passes, so each early return leaves it disabled.
    in.joystickEnabled = false;
    ConsoleWriteLine(g);
    ConsoleWriteLine(g, "  Joystick calibration:  Press ESCAPE to abort.");
    ConsoleWriteLine(g);
    JoystickReading centre, upperLeft, lowerRight;
    if (!TakeReading(g, "  Center joystick and press button: ", centre)) return;
    if (!TakeReading(g, "  Move joystick to UPPER LEFT corner and press button: ", upperLeft))
      return;
    if (!TakeReading(g, "  Move joystick to LOWER RIGHT corner and press button: ", lowerRight))
      return;

    JoystickCalibration& cal = in.calibration;
    cal.centreX = centre.x;
    cal.centreY = centre.y;
    // Ranges are kept relative to the centre: centre 100, upper left 20 and lower right 180 give
    // left -80 and right 80.
    cal.left = static_cast<int16_t>(upperLeft.x - centre.x);
    cal.right = static_cast<int16_t>(lowerRight.x - centre.x);
    cal.up = static_cast<int16_t>(upperLeft.y - centre.y);
    cal.down = static_cast<int16_t>(lowerRight.y - centre.y);
    // Requiring more than 1 makes right / 2 and down / 2 at least 1, so a drift of one count from
    // the centre is no step right or down.
    if (cal.left <= 0 && cal.right > 1 && cal.up <= 0 && cal.down > 1) {
      in.joystickEnabled = true;
      return;
    }
    ConsoleWrite(g, "  Calibration failed - try again (y/N)? ");
    const uint8_t answer = UpperKey(ConsoleReadKey(g));
    ConsoleWriteLine(g);
    if (answer != 'Y') return;
  }
}

}  // namespace game
