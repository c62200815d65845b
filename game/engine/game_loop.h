#pragma once

namespace game {
struct Game;
// Runs the current board until endPlay; the caller sets playElement and paused first.
void GameLoop(Game& g, bool transition);
}  // namespace game

namespace game {
// The player's end-game question (the player's code): sets endPlay when the game should end.
void EndGamePrompt(Game& g);
}  // namespace game
