/*
 * Keeps the glyph table as one flat array; whatever changes it also raises version, so a changed
 * number means the glyphs may differ.
 */
#include "pc/font.h"

#include <cstring>

namespace pc {

Font::Font() { Reset(); }

void Font::Reset() { Set(kStandardFont); }

void Font::Set(const uint8_t* table) {
  std::memcpy(glyphs_.data(), table, kBytes);
  ++version;
}

void Font::SetGlyph(uint8_t ch, const uint8_t* rows) {
  std::memcpy(glyphs_.data() + ch * kHeight, rows, kHeight);
  ++version;
}

std::vector<uint8_t> Font::TableOfFile(const std::vector<uint8_t>& bytes) {
  if (bytes.size() == static_cast<size_t>(kBytes)) return bytes;
  if (bytes.size() != kProgramBytes) return {};
  // Never null after the size check: the table starts at 5027 - 1 - 3584 = 1442.
  const uint8_t* table = ProgramTable(bytes);
  return std::vector<uint8_t>(table, table + kBytes);
}

}  // namespace pc
