#pragma once
// `ovvworld check`: a world read and judged by the game's own code, before anyone plays it.
//
// Errors are what breaks play: a line of a program the game stops on with "ERR: " (or ignores),
// an exit to a board the world lacks, stats the game cannot keep apart or run, a board too large
// to save. Warnings are what may be meant but mostly is not: a message nobody receives, a passage
// that leads nowhere, a board nobody reaches.
#include <cstdint>
#include <string>
#include <vector>

namespace author {

enum class Severity { Error, Warning };

struct Finding {
  int board = 0;
  std::string title;  // the board's title, UTF-8
  int x = 0, y = 0;   // the cell (1..60, 1..25); 0, 0 for the board as a whole
  Severity severity = Severity::Error;
  std::string text;  // what is wrong and what to do, UTF-8
  bool HasCell() const { return x > 0 && y > 0; }
};

struct CheckReport {
  bool readable = false;
  std::string unreadable;         // why the game cannot read the file
  std::vector<Finding> findings;  // by board; on a board, the board's own first, then by cell
  bool HasErrors() const;
};

CheckReport CheckWorld(const std::vector<uint8_t>& bytes);

// One finding as a line: FILE: board N "Title" (x,y): error|warning: text.
std::string FindingLine(const std::string& file, const Finding& f);
// One finding as a JSON object on one line.
std::string FindingJson(const std::string& file, const Finding& f);

}  // namespace author
