// A program from anywhere, as the object program editor takes it in: the
// program text of a stat from a world file, and a text file imported into it.
// Every line is coloured, a few keys are typed, and the stat text written back
// must read as the same lines.
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/program/colouring.h"
#include "editor/program/program_editor.h"
#include "editor/program/program_text.h"
#include "editor/state/editor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The stat text: a record whose length word tells the truth, then the input.
  editor::StatBytes stat(editor::kStatRecordBytes, 0);
  stat.insert(stat.end(), data, data + size);
  editor::SetStatWord(stat, editor::stat::ProgramLength,
                      static_cast<int16_t>(size > 32767 ? 32767 : size));
  editor::ProgramText p = editor::ProgramText::FromStat(stat);
  for (int k = 0; k <= p.LastLine(); ++k) editor::ColourCells(p.lines[static_cast<size_t>(k)], k);

  // The same bytes as a text file imported before the first line.
  const std::vector<uint8_t> bytes(data, data + size);
  for (const std::string &line : editor::TextFileLines(bytes, editor::kMaxProgramLines))
    if (p.ImportLine(line) != editor::EditResult::Done) break;

  // A few edits driven by the input's first bytes.
  for (size_t i = 0; i < size && i < 64; ++i) {
    const uint8_t c = data[i];
    switch (c % 8) {
      case 0: p.SplitLine(); break;
      case 1: p.DeleteForward(); break;
      case 2: p.DeleteBackward(); break;
      case 3: p.MoveLines(c % 5 - 2); break;
      case 4: p.MoveColumn(c % 7 - 3); break;
      default: p.Type(c | 32); break;
    }
    p.Clamp();
  }
  editor::StatBytes written = stat;
  p.WriteInto(written);
  const editor::ProgramText again = editor::ProgramText::FromStat(written);
  if (again.lines != p.lines) std::abort();
  return 0;
}
