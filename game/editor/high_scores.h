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

#include <vector>
namespace game {
// The 1590-byte file: a table read from bytes (false and an empty table for a bad file), and back.
bool ParseHighScores(const std::vector<uint8_t>& bytes, HighScores& table);
std::vector<uint8_t> HighScoreBytes(const HighScores& table);
// Where a score would enter the table (1..30), or 0.
int16_t HighScorePlace(const HighScores& table, int16_t score);
}  // namespace game
