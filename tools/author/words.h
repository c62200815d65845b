#pragma once
// The small pieces of wording the authors' tools share.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/colour_names.h"

namespace author {

// The board's exits in the order its info holds them.
inline constexpr std::array<const char*, 4> kExitNames = {"north", "south", "west", "east"};

inline std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// In double quotes, with '"' and '\' escaped.
inline std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A passage's colour as the game's colour names call it ("blue"): a passage shows its colour as
// the background of its tile.
inline std::string PassageColour(uint8_t colour) {
  return Lower(common::ColourNames[static_cast<size_t>((colour >> 4) & 7)]);
}

}  // namespace author
