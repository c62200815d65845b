#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace pc {

// The PC speaker: a square wave at one frequency, or silence. Frontends that make sound read
// the current state from their audio thread; the counter lets them notice every change, so a
// note shorter than an audio buffer is still heard.
class Speaker {
 public:
  // Below this the timer cannot divide the clock down: such tones are silence.
  static constexpr uint16_t kLowestHz = 19;
  static constexpr int kMaxSweep = 255;

  void Tone(uint16_t hz);
  void Off();
  // A drum: each frequency sounds for microsEach microseconds in turn, then silence; the
  // whole sweep fits inside one timer tick.
  void Sweep(const uint16_t* hz, int count, int microsEach);
  uint16_t Frequency() const { return frequency_.load(std::memory_order_relaxed); }
  uint64_t Changes() const { return changes_.load(std::memory_order_relaxed); }

  // The last sweep, for the audio thread: when its serial differs from `seen`, copies it out,
  // updates `seen` and returns true.
  struct SweepCopy {
    std::vector<uint16_t> hz;
    int microsEach = 0;
  };
  bool TakeSweep(uint64_t& seen, SweepCopy& out) const;
  uint64_t SweepSerial() const { return sweepSerial_.load(std::memory_order_acquire); }

 private:
  std::atomic<uint16_t> frequency_{0};
  std::atomic<uint64_t> changes_{0};
  mutable std::mutex sweepMutex_;
  std::array<uint16_t, kMaxSweep> sweepHz_{};
  int sweepCount_ = 0;
  int sweepMicros_ = 0;
  std::atomic<uint64_t> sweepSerial_{0};
};

}  // namespace pc
