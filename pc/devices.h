#pragma once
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
  bool present = false;
  int dx = 0, dy = 0;  // motion since last read (the driver's "read motion counters")
  int buttons = 0;     // bit 0 left, bit 1 right, bit 2 middle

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
