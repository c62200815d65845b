/*
 * Turns a key press and the modifiers held into a character and scan code pair, or into nothing
 * when the combination has no code. Named keys take their codes from a switch with one set per
 * modifier; character keys get their scan code from their position in the rows of a US keyboard.
 * Both paths test Alt, then Ctrl, then Shift, so with several held the first in that order
 * decides.
 */
#include "pc/bios_keys.h"

#include <cctype>
#include <cstring>

namespace pc {

namespace {

// Both strings run in parallel: the same position is the same key, and its scan code is firstScan
// plus that position. Thus 'e' and 'E', third in the row starting at 0x10, both give 0x12.
struct KeyRow {
  const char* plain;
  const char* shifted;
  uint8_t firstScan;
};
constexpr KeyRow kRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

// The modified codes are int so that they can hold -1, which the plain uint8_t pair cannot.
struct NamedCodes {
  uint8_t ascii, scan;  // plain
  int shiftAscii, shiftScan;
  int ctrlAscii, ctrlScan;
  int altScan;  // Alt always gives character 0; -1 when the BIOS drops the key
};

// -1: no code for that combination.
NamedCodes Codes(NamedKey k) {
  switch (k) {
    case NamedKey::Up: return {0, 0x48, 0, 0x48, 0, 0x8D, 0x98};
    case NamedKey::Down: return {0, 0x50, 0, 0x50, 0, 0x91, 0xA0};
    case NamedKey::Left: return {0, 0x4B, 0, 0x4B, 0, 0x73, 0x9B};
    case NamedKey::Right: return {0, 0x4D, 0, 0x4D, 0, 0x74, 0x9D};
    case NamedKey::Home: return {0, 0x47, 0, 0x47, 0, 0x77, 0x97};
    case NamedKey::End: return {0, 0x4F, 0, 0x4F, 0, 0x75, 0x9F};
    case NamedKey::PgUp: return {0, 0x49, 0, 0x49, 0, 0x84, 0x99};
    case NamedKey::PgDn: return {0, 0x51, 0, 0x51, 0, 0x76, 0xA1};
    case NamedKey::Ins: return {0, 0x52, 0, 0x52, 0, 0x92, 0xA2};
    case NamedKey::Del: return {0, 0x53, 0, 0x53, 0, 0x93, 0xA3};
    case NamedKey::Enter: return {13, 0x1C, 13, 0x1C, 10, 0x1C, 0x1C};
    case NamedKey::Esc: return {27, 0x01, 27, 0x01, 27, 0x01, 0x01};
    case NamedKey::Space: return {32, 0x39, 32, 0x39, 32, 0x39, -1};
    case NamedKey::Tab: return {9, 0x0F, 0, 0x0F, 0, 0x94, 0xA5};
    case NamedKey::Backspace: return {8, 0x0E, 8, 0x0E, 127, 0x0E, 0x0E};
    default: break;
  }
  // This relies on F1 to F10 being consecutive in NamedKey. F3 has i = 2, so it gives 0x3D plain,
  // 0x56 with Shift, 0x60 with Ctrl and 0x6A with Alt.
  if (k >= NamedKey::F1 && k <= NamedKey::F10) {
    const int i = static_cast<int>(k) - static_cast<int>(NamedKey::F1);
    return {0, static_cast<uint8_t>(0x3B + i), 0, 0x54 + i, 0, 0x5E + i, 0x68 + i};
  }
  return {0, 0, -1, -1, -1, -1, -1};
}

}  // namespace

uint8_t ScanOfChar(uint8_t ch) {
  if (ch == ' ') return 0x39;
  for (const KeyRow& r : kRows) {
    // strchr also finds the closing zero of a string, so without the test of ch, character 0 would
    // match at position 12 of the first row and give 0x0E.
    if (const char* p = std::strchr(r.plain, ch); p && ch)
      return static_cast<uint8_t>(r.firstScan + (p - r.plain));
    if (const char* p = std::strchr(r.shifted, ch); p && ch)
      return static_cast<uint8_t>(r.firstScan + (p - r.shifted));
  }
  return 0;
}

std::optional<Key> BiosKey(NamedKey key, uint8_t modifiers) {
  // None has to stop here: its plain pair in Codes is 0, 0, which would come out as a real key.
  if (key == NamedKey::None) return std::nullopt;
  const NamedCodes c = Codes(key);
  if (modifiers & mods::Alt) {
    if (c.altScan < 0) return std::nullopt;
    // Alt with Esc, Enter and Backspace keeps no character on the enhanced BIOS either.
    return Key{0, static_cast<uint8_t>(c.altScan)};
  }
  if (modifiers & mods::Ctrl) {
    if (c.ctrlScan < 0) return std::nullopt;
    return Key{static_cast<uint8_t>(c.ctrlAscii), static_cast<uint8_t>(c.ctrlScan)};
  }
  if (modifiers & mods::Shift) {
    if (c.shiftScan < 0) return std::nullopt;
    return Key{static_cast<uint8_t>(c.shiftAscii), static_cast<uint8_t>(c.shiftScan)};
  }
  return Key{c.ascii, c.scan};
}

std::optional<Key> BiosCharKey(uint8_t ch, uint8_t modifiers) {
  const uint8_t scan = ScanOfChar(ch);
  if (modifiers & mods::Alt) {
    if (std::isalpha(ch)) return Key{0, ScanOfChar(static_cast<uint8_t>(std::tolower(ch)))};
    // '0' follows '9' on the keyboard, so it has its own line: '1' gives 0x78, '9' gives 0x80 and
    // '0' gives 0x81.
    if (ch >= '1' && ch <= '9') return Key{0, static_cast<uint8_t>(0x78 + (ch - '1'))};
    if (ch == '0') return Key{0, 0x81};
    if (ch == '-') return Key{0, 0x82};
    if (ch == '=') return Key{0, 0x83};
    return std::nullopt;
  }
  if (modifiers & mods::Ctrl) {
    // Either case gives the same control character: 'c' becomes 'C', 67 - 64 = 3.
    if (std::isalpha(ch)) return Key{static_cast<uint8_t>(std::toupper(ch) - '@'), scan};
    switch (ch) {
      case '[': return Key{27, scan};
      case '\\': return Key{28, scan};
      case ']': return Key{29, scan};
      case '6':
      case '^': return Key{30, 0x07};
      case '-':
      case '_': return Key{31, 0x0C};
      case '2':
      case '@': return Key{0, 0x03};
      default: return std::nullopt;
    }
  }
  // Only lower-case letters change here; '1' with Shift stays '1', since ch is taken as already
  // shifted.
  if ((modifiers & mods::Shift) && std::islower(ch)) {
    const auto up = static_cast<uint8_t>(std::toupper(ch));
    return Key{up, scan};
  }
  return Key{ch, scan};
}

}  // namespace pc
