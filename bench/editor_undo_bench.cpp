// The cost of undo and of the recovery copy on a full board: what each
// command pays when it changes the world, and what Ctrl+Z and Ctrl+Y cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "common/element_ids.h"
#include "editor/core/editing.h"
#include "editor/core/recovery.h"
#include "editor/core/undo.h"
#include "editor/core/world_store.h"

namespace {

constexpr int kBoards = 20;

// The machine of an editor at the keyboard: in real time, so that its
// recovery copies are written in the background as they are for a user (a
// headless run waits for each).
class KeyboardFrontend : public bench_support::QuietFrontend {
 public:
  bool RealTime() const override { return true; }
};

// A world of kBoards boards, each with 1500 runs (no two cells alike in a row)
// and 150 stats with programs.
struct FullWorld {
  FullWorld() : machine(std::make_unique<KeyboardFrontend>()), e(machine) {
    static const std::string folder = [] {
      const std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
      return base + "/vekto-bench-recovery-" + std::to_string(::getpid());
    }();
    ::setenv("VEKTO_RECOVERY_DIR", folder.c_str(), 1);
    editor::NewEditorWorld(e);
    e.worldFileName = "FULL.OVV";
    e.config.worldNameIsFileName = 0;
    for (int k = 0; k < kBoards; ++k) {
      if (k > 0) {
        e.boardTotal = k + 1;
        e.currentBoardIndex = k;
        e.boardTitles[static_cast<size_t>(k)] = "Board" + std::to_string(k);
      }
      Fill(k);
      editor::StoreCurrentBoard(e);
    }
    editor::OpenBoard(e, 0);
    editor::ResetUndo(e);
  }
  ~FullWorld() {
    e.recovery.reset();
    std::error_code ec;
    std::filesystem::remove_all(editor::RecoveryFolder(), ec);
  }
  void Fill(int k) {
    editor::EditBoard &b = e.board;
    for (int cell = 0; cell < editor::kCells; ++cell) {
      b.elementMap[static_cast<size_t>(cell)] = cell % 2 ? common::kSolid : common::kNormal;
      b.colourMap[static_cast<size_t>(cell)] = static_cast<uint8_t>(9 + (cell + k) % 7);
    }
    for (int q = 0; b.statTotal < editor::kMaxStats; ++q) {
      const int cell = 61 + q * 9;
      editor::StatBytes s(editor::kStatRecordBytes, 0);
      const std::string program =
          "@o" + std::to_string(q) + "\r" + bench_support::PacedObjectProgram(q + 1, 150);
      s.insert(s.end(), program.begin(), program.end());
      editor::SetStatWord(s, editor::stat::ProgramLength, static_cast<int16_t>(program.size()));
      b.elementMap[static_cast<size_t>(cell)] = common::kObject;
      editor::AddStatAt(e, cell, s);
    }
  }
  // One command that plots a cell, as the main loop runs it.
  void Plot(int i) {
    editor::BeginCommand(e, {' ', 0x39});
    e.editing.pattern = i % 2;
    editor::PlotAt(e, 1 + i % 60, 1 + (i / 60) % 25, true);
    editor::EndCommand(e);
  }
  pc::Machine machine;
  editor::Editor e;
};

// The hooks around one command that changes one cell of a full board: the
// world compared with the history's copy, the step recorded, and the
// recovery copy handed to its writer.
void BM_RecordEditOnAFullBoard(benchmark::State &state) {
  FullWorld w;
  int i = 0;
  for (auto _ : state) w.Plot(i++);
  state.counters["history bytes"] = static_cast<double>(editor::UndoState(w.e).bytes);
  state.counters["world bytes"] = static_cast<double>(editor::WorldFileBytes(w.e).size());
}
BENCHMARK(BM_RecordEditOnAFullBoard)->Unit(benchmark::kMicrosecond);

// A command that changes nothing (a cursor move): what every key pays.
void BM_CommandWithoutChange(benchmark::State &state) {
  FullWorld w;
  for (auto _ : state) {
    editor::BeginCommand(w.e, {0, 0x4D});
    editor::EndCommand(w.e);
  }
}
BENCHMARK(BM_CommandWithoutChange)->Unit(benchmark::kMicrosecond);

// One undo and one redo of a plot on a full board, the board view redrawn
// each time.
void BM_UndoAndRedoOnAFullBoard(benchmark::State &state) {
  FullWorld w;
  for (int i = 0; i < 100; ++i) w.Plot(i);
  for (auto _ : state) {
    editor::UndoChange(w.e);
    editor::RedoChange(w.e);
  }
}
BENCHMARK(BM_UndoAndRedoOnAFullBoard)->Unit(benchmark::kMicrosecond);

// An undo of a step that changed a board other than the one open: the store
// updated and that board opened.
void BM_UndoOnAnotherBoard(benchmark::State &state) {
  FullWorld w;
  w.Plot(0);
  editor::BeginCommand(w.e, {'b', 0});
  editor::StoreCurrentBoard(w.e);
  editor::OpenBoard(w.e, 5);
  editor::EndCommand(w.e);
  for (auto _ : state) {
    editor::UndoChange(w.e);
    editor::RedoChange(w.e);
  }
}
BENCHMARK(BM_UndoOnAnotherBoard)->Unit(benchmark::kMicrosecond);

// A flood fill of a full board: the largest step a single command records.
void BM_RecordFillOfAFullBoard(benchmark::State &state) {
  FullWorld w;
  int i = 0;
  for (auto _ : state) {
    editor::BeginCommand(w.e, {'x', 0});
    w.e.editing.pattern = 2 + i++ % 2;
    for (int cell = 0; cell < editor::kCells; ++cell)
      if (w.e.board.statMap[static_cast<size_t>(cell)] == 0)
        w.e.board.elementMap[static_cast<size_t>(cell)] =
            static_cast<uint8_t>(w.e.editing.pattern == 2 ? common::kBreakable : common::kWater);
    editor::EndCommand(w.e);
  }
  state.counters["history bytes"] = static_cast<double>(editor::UndoState(w.e).bytes);
}
BENCHMARK(BM_RecordFillOfAFullBoard)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The main thread's share of the recovery copy: the world's bytes gathered
// for the writer (the writer itself runs on its own thread).
void BM_RecoveryBytesOfAFullWorld(benchmark::State &state) {
  FullWorld w;
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> world = editor::WorldFileBytes(w.e);
    bytes = world.size();
    benchmark::DoNotOptimize(world.data());
  }
  state.counters["world bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RecoveryBytesOfAFullWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
