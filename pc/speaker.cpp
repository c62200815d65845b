#include "pc/speaker.h"

namespace pc {

void Speaker::Tone(uint16_t hz) {
  frequency_.store(hz, std::memory_order_relaxed);
  changes_.fetch_add(1, std::memory_order_relaxed);
}

void Speaker::Off() { Tone(0); }

void Speaker::Sweep(const uint16_t* hz, int count, int microsEach) {
  (void)microsEach;
  for (int i = 0; i < count; ++i) Tone(hz[i]);
  Off();
}

}  // namespace pc
