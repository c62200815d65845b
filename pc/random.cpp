#include "pc/random.h"

namespace pc {

int Random::Next(int n) {
  if (n <= 0) return 0;
  if (!scripted_.empty()) {
    int v = scripted_.front();
    scripted_.pop_front();
    v %= n;
    return v < 0 ? v + n : v;
  }
  // The 32-bit linear congruential generator of the DOS-era runtime, with its multiply-high
  // range reduction.
  state_ = state_ * 134775813u + 1u;
  return static_cast<int>((static_cast<uint64_t>(state_) * static_cast<uint32_t>(n)) >> 32);
}

}  // namespace pc
