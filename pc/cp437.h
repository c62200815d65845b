#pragma once
// Code page 437 as Unicode: what each character byte of the text screen looks like.
#include <cstdint>
#include <optional>
#include <string>

namespace pc {

// The Unicode character shown for each of the 256 screen characters. 0 shows as a space and
// 255 as a no-break space, as both are blank cells on the PC.
extern const char32_t kCp437[256];

// The screen character showing a Unicode character, if code page 437 has one.
std::optional<uint8_t> FromUnicode(char32_t c);

// Appends the UTF-8 form of c.
void AppendUtf8(std::string& out, char32_t c);

// Decodes UTF-8 text into code points; nothing when it is not valid UTF-8.
std::optional<std::u32string> DecodeUtf8(const std::string& text);

}  // namespace pc
