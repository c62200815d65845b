/*
 * Hands the current pitch to an audio thread through relaxed atomics, and a whole sweep as a copy
 * under a mutex, with a serial number that tells the reader a new one has arrived.
 */
#include "pc/speaker.h"

#include <algorithm>

namespace pc {

void Speaker::Tone(uint16_t hz) {
  frequency_.store(hz, std::memory_order_relaxed);
  changes_.fetch_add(1, std::memory_order_relaxed);
}

void Speaker::Off() { Tone(0); }

void Speaker::Sweep(const uint16_t* hz, int count, int microsEach) {
  count = std::clamp(count, 0, kMaxSweep);
  {
    std::lock_guard<std::mutex> lock(sweepMutex_);
    std::copy(hz, hz + count, sweepHz_.begin());
    sweepCount_ = count;
    sweepMicros_ = std::max(microsEach, 0);
    sweepSerial_.fetch_add(1, std::memory_order_release);
  }
  // Every step of the sweep is a change of pitch, even though it is played from the copy.
  changes_.fetch_add(static_cast<uint64_t>(count), std::memory_order_relaxed);
  // Silence counts as a change too: a sweep of 3 steps raises the counter by 4.
  Off();
}

bool Speaker::TakeSweep(uint64_t& seen, SweepCopy& out) const {
  // Checked without the lock, so a reader with nothing new never waits; the serial is read again
  // under the lock to match the copied data.
  if (sweepSerial_.load(std::memory_order_acquire) == seen) return false;
  std::lock_guard<std::mutex> lock(sweepMutex_);
  seen = sweepSerial_.load(std::memory_order_relaxed);
  out.hz.assign(sweepHz_.begin(), sweepHz_.begin() + sweepCount_);
  out.microsEach = sweepMicros_;
  return true;
}

}  // namespace pc
