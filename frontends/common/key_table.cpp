/*
 * Maps physical keys, by name or by USB usage id, to BIOS keys. Both lookups go through one search
 * over one constant table, so the window and the page treat a key and Num Lock alike. A key that
 * is not listed gives None.
 */
#include "frontends/common/key_table.h"

#include <array>

namespace frontends {

namespace {

using pc::NamedKey;

// NumpadEnter is not marked as keypad because it must stay Enter with Num Lock on. Names and
// usages must each be unique, since the search stops at the first match.
constexpr std::array kKeys = {
    KeyTableEntry{"ArrowUp", 0x52, NamedKey::Up, false},
    KeyTableEntry{"ArrowDown", 0x51, NamedKey::Down, false},
    KeyTableEntry{"ArrowLeft", 0x50, NamedKey::Left, false},
    KeyTableEntry{"ArrowRight", 0x4F, NamedKey::Right, false},
    KeyTableEntry{"Home", 0x4A, NamedKey::Home, false},
    KeyTableEntry{"End", 0x4D, NamedKey::End, false},
    KeyTableEntry{"PageUp", 0x4B, NamedKey::PgUp, false},
    KeyTableEntry{"PageDown", 0x4E, NamedKey::PgDn, false},
    KeyTableEntry{"Insert", 0x49, NamedKey::Ins, false},
    KeyTableEntry{"Delete", 0x4C, NamedKey::Del, false},
    KeyTableEntry{"Enter", 0x28, NamedKey::Enter, false},
    KeyTableEntry{"NumpadEnter", 0x58, NamedKey::Enter, false},
    KeyTableEntry{"Escape", 0x29, NamedKey::Esc, false},
    KeyTableEntry{"Tab", 0x2B, NamedKey::Tab, false},
    KeyTableEntry{"Backspace", 0x2A, NamedKey::Backspace, false},
    KeyTableEntry{"F1", 0x3A, NamedKey::F1, false},
    KeyTableEntry{"F2", 0x3B, NamedKey::F2, false},
    KeyTableEntry{"F3", 0x3C, NamedKey::F3, false},
    KeyTableEntry{"F4", 0x3D, NamedKey::F4, false},
    KeyTableEntry{"F5", 0x3E, NamedKey::F5, false},
    KeyTableEntry{"F6", 0x3F, NamedKey::F6, false},
    KeyTableEntry{"F7", 0x40, NamedKey::F7, false},
    KeyTableEntry{"F8", 0x41, NamedKey::F8, false},
    KeyTableEntry{"F9", 0x42, NamedKey::F9, false},
    KeyTableEntry{"F10", 0x43, NamedKey::F10, false},
    KeyTableEntry{"Numpad8", 0x60, NamedKey::Up, true},
    KeyTableEntry{"Numpad2", 0x5A, NamedKey::Down, true},
    KeyTableEntry{"Numpad4", 0x5C, NamedKey::Left, true},
    KeyTableEntry{"Numpad6", 0x5E, NamedKey::Right, true},
    KeyTableEntry{"Numpad7", 0x5F, NamedKey::Home, true},
    KeyTableEntry{"Numpad1", 0x59, NamedKey::End, true},
    KeyTableEntry{"Numpad9", 0x61, NamedKey::PgUp, true},
    KeyTableEntry{"Numpad3", 0x5B, NamedKey::PgDn, true},
    KeyTableEntry{"Numpad0", 0x62, NamedKey::Ins, true},
    KeyTableEntry{"NumpadDecimal", 0x63, NamedKey::Del, true},
};

// With Num Lock on, a keypad key gives None just as an unlisted key does, so a caller cannot tell
// the two apart here. Usage 0x60 (Numpad8) gives Up with Num Lock off and None with it on.
template <typename Match>
NamedKey Find(Match match, bool numLock) {
  for (const KeyTableEntry &k : kKeys) {
    if (!match(k)) continue;
    return k.keypad && numLock ? NamedKey::None : k.key;
  }
  return NamedKey::None;
}

}  // namespace

// The span stays valid for the whole run, as the table has static storage.
std::span<const KeyTableEntry> KeyTable() { return kKeys; }

// The match is exact, including upper and lower case.
NamedKey NamedKeyForName(std::string_view name, bool numLock) {
  return Find([name](const KeyTableEntry &k) { return k.name == name; }, numLock);
}

NamedKey NamedKeyForUsage(uint16_t usage, bool numLock) {
  return Find([usage](const KeyTableEntry &k) { return k.usage == usage; }, numLock);
}

}  // namespace frontends
