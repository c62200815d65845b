#pragma once
// The game's screen writer and video mode.
#include <cstdint>
#include <string>

namespace game {

struct Game;

struct VideoState {
  bool monochrome = false;
  int16_t columns = 80;
  uint8_t border = 0;
  bool cursorVisible = false;
};

// The only screen writer of the game: 0-based column and row; the text is cut to 80
// characters and runs on into the next row.
void WriteAt(Game& g, int16_t column, int16_t row, uint8_t attribute, const std::string& text);
bool ChooseVideoMode(Game& g);
void SetVideoMode(Game& g, int16_t columns, uint8_t border);
void RestoreVideo(Game& g);
void ShowCursor(Game& g);
void HideCursor(Game& g);
void SetBorder(Game& g, uint8_t colour);
// Copies count cells (char, attribute interleaved) from the screen into buffer, or back.
void SaveScreenRow(Game& g, int16_t column, int16_t row, int16_t count, uint8_t* buffer, bool restore);

}  // namespace game
