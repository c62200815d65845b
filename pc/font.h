#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pc {

// The 256 glyphs of 8x14 pixels the text adapter draws with: 14 bytes per character, top row
// first, most significant bit on the left.
class Font {
 public:
  static constexpr int kHeight = 14;
  static constexpr int kBytes = 256 * kHeight;  // 3584
  // A font program as the world editor writes it: loader block, glyph table, one zero byte.
  static constexpr size_t kProgramBytes = 5027;

  Font();  // the built-in standard font
  const uint8_t* Glyph(uint8_t ch) const { return glyphs_.data() + ch * kHeight; }
  void SetGlyph(uint8_t ch, const uint8_t* rows);
  void Set(const uint8_t* table);  // all 3584 bytes
  const std::array<uint8_t, kBytes>& Table() const { return glyphs_; }
  void Reset();  // back to the standard font
  uint64_t version = 0;

  // The glyph table in the bytes of a font file as --font and a world's font take it: a plain
  // kBytes table, or a font program of kProgramBytes. Empty for any other file.
  static std::vector<uint8_t> TableOfFile(const std::vector<uint8_t>& bytes);
  // The glyph table of a font program of any length: the kBytes ending one byte before its end.
  // Null when the bytes are too few to hold one.
  static const uint8_t* ProgramTable(const std::vector<uint8_t>& program) {
    return program.size() < static_cast<size_t>(kBytes) + 1
               ? nullptr
               : program.data() + program.size() - 1 - kBytes;
  }

 private:
  std::array<uint8_t, kBytes> glyphs_{};
};

// The standard font compiled into the programs (built from data/STANDARD.CHR).
extern const uint8_t kStandardFont[Font::kBytes];

}  // namespace pc
