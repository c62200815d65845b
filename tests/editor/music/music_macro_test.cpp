/*
 * Plays command strings through MusicMacro on a test machine and checks what comes out in three
 * places: the onSound callback, the machine's clock and its speaker. Foreground notes are played
 * before Play returns, while background notes wait in a queue until a foreground note or Finish
 * plays them, or Stop drops them. Tones much shorter than a tick take another way and reach the
 * speaker together as one sweep.
 */
#include "editor/music/music_macro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace editor {
namespace {

using Sound = MusicMacro::Sound;

class MusicMacroTest : public ::testing::Test {
 protected:
  MusicMacroTest() : music(*m) {
    music.onSound = [this](const Sound &s) { heard.push_back(s); };
  }
  // Declared before music, which is built on the machine and so needs it to exist first.
  testing_support::TestMachine m;
  MusicMacro music;
  std::vector<Sound> heard;
};

constexpr double kQuarter = 0.5;  // seconds at the default tempo

TEST_F(MusicMacroTest, NotesLengthsAndArticulation) {
  struct Case {
    const char *commands;
    uint16_t hz;
    double sounding, gap;  // seconds
  };
  const double q = kQuarter;
  // A note's time is split into a sounding part and a gap, 7/8 to 1/8 unless ML or MS changes it.
  // "o2 a16" takes 0.5 / 4 = 0.125 seconds, 0.109375 of them sounding. Accidentals may cross the
  // octave, so c- in octave 2 is semitone 11 of octave 1. N counts semitones from 1: 58 - 1 = 4 *
  // 12 + 9. Rests are all gap.
  const Case cases[] = {
      {"c", MusicMacro::Pitch(4, 0), q * 7 / 8, q / 8},
      {"O2 L8 A", MusicMacro::Pitch(2, 9), q / 2 * 7 / 8, q / 2 / 8},
      {"o2 a16", MusicMacro::Pitch(2, 9), q / 4 * 7 / 8, q / 4 / 8},
      {"o2 c+", MusicMacro::Pitch(2, 1), q * 7 / 8, q / 8},
      {"o2 c#", MusicMacro::Pitch(2, 1), q * 7 / 8, q / 8},
      {"o2 e-", MusicMacro::Pitch(2, 3), q * 7 / 8, q / 8},
      {"o2 c-", MusicMacro::Pitch(1, 11), q * 7 / 8, q / 8},
      {"o2 b+", MusicMacro::Pitch(3, 0), q * 7 / 8, q / 8},
      {"o2 c.", MusicMacro::Pitch(2, 0), q * 1.5 * 7 / 8, q * 1.5 / 8},
      {"ML c", MusicMacro::Pitch(4, 0), q, 0},
      {"MS c", MusicMacro::Pitch(4, 0), q * 3 / 4, q / 4},
      {"T240 c", MusicMacro::Pitch(4, 0), q / 2 * 7 / 8, q / 2 / 8},
      {"o3 > c", MusicMacro::Pitch(4, 0), q * 7 / 8, q / 8},
      {"o0 < c", MusicMacro::Pitch(0, 0), q * 7 / 8, q / 8},
      {"o6 > c", MusicMacro::Pitch(6, 0), q * 7 / 8, q / 8},
      {"N1", MusicMacro::Pitch(0, 0), q * 7 / 8, q / 8},
      {"N58", MusicMacro::Pitch(4, 9), q * 7 / 8, q / 8},
      {"N0", 0, 0, q},
      {"P32", 0, 0, q / 8},
      {"P4.", 0, 0, q * 1.5},
      // Out of range settings are left as they were.
      {"O9 L0 T10 L99999999999 c", MusicMacro::Pitch(4, 0), q * 7 / 8, q / 8},
      {"zy?c", MusicMacro::Pitch(4, 0), q * 7 / 8, q / 8},
  };
  for (const Case &c : cases) {
    // Octave, length and tempo last from one Play to the next, so each case needs a player with
    // the default settings.
    MusicMacro fresh(*m);
    std::vector<Sound> got;
    fresh.onSound = [&got](const Sound &s) { got.push_back(s); };
    fresh.Play(c.commands);
    ASSERT_EQ(got.size(), 1u) << c.commands;
    EXPECT_EQ(got[0].hz, c.hz) << c.commands;
    EXPECT_NEAR(got[0].seconds, c.sounding, 1e-9) << c.commands;
    EXPECT_NEAR(got[0].gapSeconds, c.gap, 1e-9) << c.commands;
  }
}

TEST_F(MusicMacroTest, PitchesAreTheGamesOneOctaveUp) {
  // Octave 2 here is where the game's tunes start: C at 256 Hz, A at 430 Hz.
  EXPECT_EQ(MusicMacro::Pitch(2, 0), 256);
  // Nine semitones above 256 Hz is about 430.5, kept as a whole number of hertz.
  EXPECT_EQ(MusicMacro::Pitch(2, 9), 430);
  EXPECT_EQ(MusicMacro::Pitch(0, 0), 64);
  EXPECT_EQ(MusicMacro::Pitch(0, -1), 0);  // below the lowest octave
}

TEST_F(MusicMacroTest, ForegroundWaitsThroughTheClock) {
  const uint64_t before = m->clock.Ticks();
  music.Play("L4 C C");  // one second
  EXPECT_EQ(heard.size(), 2u);
  // Two quarter notes of half a second each, gaps included, move the clock on by one second's
  // worth of ticks, give or take one.
  EXPECT_NEAR(static_cast<double>(m->clock.Ticks() - before), pc::Clock::kTickHz, 1.0);
  EXPECT_EQ(m->speaker.Frequency(), 0);
}

TEST_F(MusicMacroTest, BackgroundQueuesUntilAForegroundNote) {
  const uint64_t before = m->clock.Ticks();
  music.Play("MB C D");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(music.Queued(), 2u);
  EXPECT_EQ(m->clock.Ticks(), before);
  music.Play("MF");
  EXPECT_TRUE(heard.empty()) << "switching mode alone plays nothing";
  music.Play("E");
  // The foreground note first plays what is queued, in order, and then itself.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].hz, MusicMacro::Pitch(4, 0));
  EXPECT_EQ(heard[1].hz, MusicMacro::Pitch(4, 2));
  EXPECT_EQ(heard[2].hz, MusicMacro::Pitch(4, 4));
  EXPECT_EQ(music.Queued(), 0u);
}

TEST_F(MusicMacroTest, FinishPlaysAndStopDropsTheQueue) {
  music.Play("MB C D");
  music.Finish();
  EXPECT_EQ(heard.size(), 2u);
  heard.clear();
  music.Play("MB C D");
  music.Stop();
  // Finish after Stop shows that the queue was emptied and not merely halted.
  music.Finish();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(m->speaker.Frequency(), 0);
}

TEST_F(MusicMacroTest, NoteReachesTheSpeakerWhileItSounds) {
  uint16_t sounding = 0;
  // Runs as the key is handed over, in the middle of the note, which is the only moment to see the
  // speaker on: Play returns with it silent. L1 makes the note two seconds long, enough for a wait
  // to take the key.
  m.frontend->beforeKey = [&sounding](pc::Machine &pc) { sounding = pc.speaker.Frequency(); };
  m.Key(' ');  // handed over at the first wait
  music.Play("O2 L1 A");
  EXPECT_EQ(sounding, 430);
  EXPECT_EQ(m->speaker.Frequency(), 0);
}

TEST_F(MusicMacroTest, ShortTonesGoAsOneSweep) {
  const uint64_t sweeps = m->speaker.SweepSerial();
  music.Play("MB");
  // The 0 is a silent step and keeps its place in the sweep.
  for (uint16_t hz : {500, 0, 700}) music.Tone(hz, 0.1);
  music.Tone(300, 2);  // a tick or more is a plain tone
  music.Finish();
  EXPECT_EQ(m->speaker.SweepSerial(), sweeps + 1);
  pc::Speaker::SweepCopy copy;
  // TakeSweep hands over a sweep newer than the serial given, here the one from before the tones.
  uint64_t seen = sweeps;
  ASSERT_TRUE(m->speaker.TakeSweep(seen, copy));
  EXPECT_EQ(copy.hz, (std::vector<uint16_t>{500, 0, 700}));
  // A tenth of a tick at about 18.2 ticks a second, in microseconds.
  EXPECT_NEAR(copy.microsEach, 5492, 1);
  // The callback still hears each tone of the sweep on its own, and then the plain one.
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_NEAR(heard[3].seconds, 2 / pc::Clock::kTickHz, 1e-9);
}

}  // namespace
}  // namespace editor
