#include "frontends/common/square_wave.h"

namespace frontends {

double SquareWave::Playable(uint16_t hz) const {
  if (hz < pc::Speaker::kLowestHz) return 0;
  // Above half the sample rate a square wave only aliases; keep it at the highest we can play.
  const double top = rate_ / 2.0;
  return hz > top ? top : hz;
}

void SquareWave::StartSweep(const pc::Speaker::SweepCopy& sweep) {
  sweep_.clear();
  const int64_t samples = static_cast<int64_t>(sweep.microsEach) * rate_ / 1000000;
  if (samples <= 0) return;
  for (uint16_t hz : sweep.hz) sweep_.push_back({hz, samples});
}

void SquareWave::Fill(const pc::Speaker& speaker, int16_t* out, int n) {
  if (speaker.TakeSweep(sweepSeen_, sweepCopy_)) StartSweep(sweepCopy_);
  const double wanted = Playable(speaker.Frequency());
  for (int i = 0; i < n; ++i) {
    double target = wanted;
    if (!sweep_.empty()) {
      // A drum changes pitch every millisecond: it takes its pitch at once.
      target = Playable(sweep_.front().hz);
      hz_ = target;
      if (--sweep_.front().samples <= 0) sweep_.pop_front();
    } else if (hz_ == 0 && target != 0) {
      hz_ = target;
      phase_ = 0;
      high_ = true;
    }
    if (hz_ == 0) {
      out[i] = 0;
      continue;
    }
    out[i] = high_ ? amplitude_ : static_cast<int16_t>(-amplitude_);
    phase_ += 2.0 * hz_ / rate_;
    if (phase_ >= 1.0) {
      // A wave edge: the only moment the pitch (or silence) may change.
      phase_ -= 1.0;
      high_ = !high_;
      if (target != hz_) {
        hz_ = target;
        if (hz_ == 0) {
          phase_ = 0;
          high_ = true;
        }
      }
    }
  }
}

}  // namespace frontends
