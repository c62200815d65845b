#pragma once
// An object's program as the program editor holds it: a list of lines with a
// cursor, a word-wrap column and a marked block, split from and written back
// into a stat text (33 record bytes, then the program, each line ended by a
// carriage return).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

constexpr int kMaxProgramLines = 1024;
constexpr int kNoWrap = 43;  // the wrap column that means "no wrap"

enum class EditResult { Done, LineLimit, SizeLimit };

struct ProgramText {
  std::vector<std::string> lines{std::string()};
  // Bytes after the last line the editor holds; a program of more lines than
  // that keeps them as they came.
  std::string tail;

  int currentLine = 0;
  int cursorColumn = 1;  // 1 .. length of the current line + 1
  int wrapColumn = 42;   // 1 .. 42, or kNoWrap
  bool syntaxOff = false;
  bool overwrite = false;
  int blockStart = -1, blockEnd = -1;
  // The most the program may hold: what the board it stands on has room for.
  long maxBytes = kMaxProgramBytes;

  static ProgramText FromStat(const StatBytes &statText);
  // The stat text with this program after its record bytes.
  void WriteInto(StatBytes &statText) const;

  int LastLine() const { return int(lines.size()) - 1; }
  std::string &Current() { return lines[currentLine]; }
  long ProgramBytes() const;
  bool BlockMarked() const { return blockStart != -1 || blockEnd != -1; }
  // Line and column back within the text.
  void Clamp();

  // Editing at the cursor. A result other than Done leaves the text as it was.
  EditResult Type(uint8_t ch);
  EditResult SplitLine();
  void DeleteForward();
  void DeleteBackward();
  void DeleteLine();
  // Inserts a line before the current one; the cursor stays on its text.
  EditResult ImportLine(std::string_view text);
  // Text typed at the cursor at once, its line ends (CR) as Enter and its
  // tabs as blanks: all of it goes in, or none of it when it would pass a
  // limit.
  EditResult Paste(std::string_view text);
  // The marked lines, each ended by a CR; empty without a mark.
  std::string BlockText() const;

  void MarkBlockStart();
  void MarkBlockEnd();
  void Unmark() { blockStart = blockEnd = -1; }
  void NextWrapColumn() { wrapColumn = wrapColumn >= kNoWrap ? 1 : wrapColumn + 1; }

  void Home();
  void End();
  void MoveLines(int delta) { currentLine += delta; }
  void MoveColumn(int delta) { cursorColumn += delta; }

  // Counts every change of the lines; the editor writes the stat back when it
  // moves.
  int changes = 0;

 private:
  bool OpenLineAfterCurrent();
  EditResult TypeUnguarded(uint8_t ch);
};

}  // namespace editor
