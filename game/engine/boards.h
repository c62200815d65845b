#pragma once
// Making and switching boards of the one world in memory.
#include <cstdint>

namespace game {

struct Game;

void ClearBoard(Game& g);
void NewWorld(Game& g);
void PackBoard(Game& g);
void UnpackBoard(Game& g, int16_t n);
void ChangeBoard(Game& g, int16_t n);
void FreeWorld(Game& g);

}  // namespace game
