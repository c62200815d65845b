// Editing texts in the line editor: a stat's program and plain text files.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/editor/editor.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/text_window.h"
#include "game/platform/video.h"

namespace game {

namespace {

void DrawLineEditorKeys(Game& g) {
  ClearSidebar(g);
  struct Help {
    int16_t column, row;
    uint8_t colour;
    const char* text;
  };
  static constexpr Help kHelp[] = {
      {61, 4, 0x30, " Return "},       {64, 5, 0x1F, " Insert Line"},
      {61, 7, 0x70, " Ctrl-Y "},       {64, 8, 0x1F, " Delete Line"},
      {61, 10, 0x30, " Cursor Keys "}, {64, 11, 0x1F, " Move Cursor"},
      {61, 13, 0x70, " Insert "},      {64, 14, 0x1F, " Insert Mode: "},
      {61, 16, 0x30, " Delete "},      {64, 17, 0x1F, " Delete Char"},
      {61, 19, 0x70, " Escape "},      {64, 20, 0x1F, " Exit Editor"},
  };
  for (const auto& h : kHelp) WriteAt(g, h.column, h.row, h.colour, h.text);
}

// Tells the user that the lines past the longest program were not kept.
void ReportCutProgram(Game& g, int keptLines, int totalLines) {
  TextWindow note;
  InitWindow(note);
  note.title = "Program Too Long";
  AddLine(note, "$A program holds at most 32767 characters.");
  AddLine(note, "");
  AddLine(note, "Only its first " + std::to_string(keptLines) + " of " +
                    std::to_string(totalLines) + " lines were kept.");
  OpenWindow(g, note);
  RunWindow(g, note, false, false);
  CloseWindow(g, note);
  ClearWindow(note);
}

}  // namespace

std::vector<uint8_t> ProgramFromLines(const std::vector<std::string>& lines, int lineCount,
                                      int& kept) {
  std::vector<uint8_t> text;
  kept = 0;
  int count = std::min<int>(lineCount, static_cast<int>(lines.size()));
  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    if (text.size() + line.size() + 1 > static_cast<size_t>(kMaxProgramLength)) break;
    text.insert(text.end(), line.begin(), line.end());
    text.push_back(13);
    ++kept;
  }
  return text;
}

namespace {

// The program text the window's lines make, each line whole; kept counts the lines that fit.
std::vector<uint8_t> ProgramFromWindow(const TextWindow& w, int& kept) {
  const std::vector<std::string> lines = AllLines(w);
  return ProgramFromLines(lines, static_cast<int>(lines.size()), kept);
}

}  // namespace

void EditProgram(Game& g, int16_t statId, const std::string& title) {
  auto& b = g.world.board;
  if (statId < 0 || statId > b.statCount) return;
  TextWindow w;
  FillWindowFromProgram(b.stats[static_cast<size_t>(statId)], w);
  w.title = title;
  OpenWindow(g, w);
  Stat& s = b.stats[static_cast<size_t>(statId)];
  // Only this stat lets go of the text; other stats sharing it keep theirs.
  std::shared_ptr<std::vector<uint8_t>> given = std::move(s.program);
  const int16_t givenLength = s.programLength;
  s.program.reset();
  s.programLength = 0;
  DrawLineEditorKeys(g);
  const bool changed = EditWindow(g, w);

  Stat& edited = b.stats[static_cast<size_t>(statId)];
  int kept = 0;
  const int total = w.lineCount + static_cast<int>(w.linesPast.size());
  if (!changed) {
    // A program left as it was keeps its text byte for byte, whatever the window could show.
    kept = total;
    edited.program = std::move(given);
    edited.programLength = givenLength;
  } else if (std::vector<uint8_t> text = ProgramFromWindow(w, kept); !text.empty()) {
    edited.programLength = static_cast<int16_t>(text.size());
    edited.program = std::make_shared<std::vector<uint8_t>>(std::move(text));
  }
  ClearWindow(w);
  CloseWindow(g, w);
  if (kept < total) ReportCutProgram(g, kept, total);
  g.input.inputKey = 0;
}

void EditTextFile(Game& g) {
  std::string name;
  AskFileName(g, "File to edit", ".TXT", name, 1);
  if (name.empty()) return;
  TextWindow w;
  LoadTextFile(g, "*" + name + ".TXT", w);
  w.title = "Editing " + name;
  OpenWindow(g, w);
  DrawLineEditorKeys(g);
  // A text left as it was is not written: the file keeps its bytes, its line ends and its date.
  if (EditWindow(g, w)) SaveTextFile(g, name + ".TXT", w);
  ClearWindow(w);
  CloseWindow(g, w);
}

}  // namespace game
