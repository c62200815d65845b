#pragma once
// Code page 437 for the build tools: readable UTF-8 sources hold the box and shade characters the
// screen shows, and the tools store each as its code page 437 byte.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace tools {

// Code page 437 as Unicode: codes 1..31 and 127..255 (the rest are ASCII).
inline constexpr char32_t kLow[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
inline constexpr char32_t kHigh[129] = {
    0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB,
    0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3,
    0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB,
    0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E,
    0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565,
    0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590,
    0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9,
    0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

inline std::map<char32_t, uint8_t> Cp437Table() {
  std::map<char32_t, uint8_t> table;
  for (int i = 1; i < 32; ++i) table[kLow[i]] = static_cast<uint8_t>(i);
  for (int i = 0; i < 129; ++i) table[kHigh[i]] = static_cast<uint8_t>(127 + i);
  return table;
}

// Decodes one UTF-8 line into code page 437 bytes.
// On failure the result is false and why is printed, prefixed by the tool and the place.
inline bool ToCp437(const std::string& utf8, const std::map<char32_t, uint8_t>& table,
                    std::string& out, const char* tool, const std::string& where) {
  const auto Fail = [&](const char* what) {
    std::fprintf(stderr, "%s: %s: %s\n", tool, where.c_str(), what);
    return false;
  };
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    char32_t code = 0;
    size_t extra = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F, extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F, extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07, extra = 3;
    } else {
      return Fail("not UTF-8");
    }
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= utf8.size() || (static_cast<uint8_t>(utf8[i + k]) & 0xC0) != 0x80)
        return Fail("not UTF-8");
      code = (code << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    }
    i += extra + 1;
    if (code == '\t') return Fail("tab character (use spaces)");
    if (code >= 32 && code < 127) {
      out.push_back(static_cast<char>(code));
      continue;
    }
    const auto found = table.find(code);
    if (found == table.end()) return Fail("character without a code page 437 byte");
    out.push_back(static_cast<char>(found->second));
  }
  return true;
}

// One line of a source file in code page 437, with where it stands ("path:line") for messages.
struct SourceLine {
  std::string text;
  std::string where;
};

// Reads a UTF-8 source file (lines ended by LF or CR LF) into code page 437 lines. On failure the
// result is false and why is printed, prefixed by the tool and the place.
inline bool ReadCp437Lines(const std::string& path, const char* tool,
                           std::vector<SourceLine>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: %s: cannot be read\n", tool, path.c_str());
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto table = Cp437Table();
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    start = end + 1;
    SourceLine line{"", path + ":" + std::to_string(++number)};
    if (!ToCp437(raw, table, line.text, tool, line.where)) return false;
    lines.push_back(std::move(line));
  }
  return true;
}

}  // namespace tools
