#pragma once
// Keyboard, joystick and mouse as the game reads them.
#include <cstdint>

namespace game {

struct Game;

// Key codes the game compares inputKey with: extended keys arrive as 128 + scan code.
namespace keys {
constexpr uint8_t Enter = 13, Escape = 27, Backspace = 8, Tab = 9, Space = 32;
constexpr uint8_t Up = 0xC8, Down = 0xD0, Left = 0xCB, Right = 0xCD, Home = 0xC7, End = 0xCF, PgUp = 0xC9,
                  PgDn = 0xD1, Ins = 0xD2, Del = 0xD3;
constexpr uint8_t F1 = 0xBB, F2 = 0xBC, F3 = 0xBD, F4 = 0xBE, F5 = 0xBF, F6 = 0xC0, F7 = 0xC1, F8 = 0xC2,
                  F9 = 0xC3, F10 = 0xC4;
}  // namespace keys

struct InputState {
  uint8_t inputKey = 0;
  int16_t inputDX = 0;
  int16_t inputDY = 0;
  bool inputFire = false;
  bool joystickMoved = false;
  bool inputShift = false;
  bool joystickEnabled = false;
  bool mouseEnabled = false;
};

void ReadInput(Game& g);
void WaitKey(Game& g);
bool ChooseController(Game& g);
void CalibrateJoystick(Game& g);
void DetectControllers(Game& g);
bool JoystickButton(Game& g);

}  // namespace game
