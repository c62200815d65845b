#include "tools/worldsrc/element_names.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace worldsrc {

namespace {

constexpr std::array<const char*, 54> kNames = {
    "Empty",     "BoardEdge", "Messenger",   "Monitor",   "Player",      "Ammo",       "Torch",
    "Gem",       "Key",       "Door",        "Scroll",    "Passage",     "Duplicator", "Bomb",
    "Energizer", "Star",      "Clockwise",   "Counter",   "Bullet",      "Water",      "Forest",
    "Solid",     "Normal",    "Breakable",   "Boulder",   "SliderNS",    "SliderEW",   "Fake",
    "Invisible", "BlinkWall", "Transporter", "Line",      "Ricochet",    "BlinkRayH",  "Bear",
    "Ruffian",   "Object",    "Slime",       "Shark",     "SpinningGun", "Pusher",     "Lion",
    "Tiger",     "BlinkRayV", "Head",        "Segment",   "E46",         "TextBlue",   "TextGreen",
    "TextCyan",  "TextRed",   "TextPurple",  "TextBrown", "TextWhite"};

bool SameWord(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return i == a.size() && b[i] == 0;
}

std::optional<uint8_t> Number(const std::string& digits) {
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  const long v = std::strtol(digits.c_str(), nullptr, 10);
  if (v > 255) return std::nullopt;
  return static_cast<uint8_t>(v);
}

}  // namespace

std::string ElementName(uint8_t id) {
  if (id < kNames.size()) return kNames[id];
  return "E" + std::to_string(id);
}

std::optional<uint8_t> ElementByName(const std::string& word) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (SameWord(word, kNames[i])) return static_cast<uint8_t>(i);
  if (!word.empty() && (word[0] == 'E' || word[0] == 'e')) return Number(word.substr(1));
  return Number(word);
}

}  // namespace worldsrc
