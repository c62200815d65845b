#pragma once
// The DOS program at the head of every font program: run, it installs the glyph
// table that follows it as the screen font. Built from
// tools/fontloader/fontload.asm; kept as data/FONTLOAD.BIN.
#include <cstdint>

namespace editor {

constexpr int kFontLoaderBytes = 1442;
extern const uint8_t kFontLoader[kFontLoaderBytes];

}  // namespace editor
