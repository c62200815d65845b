/*
 * Queues keys first in, first out, while Shift changes bypass the queue and show at once in the
 * flags and port 60h.
 */
#include "pc/keyboard.h"

namespace pc {

void Keyboard::Push(Key key) {
  // Tests >= because Announce may already have taken the queue past kQueueSize.
  if (queue_.size() >= kQueueSize) return;
  queue_.push_back(key);
}

void Keyboard::Announce(Key key) {
  // Looks at the last key only, so announcements separated by a key both stay.
  if (!queue_.empty() && queue_.back().ascii == key.ascii && queue_.back().scan == key.scan) return;
  queue_.push_back(key);
}

std::optional<Key> Keyboard::Read() {
  if (queue_.empty()) return std::nullopt;
  Key k = queue_.front();
  queue_.pop_front();
  return k;
}

void Keyboard::ShiftEvent(bool left, bool down) {
  const uint8_t bit = left ? shift::Left : shift::Right;
  if (down) {
    shiftFlags |= bit;
    port60_ = left ? scan::LeftShiftMake : scan::RightShiftMake;
  } else {
    shiftFlags &= static_cast<uint8_t>(~bit);
    port60_ = left ? scan::LeftShiftBreak : scan::RightShiftBreak;
  }
}

}  // namespace pc
