#pragma once
// The pitches of the object language's notes, shared by the game's tune player
// and the world editor's music test player so that both sound a tune alike.
#include <array>
#include <cmath>
#include <cstdint>

namespace common {

// Semitone of each note letter A..G within its octave (C is 0).
inline constexpr std::array<int, 7> kNoteOffsets{9, 11, 0, 2, 4, 5, 7};

// Entry octave * 16 + semitone holds the frequency in hertz for octaves 1..15;
// entries 12..15 of every octave (and all of octave 0) are 0. Each octave
// starts at 32 * 2^octave and climbs by twelfth roots of two, cut to whole
// hertz.
inline std::array<uint16_t, 256> BuildNoteTable() {
  std::array<uint16_t, 256> table{};
  const double semitone = std::exp2(1.0 / 12.0);
  for (int octave = 1; octave <= 15; ++octave) {
    double hz = 32.0 * std::exp2(octave);
    for (int note = 0; note < 12; ++note) {
      table[static_cast<size_t>(octave * 16 + note)] =
          static_cast<uint16_t>(static_cast<uint64_t>(hz) & 0xFFFF);
      hz *= semitone;
    }
  }
  return table;
}

}  // namespace common
