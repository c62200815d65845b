#pragma once
// The codes the keyboard BIOS puts in its queue for a key press, with the modifiers held.
#include <cstdint>
#include <optional>

#include "pc/keyboard.h"

namespace pc {

// Keys that are not a character of their own.
enum class NamedKey : uint8_t {
  None,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  Enter,
  Esc,
  Space,
  Tab,
  Backspace,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
};

namespace mods {
constexpr uint8_t Shift = 1, Ctrl = 2, Alt = 4;
}

// The BIOS code for a named key with modifiers, or nothing when the BIOS gives none.
std::optional<Key> BiosKey(NamedKey key, uint8_t modifiers);
// The BIOS code for a character key (as typed: 'A' already carries its Shift) with Ctrl or Alt,
// or nothing when the BIOS gives none.
std::optional<Key> BiosCharKey(uint8_t ch, uint8_t modifiers);
// The scan code of the key that types ch on a US keyboard (0 when none does).
uint8_t ScanOfChar(uint8_t ch);

}  // namespace pc
