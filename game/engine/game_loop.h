#pragma once

namespace game {
struct Game;
// Runs the current board until endPlay; the caller sets playElement and paused first.
void GameLoop(Game& g, bool transition);
}  // namespace game
