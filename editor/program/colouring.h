#pragma once
// How a program line reads in the object language, as colours: the kind of
// line, and for a command whether its arguments have a shape the editor knows.
// Only draws; never changes a program.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

// Text attributes of the program editor (foreground on blue unless said).
namespace ink {
constexpr uint8_t Cyan = 0x13, Grey = 0x17, LightBlue = 0x19, LightGreen = 0x1A, LightCyan = 0x1B,
                  LightMagenta = 0x1D, Yellow = 0x1E, White = 0x1F;
constexpr uint8_t LabelMark = 0x0E, LabelKnown = 0x0B, LabelOther = 0x03;
// Cells a line leaves unwritten keep the window's own blank on blue.
constexpr uint8_t Unwritten = 0x10;
}  // namespace ink

// Width of a program line as the editor lays it out; label bars reach it.
constexpr int kLineWidth = 42;

struct ColourCell {
  uint8_t ch;
  uint8_t attr;
};

// A run of characters of one attribute.
struct ColourRun {
  std::string text;
  uint8_t attr;
  bool operator==(const ColourRun &) const = default;
};

// The cells of one line (line index 0 is the program's first line, where "@"
// names the object). Label lines come back padded to kLineWidth cells.
std::vector<ColourCell> ColourCells(std::string_view line, int lineIndex);
// The same, with neighbouring cells of one attribute joined.
std::vector<ColourRun> ColourRuns(std::string_view line, int lineIndex);
// Draws the line's cells from (row, col) on the work page, at most maxCells.
void ColourLine(Editor &e, int row, int col, std::string_view line, int lineIndex, int maxCells);

// Number (1 based) of the first argument shape a command ("#" and its words)
// has, or 0 when it has none the editor knows.
int RecognisedCommand(std::string_view command);

// A movement prefix ("/" or "?") is read from just after its character: the
// position of the separator that ends a valid direction (possibly text.size()),
// or nothing when the direction is not valid.
std::optional<size_t> MovementEnd(std::string_view text, size_t start);

}  // namespace editor
