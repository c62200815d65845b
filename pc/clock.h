#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace pc {

// The programmable interval timer at 1193182/65536 Hz (about 18.2 ticks a second) and the
// DOS time of day derived from the same tick count, so both step together as on a real PC.
//
// Real time: ticks follow the wall clock; Sync() catches up and runs the timer hook once for
// every tick that has passed. Virtual time: ticks advance only through Advance(), which the
// machine calls whenever the program waits, so a run is deterministic.
class Clock {
 public:
  static constexpr double kTickHz = 1193182.0 / 65536.0;
  static constexpr int64_t kPitHz = 1193182;

  explicit Clock(bool realTime = false);

  bool RealTime() const { return realTime_; }
  // Number of timer ticks since the machine started.
  uint64_t Ticks() const { return ticks_; }
  // Runs due ticks (real time only); returns how many ran.
  int Sync();
  // Advances by n ticks, running the hook for each (virtual time; in real time it is Sync).
  void Advance(uint64_t n = 1);
  // Seconds until the next tick is due (real time); 0 in virtual time.
  double SecondsToNextTick() const;

  // Called once per tick, in order, on the thread that advances the clock.
  std::function<void()> timerHook;

  // DOS "get time": hours, minutes, seconds, hundredths, derived from the tick count plus the
  // time of day at start-up (virtual time starts at midnight).
  struct TimeOfDay {
    int hour, minute, second, hundredths;
  };
  TimeOfDay Now() const;
  // The BIOS tick count since midnight (0040h:006Ch), wrapping at 24 hours.
  uint32_t BiosTicks() const;

 private:
  void RunTick();
  bool realTime_;
  uint64_t ticks_ = 0;
  uint64_t startOffsetTicks_ = 0;  // ticks from midnight to start-up
  std::chrono::steady_clock::time_point start_;
};

}  // namespace pc
