#pragma once
// The speaker: prioritised compiled tunes played from the timer hook.
#include <cstdint>
#include <string>

namespace game {

struct Game;

struct SoundState {
  bool soundEnabled = true;
  bool soundBlocked = false;
  bool isPlaying = false;
  int16_t priority = -1;
  std::string buffer;  // the queued compiled tune: (note, duration) byte pairs
  int16_t position = 0;
  int16_t durationCounter = 0;
  int16_t durationMultiplier = 1;
  int16_t timerTicks = 0;  // counted by the timer hook
  bool useTimerClock = false;  // the /T switch
};

// A compiled tune is a string of (note, duration) byte pairs.
void PlaySound(Game& g, int16_t priority, const std::string& tune);
void StopSound(Game& g);
std::string CompileTune(const std::string& notation);
bool TimerElapsed(Game& g, int16_t& stamp, int16_t interval);
void InstallSound(Game& g);
void RemoveSound(Game& g);
// The timer hook: one call per timer tick.
void SoundTimerTick(Game& g);

}  // namespace game
