#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace game {

struct Game;

struct HighScoreEntry {
  std::string name;  // at most 50 characters
  int16_t score = -1;
};

struct HighScores {
  std::array<HighScoreEntry, 30> entries{};
};

void LoadHighScores(Game& g);
void SaveHighScores(Game& g);
void ShowHighScores(Game& g, int16_t current);
void NewHighScore(Game& g, int16_t score);

}  // namespace game
