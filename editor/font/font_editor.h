#pragma once
// The font editor's operations on one glyph (14 rows, bit 7 leftmost). Each
// decides every pixel from the glyph as it was before.
#include <array>
#include <cstdint>

#include "pc/font.h"

namespace editor {

using Glyph = std::array<uint8_t, pc::Font::kHeight>;

Glyph FlipGlyph(const Glyph &g);         // upside down
Glyph MirrorGlyph(const Glyph &g);       // left to right
Glyph NegativeGlyph(const Glyph &g);     // every pixel inverted
Glyph ShiftGlyphUp(const Glyph &g);      // the top row comes back at the bottom
Glyph ShiftGlyphDown(const Glyph &g);    // the bottom row comes back at the top
Glyph RotateGlyphLeft(const Glyph &g);   // the leftmost pixel comes back right
Glyph RotateGlyphRight(const Glyph &g);  // the rightmost pixel comes back left
// The pixels just outside the shape: clear ones with a set neighbour above,
// below, left or right (outside the cell counts as clear).
Glyph OutlineGlyph(const Glyph &g);
// Of every two set pixels touching corner to corner as in '/', the lower left
// one / the upper right one is cleared: thins rising strokes from below /
// above.
Glyph ClearLowerOfRisingPairs(const Glyph &g);
Glyph ClearUpperOfRisingPairs(const Glyph &g);

}  // namespace editor
