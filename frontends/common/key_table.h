#pragma once
// The keys that are not characters, as both the window and the page see them:
// one table keyed by a neutral key name (the physical key names browsers
// report, such as "ArrowUp" or "Numpad8"), with the USB usage id that SDL's
// scancodes are, and the BIOS key each stands for.
#include <cstdint>
#include <span>
#include <string_view>

#include "pc/bios_keys.h"

namespace frontends {

struct KeyTableEntry {
  std::string_view name;
  uint16_t usage;  // USB HID usage id (keyboard page)
  pc::NamedKey key;
  bool keypad;  // a keypad key: it moves only while Num Lock is off
};

std::span<const KeyTableEntry> KeyTable();

// The BIOS key for a key name or a usage id, or None (also for a keypad key
// with Num Lock on).
pc::NamedKey NamedKeyForName(std::string_view name, bool numLock);
pc::NamedKey NamedKeyForUsage(uint16_t usage, bool numLock);

}  // namespace frontends
