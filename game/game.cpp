/*
 * Builds the game on its machine and hooks in the editor through state.runEditor.
 */
#include "game/game.h"

namespace game {

Game::Game(pc::Machine& machine) : Platform(machine) { state.runEditor = RunEditor; }

}  // namespace game
