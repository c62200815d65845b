#pragma once
#include <array>
#include <cstdint>

#include "game/world/records.h"

namespace game {

struct Game;

// The game loop's state, owned by the engine.
struct GameState {
  ElementId playElement = 4;
  bool paused = false;
  bool endPlay = false;
  int16_t tickCounter = 0;
  int16_t currentStat = 0;
  int16_t tickInterval = 8;
  int16_t tickStamp = 0;
  int16_t gameSpeed = 4;
  int16_t startBoard = 0;
  bool firstEntry = true;
  bool pauseBlinkOn = false;  // phase of the paused player's blink
  // The built-in editor, which the title menu's E enters. It is built on the engine, so the
  // engine reaches it only through this entry, which the whole game sets (game.cpp).
  void (*runEditor)(Game& g) = nullptr;
};

// State of the board operations (drawing, dissolve, messages).
struct BoardOpsState {
  bool forceVisible = false;  // draw every tile even on dark boards (the editor)
  // The dissolve order of the playfield cells, built once (BuildDissolveOrder).
  std::array<std::array<int16_t, 2>, kBoardWidth * kBoardHeight> dissolveOrder{};
  bool dissolveBuilt = false;
};

}  // namespace game
