#pragma once
// The object language's readers of program text, inline for the interpreter's command loop.
// Each works on a ProgramText taken once: nothing changes a program while a character, a word,
// a number or a line of it is read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "game/game.h"
#include "game/oop/oop.h"

namespace game::reading {

constexpr size_t kWordLimit = 20;
constexpr uint8_t kCarriageReturn = 13;

inline uint8_t Upper(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c;
}
inline bool IsWordChar(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '_';
}
inline bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// ProgramLength: the stat's programLength, but never past the block or kProgramLimit; 0 for an
// index outside the stat list.
inline int16_t UsableLength(const Game& g, int16_t statId) {
  if (statId < 0 || statId > std::min<int>(g.world.board.statCount, kMaxStat)) return 0;
  const Stat& s = g.world.board.stats[statId];
  if (!s.program || s.programLength <= 0) return 0;
  const size_t usable = std::min<size_t>(s.program->size(), static_cast<size_t>(kProgramLimit));
  return static_cast<int16_t>(std::min<size_t>(static_cast<size_t>(s.programLength), usable));
}

struct ProgramText {
  ProgramText(const Game& g, int16_t statId) : length(UsableLength(g, statId)) {
    if (length > 0) bytes = g.world.board.stats[statId].program->data();
  }
  // The byte at the position and a step on, or 0 past either end. The readers work on a copy
  // of the position, which their stores cannot alias.
  uint8_t Next(int& position) const {
    if (position < 0 || position >= length) return 0;
    return bytes[position++];
  }
  const uint8_t* bytes = nullptr;
  int length = 0;
};

// ReadChar.
inline void Char(Game& g, const ProgramText& text, int16_t& at) {
  int position = at;
  g.oop.oopChar = text.Next(position);
  at = static_cast<int16_t>(position);
}

// ReadWord.
inline void Word(Game& g, const ProgramText& text, int16_t& at) {
  int position = at;
  // The word is gathered in three numbers, not in a buffer of bytes that would be read back
  // whole: that read would wait for every byte stored.
  uint64_t first = 0, second = 0, third = 0;
  size_t kept = 0;
  uint8_t c = 0;
  do {
    c = text.Next(position);
  } while (c == ' ');
  c = Upper(c);
  if (!IsDigit(c)) {
    while (IsWordChar(c)) {
      if (kept < kWordLimit) {
        const uint64_t placed = static_cast<uint64_t>(c) << (8 * (kept % 8));
        if (kept < 8)
          first |= placed;
        else if (kept < 16)
          second |= placed;
        else
          third |= placed;
        ++kept;
      }
      c = Upper(text.Next(position));
    }
  }
  if (position > 0) --position;
  at = static_cast<int16_t>(position);
  g.oop.oopChar = c;
  g.oop.oopWord.assign(first, second, third, kept);
}

// ReadNumber: more than five digits, or a value above 32767, gives 32767; a number never wraps
// negative.
inline void Number(Game& g, const ProgramText& text, int16_t& at) {
  int position = at;
  uint8_t c = 0;
  do {
    c = text.Next(position);
  } while (c == ' ');
  bool any = false;
  int32_t value = 0;
  while (IsDigit(c)) {
    any = true;
    value = std::min<int32_t>(value * 10 + (c - '0'), std::numeric_limits<int16_t>::max());
    c = text.Next(position);
  }
  if (position > 0) --position;
  at = static_cast<int16_t>(position);
  g.oop.oopChar = c;
  g.oop.oopValue = any ? static_cast<int16_t>(value) : int16_t{-1};
}

// SkipLine.
inline void Line(Game& g, const ProgramText& text, int16_t& at) {
  int position = at;
  uint8_t c = 0;
  do {
    c = text.Next(position);
  } while (c != 0 && c != kCarriageReturn);
  at = static_cast<int16_t>(position);
  g.oop.oopChar = c;
}

}  // namespace game::reading
