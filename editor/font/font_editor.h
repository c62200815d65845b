#pragma once
// The font editor (Alt+C) on the current font string, and its operations on
// one glyph (14 rows, bit 7 leftmost).
#include <array>
#include <cstdint>

#include "editor/state/editor.h"
#include "pc/font.h"

namespace editor {

// Runs until Escape; every change reaches the font string and the adapter at
// once.
void FontEditor(Editor &e);

// The glyph operations: each decides every pixel from the glyph as it was
// before.

using GlyphRows = std::array<uint8_t, pc::Font::kHeight>;

GlyphRows FlipGlyph(const GlyphRows &g);         // upside down
GlyphRows MirrorGlyph(const GlyphRows &g);       // left to right
GlyphRows NegativeGlyph(const GlyphRows &g);     // every pixel inverted
GlyphRows ShiftGlyphUp(const GlyphRows &g);      // the top row comes back at the bottom
GlyphRows ShiftGlyphDown(const GlyphRows &g);    // the bottom row comes back at the top
GlyphRows RotateGlyphLeft(const GlyphRows &g);   // the leftmost pixel comes back right
GlyphRows RotateGlyphRight(const GlyphRows &g);  // the rightmost pixel comes back left
// The pixels just outside the shape: clear ones with a set neighbour above,
// below, left or right (outside the cell counts as clear).
GlyphRows OutlineGlyph(const GlyphRows &g);
// Of every two set pixels touching corner to corner as in '/', the lower left
// one / the upper right one is cleared: thins rising strokes from below /
// above.
GlyphRows ClearLowerOfRisingPairs(const GlyphRows &g);
GlyphRows ClearUpperOfRisingPairs(const GlyphRows &g);

}  // namespace editor
