#pragma once

namespace game {
struct Game;
// Runs the current board until endPlay; the caller sets playElement and paused first.
void GameLoop(Game& g, bool transition);
// The clocks the player's tick runs at its end, in this order: the torch, the energizer and the
// board's time limit.
void PlayerCountdowns(Game& g);
// The player's end-game question (the player's code): sets endPlay when the game should end.
void EndGamePrompt(Game& g);
}  // namespace game
