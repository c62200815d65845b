#pragma once
// The shared pieces of the editor's dialogs: boxes, centred text, menu entries,
// the text field, the yes/no box and the four pickers. Every picker saves the
// work page on entry and restores it on exit. Rows and columns are 1-based.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/core/editor.h"

namespace editor {

// Attribute of a foreground 0..31 (16..31 blinking) on a background 0..7, and
// back.
uint8_t ComposeColour(int foreground, int background);
void SplitColour(uint8_t attr, int &foreground, int &background);

void DrawBox(Editor &e, int top, int left, int bottom, int right, uint8_t light, uint8_t corner,
             uint8_t dark, uint8_t background);
void DrawPlainBox(Editor &e, int top, int left, int bottom, int right, uint8_t attr);
// Text starting at column 31 - len/2 (rounded).
void CentreText(Editor &e, int row, std::string_view text, uint8_t attr);
void MenuEntry(Editor &e, int row, std::string_view key, std::string_view label);
// One-line editor of at most maxLength characters at (row, col) in attr. An
// empty allowed string allows 32..255. Returns the text, or the single
// character 27 for Esc.
std::string TextField(Editor &e, int row, int col, int maxLength, std::string_view preset,
                      std::string_view allowed, uint8_t attr);
// "Are you sure? (Y/N)": 'Y' or 'N'.
char AskYesNo(Editor &e);
// Board index, -1 for Esc, -2 for "(Add board)". Mode 1: board switch, 2: board
// exit, else plain.
int BoardPicker(Editor &e, int start, int mode);
// The chosen 12-character slot (space padded), or empty.
std::string FilePicker(Editor &e, std::string_view pattern);
uint8_t CharacterPicker(Editor &e, uint8_t start);
uint8_t ColourPicker(Editor &e, uint8_t start);

}  // namespace editor
