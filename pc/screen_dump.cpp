/*
 * Turns the visible page into text in two passes over the cells, characters first and then
 * attributes, changing nothing on the screen.
 */
#include "pc/screen_dump.h"

#include "pc/cp437.h"

namespace pc {

std::string DumpScreen(const TextScreen& screen) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(TextScreen::kRows * (TextScreen::kColumns * 5 + 2));
  // Passed explicitly, because the default page argument would read the write page instead.
  const int page = screen.visiblePage;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int col = 0; col < TextScreen::kColumns; ++col)
      AppendUtf8(out, kCp437[screen.Char(col, row, page)]);
    out += '\n';
  }
  out += '\n';
  for (int row = 0; row < TextScreen::kRows; ++row) {
    for (int col = 0; col < TextScreen::kColumns; ++col) {
      const uint8_t a = screen.Attr(col, row, page);
      // High half first: attribute 0x1F prints as 1F.
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

}  // namespace pc
