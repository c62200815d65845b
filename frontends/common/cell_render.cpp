#include "frontends/common/cell_render.h"

namespace frontends {

const uint32_t kPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

namespace {

// The cursor's scan lines in a 14-line cell (the 0607h shape of an 8-line cell, scaled).
constexpr int kCursorTop = 12, kCursorBottom = 13;

}  // namespace

void RenderScreen(const pc::TextScreen& s, const pc::Font& font, bool blinkOn, bool cursorOn, uint32_t* pixels) {
  const bool narrow = s.columns == 40;
  const int columns = narrow ? 40 : pc::TextScreen::kColumns;
  const int scaleX = narrow ? 2 : 1;
  const int page = s.visiblePage;
  for (int row = 0; row < pc::TextScreen::kRows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const uint8_t ch = s.Char(col, row, page), attr = s.Attr(col, row, page);
      const uint32_t fg = kPalette[attr & 15];
      uint32_t bg = kPalette[(attr >> 4) & 7];
      bool showFg = true;
      if (attr & 0x80) {
        if (s.blinkEnabled) {
          showFg = blinkOn;
        } else {
          bg = kPalette[(attr >> 4) & 15];
        }
      }
      const bool cursorHere = s.cursorVisible && cursorOn && col == s.cursorCol && row == s.cursorRow;
      const uint8_t* glyph = font.Glyph(ch);
      for (int y = 0; y < kCellHeight; ++y) {
        uint8_t bits = showFg ? glyph[y] : 0;
        if (cursorHere && y >= kCursorTop && y <= kCursorBottom) bits = 0xFF;
        uint32_t* line = pixels + (row * kCellHeight + y) * kPixelWidth + col * kCellWidth * scaleX;
        for (int x = 0; x < kCellWidth; ++x) {
          const uint32_t colour = (bits & (0x80 >> x)) ? fg : bg;
          for (int k = 0; k < scaleX; ++k) line[x * scaleX + k] = colour;
        }
      }
    }
  }
}

bool HasBlinkingCells(const pc::TextScreen& s) {
  if (!s.blinkEnabled) return false;
  const int columns = s.columns == 40 ? 40 : pc::TextScreen::kColumns;
  for (int row = 0; row < pc::TextScreen::kRows; ++row)
    for (int col = 0; col < columns; ++col)
      if (s.Attr(col, row, s.visiblePage) & 0x80) return true;
  return false;
}

}  // namespace frontends
