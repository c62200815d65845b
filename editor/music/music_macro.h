#pragma once
// A music-macro service on the PC speaker: command strings of notes, lengths,
// octaves and modes are turned into timed tones; a tone service sounds single
// frequencies for a number of timer ticks. In foreground mode a call returns
// once its sounds have played; in background mode they are queued and played
// by the next foreground call or by Finish. Every wait goes through the
// machine's clock.
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "pc/machine.h"

namespace editor {

class MusicMacro {
 public:
  // One sound as it starts: hz 0 is silence; it sounds for `seconds`, then the
  // speaker is quiet for `gapSeconds`.
  struct Sound {
    uint16_t hz = 0;
    double seconds = 0;
    double gapSeconds = 0;
  };

  explicit MusicMacro(pc::Machine &m);
  ~MusicMacro();
  MusicMacro(const MusicMacro &) = delete;
  MusicMacro &operator=(const MusicMacro &) = delete;

  // Commands (letters in either case, blanks ignored):
  //   A..G [+ # -] [n] [.]  a note; + or # raises, - lowers it a semitone
  //   N n      note number 1..84 (twelve to an octave from octave 0's C); N0
  //   rests P n [.]  a pause of 1/n        L n  the default length 1/n (1..64)
  //   O n      octave 0..6           < >  an octave down / up
  //   T n      tempo in quarter notes a minute (32..255)
  //   MF MB    foreground / background
  //   MN ML MS seven eighths / all / three quarters of a note sounds
  // Anything else is skipped.
  void Play(std::string_view commands);
  // The tone service: hz for `ticks` timer ticks; queued like a note.
  void Tone(uint16_t hz, double ticks);
  // Plays everything still queued.
  void Finish();
  // Drops the queue and silences the speaker.
  void Stop();

  bool Foreground() const { return foreground_; }
  size_t Queued() const { return queue_.size(); }

  // Told of every sound as it starts (the player's tests listen here).
  std::function<void(const Sound &)> onSound;
  // Asked while sounds play: true stops them at once (the queue is dropped,
  // the speaker silenced) and nothing more sounds until Resume.
  std::function<bool()> interrupted;
  bool Stopped() const { return stopped_; }
  void Resume() { stopped_ = false; }

  // Pitch of a semitone 0..11 of octave 0..6; octave 0 of the service is the
  // object language's lowest octave as the game plays it.
  static uint16_t Pitch(int octave, int semitone);

 private:
  struct Entry {
    Sound sound;
    bool toneService;  // sounded as a sweep when shorter than a tick
  };
  void Add(const Sound &s, bool toneService);
  void Drain();
  void PlaySweep(size_t count);
  void Wait(double seconds);
  double NoteSeconds(int length, int dots) const;
  void AddNote(int octave, int semitone, int length, int dots);
  void AddRest(int length, int dots);

  pc::Machine &m_;
  std::deque<Entry> queue_;
  bool foreground_ = true;
  int octave_ = 4;
  int length_ = 4;
  int tempo_ = 120;
  double articulation_ = 7.0 / 8.0;
  double owedMs_ = 0;  // fractions of a millisecond not yet waited
  bool stopped_ = false;
};

}  // namespace editor
