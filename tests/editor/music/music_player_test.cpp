#include "editor/music/music_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/dialogs/screen.h"
#include "tests/editor/support/editor_fixture.h"

namespace editor {
namespace {

using Sound = MusicMacro::Sound;

// Seconds a note of 1/n sounds at the service's default tempo and articulation.
double Sounding(double n) { return 2.0 / n * 7.0 / 8.0; }

class MusicPlayerTest : public editor_test::EditorTest {
 protected:
  MusicPlayerTest() : music(*m) {
    music.onSound = [this](const Sound &s) { heard.push_back(s); };
  }
  void Play(const std::string &notation, int offset = 0) {
    PlayTune(e, music, notation, offset);
    music.Finish();
  }
  std::vector<Sound> Notes() const {
    std::vector<Sound> notes;
    for (const Sound &s : heard)
      if (s.seconds > 0) notes.push_back(s);
    return notes;
  }
  MusicMacro music;
  std::vector<Sound> heard;
};

TEST(PlayedBy, MovementPrefixesAndThePlayCommand) {
  struct Case {
    const char *line;
    bool plays;
    const char *notation;
    int offset;
  };
  const Case cases[] = {
      {"#play cde", true, "cde", 0},
      {"#PLAY t", true, "t", 0},
      {"/n/e#play cde", true, "cde", 4},
      {"?seek#play c", true, "c", 5},
      {"/cw n#play c", true, "c", 5},
      {"/opp rndp s#play c", true, "c", 11},
      {"/North#play c", true, "c", 6},
      {"?ccw rndp north#play c", true, "c", 15},
      {"/jump#play cde", false, "", 0},
      {"/cw#play c", false, "", 0},  // a modifier needs a blank after it
      {"/cw", false, "", 0},
      {"/", false, "", 0},
      {"/n", false, "", 0},
      {"#playcde", false, "", 0},
      {"#play", false, "", 0},
      {"#play ", true, "", 0},
      {"#PLAY  q", true, " q", 0},  // the notation keeps its blanks
      {" #play c", false, "", 0},
      {"@name", false, "", 0},
  };
  for (const Case &c : cases) {
    const auto got = PlayedBy(c.line);
    ASSERT_EQ(got.has_value(), c.plays) << c.line;
    if (!got) continue;
    EXPECT_EQ(got->notation, c.notation) << c.line;
    EXPECT_EQ(got->offset, c.offset) << c.line;
  }
  // The notation is what a program line shows of it.
  EXPECT_EQ(PlayedBy("#play " + std::string(60, 'c'))->notation, std::string(42, 'c'));
}

TEST_F(MusicPlayerTest, OctavesAndLengthsAsHeardAndShown) {
  struct Case {
    const char *notation;  // ends in the note that is checked
    int octave;
    int length;  // shown and sent
  };
  const Case cases[] = {
      {"c", 2, 32},   {"++++++c", 5, 32}, {"---c", 0, 32}, {"q.c", 2, 3},
      {"q3c", 2, 12}, {"w.c", 2, 1},      {"w..c", 2, 1},  {"hc", 2, 2},
      {"sic", 2, 8},  {"i.3.c", 2, 11},   {"t3c", 2, 64},  {"+-+c", 3, 32},
  };
  for (const Case &c : cases) {
    heard.clear();
    Play(c.notation);
    const auto notes = Notes();
    ASSERT_EQ(notes.size(), 1u) << c.notation;
    EXPECT_EQ(notes[0].hz, MusicMacro::Pitch(c.octave, 0)) << c.notation;
    EXPECT_NEAR(notes[0].seconds, Sounding(c.length), 1e-9) << c.notation;
    EXPECT_EQ(Row(5).substr(62, 9), "Octave: " + std::to_string(c.octave)) << c.notation;
    EXPECT_EQ(Row(6).substr(62, 8 + std::to_string(c.length).size()),
              "Length: " + std::to_string(c.length))
        << c.notation;
  }
}

TEST_F(MusicPlayerTest, SharpsFlatsAndChannels) {
  struct Case {
    const char *notation;
    int channel;
    int semitone;  // -99: silent
  };
  const Case cases[] = {
      {"c", 2, 0},
      {"c#", 2, 1},
      {"d!", 3, 1},
      {"e!", 4, 3},
      {"b!", 1, 10},
      {"e#", 4, 5},
      {"c#!", 2, 1},
      {"a", 0, 9},
      // A flat C and a sharp B are silent in the game, and here.
      {"c!", 2, -99},
      {"b#", 1, -99},
      {"g", 6, 7},
  };
  for (const Case &c : cases) {
    heard.clear();
    e.music.vuLevels.fill(-1);
    Play(c.notation);
    const auto notes = Notes();
    if (c.semitone == -99) {
      EXPECT_TRUE(notes.empty()) << c.notation;
    } else {
      ASSERT_EQ(notes.size(), 1u) << c.notation;
      EXPECT_EQ(notes[0].hz, MusicMacro::Pitch(2, c.semitone)) << c.notation;
    }
    for (int ch = 0; ch < 16; ++ch)
      EXPECT_EQ(e.music.vuLevels[static_cast<size_t>(ch)], ch == c.channel ? 11 : -1)
          << c.notation << " channel " << ch;
  }
}

TEST_F(MusicPlayerTest, DrumsSweepTheirTonesThenPause) {
  struct Case {
    char digit;
    int channel;
    std::vector<uint16_t> hz;
  };
  const Case cases[] = {
      {'0', 7, {0, 0, 175, 175, 100, 90, 80, 70, 60, 50}},
      {'2', 9, {1000, 1200, 1250, 1400, 1100, 1150, 1300, 1000, 1200, 500}},
      {'4', 10, {950, 1950, 750, 1750, 550, 1550, 350, 1350, 150, 1150}},
      {'9', 15, {150, 100, 140, 90, 130, 80, 120, 70, 110, 60}},
  };
  for (const Case &c : cases) {
    heard.clear();
    e.music.vuLevels.fill(-1);
    Play(std::string(1, c.digit));
    ASSERT_EQ(heard.size(), 11u) << c.digit;
    for (size_t k = 0; k < 10; ++k) {
      EXPECT_EQ(heard[k].hz, c.hz[k]) << c.digit << " step " << k;
      EXPECT_NEAR(heard[k].seconds, 0.1 / pc::Clock::kTickHz, 1e-9);
    }
    EXPECT_NEAR(heard[10].gapSeconds, 2.0 / 32, 1e-9);  // the pause of 1/32
    EXPECT_EQ(e.music.vuLevels[static_cast<size_t>(c.channel)], 11) << c.digit;
  }
  heard.clear();
  e.music.vuLevels.fill(-1);
  Play("3");
  EXPECT_TRUE(heard.empty()) << "3 is a length, not a drum";
  EXPECT_EQ(e.music.vuLevels, (std::array<int8_t, 16>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                      -1, -1, -1, -1, -1}));
}

TEST_F(MusicPlayerTest, RestsSoundNothingAndLevelsDecayToMinusOne) {
  Play("cxxxxxxxxxxxxxxx");
  EXPECT_EQ(Notes().size(), 1u);
  EXPECT_EQ(heard.size(), 16u);  // the note and fifteen rests
  EXPECT_EQ(e.music.vuLevels[2], -1);
  EXPECT_EQ(e.music.vuLevels[0], -1);
}

TEST_F(MusicPlayerTest, PanelShowsNotationOverTheLineAndTheBars) {
  Play("cx", 3);
  // Drawn at the second position: the C struck at the first shows level 11.
  EXPECT_EQ(Row(13).substr(18, 2), "cx");
  EXPECT_EQ(AttrAt(13, 19), 0x13);
  EXPECT_EQ(AttrAt(13, 20), 0x1F);
  EXPECT_EQ(Row(7).substr(62, 13), "VUs (V): Bars");
  EXPECT_EQ(Row(21).substr(62, 16), "ABCDEFG012456789");
  const int c = 63 + 2;
  EXPECT_EQ(CharAt(20, c), 176);  // the bar's foot: the style's last cell
  EXPECT_EQ(AttrAt(20, c), 0x08);
  EXPECT_EQ(CharAt(9, c), 219);  // its top: the first cell
  EXPECT_EQ(AttrAt(9, c), 0x7F);
  EXPECT_EQ(CharAt(8, c), ' ');
  EXPECT_EQ(AttrAt(8, c), 0x00);
  EXPECT_EQ(AttrAt(20, 63), 0x00) << "channel A is dark";
  EXPECT_EQ(AttrAt(5, 80), 0x10);
}

TEST_F(MusicPlayerTest, LongNotationStaysInsideTheFrame) {
  // The notation begins at column 10 + 20 + 6 = 36, so only 17 of its 42 characters fit up to
  // column 52.
  Play(std::string(42, 'x'), 20);
  EXPECT_EQ(CharAt(13, 52), 'x');
  EXPECT_EQ(CharAt(13, 53), 0);
}

TEST_F(MusicPlayerTest, EmptyNotationLeavesTheScreenAndSpeakerAlone) {
  PutText(e, 5, 61, "keep me", 0x4E);
  const uint64_t before = m->clock.Ticks();
  Play("");
  EXPECT_EQ(Row(5).substr(60, 7), "keep me");
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(m->clock.Ticks(), before);
  EXPECT_EQ(e.music.vuMode, 2);
}

TEST_F(MusicPlayerTest, VKeyCyclesStylesAndTheStyleLasts) {
  e.music.vuMode = 5;
  m.Key('v');  // given while the first notes sound
  Play("cccccc");
  EXPECT_EQ(e.music.vuMode, 6);
  EXPECT_EQ(Row(7).substr(62, 16), "VUs (V): Rainbow");
  m.Key('V');
  Play("cccccc");
  EXPECT_EQ(e.music.vuMode, 1);
  Play("c");
  EXPECT_EQ(Row(7).substr(62, 13), "VUs (V): None");
}

TEST_F(MusicPlayerTest, EscapeStopsTheWalkAndKeepsTheStyle) {
  e.music.vuMode = 4;
  m.Key(27);
  TestMusic(e, {"#play cccccccccccc", "#play ddd"});
  EXPECT_EQ(e.music.vuMode, 4);
  EXPECT_EQ(m->speaker.Frequency(), 0);
  // The next walk starts in the same style.
  m.frontend->keys.clear();
  TestMusic(e, {"#play x"});
  EXPECT_EQ(Row(7).substr(62, 15), "VUs (V): Flames");
}

TEST_F(MusicPlayerTest, EscapeStopsWithinTheNotesAlreadyQueued) {
  m.Key(27);
  PlayTune(e, music, "cccccccccccc", 0);
  EXPECT_LT(e.music.vuMode, 0);
  music.Stop();
  EXPECT_LE(Notes().size(), 3u);
}

// Escape is heard while queued notes still play: the speaker is silent
// within a tick of it, not once they have played.
TEST_F(MusicPlayerTest, EscapeSilencesTheSpeakerAtOnce) {
  uint64_t given = 0;
  m.frontend->beforeKey = [&given](pc::Machine &mm) { given = mm.clock.Ticks(); };
  m.Key(27);
  PlayTune(e, music, "wcdefgab", 0);
  EXPECT_LT(e.music.vuMode, 0);
  EXPECT_EQ(m->speaker.Frequency(), 0);
  EXPECT_LE(m->clock.Ticks() - given, 1u);
  EXPECT_EQ(Notes().size(), 1u) << "only the note sounding when Escape came";
  // Nothing is left to sound afterwards.
  music.Finish();
  EXPECT_EQ(Notes().size(), 1u);
}

// A flat C and a sharp B are silent, but they take their time as the game's
// rests do: D comes two half notes after C.
TEST_F(MusicPlayerTest, SilentNotesTakeTheirTime) {
  struct Case {
    const char *notation;
    double secondsToLast;  // from the first note's start to the last one's
  };
  const Case cases[] = {
      {"hcd", 1.0}, {"hcxd", 2.0}, {"hcb#hd", 2.0}, {"hcc!d", 2.0}, {"icb#c!d", 0.75}};
  for (const Case &c : cases) {
    heard.clear();
    Play(c.notation);
    double seconds = 0;
    for (size_t k = 0; k + 1 < heard.size(); ++k) seconds += heard[k].seconds + heard[k].gapSeconds;
    ASSERT_GE(heard.size(), 2u) << c.notation;
    EXPECT_GT(heard.back().seconds, 0) << c.notation;
    EXPECT_NEAR(seconds, c.secondsToLast, 1e-9) << c.notation;
  }
}

TEST_F(MusicPlayerTest, WalkPlaysOnlyPlayLinesInOrder) {
  std::vector<size_t> frames;
  TestMusic(e, {"/n/e#play c", "/jump#play d", "hello", "#play e", "#play"},
            [&frames](size_t k) { frames.push_back(k); });
  EXPECT_EQ(frames, (std::vector<size_t>{0, 1, 2, 3, 4}));
  // The walk's own notes: C struck, then E; D never.
  EXPECT_EQ(e.music.vuLevels[2], 10);
  EXPECT_EQ(e.music.vuLevels[4], 11);
  EXPECT_EQ(e.music.vuLevels[3], -1) << "never struck: decayed from the start";
  EXPECT_EQ(e.music.vuMode, 2);
}

TEST_F(MusicPlayerTest, LevelsCarryOverToTheNextTune) {
  Play("c");
  EXPECT_EQ(e.music.vuLevels[2], 11);
  Play("x");
  EXPECT_EQ(e.music.vuLevels[2], 10);
  // Drawn before the rest: the bar still stood at 11.
  EXPECT_EQ(CharAt(9, 65), 219);
}

TEST_F(MusicPlayerTest, NotationPlaysInTime) {
  const uint64_t before = m->clock.Ticks();
  Play("icdefgab");  // seven eighth notes: 1.75 seconds
  EXPECT_EQ(Notes().size(), 7u);
  EXPECT_NEAR(static_cast<double>(m->clock.Ticks() - before), 1.75 * pc::Clock::kTickHz, 1.0);
}

}  // namespace
}  // namespace editor
