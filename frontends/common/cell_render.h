#pragma once
// The text screen drawn as pixels, the way the adapter draws it: 8x14 cells, 640x350.
#include <cstdint>

#include "pc/font.h"
#include "pc/text_screen.h"

namespace frontends {

constexpr int kCellWidth = 8, kCellHeight = pc::Font::kHeight;
constexpr int kPixelWidth = pc::TextScreen::kColumns * kCellWidth;   // 640
constexpr int kPixelHeight = pc::TextScreen::kRows * kCellHeight;    // 350

// The 16 text colours as 0xAARRGGBB.
extern const uint32_t kPalette[16];

// The adapter's blink: characters blink every 32 frames at 70 Hz, the cursor twice as fast.
constexpr double kBlinkHalfPeriod = 16.0 / 70.0;
constexpr double kCursorHalfPeriod = 8.0 / 70.0;

// Draws the visible page into pixels (kPixelWidth x kPixelHeight). blinkOn: the blinking
// characters show now; cursorOn: the cursor shows now (when it is visible at all).
void RenderScreen(const pc::TextScreen& screen, const pc::Font& font, bool blinkOn, bool cursorOn, uint32_t* pixels);

// Whether the visible page has a cell whose look depends on the blink phase.
bool HasBlinkingCells(const pc::TextScreen& screen);

}  // namespace frontends
