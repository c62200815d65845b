/*
 * Checks sound from text notation to speaker frequency, and the timing calls that share its timer.
 * CompileTune turns text into byte pairs of note and duration, PlaySound stores or refuses them,
 * and the timer hook takes one pair at a time as the simulated clock advances. Nothing sounds
 * until a tick passes, so the tests alternate Tick with a look at the speaker. The last tests
 * drive TimerElapsed on the tick count and on the DOS clock, including where each wraps.
 */
#include "game/platform/sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/platform/platform.h"
#include "tests/support/test_machine.h"

namespace game {
namespace {

// Appends byte by byte so that a zero, which is a rest or a duration of 256, stays in the tune
// instead of ending it as it would in a C string.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(static_cast<uint8_t>(b));
  return s;
}

std::string Hex(const std::string& s) {
  std::string out;
  static const char* digits = "0123456789ABCDEF";
  // The unsigned type matters: a drum byte such as 0xF1 held in a signed char would be negative
  // and index outside the digits.
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(CompileTune, NotationToPairs) {
  struct Case {
    const char* text;
    const char* pairs;
  };
  // The high half of a note byte is the octave, starting at 3, and the low half the semitone.
  // Length changes use whole numbers and last until the next one: Q is 8 and a dot makes it 12
  // (0C), H3 is 16 / 3 = 5, T3 is 1 / 3 = 0. Octaves stop at 6 and 1, so four pluses give 60, four
  // minuses then 20, and five more 10.
  const Case cases[] = {
      {"CDE", "30 01 32 01 34 01"},
      {"cde", "30 01 32 01 34 01"},
      {"+C", "40 01"},
      {"QC.C", "30 08 30 0C"},
      {"C#", "31 01"},
      {"D!", "31 01"},
      {"C!", "2F 01"},  // the previous octave's silent slot 15
      {"B#", "3C 01"},
      {"T3C", "30 00"},
      {"SAIBHFWG", "39 02 3B 04 35 10 37 20"},
      {"H3C", "30 05"},
      {"I..C", "30 09"},
      {"++++C----C-----C", "60 01 20 01 10 01"},
      {"X", "00 01"},
      {"Q0124567893", "F0 08 F1 08 F2 08 F4 08 F5 08 F6 08 F7 08 F8 08 F9 08"},
      {"C z?C", "30 01 30 01"},
      {"#C!", "2F 01"},  // a sign only counts right after a note
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(CompileTune(c.text)), c.pairs) << c.text;
}

TEST(CompileTune, LongTextKeepsWholePairsWithinTheLimit) {
  const std::string tune = CompileTune(std::string(300, 'C'));
  // 300 notes would need 600 bytes; the result stops at 127 pairs, so no note loses its duration
  // byte.
  EXPECT_EQ(tune.size(), 254u);
}

TEST(NoteTable, OctavesAndNotes) {
  const auto t = BuildNoteTable();
  // Frequencies are cut to whole numbers, not rounded: two semitones above 64 is about 71.8 and
  // gives 71.
  const std::vector<int> octave1 = {64, 67, 71, 76, 80, 85, 90, 95, 101, 107, 114, 120};
  for (int n = 0; n < 12; ++n)
    EXPECT_EQ(t[static_cast<size_t>(16 + n)], octave1[static_cast<size_t>(n)]) << n;
  EXPECT_EQ(t[0x30], 256);
  EXPECT_EQ(t[0x31], 271);
  EXPECT_EQ(t[0x32], 287);
  EXPECT_EQ(t[0x39], 430);
  EXPECT_EQ(t[0x60], 2048);
  for (int o = 0; o < 16; ++o)
    for (int n = 12; n < 16; ++n) EXPECT_EQ(t[static_cast<size_t>(o * 16 + n)], 0);
  EXPECT_EQ(t[0x10 - 1], 0);
}

TEST(DrumTable, FixedAndRandomSweeps) {
  pc::Random random;
  for (int i = 0; i < 14; ++i) random.Script(0);  // drum 4
  const auto d = BuildDrumTable(random);
  EXPECT_EQ(d[0].count, 1);
  EXPECT_EQ(d[0].frequencies[0], 3200);
  EXPECT_EQ(d[1].count, 14);
  EXPECT_EQ(d[1].frequencies[0], 1100);
  EXPECT_EQ(d[1].frequencies[13], 2400);
  EXPECT_EQ(d[2].frequencies[0], 1600 + 1600 + 1600);
  EXPECT_EQ(d[2].frequencies[1], 1600 + 3200);
  EXPECT_EQ(d[3].frequencies[5], 0);
  EXPECT_EQ(d[5].frequencies[0], 1600);
  EXPECT_EQ(d[6].frequencies[0], 880 + 880 + 440);
  EXPECT_EQ(d[7].frequencies[13], 700 - 168);
  for (int i = 1; i <= 14; ++i) {
    // Drums 8 and 9 are random, so only their ranges are checked. For i = 1 drum 8 must lie in
    // 1181..1220, and the range widens by 20 each way with every step.
    const int f8 = d[8].frequencies[static_cast<size_t>(i - 1)];
    EXPECT_LE(f8, 1200 + 20 * i);
    EXPECT_GT(f8, 1200 + 20 * i - 40 * i);
    EXPECT_GE(d[9].frequencies[static_cast<size_t>(i - 1)], 220);
    EXPECT_LT(d[9].frequencies[static_cast<size_t>(i - 1)], 660);
  }
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallSound(g); }
  void Tick(int n = 1) { tm->clock.Advance(static_cast<uint64_t>(n)); }
  uint16_t Hz() { return tm->speaker.Frequency(); }

  testing_support::TestMachine tm;
  // Declaration order counts: g is built on the machine in tm, and s refers into g.
  Platform g{*tm};
  SoundState& s = g.sound;
};

TEST_F(SoundTest, PriorityDecidesWhetherANewTuneCutsIn) {
  struct Case {
    int16_t playing, incoming;
    bool replaces;
  };
  const Case cases[] = {
      {3, 2, false},                   // lower effect waits its turn (is dropped)
      {3, 3, true},                    // equal priority replaces
      {3, 4, true},   {-1, 5, false},  // nothing interrupts music
      {2, -1, false},                  // music queues behind instead
  };
  const std::string first = Bytes({0x30, 5}), second = Bytes({0x40, 5});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.playing << " then " << c.incoming);
    // Without this the music left by the fourth case would refuse the effect that starts the
    // fifth.
    StopSound(g);
    PlaySound(g, c.playing, first);
    PlaySound(g, c.incoming, second);
    EXPECT_TRUE(s.isPlaying);
    // Only the first pair is compared because queued music is appended; no tick has passed, so the
    // playing tune's first pair is still there.
    EXPECT_EQ(s.tune.substr(0, 2), c.replaces ? second : first);
    EXPECT_EQ(s.currentPriority, c.replaces ? c.incoming : c.playing);
  }
}

TEST_F(SoundTest, MusicPlaysAfterTheEffectThatIsSounding) {
  PlaySound(g, 3, Bytes({0x30, 2, 0x32, 2}));
  Tick();  // the first pair starts
  EXPECT_EQ(Hz(), 256);
  PlaySound(g, -1, Bytes({0x40, 1}));
  EXPECT_EQ(Hex(s.tune), "32 02 40 01");  // the pair already taken is gone
  EXPECT_EQ(s.currentPriority, 3);
  Tick(2);
  EXPECT_EQ(Hz(), 287);
  Tick(2);
  EXPECT_EQ(Hz(), 512);
  Tick();
  EXPECT_EQ(Hz(), 0);
  EXPECT_FALSE(s.isPlaying);
}

TEST_F(SoundTest, QueuedMusicThatWouldOverflowIsDropped) {
  PlaySound(g, -1, std::string(200, '\x01'));
  PlaySound(g, -1, std::string(60, '\x01'));
  EXPECT_EQ(s.tune.size(), 200u);
  // 200 + 54 = 254 still fits, while the 60 bytes before it would have made 260 and were dropped
  // whole.
  PlaySound(g, -1, std::string(54, '\x01'));
  EXPECT_EQ(s.tune.size(), 254u);
}

TEST_F(SoundTest, HookStepsThroughRestsTonesAndDrums) {
  PlaySound(g, 1, Bytes({0x30, 2, 0x00, 1, 0xF1, 1, 0x10, 1, 0x0C, 1}));
  EXPECT_EQ(Hz(), 0);  // starts at the next tick
  Tick();
  EXPECT_EQ(Hz(), 256);
  Tick();
  EXPECT_EQ(Hz(), 256);
  Tick();
  EXPECT_EQ(Hz(), 0);  // the rest
  const uint64_t before = tm->speaker.Changes();
  Tick();
  EXPECT_EQ(Hz(), 0);  // the drum swept through its 14 tones and fell silent
  // Fourteen tones and the final silence make at least 15 changes, all within a single tick.
  EXPECT_GE(tm->speaker.Changes() - before, 15u);
  Tick();
  EXPECT_EQ(Hz(), 64);
  Tick();
  EXPECT_EQ(Hz(), 0);  // an empty slot of the note table is silent
  EXPECT_TRUE(s.isPlaying);
  Tick();
  EXPECT_FALSE(s.isPlaying);
}

TEST_F(SoundTest, DurationZeroLasts256Ticks) {
  // T3 gives a duration byte of 0, which counts as 256. The first tick starts the note, 255 more
  // keep it sounding, and the next one starts D.
  PlaySound(g, 1, CompileTune("T3C") + CompileTune("D"));
  Tick();
  EXPECT_EQ(Hz(), 256);
  Tick(255);
  EXPECT_EQ(Hz(), 256);
  Tick();
  EXPECT_EQ(Hz(), 287);
}

TEST_F(SoundTest, DisabledSoundStopsATuneAtOnce) {
  PlaySound(g, 1, Bytes({0x30, 20}));
  Tick();
  EXPECT_EQ(Hz(), 256);
  s.soundEnabled = false;
  Tick();
  EXPECT_EQ(Hz(), 0);
  EXPECT_FALSE(s.isPlaying);
}

TEST_F(SoundTest, BlockedSoundRefusesNewTunesAndStopForgetsTheTune) {
  s.soundBlocked = true;
  PlaySound(g, 5, Bytes({0x30, 1}));
  EXPECT_FALSE(s.isPlaying);
  s.soundBlocked = false;
  PlaySound(g, 5, Bytes({0x30, 9}));
  Tick();
  StopSound(g);
  EXPECT_EQ(Hz(), 0);
  EXPECT_TRUE(s.tune.empty());
  Tick(3);
  EXPECT_EQ(Hz(), 0);
}

TEST_F(SoundTest, AStrayOddByteEndsTheTune) {
  // The last byte has no duration, so the tune ends there rather than play it.
  PlaySound(g, 1, Bytes({0x30, 1, 0x40}));
  Tick();
  EXPECT_EQ(Hz(), 256);
  Tick();
  EXPECT_EQ(Hz(), 0);
  EXPECT_FALSE(s.isPlaying);
}

// How many timer ticks pass between successive due times of a TimerElapsed poll loop.
std::vector<int> DueGaps(Platform& g, pc::Machine& m, int16_t interval, int dues) {
  std::vector<int> gaps;
  int16_t stamp = 0;
  // An interval of -1 sets the stamp to the current time, so the first gap is counted from here.
  TimerElapsed(g, stamp, -1);
  uint64_t last = m.clock.Ticks();
  while (static_cast<int>(gaps.size()) < dues) {
    m.clock.Advance(1);
    // The game polls many times within one timer period.
    for (int i = 0; i < 3; ++i) {
      // A due time must move the stamp; otherwise the later polls of the same tick would report
      // gaps of 0.
      if (TimerElapsed(g, stamp, interval)) {
        gaps.push_back(static_cast<int>(m.clock.Ticks() - last));
        last = m.clock.Ticks();
      }
    }
  }
  return gaps;
}

TEST_F(SoundTest, DefaultSpeedGivesAGameTickEveryTwoTimerTicksOnEitherClock) {
  for (bool timerSwitch : {true, false}) {
    SCOPED_TRACE(timerSwitch ? "/T" : "DOS clock");
    InstallSound(g);
    s.useTimerClock = timerSwitch;
    const std::vector<int> gaps = DueGaps(g, *tm, 8, 40);
    EXPECT_EQ(s.useDosClock, !timerSwitch);
    // On the tick clock each tick counts 6, so one falls short of 8 and two make 12. The first gap
    // is not checked.
    for (size_t i = 1; i < gaps.size(); ++i) EXPECT_EQ(gaps[i], 2) << i;
  }
}

TEST_F(SoundTest, DosClockIsChosenOnlyWhenItsHundredthsMove) {
  int16_t stamp = 0;
  for (int i = 0; i < 40; ++i) {
    Tick();
    TimerElapsed(g, stamp, 1);
  }
  EXPECT_TRUE(s.useDosClock);
  EXPECT_EQ(s.detectCountdown, 0);
}

TEST_F(SoundTest, DosClockStampWrapsAtTheMinute) {
  s.useTimerClock = false;
  s.useDosClock = true;
  s.detectCountdown = 0;
  // Run to just before a minute boundary of the DOS clock.
  while (!(tm->clock.Now().second == 59 && tm->clock.Now().hundredths >= 90)) Tick();
  int16_t stamp = 0;
  TimerElapsed(g, stamp, -1);
  // The DOS stamp is seconds * 100 + hundredths, at most 5999. From 5995 to 5 the plain difference
  // is -5990, and only adding a minute's 6000 gives the true 10.
  EXPECT_GE(stamp, 5990);
  Tick(2);
  EXPECT_LT(tm->clock.Now().second * 100 + tm->clock.Now().hundredths, 100);
  EXPECT_TRUE(TimerElapsed(g, stamp, 10));
  EXPECT_LT(stamp, 100);
}

TEST_F(SoundTest, StampFromTheOtherClockStillComesDue) {
  s.useDosClock = true;
  s.detectCountdown = 0;
  Tick(30);
  // No DOS clock reading reaches 31000, so the difference starts out negative; it must not keep
  // the timer from ever coming due.
  int16_t stamp = 31000;  // taken from the tick count before the change of clock
  bool due = false;
  for (int i = 0; i < 200 && !due; ++i) {
    Tick();
    due = TimerElapsed(g, stamp, 100);
  }
  EXPECT_TRUE(due);
}

TEST_F(SoundTest, TickClockElapsedWrapsAtSixteenBits) {
  s.useTimerClock = true;
  s.tickCount = 10921;  // 10921 * 6 = 65526: the next ticks cross the 16-bit wrap
  int16_t stamp = 0;
  // The stamp becomes 65526, or -10 in 16 bits. One tick later the clock is at -4, 6 elapsed and
  // not due; the next brings it to 2, 12 elapsed and due.
  TimerElapsed(g, stamp, -1);
  Tick();
  EXPECT_FALSE(TimerElapsed(g, stamp, 8));
  Tick();
  EXPECT_TRUE(TimerElapsed(g, stamp, 8));
}

TEST_F(SoundTest, RemoveSoundUnhooksTheTimer) {
  EXPECT_TRUE(static_cast<bool>(tm->clock.timerHook));
  RemoveSound(g);
  const int16_t count = s.tickCount;
  Tick(5);
  EXPECT_EQ(s.tickCount, count);
}

}  // namespace
}  // namespace game
