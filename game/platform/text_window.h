#pragma once
// Framed scrollable text windows: help files, scrolls, object messages, lists, the line editor.
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/pstring.h"

namespace game {

struct Game;

constexpr int kMaxWindowLines = 1024;

struct TextWindow {
  std::vector<std::string> lines;  // each at most 50 characters; at most kMaxWindowLines
  int16_t lineCount = 0;
  int16_t current = 1;
  std::string linkResult;  // at most 20 characters
  std::string title;       // at most 50 characters
  std::string fileName;    // at most 50 characters
  std::vector<uint8_t> savedScreen;
};

// The program-wide window area and the strings built from it.
struct WindowState {
  int16_t x = 5, y = 3, w = 50, h = 18;
  std::string innerBlank, rule, topBorder, bottomBorder, separator, sideBlank, pointerRow, dottedRow;
  bool cancelled = false;
};

void SetWindowArea(Game& g, int16_t x, int16_t y, int16_t w, int16_t h);
void InitWindow(TextWindow& window);
void AddLine(TextWindow& window, const std::string& text);
void ClearWindow(TextWindow& window);
void OpenWindow(Game& g, TextWindow& window);
void CloseWindow(Game& g, TextWindow& window);
void RunWindow(Game& g, TextWindow& window, bool selectMode, bool showHints);
void EditWindow(Game& g, TextWindow& window);
void LoadTextFile(Game& g, const std::string& name, TextWindow& window);
void SaveTextFile(Game& g, const std::string& name, TextWindow& window);
void PrintWindow(Game& g, TextWindow& window);
void ShowHelpFile(Game& g, const std::string& name, const std::string& title);
void FillWindowFromProgram(Game& g, int16_t statId, TextWindow& window);

}  // namespace game
