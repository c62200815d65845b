#pragma once
// The Fade tool, and its fade patterns: the built-in speckle and the pictures
// of FADES.DAT, a text file of records (a name line, then ten row lines).
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

// F: the Fade tool over a rectangle chosen on the board.
void FadeTool(Editor &e);
// Fills exactly these cells (column, row) with a chosen fade or speckle.
void FadeCells(Editor &e, const std::vector<std::pair<int, int>> &cells);

constexpr int kFadeSize = 10;           // a picture is 10 x 10 characters
constexpr size_t kFadeNameLength = 20;  // longer names are cut
constexpr int kMaxFades = 999;          // records read from one file at most

struct FadePattern {
  std::string name;
  std::array<std::string, kFadeSize> rows;  // each exactly 10 characters
};

// What reading FADES.DAT came to, beyond the patterns it gave.
enum class FadesNote {
  None,
  Missing,     // no such file: only the speckle is offered
  Unreadable,  // the file is there but could not be read
  Empty,       // the file holds no record
  Cut,         // the last record ends before its ten rows
  TooMany,     // records past kMaxFades were left out
};

// The records of a FADES.DAT image, in file order. A line that begins with "*"
// where a name is expected is a comment; names are cut to 20 characters, rows
// padded with spaces or cut to 10. A record that ends before its tenth row is
// left out (trailing blank lines are no record at all). Byte 26 ends the text.
FadesNote ParseFades(const std::vector<uint8_t> &bytes, std::vector<FadePattern> &out);

// The speckle (index 0) followed by the records of FADES.DAT, read afresh from
// the current directory, or from the installed data when it is not there.
std::vector<FadePattern> ReadFadePatterns(Editor &e, FadesNote &note);

// The line shown in the dialog for a note; empty for None.
std::string FadesNoteText(FadesNote note);

}  // namespace editor
