#pragma once
// Words of the object language compared as numbers: a word of one to eight characters packed
// into 64 bits, first character lowest. Words hold no zero bytes, so two words have the same
// key exactly when they are the same. An empty word and a word longer than eight characters
// have the key 0, which no packed word has; longer words are compared as text.
#include <cstdint>
#include <string_view>

namespace game {

constexpr uint64_t WordKey(std::string_view word) {
  if (word.empty() || word.size() > 8) return 0;
  uint64_t key = 0;
  for (size_t i = 0; i < word.size(); ++i)
    key |= static_cast<uint64_t>(static_cast<uint8_t>(word[i])) << (8 * i);
  return key;
}

// The key of a word written in the code; one that cannot be packed does not compile.
consteval uint64_t Key(std::string_view word) {
  if (word.empty() || word.size() > 8) throw "a keyed word has one to eight characters";
  return WordKey(word);
}

}  // namespace game
