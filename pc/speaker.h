#pragma once
#include <atomic>
#include <cstdint>

namespace pc {

// The PC speaker: a square wave at one frequency, or silence. Frontends that make sound read
// the current state from their audio thread; the counter lets them notice every change, so a
// note shorter than an audio buffer is still heard.
class Speaker {
 public:
  void Tone(uint16_t hz);
  void Off();
  // A drum: each frequency sounds for microsEach microseconds in turn, then silence; the
  // whole sweep fits inside one timer tick.
  void Sweep(const uint16_t* hz, int count, int microsEach);
  uint16_t Frequency() const { return frequency_.load(std::memory_order_relaxed); }
  uint64_t Changes() const { return changes_.load(std::memory_order_relaxed); }

 private:
  std::atomic<uint16_t> frequency_{0};
  std::atomic<uint64_t> changes_{0};
};

}  // namespace pc
