/*
 * Translates between element ids and the words a source text uses for them. A table with one word
 * for each id below kElementCount is built on first use, and both directions read it: ElementName
 * indexes it, ElementByName searches it without regard to case. Ids past the table are written as
 * E and the number, and ElementByName falls back to that form, or to a bare number, when no table
 * word matches.
 */
#include "tools/worldsrc/element_names.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "format/elements.h"

namespace worldsrc {

namespace {

using namespace common;

// A word for the elements the game gives no name; the others are called by their name.
const char* OwnWord(uint8_t id) {
  switch (id) {
    case kBoardEdge: return "BoardEdge";
    case kMessenger: return "Messenger";
    case kBlinkRayHorizontal: return "BlinkRayH";
    case kBlinkRayVertical: return "BlinkRayV";
    case kTextBlue: return "TextBlue";
    case kTextGreen: return "TextGreen";
    case kTextCyan: return "TextCyan";
    case kTextRed: return "TextRed";
    case kTextPurple: return "TextPurple";
    case kTextBrown: return "TextBrown";
    case kTextWhite: return "TextWhite";
    default: return nullptr;
  }
}

// The name's letters and digits ("Slider (NS)" is SliderNS), or E and the id for an element
// with neither a name nor a word of its own.
std::string WordOf(uint8_t id) {
  if (const char* own = OwnWord(id)) return own;
  std::string word;
  for (const char* c = format::ElementOf(id).name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) word += *c;
  return word.empty() ? "E" + std::to_string(id) : word;
}

// The table is a static local, filled by the first call, so the reference stays valid for the rest
// of the run.
const std::array<std::string, kElementCount>& Words() {
  static const std::array<std::string, kElementCount> words = [] {
    std::array<std::string, kElementCount> w;
    for (size_t id = 0; id < w.size(); ++id) w[id] = WordOf(static_cast<uint8_t>(id));
    return w;
  }();
  return words;
}

bool SameWord(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// At most three digits reach strtol, so it cannot overflow: 007 gives 7, 256 fails the range test,
// 1000 fails on length.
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
  if (id < kElementCount) return Words()[id];
  return "E" + std::to_string(id);
}

// The table is searched first, so a name that begins with E is matched whole before E46 is cut
// down to 46.
std::optional<uint8_t> ElementByName(const std::string& word) {
  const auto& words = Words();
  for (size_t i = 0; i < words.size(); ++i)
    if (SameWord(word, words[i])) return static_cast<uint8_t>(i);
  if (!word.empty() && (word[0] == 'E' || word[0] == 'e')) return Number(word.substr(1));
  return Number(word);
}

}  // namespace worldsrc
