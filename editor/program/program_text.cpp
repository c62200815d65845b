/*
 * Keeps a program as separate lines with a cursor, and turns it from and into the CR-ended bytes
 * that follow a stat's record. The editing methods work at the cursor and index with it unchecked,
 * so Clamp has to have put it in range. There is at least one line at all times. Methods that add
 * text test the line and byte limits and report which one stopped them, and changes to the lines
 * raise the counter that callers watch.
 */
#include "editor/program/program_text.h"

#include <algorithm>

#include "editor/program/colouring.h"

namespace editor {
namespace {

constexpr uint8_t kReturn = 13;

// What lies past the width is dropped, not moved to another line.
void CutToWidth(std::string &line) {
  if (line.size() > size_t(kLineWidth)) line.resize(kLineWidth);
}

}  // namespace

ProgramText ProgramText::FromStat(const StatBytes &statText) {
  ProgramText p;
  if (statText.size() <= size_t(kStatRecordBytes)) return p;
  // The lines of a new object are removed, so that only those read from the stat remain.
  p.lines.clear();
  size_t pos = kStatRecordBytes;
  while (pos < statText.size() && p.lines.size() < size_t(kMaxProgramLines)) {
    const auto from = statText.begin() + long(pos);
    const auto cr = std::find(from, statText.end(), kReturn);
    p.lines.emplace_back(from, cr);
    // For "AB", CR, "C" after a 33-byte record, the CR is at 35 and the next line starts at 36.
    // "C" has no CR, so pos becomes 38, one past the size of 37, and the loop ends.
    pos = size_t(cr - statText.begin()) + 1;  // past the end when there is none
  }
  // Whatever follows the last line allowed is kept byte for byte, so that WriteInto can put it
  // back unchanged.
  if (pos < statText.size()) p.tail.assign(statText.begin() + long(pos), statText.end());
  return p;
}

void ProgramText::WriteInto(StatBytes &statText) const {
  // Cuts off the old program, or fills a short record with zeros. The length word inside the
  // record is not touched here; EditProgram sets it on closing.
  statText.resize(kStatRecordBytes, 0);
  for (const std::string &line : lines) {
    statText.insert(statText.end(), line.begin(), line.end());
    statText.push_back(kReturn);
  }
  statText.insert(statText.end(), tail.begin(), tail.end());
}

// Equals what WriteInto appends, one CR for each line included: "AB" and an empty line make 3 + 1
// = 4.
long ProgramText::ProgramBytes() const {
  long n = long(tail.size());
  for (const std::string &line : lines) n += long(line.size()) + 1;
  return n;
}

void ProgramText::Clamp() {
  // The line comes first, because the column's range depends on which line is current. A column of
  // size + 1 stands just after the last character.
  currentLine = std::clamp(currentLine, 0, LastLine());
  cursorColumn = std::clamp(cursorColumn, 1, int(Current().size()) + 1);
}

// Inserting may move the strings in memory, so a reference from Current() has to be taken again
// afterwards.
bool ProgramText::OpenLineAfterCurrent() {
  if (LastLine() >= kMaxProgramLines - 1) return false;
  lines.insert(lines.begin() + currentLine + 1, std::string());
  ++changes;
  return true;
}

EditResult ProgramText::Type(uint8_t ch) {
  // A character adds at most itself and one line end.
  const long before = ProgramBytes();
  // With room to spare the text is edited directly, which avoids copying the whole program for
  // each character.
  if (before + 2 <= maxBytes) return TypeUnguarded(ch);
  const ProgramText saved = *this;
  const EditResult r = TypeUnguarded(ch);
  // A refusal here comes before any change was made, so nothing has to be restored.
  if (r != EditResult::Done) return r;
  // A program that came over the limit may only shrink.
  const long after = ProgramBytes();
  // With maxBytes 100 and 100 in use, overwriting a character leaves 100 and is kept, while
  // inserting one gives 101 and is taken back.
  if (after > maxBytes && after >= before) {
    *this = saved;
    return EditResult::SizeLimit;
  }
  return r;
}

EditResult ProgramText::TypeUnguarded(uint8_t ch) {
  if (Current().size() == size_t(kLineWidth) && wrapColumn == kNoWrap) {
    if (!OpenLineAfterCurrent()) return EditResult::LineLimit;
    ++currentLine;
    cursorColumn = 1;
  } else if (Current().size() >= size_t(wrapColumn) &&
             (!overwrite || cursorColumn == int(Current().size()) + 1)) {
    if (!OpenLineAfterCurrent()) return EditResult::LineLimit;
    std::string &old = Current();
    std::string moved;
    // With wrapColumn 10 and "walk north" full, typing "x" at the end leaves "walk" and makes
    // "northx" below; the blank goes, as the line end replaces it. With no blank in the line, the
    // new line starts empty.
    const size_t blank = old.rfind(' ');
    if (blank != std::string::npos) {
      moved = old.substr(blank + 1);
      old.erase(blank);
    }
    ++currentLine;
    Current() = moved;
    cursorColumn = int(moved.size()) + 1;
  }
  std::string &line = Current();
  if (line.size() >= size_t(wrapColumn) && !overwrite)
    return EditResult::Done;  // still full: the character is dropped
  const size_t at = size_t(cursorColumn) - 1;
  if (!overwrite) {
    line.insert(at, 1, static_cast<char>(ch));
  } else {
    // At the line's end there is no character to replace, so a blank is added first to give the
    // index something to point at.
    if (at == line.size()) line += ' ';
    line[at] = static_cast<char>(ch);
  }
  ++cursorColumn;
  ++changes;
  return EditResult::Done;
}

EditResult ProgramText::SplitLine() {
  // Both limits are tested before anything is changed, so a refused split leaves the text whole.
  // The counter is raised by OpenLineAfterCurrent.
  if (LastLine() >= kMaxProgramLines - 1) return EditResult::LineLimit;
  if (ProgramBytes() + 1 > maxBytes) return EditResult::SizeLimit;
  OpenLineAfterCurrent();
  std::string &line = Current();
  const size_t at = size_t(cursorColumn) - 1;
  std::string moved = line.substr(at);
  line.erase(at);
  ++currentLine;
  Current() = std::move(moved);
  cursorColumn = 1;
  return EditResult::Done;
}

void ProgramText::DeleteForward() {
  std::string &line = Current();
  const size_t at = size_t(cursorColumn) - 1;
  if (at < line.size()) {
    line.erase(at, 1);
  } else if (currentLine < LastLine()) {
    // At the line's end the next line is joined on, which removes the line break between them.
    line += lines[currentLine + 1];
    CutToWidth(line);
    lines.erase(lines.begin() + currentLine + 1);
  } else {
    return;
  }
  ++changes;
}

void ProgramText::DeleteBackward() {
  if (cursorColumn > 1) {
    Current().erase(size_t(cursorColumn) - 2, 1);
    --cursorColumn;
  } else if (currentLine > 0) {
    std::string &previous = lines[currentLine - 1];
    // Taken before the join, so the cursor lands where the two parts meet: "AB" and "CD" give
    // column 3.
    cursorColumn = int(previous.size()) + 1;
    previous += Current();
    CutToWidth(previous);
    lines.erase(lines.begin() + currentLine);
    --currentLine;
  } else {
    return;
  }
  ++changes;
}

void ProgramText::DeleteLine() {
  // The only line is never removed, since Current and Clamp need one to exist.
  if (LastLine() == 0) return;
  lines.erase(lines.begin() + currentLine);
  cursorColumn = 1;
  ++changes;
}

EditResult ProgramText::ImportLine(std::string_view text) {
  if (LastLine() >= kMaxProgramLines - 1) return EditResult::LineLimit;
  std::string line(text.substr(0, kLineWidth));
  if (ProgramBytes() + long(line.size()) + 1 > maxBytes) return EditResult::SizeLimit;
  lines.insert(lines.begin() + currentLine, std::move(line));
  // The current line moves down with its text, so repeated calls keep their order: A and then B
  // before X give A, B, X.
  ++currentLine;
  ++changes;
  return EditResult::Done;
}

EditResult ProgramText::Paste(std::string_view text) {
  // Typed into a copy that replaces the program only at the end, so a paste that meets a limit
  // changes nothing. LF is skipped, so CR LF splits once, and a tab becomes one blank.
  ProgramText after = *this;
  for (const char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    EditResult r = EditResult::Done;
    if (c == kReturn)
      r = after.SplitLine();
    else if (c == '\t')
      r = after.Type(' ');
    else if (c >= 32)
      r = after.Type(c);
    if (r != EditResult::Done) return r;
  }
  *this = std::move(after);
  return EditResult::Done;
}

// Lines end in CR alone, which Paste turns back into splits.
std::string ProgramText::BlockText() const {
  if (blockStart < 0 || blockEnd < 0) return {};
  std::string out;
  for (int i = blockStart; i <= blockEnd && i <= LastLine(); ++i) {
    out += lines[size_t(i)];
    out += static_cast<char>(kReturn);
  }
  return out;
}

void ProgramText::MarkBlockStart() {
  blockStart = currentLine;
  if (blockEnd == -1) blockEnd = currentLine;
  if (blockEnd < blockStart) std::swap(blockStart, blockEnd);
}

void ProgramText::MarkBlockEnd() {
  blockEnd = currentLine;
  if (blockStart == -1) blockStart = currentLine;
  if (blockEnd < blockStart) std::swap(blockStart, blockEnd);
}

void ProgramText::Home() {
  // Tested before the column is set, so the first press goes to the line's start and a second one
  // to the first line.
  if (cursorColumn == 1) currentLine = 0;
  cursorColumn = 1;
}

void ProgramText::End() {
  if (cursorColumn == int(Current().size()) + 1) currentLine = LastLine();
  // Measured again, as the current line may have just become the last one.
  cursorColumn = int(Current().size()) + 1;
}

}  // namespace editor
