#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace worldsrc {

// The word a source file uses for an element id: its name without spaces and signs (Lion,
// SliderNS), a word of the source's own for the elements the game leaves unnamed (BoardEdge,
// TextWhite); ids without an element are written E46, E54 .. E255.
std::string ElementName(uint8_t id);
// The id for a word (any case), or for a plain number 0..255.
std::optional<uint8_t> ElementByName(const std::string& word);

}  // namespace worldsrc
