// The world editor's board view and flood fill on a full board.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_support.h"
#include "common/element_ids.h"
#include "editor/core/board_view.h"
#include "editor/core/editing.h"
#include "editor/dialogs/screen.h"
#include "editor/state/editor.h"

namespace {

struct EditorBench {
  EditorBench() : machine(std::make_unique<bench_support::QuietFrontend>()), e(machine) {}
  pc::Machine machine;
  editor::Editor e;
};

// A board of every kind of tile, line walls in runs and text, so that each
// glyph rule is taken.
void FillMixedBoard(editor::Editor &e) {
  for (int cell = 0; cell < editor::kCells; ++cell) {
    const int x = cell % editor::kBoardWidth;
    e.board.elementMap[cell] = static_cast<uint8_t>(x % 4 == 0 ? common::kLine : (cell * 7) % 62);
    e.board.colourMap[cell] = static_cast<uint8_t>(cell);
  }
}

void BM_EditorBoardViewRedraw(benchmark::State &state) {
  EditorBench b;
  FillMixedBoard(b.e);
  for (auto _ : state) {
    editor::DrawBoardView(b.e);
    benchmark::DoNotOptimize(b.machine.screen.Page(editor::kWorkPage)[0]);
  }
}
BENCHMARK(BM_EditorBoardViewRedraw);

// The region is the whole board but for the player; each pass empties it
// again with the empty pattern, so that every pass fills all 1499 cells.
void BM_EditorFloodFillWholeBoard(benchmark::State &state) {
  EditorBench b;
  editor::Editor &e = b.e;
  const int player = editor::CellIndex(30, 13);
  e.board.elementMap[player] = common::kPlayer;
  e.board.statMap[player] = 1;
  e.board.statSlots[1] = editor::StatBytes(editor::kStatRecordBytes, 0);
  e.editing.cursorX = 1;
  e.editing.cursorY = 1;
  e.editing.currentColour = 0;
  bool walls = false;
  for (auto _ : state) {
    walls = !walls;
    e.editing.pattern = walls ? 1 : 4;
    editor::FloodFill(e, false);
  }
}
BENCHMARK(BM_EditorFloodFillWholeBoard);

}  // namespace
