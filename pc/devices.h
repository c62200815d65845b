#pragma once
#include <array>
#include <cstdint>
#include <deque>

namespace pc {

// One pointer event: a button pressed or released, the pointer moved to another cell while a
// button is held, or the wheel turned (wheel -1 away from the user, +1 towards). Column and row
// are 0-based cells of the text screen.
struct MouseEvent {
  enum class Kind : uint8_t { Press, Release, Move, Wheel };
  Kind kind = Kind::Press;
  int col = 0, row = 0;
  int button = 1;  // 1 left, 2 right, 4 middle
  int wheel = 0;
};

// What the mouse driver reports: presence, position in mickeys moved since the last read,
// and the buttons.
struct Mouse {
  static constexpr int kButtons = 3;
  static constexpr int kMaxPresses = 0x7FFF;

  bool present = false;
  int dx = 0, dy = 0;  // motion since last read (the driver's "read motion counters")
  int buttons = 0;     // bit 0 left, bit 1 right, bit 2 middle
  // The driver's press counters, one a button: presses since the program last asked, so that a
  // click that came and went between two reads of the buttons is not lost.
  std::array<int, kButtons> presses{};

  // A button (its bit in buttons) went down or up: what a frontend reports.
  void Button(int bit, bool down) {
    for (int i = 0; i < kButtons; ++i) {
      if (bit != 1 << i) continue;
      if (down && !(buttons & bit) && presses[i] < kMaxPresses) ++presses[i];
      buttons = down ? buttons | bit : buttons & ~bit;
    }
  }
  // The presses of a button (its bit) since the last call, and its count restarted, as the
  // driver's "button press information" gives them.
  int TakePresses(int bit) {
    for (int i = 0; i < kButtons; ++i) {
      if (bit != 1 << i) continue;
      const int n = presses[i];
      presses[i] = 0;
      return n;
    }
    return 0;
  }

  // Pointer events in text cells, for a program that follows the pointer (the world editor
  // sets reportEvents; the game never does, so its input stays as it was). Each event is also
  // announced by the key {0, scan::Mouse} in the key queue, so that a program waiting for a key
  // wakes for it.
  bool reportEvents = false;
  std::deque<MouseEvent> events;
};

// The game port: two axes read as timing counts and two buttons. The frontends map a game
// controller onto it; axis values 0..100 with 50 at rest.
struct Joystick {
  bool present = false;
  int x = 50, y = 50;
  bool button1 = false, button2 = false;
};

}  // namespace pc
