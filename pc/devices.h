#pragma once
#include <cstdint>

namespace pc {

// What the mouse driver reports: presence, position in mickeys moved since the last read,
// and the buttons.
struct Mouse {
  bool present = false;
  int dx = 0, dy = 0;  // motion since last read (the driver's "read motion counters")
  int buttons = 0;     // bit 0 left, bit 1 right, bit 2 middle
};

// The game port: two axes read as timing counts and two buttons. The frontends map a game
// controller onto it; axis values 0..100 with 50 at rest.
struct Joystick {
  bool present = false;
  int x = 50, y = 50;
  bool button1 = false, button2 = false;
};

}  // namespace pc
