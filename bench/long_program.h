#pragma once
// The long program of the program editor's benchmarks, natively and in the browser.
#include <string>

#include "editor/program/program_text.h"

namespace bench_support {

// 1020 lines (four short of the limit, so that a wrap still has room), with
// commands, labels and messages among them so that colouring has every kind of
// line to do, and around line 500 a paragraph of lines filled to the wrap
// column. Within the 32767 bytes a program may hold.
inline editor::ProgramText LongProgram() {
  editor::ProgramText p;
  p.lines.clear();
  const std::string kinds[] = {"#if blocked n #send turn", ":loop", "/n/e?rnd",
                               "$A message to centre", "!go;Go there"};
  for (int k = 0; k < 1020; ++k) {
    const bool paragraph = k >= 495 && k < 510;
    std::string line = k % 10 == 0 && !paragraph ? kinds[(k / 10) % 5] : "the tower bell rang";
    const size_t width = paragraph ? 42 : 24;
    while (line.size() < width)
      line += line.size() % 7 == 0 ? ' ' : static_cast<char>('a' + line.size() % 26);
    p.lines.push_back(line);
  }
  p.currentLine = 501;
  p.cursorColumn = 20;
  return p;
}

}  // namespace bench_support
