#pragma once
#include <array>
#include <string_view>

namespace common {

// Colour names of keys, doors, the object language and the editors
// (entries 1..7 name keys).
inline constexpr std::array<std::string_view, 8> ColourNames{"Black", "Blue",   "Green",  "Cyan",
                                                             "Red",   "Purple", "Yellow", "White"};

}  // namespace common
