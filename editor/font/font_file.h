#pragma once
// Font programs (a loader block followed by the 3584-byte font string) and the
// standard font.
#include <array>
#include <cstdint>
#include <string>

#include "editor/state/editor.h"

namespace editor {

using FontString = std::array<uint8_t, kFontBytes>;

// The standard font becomes both the standard and the current font: the
// folder's STANDARD.CHR when it holds a whole font (true), else the one the
// program carries (false).
bool ReadStandardFont(Editor &e);
// The font string of a font program of any length (the 3584 bytes ending one
// byte before the end).
bool ReadFontProgram(Editor &e, const std::string &fileName, FontString &out, std::string &message);
// A 5027-byte font program holding font. False with message on failure (the old
// file stays).
bool WriteFontProgram(Editor &e, const std::string &fileName, const FontString &font,
                      std::string &message);
// The 14 rows of one glyph of a font string.
const uint8_t *GlyphOf(const FontString &font, uint8_t ch);
// Installs the current font string in the display adapter; a single glyph at
// once.
void LoadFontToAdapter(Editor &e);
void LoadGlyphToAdapter(Editor &e, uint8_t ch);
void SetFontVideoMode(Editor &e);

}  // namespace editor
