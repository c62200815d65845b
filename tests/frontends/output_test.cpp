// What the window frontend makes of the machine: pixels from cells, sound from the speaker.
#include <gtest/gtest.h>

#include <functional>
#include <string>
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

// The cursor covers the scan lines its shape names, in the cell's foreground colour, over the
// character; lines past the cell are not drawn, and a first line past the last shows none.
TEST(CellRender, CursorCoversTheLinesOfItsShape) {
  const pc::Font font = SolidFont();
  struct Case {
    const char* what;
    int start, end;
    const char* lit;  // per scan line: '#' the cursor's colour across the cell
  } cases[] = {
      {"underline", 12, 13, "............##"},
      {"block", 0, 13, "##############"},
      {"the middle", 5, 8, ".....####....."},
      {"one line", 0, 0, "#............."},
      {"past the cell", 10, 40, "..........####"},
      {"from above the cell", -3, 1, "##............"},
      {"first line past the last", 9, 4, ".............."},
  };
  for (const Case& c : cases) {
    pc::TextScreen s;
    s.Clear(0x1E);
    s.Put(3, 2, 'X', 0x1E);  // left half yellow, right half blue
    s.cursorVisible = true;
    s.cursorCol = 3;
    s.cursorRow = 2;
    s.cursorStart = c.start;
    s.cursorEnd = c.end;
    Rendered r;
    frontends::RenderScreen(s, font, true, true, r.px.data());
    std::string lit;
    for (int y = 0; y < kCellHeight; ++y) {
      const bool right = r.At(3 * 8 + 6, 2 * kCellHeight + y) == kPalette[14];
      EXPECT_EQ(r.At(3 * 8 + 1, 2 * kCellHeight + y), kPalette[14]) << c.what << " line " << y;
      lit += right ? '#' : '.';
    }
    EXPECT_EQ(lit, c.lit) << c.what;
    // The cells around are untouched.
    EXPECT_EQ(r.At(2 * 8 + 6, 2 * kCellHeight + 13), kPalette[1]) << c.what;
    EXPECT_EQ(r.At(3 * 8 + 6, 3 * kCellHeight), kPalette[1]) << c.what;
  }
}

// A window drawn frame after frame in part (the cells ShownCells names, at a scale of 2) must
// look exactly like the screen drawn afresh, and a small change must draw only a few cells.
TEST(CellRender, FramesDrawnInPartMatchAFullDrawing) {
  constexpr int kScale = 2, kW = kPixelWidth * kScale, kH = kPixelHeight * kScale;
  pc::Font font = SolidFont();
  pc::TextScreen s;
  for (int row = 0; row < pc::TextScreen::kRows; ++row)
    for (int col = 0; col < pc::TextScreen::kColumns; ++col)
      s.Put(col, row, static_cast<uint8_t>('A' + (col + row) % 26),
            static_cast<uint8_t>(1 + (col * 3 + row) % 120));
  s.Put(3, 3, 'X', 0x9E);  // blinks
  s.Put(70, 20, 'X', 0xCE);
  s.cursorVisible = true;
  s.cursorCol = 10;
  s.cursorRow = 4;
  bool blinkOn = true, cursorOn = true;
  frontends::ShownCells shown;
  std::vector<uint32_t> window(kW * kH, 0xDEADBEEF);
  const uint8_t glyph[kCellHeight] = {0xFF, 0x81, 0x81, 0xFF};

  struct Step {
    const char* what;
    std::function<void()> change;
    int cells;  // cells drawn; -1: the whole window
  };
  const Step steps[] = {
      {"first frame", [] {}, -1},
      {"nothing changed", [] {}, 0},
      {"one cell", [&] { s.Put(20, 7, 'Q', 0x4F); }, 1},
      {"same character and colour again", [&] { s.Put(20, 7, 'Q', 0x4F); }, 0},
      {"two cells of a row",
       [&] {
         s.Put(1, 9, 'a', 0x07);
         s.Put(50, 9, 'b', 0x07);
       },
       50},
      {"blink phase", [&] { blinkOn = false; }, 2},
      {"cursor phase", [&] { cursorOn = false; }, 1},
      {"cursor phase back", [&] { cursorOn = true; }, 1},
      {"cursor a block", [&] { s.cursorStart = 0; }, 1},
      {"cursor an underline again", [&] { s.cursorStart = 12; }, 1},
      {"cursor moves", [&] { s.cursorCol = 11; }, 2},
      {"cursor hidden", [&] { s.cursorVisible = false; }, 1},
      {"cursor phase while hidden", [&] { cursorOn = false; }, 0},
      {"cursor shape while hidden", [&] { s.cursorStart = 0; }, 0},
      {"blink turned off: bright backgrounds", [&] { s.blinkEnabled = false; }, 2},
      {"blink phase while blink is off", [&] { blinkOn = true; }, 0},
      {"blink back on", [&] { s.blinkEnabled = true; }, 2},
      {"another page shown",
       [&] {
         s.CopyPage(0, 1);
         s.Put(5, 5, 'Z', 0x1F, 1);
         s.visiblePage = 1;
       },
       1},
      {"a glyph of the font", [&] { font.SetGlyph('A', glyph); }, -1},
      {"border", [&] { s.border = 4; }, -1},
      {"40 columns", [&] { s.columns = 40; }, -1},
      {"one cell in 40 columns", [&] { s.Put(39, 24, 'W', 0x2E, 1); }, 1},
      {"80 columns again", [&] { s.columns = 80; }, -1},
      {"window lost", [&] { shown.Invalidate(); }, -1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    frontends::ShownCells::Rows rows;
    const bool all = shown.Next(s, font, blinkOn, cursorOn, rows);
    int cells = 0;
    for (int row = 0; row < pc::TextScreen::kRows; ++row) {
      if (rows[row].Empty()) continue;
      cells += rows[row].last - rows[row].first + 1;
      frontends::RenderCells(s, font, blinkOn, cursorOn, row, rows[row].first, rows[row].last,
                             kPalette, kScale, window.data(), kW);
    }
    EXPECT_EQ(all ? -1 : cells, step.cells);
    if (all) {
      EXPECT_EQ(cells, frontends::ShownColumns(s) * pc::TextScreen::kRows);
    }
    Rendered fresh;
    frontends::RenderScreen(s, font, blinkOn, cursorOn, fresh.px.data());
    int wrong = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) wrong += window[y * kW + x] != fresh.At(x / kScale, y / kScale);
    EXPECT_EQ(wrong, 0);
  }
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
