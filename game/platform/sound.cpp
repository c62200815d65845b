/*
 * Plays compiled tunes on the speaker from a timer hook and tells the game when its intervals have
 * passed. InstallSound builds the tables, resets the state and sets the hook. PlaySound then just
 * stores a tune, and SoundTimerTick starts its pairs one by one as their ticks run out.
 * TimerElapsed shares the tick count and the clock probe with the hook, so both take the lock in
 * SoundState. CompileTune needs none of that state and turns notation into byte pairs.
 */
#include "game/platform/sound.h"

#include <cctype>
#include <cmath>

#include "common/note_table.h"
#include "game/platform/platform.h"

namespace game {

namespace {

constexpr int kDrumSteps = 14;
constexpr int kDrumStepMicros = 1000;
constexpr uint16_t kLowestAudibleHz = 19;
constexpr int kDosClockPeriod = 6000;  // hundredths in a minute: the DOS clock stamp wraps there
constexpr int16_t kTickHundredths = 6;
// The parity of the countdown says whose turn it is: the tick lowers even values, TimerElapsed odd
// ones. Starting from 36 this gives at most 18 clock readings, with a tick between them.
constexpr int16_t kDetectProbes = 36;
// A compiled tune holds whole pairs only.
constexpr size_t kMaxCompiledLength = kMaxTuneLength - 1;

bool SoundingPairLeft(const SoundState& s) {
  return s.position >= 1 && static_cast<size_t>(s.position) + 1 <= s.tune.size();
}

void Sound(Platform& p, uint8_t note) {
  SoundState& s = p.sound;
  pc::Speaker& speaker = p.pc.speaker;
  if (note == kNoteRest) return;
  if (note < kNoteDrumFirst) {
    const uint16_t hz = s.noteTable[note];
    if (hz >= kLowestAudibleHz) speaker.Tone(hz);
    return;
  }
  const int drum = note - kNoteDrumFirst;
  if (drum >= kDrumCount) return;
  const Drum& d = s.drumTable[static_cast<size_t>(drum)];
  speaker.Sweep(d.frequencies.data(), d.count, kDrumStepMicros);
}

// The caller holds the lock. std::mutex is not recursive, so it must not be taken again here.
void StopSoundLocked(Platform& p) {
  p.sound.tune.clear();
  p.sound.isPlaying = false;
  p.pc.speaker.Off();
}

}  // namespace

std::array<uint16_t, 256> BuildNoteTable() { return common::BuildNoteTable(); }

std::array<Drum, kDrumCount> BuildDrumTable(pc::Random& random) {
  std::array<Drum, kDrumCount> drums{};
  drums[0].count = 1;
  drums[0].frequencies[0] = 3200;
  for (int d = 1; d < kDrumCount; ++d) drums[static_cast<size_t>(d)].count = kDrumSteps;
  // The formulas count steps from 1, the array from 0. Drum 2 gives 4800, 4800, 8000 and 1600 for
  // i = 1 to 4. Reordering these lines changes which random draw a drum gets.
  for (int i = 1; i <= kDrumSteps; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    drums[1].frequencies[k] = static_cast<uint16_t>(1000 + 100 * i);
    drums[2].frequencies[k] = static_cast<uint16_t>(1600 + 1600 * (i % 2) + 1600 * (i % 4));
    drums[3].frequencies[k] = 0;
    drums[4].frequencies[k] = static_cast<uint16_t>(500 + random.Next(5000));
    drums[5].frequencies[k] = static_cast<uint16_t>(i % 2 == 1 ? 1600 : 800 + random.Next(1600));
    drums[6].frequencies[k] = static_cast<uint16_t>(880 + 880 * (i % 2) + 440 * (i % 3));
    drums[7].frequencies[k] = static_cast<uint16_t>(700 - 12 * i);
    drums[8].frequencies[k] = static_cast<uint16_t>(1200 + 20 * i - random.Next(40 * i));
    drums[9].frequencies[k] = static_cast<uint16_t>(220 + random.Next(440));
  }
  return drums;
}

void PlaySound(Platform& p, int16_t priority, const std::string& tune) {
  SoundState& s = p.sound;
  if (s.soundBlocked) return;
  std::lock_guard<std::mutex> guard(s.lock.mutex);
  // Nothing interrupts music, and an effect does not cut off a more important one.
  if (s.isPlaying && priority != -1 && (priority < s.currentPriority || s.currentPriority == -1))
    return;
  if (priority == -1 && s.isPlaying) {
    // Music waits behind what plays: keep the pairs not yet started and queue the new tune.
    const size_t from = static_cast<size_t>(std::max<int16_t>(s.position, 1)) - 1;
    // Once the first pair has started, position is 3 and from is 2, so the pair now sounding is
    // not queued a second time.
    std::string rest = from < s.tune.size() ? s.tune.substr(from) : std::string();
    // A tune that would bring the total to 255 bytes or more is dropped whole, not cut. The
    // priority and the ticks of the sounding note stay as they are.
    if (rest.size() + tune.size() < kMaxTuneLength) rest += tune;
    s.tune = rest;
    s.position = 1;
  } else {
    s.currentPriority = priority;
    s.tune = tune.substr(0, kMaxTuneLength);
    s.position = 1;
    // With one tick left, the next hook call counts down to 0 and starts the first pair.
    s.remaining = 1;
  }
  s.isPlaying = true;
}

void StopSound(Platform& p) {
  std::lock_guard<std::mutex> guard(p.sound.lock.mutex);
  StopSoundLocked(p);
}

void SoundTimerTick(Platform& p) {
  SoundState& s = p.sound;
  std::lock_guard<std::mutex> guard(s.lock.mutex);
  // Counted before the check for disabled sound, because TimerElapsed needs the ticks in a silent
  // game too.
  s.tickCount = static_cast<int16_t>(s.tickCount + 1);
  if (s.detectCountdown > 0 && s.detectCountdown % 2 == 0) --s.detectCountdown;

  if (!s.soundEnabled) {
    s.isPlaying = false;
    // Only a change is passed on, so that a silent game does not busy the audio side.
    if (p.pc.speaker.Frequency() != 0) p.pc.speaker.Off();
    return;
  }
  if (!s.isPlaying) return;
  if (--s.remaining != 0) return;

  // Silence comes before the next pair, since Sound leaves the speaker untouched for a rest.
  p.pc.speaker.Off();
  if (!SoundingPairLeft(s)) {
    s.isPlaying = false;
    return;
  }
  const auto note = static_cast<uint8_t>(s.tune[static_cast<size_t>(s.position - 1)]);
  const auto duration = static_cast<uint8_t>(s.tune[static_cast<size_t>(s.position)]);
  Sound(p, note);
  // The product is cut to a byte: 256 becomes 0, which the next countdown wraps to 255, so the
  // pair still lasts 256 ticks.
  s.remaining = static_cast<uint8_t>(duration * s.durationMultiplier);
  s.position = static_cast<int16_t>(s.position + 2);
}

std::string CompileTune(const std::string& notation) {
  std::string out;
  int octave = 3;
  int duration = 1;
  auto emit = [&out](int note, int length) {
    if (out.size() + 2 > kMaxCompiledLength) return;
    out += static_cast<char>(static_cast<uint8_t>(note));
    out += static_cast<char>(static_cast<uint8_t>(length));
  };
  for (size_t i = 0; i < notation.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(notation[i])));
    switch (c) {
      case 'T': duration = 1; break;
      case 'S': duration = 2; break;
      case 'I': duration = 4; break;
      case 'Q': duration = 8; break;
      case 'H': duration = 16; break;
      case 'W': duration = 32; break;
      // Integer arithmetic: Q with a dot gives 8 * 3 / 2 = 12, and Q with a 3 gives 8 / 3 = 2. The
      // new length holds until another letter sets it.
      case '.': duration = duration * 3 / 2; break;
      case '3': duration = duration / 3; break;
      case '+': octave = std::min(octave + 1, 6); break;
      case '-': octave = std::max(octave - 1, 1); break;
      case 'X': emit(kNoteRest, duration); break;
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G': {
        int note = common::kNoteOffsets[static_cast<size_t>(c - 'A')];
        if (i + 1 < notation.size() && notation[i + 1] == '!') {
          --note;
          ++i;
        } else if (i + 1 < notation.size() && notation[i + 1] == '#') {
          ++note;
          ++i;
        }
        emit(octave * 16 + note, duration);
        break;
      }
      default:
        if (c >= '0' && c <= '9' && c != '3') emit(kNoteDrumFirst + (c - '0'), duration);
        break;
    }
  }
  return out;
}

bool TimerElapsed(Platform& p, int16_t& stamp, int16_t interval) {
  SoundState& s = p.sound;
  std::lock_guard<std::mutex> guard(
      s.lock.mutex);  // tickCount and the probe count move in the hook
  if (s.useTimerClock) {
    s.detectCountdown = 0;
    s.useDosClock = false;
  }
  if (s.detectCountdown > 0 && s.detectCountdown % 2 == 1) {
    --s.detectCountdown;
    const auto hundredths = static_cast<int16_t>(p.pc.clock.Now().hundredths);
    // Zero stands for no reading yet. Two readings that differ end the probing and select the DOS
    // clock.
    if (s.lastHundredths != 0 && hundredths != s.lastHundredths) {
      s.detectCountdown = 0;
      s.useDosClock = true;
    }
    s.lastHundredths = hundredths;
  }

  int16_t now = 0;
  int32_t elapsed = 0;
  if (s.useDosClock) {
    const pc::Clock::TimeOfDay t = p.pc.clock.Now();
    // Minutes are left out, so the stamp wraps after 5999. From 5990 to 10 the step below gives
    // -5980 + 6000 = 20. An interval must stay under 6000 to come due on this clock.
    now = static_cast<int16_t>(t.second * 100 + t.hundredths);
    // A stamp from before the change of clock may lie outside the minute: keep the difference
    // in 0..5999 so that it can still come due.
    elapsed = ((now - stamp) % kDosClockPeriod + kDosClockPeriod) % kDosClockPeriod;
  } else {
    // The 16-bit value wraps, but the unsigned difference does not suffer: from tick 5461 (32766)
    // to tick 5462 (-32764) it is still 6.
    now = static_cast<int16_t>(s.tickCount * kTickHundredths);
    elapsed = static_cast<uint16_t>(now - stamp);
  }
  if (interval < 0 || elapsed >= interval) {
    stamp = now;
    return true;
  }
  return false;
}

void InstallSound(Platform& p) {
  SoundState& s = p.sound;
  s.noteTable = BuildNoteTable();
  s.drumTable = BuildDrumTable(p.pc.random);
  s.detectCountdown = kDetectProbes;
  s.useDosClock = false;
  s.tickCount = 0;
  s.lastHundredths = 0;
  s.soundEnabled = true;
  s.soundBlocked = false;
  StopSound(p);
  s.durationMultiplier = 1;
  // Set last, so that the first tick finds the tables and the reset state. The hook keeps a
  // reference to p, which must outlive it or be released through RemoveSound.
  p.pc.clock.timerHook = [&p] { SoundTimerTick(p); };
}

void RemoveSound(Platform& p) {
  p.pc.clock.timerHook = nullptr;
  p.pc.speaker.Off();
}

}  // namespace game
