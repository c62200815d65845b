// The object program editor on a long program: one key typed in the middle of
// a wrapped paragraph (the wrap, the program rebuilt into the stat, the screen
// redrawn) and the colouring of a screen of program lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "bench/long_program.h"
#include "editor/dialogs/screen.h"
#include "editor/program/colouring.h"
#include "editor/program/program_editor.h"
#include "editor/program/program_text.h"
#include "editor/state/editor.h"

namespace {

struct ProgramBench {
  ProgramBench() : machine(std::make_unique<bench_support::QuietFrontend>()), e(machine) {}
  pc::Machine machine;
  editor::Editor e;
};

void BM_ProgramEditorKeyInWrappedParagraph(benchmark::State &state) {
  ProgramBench b;
  const editor::ProgramText pristine = bench_support::LongProgram();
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
  const editor::ProgramText p = bench_support::LongProgram();
  for (auto _ : state) {
    for (int row = 0; row < 15; ++row)
      editor::ColourLine(b.e, 6 + row, 10, p.lines[static_cast<size_t>(495 + row)], 495 + row, 42);
    benchmark::DoNotOptimize(b.machine.screen.Page(editor::kWorkPage)[0]);
  }
}
BENCHMARK(BM_ProgramColouringOfAScreen);

}  // namespace
