/*
 * Converts clipboard text between UTF-8 and code page 437, handling line ends and tabs before the
 * character table is consulted.
 */
#include "pc/clipboard.h"

#include "pc/cp437.h"

namespace pc {

std::string PastedText(std::string_view utf8) {
  const auto decoded = DecodeUtf8(std::string(utf8));
  // One invalid sequence empties the whole paste.
  if (!decoded) return {};
  std::string out;
  for (size_t i = 0; i < decoded->size(); ++i) {
    const char32_t c = (*decoded)[i];
    if (c == '\r' || c == '\n') {
      // CR LF is one line end.
      if (c == '\r' && i + 1 < decoded->size() && (*decoded)[i + 1] == '\n') ++i;
      out += '\r';
      continue;
    }
    if (c == '\t') {
      out += '\t';
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    if (const auto ch = FromUnicode(c)) out += static_cast<char>(*ch);
  }
  return out;
}

std::string CopiedText(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) {
    // A plain char may be signed, and bytes from 0x80 up would then index kCp437 with a negative
    // number.
    const auto b = static_cast<uint8_t>(c);
    if (b == '\r')
      out += '\n';
    else if (b == '\t')
      out += '\t';
    else
      AppendUtf8(out, kCp437[b]);
  }
  return out;
}

}  // namespace pc
