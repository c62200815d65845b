#pragma once
// The game's built-in board editor.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/records.h"

namespace game {

struct Game;

struct ElementMemoryRecord {
  uint8_t p1 = 4, p2 = 4, p3 = 0;
  int16_t stepX = 0, stepY = -1;
};

constexpr int kEditorModeOff = 0, kEditorModeDraw = 1, kEditorModeText = 2;

struct EditorState {
  std::array<ElementMemoryRecord, 54> elementMemory{};
  bool modified = false;

  int16_t cursorX = 30, cursorY = 12;
  int16_t mode = kEditorModeOff;
  int16_t patternIndex = 1;  // 1..5 a pattern, 6 the copy buffer
  int16_t colour = 14;       // 9..15
  // The copy buffer: the last thing picked up with Enter or placed from a menu.
  Tile copyTile{0, 15};
  bool copyIsStat = false;
  Stat copyStat{};
  int16_t blinkPhase = 0;
  int16_t blinkStamp = 0;
  bool quit = false;
};

void ResetElementMemory(Game& g);
void RunEditor(Game& g);

// The editor state to its start values (cursor, mode, pattern, colour, copy buffer).
void ResetEditorState(Game& g);

// Tools on the current board.
bool PrepareCell(Game& g, int16_t x, int16_t y);
bool RoomForStat(Game& g, int16_t x, int16_t y);
void RedrawAround(Game& g, int16_t x, int16_t y);
void Plot(Game& g, int16_t x, int16_t y);
void SetCell(Game& g, int16_t x, int16_t y, ElementId element, uint8_t colour);
void FloodFill(Game& g, int16_t x, int16_t y, Tile target);

// The element menus: category 1 items (F1), 2 creatures (F2), 3 terrain (F3).
void ElementMenu(Game& g, int16_t category);
// The attribute an element's colour code is placed with, for editor colour c.
uint8_t PlacingColour(uint8_t code, int16_t c);
// The attribute a menu shows an element's glyph in.
uint8_t MenuColour(uint8_t code, int16_t c);

// The stat dialog and its parameter prompts.
void EditStat(Game& g, int16_t statId);
void EditParameters(Game& g, int16_t statId, bool editMode);

// Offers to save a changed world; afterwards inputKey is Escape when the user cancelled.
void SaveFirst(Game& g);
void DrawEditorSidebar(Game& g);
void DrawEditorModeLine(Game& g);
void RedrawEditorScreen(Game& g);
// One pass of the key table for an (upper-cased) key.
void EditorCommand(Game& g, uint8_t key);

// Dialogs.
void AddBoard(Game& g);
std::string BoardName(Game& g, int16_t n, bool noneForZero);
// The chosen board, boardCount + 1 for "Add New Board", 0 on Escape (g.windows.cancelled set).
int16_t BoardPicker(Game& g, const std::string& title, int16_t current, bool noneForZero);
void BoardInfoDialog(Game& g);
void TransferBoard(Game& g);
void EditProgram(Game& g, int16_t statId, const std::string& title);
void EditTextFile(Game& g);

// The longest program text a stat can carry (programLength is a signed 16-bit count).
constexpr int kMaxProgramLength = 32767;
// The program text of the line editor's lines, each ended by a carriage return. Whole lines are
// kept while the text stays within kMaxProgramLength; kept tells how many.
std::vector<uint8_t> ProgramFromLines(const std::vector<std::string>& lines, int lineCount,
                                      int& kept);

}  // namespace game
