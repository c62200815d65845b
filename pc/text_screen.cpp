/*
 * Keeps the text pages in one block of memory and counts changes in a version number, which tells
 * a frontend when to redraw. Reads and writes of single cells check the position first, and page
 * numbers are clamped to the existing pages.
 */
#include "pc/text_screen.h"

#include <algorithm>
#include <cstring>

namespace pc {

namespace {
bool Inside(int col, int row) {
  return col >= 0 && col < TextScreen::kColumns && row >= 0 && row < TextScreen::kRows;
}
int ClampPage(int page) { return std::clamp(page, 0, TextScreen::kPages - 1); }
}  // namespace

uint8_t TextScreen::Char(int col, int row, int page) const {
  if (!Inside(col, row)) return 0;
  // Two bytes per cell: column 3 of row 2 has its character at (2 * 80 + 3) * 2 = 326 and its
  // attribute at 327.
  return Page(page < 0 ? writePage : page)[(row * kColumns + col) * 2];
}

uint8_t TextScreen::Attr(int col, int row, int page) const {
  if (!Inside(col, row)) return 0;
  return Page(page < 0 ? writePage : page)[(row * kColumns + col) * 2 + 1];
}

void TextScreen::Put(int col, int row, uint8_t ch, uint8_t attr, int page) {
  if (!Inside(col, row)) return;
  uint8_t* cell = Page(page < 0 ? writePage : page) + (row * kColumns + col) * 2;
  // Rewriting the same cell leaves the version alone, so it causes no redraw.
  if (cell[0] == ch && cell[1] == attr) return;
  cell[0] = ch;
  cell[1] = attr;
  Touch();
}

void TextScreen::Clear(uint8_t attr, int page) {
  uint8_t* p = Page(page < 0 ? writePage : page);
  for (int i = 0; i < kColumns * kRows; ++i) {
    p[i * 2] = ' ';
    p[i * 2 + 1] = attr;
  }
  Touch();
}

// Writes through this pointer do not raise the version; the caller has to call Touch() for them to
// be noticed.
uint8_t* TextScreen::Page(int page) { return memory_.data() + ClampPage(page) * kPageBytes; }
const uint8_t* TextScreen::Page(int page) const {
  return memory_.data() + ClampPage(page) * kPageBytes;
}

void TextScreen::CopyPage(int from, int to) {
  // Compared after clamping, since pages 7 and 8 are both page 7 and memcpy must not be given
  // overlapping memory.
  if (ClampPage(from) == ClampPage(to)) return;
  std::memcpy(Page(to), Page(from), kPageBytes);
  Touch();
}

}  // namespace pc
