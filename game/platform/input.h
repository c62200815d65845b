#pragma once
// Keyboard, joystick and mouse as the game reads them.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Game;

// Key codes the game compares inputKey with: extended keys arrive as 128 + scan code.
namespace keys {
constexpr uint8_t Enter = 13, Escape = 27, Backspace = 8, Tab = 9, Space = 32;
constexpr uint8_t Up = 0xC8, Down = 0xD0, Left = 0xCB, Right = 0xCD, Home = 0xC7, End = 0xCF,
                  PgUp = 0xC9, PgDn = 0xD1, Ins = 0xD2, Del = 0xD3;
constexpr uint8_t F1 = 0xBB, F2 = 0xBC, F3 = 0xBD, F4 = 0xBE, F5 = 0xBF, F6 = 0xC0, F7 = 0xC1,
                  F8 = 0xC2, F9 = 0xC3, F10 = 0xC4;
constexpr uint8_t AltP = 0x99;
}  // namespace keys

struct JoystickCalibration {
  int16_t centreX = 0, centreY = 0;
  int16_t left = 0, right = 0, up = 0, down = 0;
};

constexpr size_t kKeyQueueCapacity = 255;
constexpr int16_t kMouseThreshold = 60;

struct InputState {
  uint8_t inputKey = 0;
  int16_t inputDX = 0;
  int16_t inputDY = 0;
  bool inputFire = false;
  bool joystickMoved = false;
  bool inputShift = false;  // either Shift held at the last poll
  bool joystickEnabled = false;
  bool mouseEnabled = false;
  // A joystick or mouse button press already used: no more fire until it is released.
  bool buttonHeld = false;
  // True when inputKey came as an extended key (0 and a scan code), not as a typed character:
  // End (207) and a typed character 207 look alike in inputKey.
  bool inputExtended = false;
  std::string keyQueue;  // keys read but not yet handed out, oldest first (at most 255)
  std::vector<bool> keyQueueExtended;  // for each key in keyQueue: it came as an extended key
  bool prefixPending = false;          // a prefix code came last; the next code is an extended key
  JoystickCalibration calibration;
  int16_t mouseAccX = 0, mouseAccY = 0;
  int16_t mouseThresholdX = kMouseThreshold, mouseThresholdY = kMouseThreshold;
  int16_t heldDX = 0, heldDY = 0;  // repeated while the right or middle mouse button is held
  // Left-button presses the driver counted that have not yet fired: one fires a poll, so a
  // click shorter than the time between two polls still counts once.
  int16_t mouseClicks = 0;
};

// One reading of the game port: axis counts, and the timer ticks the reading took.
struct JoystickReading {
  int16_t x = 0, y = 0;
  int16_t ticks = 0;
};

// Resets the input state as at program start (queue empty, thresholds 60, all else 0).
void InitInput(Game& g);
void ReadInput(Game& g);
void WaitKey(Game& g);
bool ChooseController(Game& g);
void CalibrateJoystick(Game& g);
void DetectControllers(Game& g);
bool JoystickButton(Game& g);
JoystickReading ReadJoystick(Game& g);
// Either Shift key is down.
bool ShiftHeld(Game& g);

}  // namespace game
