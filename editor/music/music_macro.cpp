/*
 * Turns command strings and single tones into a queue of timed sounds and plays it on the
 * machine's speaker. Play and Tone add entries; Drain sounds them, at the end of a foreground call
 * or from Finish. Octave, length, tempo, articulation and mode carry over from one Play to the
 * next, while a sound's times are fixed when it is queued. An interruption noticed in Wait empties
 * the queue and blocks further sounds until Resume.
 */
#include "editor/music/music_macro.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/note_table.h"

namespace editor {

namespace {

constexpr int kLowestOctave = 0, kHighestOctave = 6;
constexpr int kShortestNote = 64;
constexpr int kHighestNoteNumber = 84;
constexpr int kSlowestTempo = 32, kFastestTempo = 255;
constexpr int kNumberCap = 100000;  // digits past this only keep the number out of range
constexpr double kWholeNoteBeats = 4.0;

uint8_t Upper(char c) {
  const auto u = static_cast<uint8_t>(c);
  return u >= 'a' && u <= 'z' ? static_cast<uint8_t>(u - 32) : u;
}

// Reads the command text left to right.
struct Reader {
  std::string_view text;
  size_t at = 0;

  bool More() const { return at < text.size(); }
  uint8_t Next() { return Upper(text[at++]); }
  bool Take(char c) {
    if (!More() || Upper(text[at]) != static_cast<uint8_t>(c)) return false;
    ++at;
    return true;
  }
  // A decimal number, or -1 when no digit follows.
  int Number() {
    if (!More() || text[at] < '0' || text[at] > '9') return -1;
    int n = 0;
    while (More() && text[at] >= '0' && text[at] <= '9') {
      // The cap keeps n from overflowing on a long run of digits, which is still read to its end;
      // 100000 fails each range test.
      n = std::min(n * 10 + (text[at] - '0'), kNumberCap);
      ++at;
    }
    return n;
  }
  int Dots() {
    int dots = 0;
    while (Take('.')) ++dots;
    return dots;
  }
};

}  // namespace

MusicMacro::MusicMacro(pc::Machine &m) : m_(m) {}

MusicMacro::~MusicMacro() { Stop(); }

uint16_t MusicMacro::Pitch(int octave, int semitone) {
  static const std::array<uint16_t, 256> table = common::BuildNoteTable();
  // The floor carries a semitone outside 0..11 into the octave: -1 of octave 4 becomes 11 of
  // octave 3, where an integer division would leave the octave at 4.
  octave += static_cast<int>(std::floor(semitone / 12.0));
  semitone = ((semitone % 12) + 12) % 12;
  // The game's table starts one octave higher than the numbers the object
  // language's tunes are written in here.
  const int row = octave + 1;
  if (row < 0 || row > 15) return 0;
  return table[static_cast<size_t>(row * 16 + semitone)];
}

double MusicMacro::NoteSeconds(int length, int dots) const {
  // At tempo 120 a quarter note (length 4) lasts 4 * 60 / 120 / 4 = 0.5 seconds. Each dot
  // multiplies by 1.5, so two dots give 1.125.
  double seconds = kWholeNoteBeats * 60.0 / tempo_ / length;
  for (int d = 0; d < dots; ++d) seconds *= 1.5;
  return seconds;
}

void MusicMacro::AddNote(int octave, int semitone, int length, int dots) {
  const double seconds = NoteSeconds(length, dots);
  const double on = seconds * articulation_;
  Add({Pitch(octave, semitone), on, seconds - on}, false);
}

void MusicMacro::AddRest(int length, int dots) { Add({0, 0, NoteSeconds(length, dots)}, false); }

void MusicMacro::Add(const Sound &s, bool toneService) {
  if (!stopped_) queue_.push_back({s, toneService});
}

void MusicMacro::Play(std::string_view commands) {
  const size_t before = queue_.size();
  Reader r{commands};
  auto inRange = [](int n, int lo, int hi) { return n >= lo && n <= hi; };
  while (r.More()) {
    const uint8_t c = r.Next();
    if (c >= 'A' && c <= 'G') {
      int semitone = common::kNoteOffsets[c - 'A'];
      if (r.Take('+') || r.Take('#'))
        ++semitone;
      else if (r.Take('-'))
        --semitone;
      int length = r.Number();
      // A missing number (-1) or one out of range falls back to the default length.
      if (!inRange(length, 1, kShortestNote)) length = length_;
      AddNote(octave_, semitone, length, r.Dots());
      continue;
    }
    switch (c) {
      case 'N': {
        const int n = r.Number();
        const int dots = r.Dots();
        if (n == 0)
          AddRest(length_, dots);
        else if (inRange(n, 1, kHighestNoteNumber))
          AddNote((n - 1) / 12, (n - 1) % 12, length_, dots);
        break;
      }
      case 'P': {
        const int n = r.Number();
        const int dots = r.Dots();
        if (inRange(n, 1, kShortestNote)) AddRest(n, dots);
        break;
      }
      case 'L': {
        const int n = r.Number();
        if (inRange(n, 1, kShortestNote)) length_ = n;
        break;
      }
      case 'O': {
        const int n = r.Number();
        if (inRange(n, kLowestOctave, kHighestOctave)) octave_ = n;
        break;
      }
      case 'T': {
        const int n = r.Number();
        if (inRange(n, kSlowestTempo, kFastestTempo)) tempo_ = n;
        break;
      }
      case '<': octave_ = std::max(kLowestOctave, octave_ - 1); break;
      case '>': octave_ = std::min(kHighestOctave, octave_ + 1); break;
      // A letter that is none of these stays unread and is taken as the next command: "MC" plays
      // the note C.
      case 'M':
        if (r.Take('F'))
          foreground_ = true;
        else if (r.Take('B'))
          foreground_ = false;
        else if (r.Take('N'))
          articulation_ = 7.0 / 8.0;
        else if (r.Take('L'))
          articulation_ = 1.0;
        else if (r.Take('S'))
          articulation_ = 3.0 / 4.0;
        break;
      default: break;
    }
  }
  // The mode at the end of the string decides. Draining also plays what earlier background calls
  // queued, but a string of settings only, such as "MF", leaves that waiting.
  if (foreground_ && queue_.size() > before) Drain();
}

void MusicMacro::Tone(uint16_t hz, double ticks) {
  Add({hz, std::max(ticks, 0.0) / pc::Clock::kTickHz, 0}, true);
  if (foreground_) Drain();
}

void MusicMacro::Finish() { Drain(); }

void MusicMacro::Stop() {
  queue_.clear();
  owedMs_ = 0;
  if (m_.speaker.Frequency() != 0) m_.speaker.Off();
}

// Waited in short steps, so that a stop is heard within one of them.
void MusicMacro::Wait(double seconds) {
  constexpr int kStepMs = 10;
  // The fraction is carried over so that rounding does not add up: two waits of 62.5 ms take 62
  // and then 63.
  owedMs_ += seconds * 1000.0;
  int ms = static_cast<int>(owedMs_);
  owedMs_ -= ms;
  while (ms > 0 && !stopped_) {
    const int step = std::min(ms, kStepMs);
    m_.Delay(step);
    ms -= step;
    if (interrupted && interrupted()) {
      Stop();
      // Stop only empties the queue and silences the speaker; this flag ends the loops here and in
      // Drain and makes Add refuse sounds.
      stopped_ = true;
    }
  }
}

// Tones of the tone service shorter than a tick (a drum's steps) are handed to
// the speaker as one sweep, which a frontend plays at its own pace: a frame or
// an audio buffer is longer than such a step.
void MusicMacro::PlaySweep(size_t count) {
  // Drain sees to it that the first count entries exist and last equally long, so the front one's
  // time serves for each.
  std::vector<uint16_t> hz;
  const double each = queue_.front().sound.seconds;
  for (size_t k = 0; k < count; ++k) {
    const Sound &s = queue_[k].sound;
    if (onSound) onSound(s);
    hz.push_back(s.hz >= pc::Speaker::kLowestHz ? s.hz : 0);
  }
  // The entries go before the wait, because an interruption in Wait clears the queue.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(count));
  m_.speaker.Sweep(hz.data(), static_cast<int>(hz.size()), static_cast<int>(each * 1e6));
  Wait(each * static_cast<double>(count));
}

void MusicMacro::Drain() {
  const double tick = 1.0 / pc::Clock::kTickHz;
  while (!queue_.empty() && !stopped_) {
    // A copy, since the entry is popped before it is sounded.
    const Entry q = queue_.front();
    if (q.toneService && q.sound.seconds < tick) {
      size_t run = 1;
      while (run < queue_.size() && run < static_cast<size_t>(pc::Speaker::kMaxSweep) &&
             queue_[run].toneService && queue_[run].sound.seconds == q.sound.seconds)
        ++run;
      PlaySweep(run);
      continue;
    }
    queue_.pop_front();
    if (onSound) onSound(q.sound);
    if (q.sound.seconds > 0) {
      // A pitch of 0 or below the speaker's lowest starts no tone, but its time is still waited.
      if (q.sound.hz >= pc::Speaker::kLowestHz) m_.speaker.Tone(q.sound.hz);
      Wait(q.sound.seconds);
      if (m_.speaker.Frequency() != 0) m_.speaker.Off();
    }
    Wait(q.sound.gapSeconds);
  }
}

}  // namespace editor
