/*
 * Turns the visible page of character and attribute pairs into 32-bit pixels, and works out
 * between frames which cells need drawing again. RenderScreen goes row by row through RenderCells,
 * which first resolves the cells with LookOf and then paints them scan line by scan line.
 * ShownCells::Next paints nothing: it packs each cell's look with LookKey and compares it with the
 * key kept from the previous call. Whatever LookOf takes from the screen must also show in
 * LookKey, or a changed cell would keep its old pixels.
 */
#include "frontends/common/cell_render.h"

#include <algorithm>
#include <cstring>

namespace frontends {

const uint32_t kPalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

namespace {

// The scan lines the cursor covers, within the cell.
int CursorTop(const pc::TextScreen& s) { return std::clamp(s.cursorStart, 0, kCellHeight); }
// The -1 lets a negative end match no scan line, as a start of kCellHeight does. A start greater
// than the end draws no cursor either; it doesn't wrap.
int CursorBottom(const pc::TextScreen& s) { return std::clamp(s.cursorEnd, -1, kCellHeight - 1); }

bool CursorHere(const pc::TextScreen& s, bool cursorOn, int col, int row) {
  return s.cursorVisible && cursorOn && col == s.cursorCol && row == s.cursorRow;
}

// How one cell looks, as the adapter decides it.
struct CellLook {
  uint32_t fg, bg;
  const uint8_t* glyph;
  bool showFg;      // false while a blinking character is blinked away
  bool cursorHere;  // the cursor's lines show in this cell now
};

CellLook LookOf(const pc::TextScreen& s, const pc::Font& font, bool blinkOn, bool cursorOn, int col,
                int row, const uint32_t* palette) {
  const uint8_t ch = s.Char(col, row, s.visiblePage), attr = s.Attr(col, row, s.visiblePage);
  CellLook look{palette[attr & 15], palette[(attr >> 4) & 7], font.Glyph(ch), true, false};
  if (attr & 0x80) {
    // Bit 7 means either blinking or a bright background: attribute 0x9E blinks on background 1
    // when blinking is enabled, and otherwise stands still on background 9.
    if (s.blinkEnabled) {
      look.showFg = blinkOn;
    } else {
      look.bg = palette[(attr >> 4) & 15];
    }
  }
  look.cursorHere = CursorHere(s, cursorOn, col, row);
  return look;
}

// The same look as one number, to compare with the last frame's.
uint32_t LookKey(const pc::TextScreen& s, bool blinkOn, bool cursorOn, int col, int row, uint8_t ch,
                 uint8_t attr) {
  // Kept in the key even while the character shows, because switching blinkEnabled also changes
  // the cell's background.
  const bool blinks = (attr & 0x80) && s.blinkEnabled;
  const bool cursorHere = CursorHere(s, cursorOn, col, row);
  // The cursor's lines matter only in its cell (0..14 and -1..13 fit in five bits each).
  const uint32_t shape = cursorHere ? static_cast<uint32_t>(CursorTop(s)) |
                                          static_cast<uint32_t>(CursorBottom(s) + 1) << 5
                                    : 0;
  // Character 0x41 with attribute 0x9E, blinking and without the cursor, gives 0x19E41 while shown
  // and 0x39E41 while blinked away. A steady cell ignores blinkOn, so a phase change doesn't
  // redraw it.
  return static_cast<uint32_t>(ch) | static_cast<uint32_t>(attr) << 8 |
         static_cast<uint32_t>(blinks) << 16 | static_cast<uint32_t>(blinks && !blinkOn) << 17 |
         static_cast<uint32_t>(cursorHere) << 18 | shape << 19;
}

}  // namespace

void RenderCells(const pc::TextScreen& s, const pc::Font& font, bool blinkOn, bool cursorOn,
                 int row, int firstCol, int lastCol, const uint32_t* palette, int scale,
                 uint32_t* origin, ptrdiff_t pitch) {
  firstCol = std::max(firstCol, 0);
  lastCol = std::min(lastCol, ShownColumns(s) - 1);
  // With the columns clamped first, the span is never longer than looks.
  if (row < 0 || row >= pc::TextScreen::kRows || firstCol > lastCol || scale < 1) return;
  // At scale 2, 40 columns give dot 4 and cells 32 pixels wide, 80 columns give 2 and 16; both
  // fill 1280 pixels.
  const int dot = scale * ShownCellWidth(s) / kCellWidth;  // pixels across for one of the font's
  const int cellWidth = kCellWidth * dot;
  const int spanWidth = (lastCol - firstCol + 1) * cellWidth;
  CellLook looks[pc::TextScreen::kColumns];
  for (int col = firstCol; col <= lastCol; ++col)
    looks[col - firstCol] = LookOf(s, font, blinkOn, cursorOn, col, row, palette);
  const int cursorTop = CursorTop(s), cursorBottom = CursorBottom(s);
  uint32_t* top =
      origin + static_cast<ptrdiff_t>(row) * kCellHeight * scale * pitch + firstCol * cellWidth;
  for (int y = 0; y < kCellHeight; ++y) {
    uint32_t* line = top + static_cast<ptrdiff_t>(y) * scale * pitch;
    uint32_t* out = line;
    for (int i = 0; i <= lastCol - firstCol; ++i) {
      const CellLook& c = looks[i];
      uint8_t bits = c.showFg ? c.glyph[y] : 0;
      // Comes after the blink test, so the cursor still shows over a character that is blinked
      // away.
      if (c.cursorHere && y >= cursorTop && y <= cursorBottom) bits = 0xFF;
      for (int x = 0; x < kCellWidth; ++x) {
        const uint32_t colour = (bits & (0x80 >> x)) ? c.fg : c.bg;
        out = std::fill_n(out, dot, colour);
      }
    }
    // Each scan line is painted once and then copied down for the remaining scale - 1 lines; at
    // scale 1 nothing is copied.
    for (int k = 1; k < scale; ++k)
      std::memcpy(line + k * pitch, line, static_cast<size_t>(spanWidth) * sizeof(uint32_t));
  }
}

void RenderScreen(const pc::TextScreen& s, const pc::Font& font, bool blinkOn, bool cursorOn,
                  uint32_t* pixels) {
  for (int row = 0; row < pc::TextScreen::kRows; ++row)
    RenderCells(s, font, blinkOn, cursorOn, row, 0, ShownColumns(s) - 1, kPalette, 1, pixels,
                kPixelWidth);
}

bool HasBlinkingCells(const pc::TextScreen& s) {
  if (!s.blinkEnabled) return false;
  const int columns = ShownColumns(s);
  const uint8_t* page = s.Page(s.visiblePage);
  // Rows lie kColumns cells apart even when 40 are shown, and the attribute is the second byte of
  // each pair.
  for (int row = 0; row < pc::TextScreen::kRows; ++row)
    for (int col = 0; col < columns; ++col)
      if (page[(row * pc::TextScreen::kColumns + col) * 2 + 1] & 0x80) return true;
  return false;
}

bool ShownCells::Next(const pc::TextScreen& s, const pc::Font& font, bool blinkOn, bool cursorOn,
                      Rows& rows) {
  const int columns = ShownColumns(s);
  // Keys hold neither glyph shapes nor palette values: a new font version forces a full draw here,
  // but a caller that changes its palette must call Invalidate.
  const bool full =
      !valid_ || font.version != font_ || columns != columns_ || ShownBorder(s) != border_;
  valid_ = true;
  font_ = font.version;
  columns_ = columns;
  border_ = ShownBorder(s);
  const uint8_t* page = s.Page(s.visiblePage);
  for (int row = 0; row < pc::TextScreen::kRows; ++row) {
    Span& span = rows[row];
    span = Span{};
    uint32_t* shown = looks_.data() + row * pc::TextScreen::kColumns;
    const uint8_t* cells = page + row * pc::TextScreen::kColumns * 2;
    for (int col = 0; col < columns; ++col) {
      const uint32_t key =
          LookKey(s, blinkOn, cursorOn, col, row, cells[col * 2], cells[col * 2 + 1]);
      // A full pass stores every shown key, equal or not, so its spans cover whole rows.
      if (key == shown[col] && !full) continue;
      shown[col] = key;
      // One span covers all changes in the row: changes in columns 3 and 70 give 3..70, unchanged
      // cells between included.
      if (span.first < 0) span.first = col;
      span.last = col;
    }
  }
  return full;
}

}  // namespace frontends
