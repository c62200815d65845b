#pragma once
// The speaker's state as sound: a square wave that changes pitch only at a wave edge (so a new
// note never clicks), with drum sweeps played at their own pace.
#include <cstdint>
#include <deque>

#include "pc/speaker.h"

namespace frontends {

class SquareWave {
 public:
  explicit SquareWave(int sampleRate, int16_t amplitude = 4000)
      : rate_(sampleRate), amplitude_(amplitude) {}
  // Fills n mono samples from the speaker's current state.
  void Fill(const pc::Speaker& speaker, int16_t* out, int n);

 private:
  struct Segment {
    uint16_t hz;
    int64_t samples;
  };
  double Playable(uint16_t hz) const;
  void StartSweep(const pc::Speaker::SweepCopy& sweep);

  int rate_;
  int16_t amplitude_;
  double hz_ = 0;     // pitch sounding now (0: silence)
  double phase_ = 0;  // position in the current half wave, 0..1
  bool high_ = true;  // which half of the wave
  uint64_t sweepSeen_ = 0;
  std::deque<Segment> sweep_;
  pc::Speaker::SweepCopy sweepCopy_;
};

}  // namespace frontends
