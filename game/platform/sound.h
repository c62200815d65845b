#pragma once
// The speaker: prioritised compiled tunes played from the timer hook.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>

#include "pc/random.h"

namespace game {

struct Platform;

// Note bytes of a compiled tune: 0 rest, 1..239 octave * 16 + note, 240..249 drums.
constexpr uint8_t kNoteRest = 0;
constexpr uint8_t kNoteDrumFirst = 240;
constexpr int kDrumCount = 10;
constexpr size_t kMaxTuneLength = 255;

struct Drum {
  int16_t count = 0;
  std::array<uint16_t, 255> frequencies{};
};

// Guards the tune fields shared by the game and the timer hook, so that a new tune is swapped
// in whole even when the hook runs on another thread. Copying a state does not copy the lock.
struct TuneLock {
  std::mutex mutex;
  TuneLock() = default;
  TuneLock(const TuneLock&) {}
  TuneLock& operator=(const TuneLock&) { return *this; }
};

struct SoundState {
  bool soundEnabled = true;
  bool soundBlocked = false;
  bool isPlaying = false;
  int16_t currentPriority = -1;
  std::string tune;       // the compiled tune being played: (note, duration) byte pairs
  int16_t position = 1;   // 1-based byte index of the next pair in tune
  uint8_t remaining = 0;  // ticks left of the pair sounding now; 0 read as 256
  int16_t durationMultiplier = 1;
  int16_t tickCount = 0;       // timer ticks counted by the hook (wraps)
  bool useTimerClock = false;  // the /T switch: never change over to the DOS clock
  bool useDosClock = false;
  int16_t detectCountdown = 36;
  int16_t lastHundredths = 0;
  std::array<uint16_t, 256> noteTable{};
  std::array<Drum, kDrumCount> drumTable{};
  TuneLock lock;
};

// A compiled tune is a string of (note, duration) byte pairs.
void PlaySound(Platform& p, int16_t priority, const std::string& tune);
void StopSound(Platform& p);
std::string CompileTune(const std::string& notation);
bool TimerElapsed(Platform& p, int16_t& stamp, int16_t interval);
void InstallSound(Platform& p);
void RemoveSound(Platform& p);
// The timer hook: one call per timer tick.
void SoundTimerTick(Platform& p);

// The tables InstallSound builds; some drums draw their frequencies at random, once.
std::array<uint16_t, 256> BuildNoteTable();
std::array<Drum, kDrumCount> BuildDrumTable(pc::Random& random);

}  // namespace game
