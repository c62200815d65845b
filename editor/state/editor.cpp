/*
 * Moves signed 16-bit fields in and out of a stat's raw bytes; an empty slot reads as 0.
 */
#include "editor/state/editor.h"

namespace editor {

int16_t StatWord(const StatBytes &s, int offset) {
  // In a 33-byte record the last offset that passes is 31.
  if (offset < 0 || static_cast<size_t>(offset) + 2 > s.size()) return 0;
  return static_cast<int16_t>(s[offset] | s[offset + 1] << 8);
}

void SetStatWord(StatBytes &s, int offset, int16_t value) {
  if (offset < 0 || static_cast<size_t>(offset) + 2 > s.size()) return;
  s[offset] = static_cast<uint8_t>(value & 0xFF);
  s[offset + 1] = static_cast<uint8_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
}

}  // namespace editor
