#pragma once
// The game's built-in board editor.
#include <array>
#include <cstdint>
#include <string>

#include "game/world/records.h"

namespace game {

struct Game;

struct ElementMemoryRecord {
  uint8_t p1 = 4, p2 = 4, p3 = 0;
  int16_t stepX = 0, stepY = -1;
};

struct EditorState {
  std::array<ElementMemoryRecord, 54> elementMemory{};
  bool modified = false;
};

void ResetElementMemory(Game& g);
void RunEditor(Game& g);

}  // namespace game
