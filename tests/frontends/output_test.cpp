// What the window frontend makes of the machine: pixels from cells, sound from the speaker.
#include <gtest/gtest.h>

#include <vector>

#include "frontends/common/cell_render.h"
#include "frontends/common/square_wave.h"

namespace {

using frontends::kCellHeight;
using frontends::kPalette;
using frontends::kPixelHeight;
using frontends::kPixelWidth;

struct Rendered {
  std::vector<uint32_t> px = std::vector<uint32_t>(kPixelWidth * kPixelHeight);
  uint32_t At(int x, int y) const { return px[y * kPixelWidth + x]; }
};

pc::Font SolidFont() {
  pc::Font f;
  uint8_t rows[kCellHeight];
  for (int i = 0; i < kCellHeight; ++i) rows[i] = 0xF0;  // left half lit
  f.SetGlyph('X', rows);
  return f;
}

TEST(CellRender, ColoursBlinkAndNarrowMode) {
  const pc::Font font = SolidFont();
  pc::TextScreen s;
  s.Clear(0x00);
  s.Put(0, 0, 'X', 0x1E);  // yellow on blue
  s.Put(1, 0, 'X', 0xCE);  // blinking yellow on red
  Rendered on, off;
  frontends::RenderScreen(s, font, true, true, on.px.data());
  frontends::RenderScreen(s, font, false, true, off.px.data());
  EXPECT_EQ(on.At(0, 0), kPalette[14]);
  EXPECT_EQ(on.At(4, 0), kPalette[1]);
  EXPECT_EQ(on.At(8, 5), kPalette[14]);
  EXPECT_EQ(off.At(8, 5), kPalette[4]);  // blinked away: only the background
  EXPECT_EQ(off.At(0, 0), kPalette[14]);

  s.blinkEnabled = false;  // bit 7 now brightens the background instead
  frontends::RenderScreen(s, font, false, true, off.px.data());
  EXPECT_EQ(off.At(8, 5), kPalette[14]);
  EXPECT_EQ(off.At(12, 5), kPalette[12]);

  s.columns = 40;  // each cell twice as wide
  frontends::RenderScreen(s, font, true, true, on.px.data());
  EXPECT_EQ(on.At(7, 0), kPalette[14]);
  EXPECT_EQ(on.At(8, 0), kPalette[1]);
  EXPECT_EQ(on.At(16, 0), kPalette[14]);
  EXPECT_EQ(on.At(24, 0), kPalette[12]);
}

TEST(CellRender, CursorShowsInItsPhaseOnly) {
  const pc::Font font = SolidFont();
  pc::TextScreen s;
  s.Clear(0x07);
  s.cursorVisible = true;
  s.cursorCol = 2;
  s.cursorRow = 1;
  Rendered on, off;
  frontends::RenderScreen(s, font, true, true, on.px.data());
  frontends::RenderScreen(s, font, true, false, off.px.data());
  EXPECT_EQ(on.At(2 * 8 + 7, kCellHeight + 13), kPalette[7]);
  EXPECT_EQ(on.At(2 * 8 + 7, kCellHeight + 11), kPalette[0]);
  EXPECT_EQ(off.At(2 * 8 + 7, kCellHeight + 13), kPalette[0]);
  EXPECT_FALSE(frontends::HasBlinkingCells(s));
  s.Put(5, 5, 'a', 0x87);
  EXPECT_TRUE(frontends::HasBlinkingCells(s));
}

// Counts the sign changes of a stretch of samples and where they fall.
std::vector<int> Edges(const std::vector<int16_t>& samples) {
  std::vector<int> at;
  for (size_t i = 1; i < samples.size(); ++i)
    if ((samples[i] > 0) != (samples[i - 1] > 0) && samples[i] != 0 && samples[i - 1] != 0)
      at.push_back(static_cast<int>(i));
  return at;
}

TEST(SquareWave, PitchAndEdgeAlignedChanges) {
  constexpr int kRate = 44100;
  pc::Speaker speaker;
  frontends::SquareWave wave(kRate);
  std::vector<int16_t> samples(kRate);
  speaker.Tone(440);
  wave.Fill(speaker, samples.data(), kRate);
  EXPECT_NEAR(static_cast<double>(Edges(samples).size()), 880.0, 2.0);  // one second of 440 Hz

  // A new pitch waits for the end of the half wave that is sounding.
  frontends::SquareWave fresh(kRate);
  std::vector<int16_t> part(300);
  speaker.Tone(100);  // from silence it starts at once; its half waves are 220.5 samples
  fresh.Fill(speaker, part.data(), 30);
  speaker.Tone(1000);
  fresh.Fill(speaker, part.data() + 30, 270);
  std::vector<int> e = Edges(part);
  ASSERT_GE(e.size(), 2u);
  EXPECT_NEAR(e[0], 221, 1);
  EXPECT_NEAR(e[1] - e[0], 22, 1);  // then 1000 Hz half waves of 22 samples

  speaker.Off();
  std::vector<int16_t> quiet(2000);
  wave.Fill(speaker, quiet.data(), 2000);
  EXPECT_EQ(quiet[1999], 0);
  speaker.Tone(10);  // too low for the timer: silence
  wave.Fill(speaker, quiet.data(), 2000);
  EXPECT_EQ(quiet[1999], 0);
}

TEST(SquareWave, DrumsPlayTheirSweepThenFallSilent) {
  constexpr int kRate = 44100;
  pc::Speaker speaker;
  frontends::SquareWave wave(kRate);
  const uint16_t drum[3] = {3000, 3000, 3000};
  speaker.Sweep(drum, 3, 1000);  // three milliseconds
  EXPECT_EQ(speaker.Frequency(), 0);
  std::vector<int16_t> samples(441);
  wave.Fill(speaker, samples.data(), 441);
  int sounding = 0;
  for (int16_t v : samples) sounding += v != 0;
  EXPECT_GE(sounding, 120);
  EXPECT_LE(sounding, 160);
  EXPECT_EQ(samples[440], 0);
}

}  // namespace
