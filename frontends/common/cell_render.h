#pragma once
// The text screen drawn as pixels, the way the adapter draws it: 8x14 cells, 640x350.
#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/font.h"
#include "pc/text_screen.h"

namespace frontends {

constexpr int kCellWidth = 8, kCellHeight = pc::Font::kHeight;
constexpr int kPixelWidth = pc::TextScreen::kColumns * kCellWidth;  // 640
constexpr int kPixelHeight = pc::TextScreen::kRows * kCellHeight;   // 350

// The 16 text colours as 0xAARRGGBB.
extern const uint32_t kPalette[16];

// The adapter's blink: characters blink every 32 frames at 70 Hz, the cursor twice as fast.
constexpr double kBlinkHalfPeriod = 16.0 / 70.0;
constexpr double kCursorHalfPeriod = 8.0 / 70.0;

// The columns shown (40 or 80) and how wide one of them is in the adapter's pixels.
inline int ShownColumns(const pc::TextScreen& s) {
  return s.columns == 40 ? 40 : pc::TextScreen::kColumns;
}
inline int ShownCellWidth(const pc::TextScreen& s) {
  return s.columns == 40 ? 2 * kCellWidth : kCellWidth;
}

// The border colour shown around the cells: a monochrome screen has no colour, border included.
inline int ShownBorder(const pc::TextScreen& s) { return s.monochrome ? 0 : s.border & 15; }

// Draws the visible page into pixels (kPixelWidth x kPixelHeight). blinkOn: the blinking
// characters show now; cursorOn: the cursor shows now (when it is visible at all).
void RenderScreen(const pc::TextScreen& screen, const pc::Font& font, bool blinkOn, bool cursorOn,
                  uint32_t* pixels);

// Draws the cells firstCol..lastCol of one row of the visible page, each of the adapter's pixels
// as a square of scale x scale, into 32-bit pixels: origin is where the screen's top left pixel
// goes, pitch the pixels from one line to the next, palette the 16 colours as pixel values.
void RenderCells(const pc::TextScreen& screen, const pc::Font& font, bool blinkOn, bool cursorOn,
                 int row, int firstCol, int lastCol, const uint32_t* palette, int scale,
                 uint32_t* origin, ptrdiff_t pitch);

// Whether the visible page has a cell whose look depends on the blink phase.
bool HasBlinkingCells(const pc::TextScreen& screen);

// What a window last showed, cell by cell, so that the next frame draws only the cells that look
// different: another character or colour, a blink phase that shows, the cursor come or gone.
class ShownCells {
 public:
  struct Span {
    int first = -1, last = -1;  // columns; first is -1 when nothing in the row changed
    bool Empty() const { return first < 0; }
  };
  using Rows = std::array<Span, pc::TextScreen::kRows>;

  // The window's pixels are gone or unknown (new window surface, exposure): draw everything.
  void Invalidate() { valid_ = false; }
  // Compares the screen as it looks now with what was shown last, and takes it as shown. True
  // when the whole window must be drawn (the first frame, after Invalidate, a new font, column
  // mode or border); otherwise rows holds, row by row, the span of cells that changed.
  bool Next(const pc::TextScreen& screen, const pc::Font& font, bool blinkOn, bool cursorOn,
            Rows& rows);

 private:
  std::array<uint32_t, pc::TextScreen::kColumns * pc::TextScreen::kRows> looks_{};
  bool valid_ = false;
  uint64_t font_ = 0;
  int columns_ = 0;
  int border_ = 0;
};

}  // namespace frontends
