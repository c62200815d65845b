#pragma once
// A world's high-score list: the table, its 1590-byte file (world name + ".OH"), the list window
// of the title menu and the entry of a new score when a game ends.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Game;

struct HighScoreEntry {
  std::string name;  // at most 50 characters
  int16_t score = -1;
};

struct HighScores {
  std::array<HighScoreEntry, 30> entries{};
};

// The world's table from its file; a missing or unreadable file gives an empty table.
void LoadHighScores(Game& g);
// Writes the table to its file; a failed write shows the disk error window.
void SaveHighScores(Game& g);
// The list window, pointer on line current; nothing when the table has no named entry.
void ShowHighScores(Game& g, int16_t current);
// Enters a score that earns a place, asking the player's name.
void NewHighScore(Game& g, int16_t score);

// The 1590-byte file: a table read from bytes (false and an empty table for a bad file), and back.
bool ParseHighScores(const std::vector<uint8_t>& bytes, HighScores& table);
std::vector<uint8_t> HighScoreBytes(const HighScores& table);
// Where a score would enter the table (1..30), or 0.
int16_t HighScorePlace(const HighScores& table, int16_t score);

}  // namespace game
