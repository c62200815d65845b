#pragma once
// A world's own font: the font program its header names, shown while that world is.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Game;

// After a world was read from the file at path (its bytes as read): the screen shows the font
// program its header names when that is in the world's own folder, else the standard font. A
// font given on the command line stays whatever the world names; a named font that is missing
// or no font program leaves the standard font and is told once on standard error.
void UseWorldFont(Game& g, const std::string& path, const std::vector<uint8_t>& file);
// A world without a font of its own (a new one): the standard font, unless the command line
// gave one.
void UseStandardFont(Game& g);

}  // namespace game
