#pragma once
#include <cstdint>
#include <deque>
#include <optional>

namespace pc {

// One BIOS key: a character, or character 0 with the scan code of an extended key.
struct Key {
  uint8_t ascii = 0;
  uint8_t scan = 0;
};

// Scan codes of the extended keys the programs read (BIOS numbering).
namespace scan {
constexpr uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41,
                  F8 = 0x42, F9 = 0x43, F10 = 0x44;
constexpr uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D, End = 0x4F,
                  Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
// Not a key: the announcement of a pointer event waiting in Mouse::events.
constexpr uint8_t Mouse = 0xFE;
// Not a key either: text pasted whole is waiting in Clipboard::pasted.
constexpr uint8_t Paste = 0xFD;
constexpr uint8_t LeftShiftMake = 0x2A, RightShiftMake = 0x36, LeftShiftBreak = 0xAA,
                  RightShiftBreak = 0xB6;
}  // namespace scan

// Bits of the BIOS shift-state byte.
namespace shift {
constexpr uint8_t Right = 0x01, Left = 0x02, Ctrl = 0x04, Alt = 0x08;
constexpr uint8_t Either = Right | Left;
}  // namespace shift

// The BIOS key queue, the shift flags and the raw controller port 60h as far as the
// programs read it (Shift make and break codes).
class Keyboard {
 public:
  static constexpr size_t kQueueSize = 15;  // the BIOS buffer holds 15 keys

  // Frontends (and the script runner) add keys here; a full queue drops the key, as the BIOS does.
  void Push(Key key);
  // Adds a key that stands for something waiting elsewhere (pointer events, a paste), unless the
  // last key is already that one; it is no key press, so it is kept even in a full queue.
  void Announce(Key key);
  bool Available() const { return !queue_.empty(); }
  // Removes and returns the next key, or nothing when the queue is empty (never waits).
  std::optional<Key> Read();
  void Clear() { queue_.clear(); }
  size_t Pending() const { return queue_.size(); }
  // The last key waiting, if any.
  std::optional<Key> Last() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.back();
  }

  uint8_t shiftFlags = 0;

  // Port 60h: the last scan code the controller delivered. Frontends call ShiftEvent on every
  // Shift press and release so that a program reading the port sees make and break codes.
  void ShiftEvent(bool left, bool down);
  uint8_t Port60() const { return port60_; }

 private:
  std::deque<Key> queue_;
  uint8_t port60_ = 0;
};

}  // namespace pc
