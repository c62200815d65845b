// The engine's speed: game ticks on a crowded board, and a full redraw.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/creatures_board.h"

#include <memory>
#include <string>
#include <vector>

#include "game/elements/element_table.h"
#include "game/engine/board_ops.h"
#include "game/engine/game_loop.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/platform/sound.h"
#include "game/world/shared.h"

namespace {

using namespace game;

using bench_support::QuietFrontend;

using bench_support::kCounterRow;

struct Bench {
  Bench() : machine(std::make_unique<QuietFrontend>()), g(machine) {
    bench_support::SetUpBoardGame(g);
  }

  // A walled board with the player in the middle and 150 stats: creatures and mechanisms mixed.
  void Fill(int stats = kMaxStat) { bench_support::FillCreaturesBoard(g, stats); }

  // The walled board with only the player (stat 0) and the bench's tick counter (stat 1).
  void Clear() { Fill(1); }

  // Conveyors, each in a ring of eight scrolls, up to the given number of stats (scrolls in a
  // row make up the rest).
  void FillConveyorRings(int stats) {
    Clear();
    Board& b = g.world.board;
    for (int ring = 0; b.statCount + 9 < stats; ++ring) {
      const int16_t cx = static_cast<int16_t>(3 + ring % 14 * 4),
                    cy = static_cast<int16_t>(3 + ring / 14 * 4);
      AddStat(g, cx, cy, kClockwise, 0x0E, 1, Stat{});
      for (int16_t dx = -1; dx <= 1; ++dx)
        for (int16_t dy = -1; dy <= 1; ++dy)
          if (dx != 0 || dy != 0) AddStat(g, cx + dx, cy + dy, kScroll, 0x0F, 1, Stat{});
    }
    while (b.statCount + 1 < stats)
      AddStat(g, static_cast<int16_t>(2 + b.statCount % 58), 24, kScroll, 0x0F, 1, Stat{});
  }

  // Objects running paced loops (bench_support's PacedObjectProgram), up to the given number
  // of stats.
  void FillObjects(int stats) {
    Clear();
    const int objects = stats - 1;
    for (int i = 1; i <= objects; ++i) {
      const std::string text = bench_support::PacedObjectProgram(i, objects);
      Stat templ;
      templ.p1 = 'O';
      templ.program = std::make_shared<std::vector<uint8_t>>(text.begin(), text.end());
      templ.programLength = static_cast<int16_t>(text.size());
      AddStat(g, static_cast<int16_t>(2 + (i - 1) % 50), static_cast<int16_t>(3 + (i - 1) / 50 * 2),
              kObject, 0x0F, 1, templ);
    }
  }
  pc::Machine machine;
  Game g;
};

// Bytes of a program that ends at once: an object with it only stands and is drawn.
const Program& StillProgram() {
  static const Program kProgram =
      std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{'#', 'e', 'n', 'd', 13});
  return kProgram;
}

constexpr int kTicksPerRun = 20;

// Times kTicksPerRun ticks of the real game loop per iteration, on a board fill() sets up first.
template <typename FillBoard>
void TimeTicks(benchmark::State& state, Bench& bench, FillBoard fill) {
  for (auto _ : state) {
    state.PauseTiming();
    fill();
    state.ResumeTiming();
    bench_support::RunTicks(bench.g, kTicksPerRun);
  }
  state.counters["ticks/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kTicksPerRun, benchmark::Counter::kIsRate);
}

// Arg: the number of stats on the board (the counter and the player among them).
void BM_TicksOnACrowdedBoard(benchmark::State& state) {
  Bench bench;
  TimeTicks(state, bench, [&] { bench.Fill(static_cast<int>(state.range(0))); });
}
BENCHMARK(BM_TicksOnACrowdedBoard)->Arg(1)->Arg(10)->Arg(50)->Arg(150);

// Arg: the number of stats. The real game loop on a board of objects running paced loops of
// counters, a condition and a message.
void BM_TicksOnABoardOfObjects(benchmark::State& state) {
  Bench bench;
  TimeTicks(state, bench, [&] { bench.FillObjects(static_cast<int>(state.range(0))); });
}
BENCHMARK(BM_TicksOnABoardOfObjects)->Arg(10)->Arg(50)->Arg(150);

void BM_DrawBoard(benchmark::State& state) {
  Bench bench;
  bench.Fill();
  for (auto _ : state) DrawBoard(bench.g);
}
BENCHMARK(BM_DrawBoard);

void BM_DrawDarkBoardWithTorch(benchmark::State& state) {
  Bench bench;
  bench.Fill();
  bench.g.world.board.info.isDark = 1;
  bench.g.world.info.torchTicks = 100;
  for (auto _ : state) DrawBoard(bench.g);
}
BENCHMARK(BM_DrawDarkBoardWithTorch);

// Arg: the number of stats. A full redraw of a board of objects: each object cell drawn asks
// which stat stands there (for its character).
void BM_DrawBoardOfObjects(benchmark::State& state) {
  Bench bench;
  bench.Clear();
  Board& b = bench.g.world.board;
  Stat templ;
  templ.p1 = 'O';
  templ.program = StillProgram();
  templ.programLength = static_cast<int16_t>(StillProgram()->size());
  for (int i = 0; b.statCount + 1 < state.range(0); ++i)
    AddStat(bench.g, static_cast<int16_t>(2 + i % 50), static_cast<int16_t>(2 + i / 50 * 2),
            kObject, 0x0F, 0, templ);
  for (auto _ : state) DrawBoard(bench.g);
  state.counters["stats"] = b.statCount + 1;
}
BENCHMARK(BM_DrawBoardOfObjects)->Arg(1)->Arg(10)->Arg(50)->Arg(150);

// Arg: the number of stats. Ticks of conveyors that each turn a ring of eight scrolls (stats):
// every scroll moved is looked up by its cell first.
void BM_TicksOfConveyorRings(benchmark::State& state) {
  Bench bench;
  TimeTicks(state, bench, [&] { bench.FillConveyorRings(static_cast<int>(state.range(0))); });
}
BENCHMARK(BM_TicksOfConveyorRings)->Arg(1)->Arg(10)->Arg(50)->Arg(150);

}  // namespace

namespace {

// Every #give and #take, and every item picked up, redraws the sidebar's counters.
void BM_UpdateSidebar(benchmark::State& state) {
  Bench bench;
  bench.Fill(1);
  int16_t score = 0;
  for (auto _ : state) {
    bench.g.world.info.score = ++score;
    UpdateSidebar(bench.g);
  }
}
BENCHMARK(BM_UpdateSidebar);

}  // namespace
