#pragma once
// The shared pieces of the editor's dialogs: boxes, centred text, menu entries,
// the text field, the yes/no box and the four pickers. Every picker saves the
// work page on entry and restores it on exit. Rows and columns are 1-based.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/state/editor.h"

namespace editor {

// Attribute of a foreground 0..31 (16..31 blinking) on a background 0..7, and
// back.
uint8_t ComposeColour(int foreground, int background);
void SplitColour(uint8_t attr, int &foreground, int &background);

void DrawBox(Editor &e, int top, int left, int bottom, int right, uint8_t light, uint8_t corner,
             uint8_t dark, uint8_t background);
void DrawPlainBox(Editor &e, int top, int left, int bottom, int right, uint8_t attr);
// Where text of this length starts when centred: column 31 - len/2, rounded.
int CentredColumn(size_t length);
// Text starting at that column.
void CentreText(Editor &e, int row, std::string_view text, uint8_t attr);
void MenuEntry(Editor &e, int row, std::string_view key, std::string_view label);
// One-line editor of at most maxLength characters at (row, col) in attr. An
// empty allowed string allows 32..255. Returns the text, or the single
// character 27 for Esc.
std::string TextField(Editor &e, int row, int col, int maxLength, std::string_view preset,
                      std::string_view allowed, uint8_t attr);
// The characters a file name may be typed with.
constexpr std::string_view kFileNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.\\~!@#$%^&{}-_";
// A name typed without an extension gets the one of what is saved (".OVV"),
// in small letters when the name is typed in small letters only.
std::string NameWithExtension(std::string_view name, std::string_view extension);
// The file name box of the save commands: the title centred on row 11 and a
// 12-character field at row 13, column 25, preset with `preset`. The empty
// string for Esc or no name; a name without an extension gets `extension`,
// but for the name offered when it is a file that is there.
std::string AskFileName(Editor &e, std::string_view title, std::string_view preset,
                        std::string_view extension);
// The file name box of the program and font editors: "Type filename:" with a
// default; the empty string for Escape or no name. A name typed without an
// extension gets `extension`.
std::string PromptFileName(Editor &e, std::string_view defaultName, std::string_view extension);
// The red box of an edit that cannot be made: "ERROR:", the message and the
// advice centred on rows 12 to 14; waits for one key.
void ErrorBox(Editor &e, std::string_view message, std::string_view advice);
// "Are you sure? (Y/N)": 'Y' or 'N'.
char AskYesNo(Editor &e);
// A question ending in "(Y/N)" in a box of its own width on row 12: true for Y
// or a click on its Y, false for N, Esc or a click on its N. The work page
// comes back as it was (kept meanwhile on the saved page).
bool AskYesNoBox(Editor &e, const std::string &question);
// Board index, -1 for Esc, -2 for "(Add board)". Mode 1: board switch, 2: board
// exit, else plain.
int BoardPicker(Editor &e, int start, int mode);
// The chosen file's name, padded with spaces to 12 characters (a longer name
// whole), or empty. Names longer than 12 characters are listed cut, with a
// mark at the cut.
std::string FilePicker(Editor &e, std::string_view pattern);
// A name in exactly `width` cells: padded with blanks, or cut with a mark in
// its last cell when it is longer.
std::string ShownName(std::string_view name, int width);
uint8_t CharacterPicker(Editor &e, uint8_t start);
// The same, with nothing for Esc or a click outside (where CharacterPicker
// gives start back).
std::optional<uint8_t> PickCharacter(Editor &e, uint8_t start);
uint8_t ColourPicker(Editor &e, uint8_t start);

}  // namespace editor
