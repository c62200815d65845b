/*
 * Runs the program editing screen over one stat's bytes: the loop in EditProgram unpacks them into
 * a ProgramText, draws it, waits for a key and hands that key to the pointer code, the undo
 * history or the key dispatcher. After each key the cursor is clamped, and the text is written
 * back to the stat only when its change counter has moved. That counter also tells the history
 * whether a key was an edit, so code that alters the lines has to raise it. The drawing functions
 * take the program as const and work from the cursor line outwards.
 */
#include "editor/program/program_editor.h"

#include <algorithm>
#include <array>

#include "editor/dialogs/messages.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/music/music_player.h"
#include "editor/program/colouring.h"
#include "editor/program/help_viewer.h"
#include "editor/state/text_lines.h"

namespace editor {
namespace {

// The current line stays on this row and the text scrolls under it; the rows 6 to 20 leave seven
// lines above it and seven below.
constexpr int kCursorRow = 13;
constexpr int kTextColumn = 10;
constexpr int kFirstTextRow = 6, kLastTextRow = 20;
// The sunken frame's inside: columns 9..52. A line is drawn up to its right
// edge, so that lines longer than the editor makes never cover the frame.
constexpr int kInsideLeft = 9, kInsideRight = 52;
// 52 - 10 + 1 = 43 cells, counted from the text column and not from the frame's inside edge one
// column before it.
constexpr int kShownCells = kInsideRight - kTextColumn + 1;
// One less than the 15 rows shown, so the line on the bottom row before PgDn is on the top row
// after it.
constexpr int kPageLines = 14;
constexpr int kWheelLines = 3;

constexpr uint8_t kBlue = 0x10, kBlock = 0x70, kCursorCell = 0x30, kPointer = 0x1B, kDimmed = 0x17,
                  kLit = 0x1F;
constexpr uint8_t kEscape = 27, kBackspace = 8, kEnter = 13, kCtrlY = 25;
// Ctrl+Y deletes a line here, so redo is Ctrl+R.
constexpr uint8_t kUndo = 26, kRedo = 18;
// Both copy the marked block to the clipboard.
constexpr uint8_t kCtrlC = 3, kCtrlIns = 0x92;
// The text before each edit is kept while the editor is open, up to this much.
constexpr size_t kUndoBytes = size_t{8} << 20;

// Built once, on first use. The dashes add up to 28 and each of the nine runs has a blank after
// it; with the dots and their blanks that makes 42 characters, which fits the 43 cells shown.
const std::string &EndMarker() {
  static const std::string marker = [] {
    std::string m = " \xFA ";
    for (int n : {1, 2, 3, 4, 8, 4, 3, 2, 1}) m += std::string(size_t(n), '\xC4') + " ";
    return m + "\xFA ";
  }();
  return marker;
}

struct LegendEntry {
  std::string_view key, label;
};
constexpr std::array<LegendEntry, 13> kLegend = {{{"F1", "Help"},
                                                  {"F2", "Import"},
                                                  {"F3", "Export Program"},
                                                  {"F4", "Wrap at:"},
                                                  {"F5", "Syntax"},
                                                  {"F6", "Insert Char"},
                                                  {"F7", "Block Start"},
                                                  {"F8", "Block End"},
                                                  {"F9", "Remove Block"},
                                                  {"F10", "Export Block"},
                                                  {"Ins", "Insert"},
                                                  {"Alt+T", "Test Music"},
                                                  {"Ctrl+Y", "Del Line"}}};

// A name made of blanks only comes out empty, which Import takes as no file chosen.
std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Both end columns are included.
void Fill(Editor &e, int row, int left, int right, uint8_t attr) {
  for (int col = left; col <= right; ++col) PutChar(e, row, col, ' ', attr);
}

// Writes no blanks after a short text, so the row has to be filled before this is called.
void PutClipped(Editor &e, int row, std::string_view text, uint8_t attr) {
  PutText(e, row, kTextColumn, text.substr(0, kShownCells), attr);
}

// A program's room is what its board has left.
void Report(Editor &e, EditResult r) {
  // Done matches neither case and shows nothing, so callers can pass on every result without
  // testing it first.
  if (r == EditResult::LineLimit)
    ErrorBox(e, "Maximum number of 1024 lines reached...",
             "Split long programs over several objects.");
  else if (r == EditResult::SizeLimit)
    BoardFullBox(e);
}

void Import(Editor &e, ProgramText &p) {
  const std::string name = TrimRight(FilePicker(e, "*.TXT"));
  if (!name.empty()) ImportProgramFile(e, p, name);
}

void Export(Editor &e, const ProgramText &p, bool blockOnly) {
  const std::string name = PromptFileName(e, "EXPORT.TXT", ".TXT");
  if (!name.empty()) ExportProgramFile(e, p, name, blockOnly);
}

// Plays from the cursor line to the last line. The index k counts within that copied stretch, so
// with the cursor on index 10, k = 3 puts line index 13 on the cursor row. The program's own
// cursor is not moved, and the block and cursor cell are left undrawn during the walk.
void MusicWalk(Editor &e, const ProgramText &p, long programBytes) {
  const std::vector<std::string> walk(p.lines.begin() + p.currentLine, p.lines.end());
  DrawProgramFrame(e, p, p.currentLine, programBytes, false);
  ShowWorkPage(e);
  // Each line played is shown on the cursor row, so that the notation the
  // player shows lies over its own line.
  TestMusic(e, walk, [&e, &p, programBytes](size_t k) {
    DrawProgramFrame(e, p, p.currentLine + static_cast<int>(k), programBytes, false);
  });
}

// The caller has already checked that no block is marked. An ascii value of 0 means that the key
// is known by its scan code alone.
void EditingKey(Editor &e, ProgramText &p, pc::Key key) {
  if (key.ascii == 0) {
    switch (key.scan) {
      case pc::scan::Paste: return Report(e, p.Paste(e.input.pastedText));
      case pc::scan::F2: return Import(e, p);
      case pc::scan::F6:
        // Esc in the picker types nothing.
        if (const auto picked = PickCharacter(e, 0)) Report(e, p.Type(TypeableCharacter(*picked)));
        return;
      case pc::scan::Del: return p.DeleteForward();
    }
    return;
  }
  switch (key.ascii) {
    case kCtrlY: return p.DeleteLine();
    case kBackspace: return p.DeleteBackward();
    case kEnter: return Report(e, p.SplitLine());
  }
  if (key.ascii >= 32) Report(e, p.Type(key.ascii));
}

// The program's text and cursor as they were before an edit.
struct TextState {
  // Marks, wrap column and the syntax and insert switches are not part of a state, so undo leaves
  // them as they are. The tail is kept because it belongs to the program although no row shows it.
  std::vector<std::string> lines;
  std::string tail;
  int currentLine = 0, cursorColumn = 1;

  static TextState Of(const ProgramText &p) {
    // The values are given in the order in which the fields are declared; a new field has to be
    // added here and in Into as well.
    return {p.lines, p.tail, p.currentLine, p.cursorColumn};
  }
  void Into(ProgramText &p) const {
    p.lines = lines;
    p.tail = tail;
    p.currentLine = currentLine;
    p.cursorColumn = cursorColumn;
  }
  // An estimate from string lengths, not from allocated capacity, so a state gives the same figure
  // before and after it is moved between lists.
  size_t Bytes() const {
    size_t n = sizeof(TextState) + tail.size();
    for (const std::string &line : lines) n += sizeof(std::string) + line.size();
    return n;
  }
};

// Undo and redo of the program editor's own edits while it is open.
class TextHistory {
 public:
  // Around one key: the state before it is kept when the key changed the text.
  void Before(const ProgramText &p) {
    // The copy is made before every key, since it is not known until After whether the key will
    // edit anything.
    pending_ = TextState::Of(p);
    changes_ = p.changes;
  }
  void After(const ProgramText &p) {
    // A cursor move or a switch of mode leaves the counter alone, so it adds no undo step and the
    // redo list survives it.
    if (p.changes == changes_) return;
    redo_.clear();
    // Measured before the push, because the move empties pending_.
    bytes_ += pending_.Bytes();
    undo_.push_back(std::move(pending_));
    while (bytes_ > kUndoBytes && !undo_.empty()) {
      bytes_ -= undo_.front().Bytes();
      undo_.erase(undo_.begin());
    }
  }
  // One step back (from undo to redo) or forward; false when there is none.
  // Nothing changes the lines under a mark.
  bool Step(ProgramText &p, bool back) {
    // One routine serves both directions: the present text goes on the opposite list before the
    // saved one replaces it, so the step can itself be reversed.
    auto &from = back ? undo_ : redo_;
    auto &to = back ? redo_ : undo_;
    if (from.empty() || p.BlockMarked()) return false;
    to.push_back(TextState::Of(p));
    from.back().Into(p);
    bytes_ += to.back().Bytes();
    bytes_ -= from.back().Bytes();
    from.pop_back();
    // The counter goes up for an undo too, never back, because EditProgram writes the text to the
    // stat only when it sees a new value.
    ++p.changes;
    return true;
  }

 private:
  std::vector<TextState> undo_, redo_;
  TextState pending_;
  int changes_ = 0;
  size_t bytes_ = 0;
};

}  // namespace

uint8_t TypeableCharacter(uint8_t c) {
  // 13 is the line end inside a stored program, so a picked 13 would split the line when it is
  // next read; it is typed as "x". Control codes not listed here, such as 1, pass unchanged.
  constexpr std::array<uint8_t, 11> kReplaced = {7, 9, 10, 11, 12, 13, 26, 28, 29, 30, 31};
  return std::find(kReplaced.begin(), kReplaced.end(), c) != kReplaced.end() ? uint8_t('x') : c;
}

void DrawProgramFrame(Editor &e, const ProgramText &p, int shownLine, long programBytes,
                      bool editing) {
  DrawBox(e, 3, 6, 23, 55, 9, 8, 0, 1);
  DrawBox(e, 5, 8, 21, 53, 0, 8, 9, 1);

  PutText(e, 22, 8, "Line:" + NumberText(shownLine + 1) + "/" + std::to_string(p.LastLine() + 1),
          ink::LightBlue);
  const std::string bytes = "Bytes:" + NumberText(programBytes);
  // Right aligned to end in column 53: a text of 10 characters starts in column 44.
  PutText(e, 22, 54 - int(bytes.size()), bytes, ink::LightBlue);

  CentreText(e, 4, "Object Program Editor", ink::LightCyan);
  PutChar(e, kCursorRow, 7, 16, kPointer);
  PutChar(e, kCursorRow, 54, 17, kPointer);

  for (int row = kFirstTextRow; row <= kLastTextRow; ++row) {
    Fill(e, row, kInsideLeft, kInsideRight, kBlue);
    // With shownLine 0, row 13 gives index 0, row 12 gives -1 and so the marker above the text,
    // and row 6 gives -7, which stays blank.
    const int index = shownLine - kCursorRow + row;
    if (index == -1 || index == p.LastLine() + 1) {
      PutClipped(e, row, EndMarker(), ink::LightBlue);
      continue;
    }
    if (index < 0 || index > p.LastLine()) continue;
    const std::string &line = p.lines[size_t(index)];
    const bool inBlock = p.BlockMarked() && index >= p.blockStart && index <= p.blockEnd;
    if (editing && inBlock) {
      // Padded so that the block shows as an even bar, whatever the length of its lines; an empty
      // line in it would otherwise not show as marked.
      std::string padded = line;
      if (padded.size() < size_t(kLineWidth)) padded.resize(kLineWidth, ' ');
      PutClipped(e, row, padded, kBlock);
    } else if (p.syntaxOff) {
      PutClipped(e, row, line, ink::Cyan);
    } else {
      ColourLine(e, row, kTextColumn, line, index, kShownCells);
    }
  }

  if (editing) {
    // Column 1 of the line is screen column 10, and column 43 is 52. Further right the cursor cell
    // stays on 52, as the text does not scroll sideways.
    const int col = std::min(kInsideRight, kTextColumn - 1 + p.cursorColumn);
    // The character is read back from the work page and drawn again in the cursor's colour, so
    // this has to come after the rows. The screen counts from 0 here, hence the two subtractions.
    PutChar(e, kCursorRow, col, e.machine.screen.Char(col - 1, kCursorRow - 1, kWorkPage),
            kCursorCell);
  }
}

void DrawProgramEditor(Editor &e, const ProgramText &p, long programBytes) {
  for (int row = 5; row <= 21; ++row) Fill(e, row, 61, 80, kBlue);
  for (size_t i = 0; i < kLegend.size(); ++i)
    MenuEntry(e, 5 + int(i), kLegend[i].key, kLegend[i].label);
  // The status texts are drawn over the legend entries for F5, Ins and F4 (rows 5 + 4, 5 + 10 and
  // 5 + 3), so the legend has to be drawn first.
  PutText(e, 9, 67, "Syntax", p.syntaxOff ? kDimmed : kLit);
  PutText(e, 15, 68, "Insert", p.overwrite ? kDimmed : kLit);
  if (p.wrapColumn == kNoWrap)
    PutText(e, 8, 67, "No Wrap     ", kDimmed);
  else
    PutText(e, 8, 67, "Wrap At:" + NumberText(p.wrapColumn) + " ", kLit);
  DrawProgramFrame(e, p, p.currentLine, programBytes, true);
}

void ProgramEditorKey(Editor &e, ProgramText &p, pc::Key key, long programBytes) {
  // Nothing may change the lines under a mark.
  const bool editingKey = key.ascii == 0
                              ? key.scan == pc::scan::F2 || key.scan == pc::scan::F6 ||
                                    key.scan == pc::scan::Del || key.scan == pc::scan::Paste
                              : key.ascii == kCtrlY || key.ascii == kBackspace ||
                                    key.ascii == kEnter || key.ascii >= 32;
  // With a block marked these keys are swallowed without a message. A new key that edits the text
  // has to be added to the test above, or it would get past this guard.
  if (editingKey) {
    if (!p.BlockMarked()) EditingKey(e, p, key);
    return;
  }
  if (IsChar(key, kCtrlC) || IsScan(key, kCtrlIns)) {
    if (p.BlockMarked()) e.machine.Copy(p.BlockText());
    return;
  }
  if (key.ascii != 0) return;  // other control characters
  switch (key.scan) {
    case pc::scan::F1: return HelpViewer(e);
    case pc::scan::F3: return Export(e, p, false);
    case pc::scan::F10:
      // Without both ends set there is no block, and the key does nothing.
      if (p.blockStart != -1 && p.blockEnd != -1) Export(e, p, true);
      return;
    case pc::scan::F7: return p.MarkBlockStart();
    case pc::scan::F8: return p.MarkBlockEnd();
    case pc::scan::F9: return p.Unmark();
    case scan::AltT: return MusicWalk(e, p, programBytes);
    case pc::scan::F5: p.syntaxOff = !p.syntaxOff; return;
    case pc::scan::Ins: p.overwrite = !p.overwrite; return;
    case pc::scan::F4: return p.NextWrapColumn();
    case pc::scan::Up: return p.MoveLines(-1);
    case pc::scan::Down: return p.MoveLines(1);
    case pc::scan::PgUp: return p.MoveLines(-kPageLines);
    case pc::scan::PgDn: return p.MoveLines(kPageLines);
    case pc::scan::Home: return p.Home();
    case pc::scan::End: return p.End();
    case pc::scan::Left: return p.MoveColumn(-1);
    case pc::scan::Right: return p.MoveColumn(1);
  }
}

std::vector<std::string> TextFileLines(const std::vector<uint8_t> &bytes, size_t limit) {
  return SplitTextLines(bytes, true, limit);
}

bool ImportProgramFile(Editor &e, ProgramText &p, const std::string &name) {
  std::vector<uint8_t> bytes;
  if (!e.machine.dos.ReadFile(name, bytes)) {
    ErrorBox(e, "Cannot read " + name + ".", "The program is unchanged.");
    return false;
  }
  // The lines go in whole before the current one, so the column has no part in the import.
  p.cursorColumn = 1;
  // One line past the limit is enough to learn that the limit is reached.
  for (const std::string &line : TextFileLines(bytes, kMaxProgramLines + 1)) {
    const EditResult r = p.ImportLine(line);
    // Lines inserted before the limit was met stay in the program, and the result is still true.
    // The import runs within one key, so a single undo takes all of it out.
    if (r != EditResult::Done) {
      Report(e, r);
      break;
    }
  }
  return true;
}

bool ExportProgramFile(Editor &e, const ProgramText &p, const std::string &name, bool blockOnly) {
  std::vector<uint8_t> out;
  const auto add = [&out](std::string_view line) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back(13);
    out.push_back(10);
  };
  // An unset mark is -1: the start is then raised to 0, and an end of -1 means that no line is
  // written.
  const int first = blockOnly ? p.blockStart : 0;
  const int last = blockOnly ? p.blockEnd : p.LastLine();
  for (int i = std::max(first, 0); i <= last && i <= p.LastLine(); ++i) add(p.lines[size_t(i)]);
  // The tail is raw bytes with its own line ends, so it is split here to get the same CR LF ends
  // as the rest. A tail of n bytes cannot hold more than n + 1 lines, so the limit cuts nothing
  // off.
  if (!blockOnly && !p.tail.empty()) {
    std::vector<uint8_t> tail(p.tail.begin(), p.tail.end());
    for (const std::string &line : TextFileLines(tail, tail.size() + 1)) add(line);
  }
  if (e.machine.dos.ReplaceFile(name, out)) return true;
  std::string kept = WhatWasKept(e.machine.dos, name) + ".";
  // The text begins a sentence in the box. Index 0 exists even if the description is empty,
  // because the full stop was added first.
  kept[0] = char(UpperCase(uint8_t(kept[0])));
  ErrorBox(e, WriteFailure(e.machine.dos, name), kept);
  return false;
}

namespace {

// The pointer moves the cursor only: a click on a line puts it on the cell
// clicked (or the line's end), the wheel scrolls a few lines a notch.
void Point(Editor &e, ProgramText &p, pc::Key key) {
  int wheel = 0;
  const auto click = TakeClick(e, key, wheel);
  // The wheel is applied before the click, as the click's row is turned into a line relative to
  // the current one.
  p.MoveLines(wheel * kWheelLines);
  p.Clamp();  // a click in the same batch counts from the line shown
  if (!click || click->button != 1 || click->row < kFirstTextRow || click->row > kLastTextRow ||
      click->col < kInsideLeft || click->col > kInsideRight)
    return;
  // With line index 20 current, a click on row 10 gives 20 + 10 - 13 = 17. The blank rows and end
  // markers give an index outside the program and are ignored.
  const int line = p.currentLine + click->row - kCursorRow;
  if (line < 0 || line > p.LastLine()) return;
  p.currentLine = line;
  // Column 9 lies inside the frame but before the text and would give 0, so it is raised to 1. A
  // click past the line's end is brought back by the Clamp in EditProgram.
  p.cursorColumn = std::max(1, click->col - kTextColumn + 1);
}

}  // namespace

bool EditProgram(Editor &e, StatBytes &statText, long room) {
  const StatBytes original = statText;
  ProgramText p = ProgramText::FromStat(statText);
  p.maxBytes = room;
  int written = p.changes;
  TextHistory history;
  for (;;) {
    // Counted from the stat as last written. A stat shorter than its record counts as the bare
    // record, so the length is 0 and not negative.
    const long bytes = long(std::max<size_t>(statText.size(), kStatRecordBytes)) - kStatRecordBytes;
    DrawProgramEditor(e, p, bytes);
    const pc::Key key = WaitForKeyOrWheel(e);
    if (IsChar(key, kEscape)) break;
    if (IsPointerKey(key)) {
      Point(e, p, key);
    } else if (IsChar(key, kUndo) || IsChar(key, kRedo)) {
      // Kept outside Before and After: recorded as an edit, an undo would clear the redo list it
      // had just filled.
      history.Step(p, IsChar(key, kUndo));
    } else {
      history.Before(p);
      ProgramEditorKey(e, p, key, bytes);
      history.After(p);
    }
    // Keys may leave the cursor out of range, as deleting the last line does, and drawing and
    // editing index the lines with it directly.
    p.Clamp();
    if (p.changes != written) {
      p.WriteInto(statText);
      written = p.changes;
    }
  }
  CopyPage(e, kCleanPage, kWorkPage);

  // A stat that uses another stat's program holds no text of its own; left
  // unedited it keeps pointing at that program.
  const bool usesOtherProgram =
      StatWord(statText, stat::ProgramLength) < 0 && statText.size() <= size_t(kStatRecordBytes);
  // Returns before the length word is set below, which would overwrite the negative value that
  // marks the shared program.
  if (p.changes == 0 && usesOtherProgram) return false;
  if (statText.size() < size_t(kStatRecordBytes)) statText.resize(kStatRecordBytes, 0);
  // A program of one empty line is written as a single CR, so a 33-byte record ends up as 34 bytes
  // and goes back to 33.
  if (statText.size() == size_t(kStatRecordBytes) + 1 && statText.back() == 13)
    statText.pop_back();  // an empty program is stored empty
  SetStatWord(statText, stat::ProgramLength,
              static_cast<int16_t>(statText.size() - kStatRecordBytes));
  // The bytes decide, not the counter, so edits that were all undone can still count as no change.
  return statText != original;
}

}  // namespace editor
