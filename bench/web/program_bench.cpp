// A key typed in the middle of a wrapped paragraph of a 1020-line program, in the browser: the
// work of the native BM_ProgramEditorKeyInWrappedParagraph (the wrap, the program rebuilt into
// the stat, the screen redrawn), built as the page's editor is built and timed with the page's
// clock. scripts/web_bench.sh runs it in chromium.
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "bench/bench_support.h"
#include "bench/long_program.h"
#include "editor/program/program_editor.h"
#include "editor/state/editor.h"

int main() {
  pc::Machine machine(std::make_unique<bench_support::QuietFrontend>());
  editor::Editor e(machine);
  const editor::ProgramText pristine = bench_support::LongProgram();
  editor::StatBytes stat(editor::kStatRecordBytes, 0);
  pristine.WriteInto(stat);
  double timedMs = 0;
  long runs = 0;
  while (timedMs < 2000.0 || runs < 10) {
    editor::ProgramText p = pristine;  // not timed, as in the native benchmark
    const double start = emscripten_get_now();
    editor::ProgramEditorKey(e, p, pc::Key{'x', 0});
    p.WriteInto(stat);
    editor::DrawProgramEditor(e, p, p.ProgramBytes());
    timedMs += emscripten_get_now() - start;
    ++runs;
  }
  std::printf("BM_ProgramEditorKeyInWrappedParagraph %.0f ns lines=%zu runs=%ld\n",
              timedMs * 1e6 / static_cast<double>(runs), pristine.lines.size(), runs);
  std::puts("done");
  return 0;
}
