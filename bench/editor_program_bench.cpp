// The object program editor on a long program: one key typed in the middle of
// a wrapped paragraph (the wrap, the program rebuilt into the stat, the screen
// redrawn) and the colouring of a screen of program lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "editor/core/editor.h"
#include "editor/program/colouring.h"
#include "editor/program/program_editor.h"
#include "editor/program/program_text.h"

namespace {

struct ProgramBench {
  ProgramBench() : machine(std::make_unique<bench_support::QuietFrontend>()), e(machine) {}
  pc::Machine machine;
  editor::Editor e;
};

// 1020 lines (four short of the limit, so that a wrap still has room), with
// commands, labels and messages among them so that colouring has every kind of
// line to do, and around line 500 a paragraph of lines filled to the wrap
// column. Within the 32767 bytes a program may hold.
editor::ProgramText LongProgram() {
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

void BM_ProgramEditorKeyInWrappedParagraph(benchmark::State &state) {
  ProgramBench b;
  const editor::ProgramText pristine = LongProgram();
  editor::StatBytes stat(editor::kStatRecordBytes, 0);
  pristine.WriteInto(stat);
  for (auto _ : state) {
    state.PauseTiming();
    editor::ProgramText p = pristine;
    state.ResumeTiming();
    editor::ProgramEditorKey(b.e, p, pc::Key{'x', 0});
    p.WriteInto(stat);
    editor::DrawProgramEditor(b.e, p, p.ProgramBytes());
    benchmark::DoNotOptimize(stat.data());
  }
  state.counters["lines"] = static_cast<double>(pristine.lines.size());
}
BENCHMARK(BM_ProgramEditorKeyInWrappedParagraph);

void BM_ProgramColouringOfAScreen(benchmark::State &state) {
  ProgramBench b;
  const editor::ProgramText p = LongProgram();
  for (auto _ : state) {
    for (int row = 0; row < 15; ++row)
      editor::ColourLine(b.e, 6 + row, 10, p.lines[static_cast<size_t>(495 + row)], 495 + row, 42);
    benchmark::DoNotOptimize(b.machine.screen.Page(editor::kWorkPage)[0]);
  }
}
BENCHMARK(BM_ProgramColouringOfAScreen);

}  // namespace
