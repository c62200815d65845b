/*
 * Counts timer ticks and derives the BIOS count and the DOS time from them. RunTick is where the
 * count grows and the hook runs: Sync calls it until real time is caught up, Advance calls it n
 * times in virtual time. The start offset is added only when the time is read, so Ticks starts at
 * zero.
 */
#include "pc/clock.h"

#include <ctime>

namespace pc {

namespace {
constexpr uint64_t kTicksPerDay = 0x1800B0;  // the BIOS midnight roll-over count
}

Clock::Clock(bool realTime) : realTime_(realTime), start_(std::chrono::steady_clock::now()) {
  if (!realTime_) return;
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const double secs = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  startOffsetTicks_ = static_cast<uint64_t>(secs * kTickHz) % kTicksPerDay;
}

void Clock::RunTick() {
  // The count rises first, so the hook already sees its own tick counted.
  ++ticks_;
  if (timerHook) timerHook();
}

int Clock::Sync() {
  if (!realTime_) return 0;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // Measured from the start, not the last call, so fractions of a tick are not lost.
  const auto due = static_cast<uint64_t>(elapsed * kTickHz);
  int ran = 0;
  while (ticks_ < due) {
    RunTick();
    ++ran;
  }
  return ran;
}

void Clock::Advance(uint64_t n) {
  if (realTime_) {
    Sync();
    return;
  }
  for (uint64_t i = 0; i < n; ++i) RunTick();
}

double Clock::SecondsToNextTick() const {
  if (!realTime_) return 0.0;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double next = static_cast<double>(ticks_ + 1) / kTickHz;
  return next > elapsed ? next - elapsed : 0.0;
}

uint32_t Clock::BiosTicks() const {
  return static_cast<uint32_t>((ticks_ + startOffsetTicks_) % kTicksPerDay);
}

Clock::TimeOfDay Clock::Now() const {
  // DOS turns the tick count into hundredths the same way: ticks * 65536 / 1193182 seconds.
  const uint64_t t = BiosTicks();
  // For 1000 ticks this gives 5492, which is 54.92 seconds after midnight.
  const uint64_t hundredths = t * 65536ULL * 100ULL / static_cast<uint64_t>(kPitHz);
  TimeOfDay d{};
  d.hundredths = static_cast<int>(hundredths % 100);
  const uint64_t secs = hundredths / 100;
  d.second = static_cast<int>(secs % 60);
  d.minute = static_cast<int>((secs / 60) % 60);
  d.hour = static_cast<int>((secs / 3600) % 24);
  return d;
}

}  // namespace pc
