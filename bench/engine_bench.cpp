// The engine's speed: game ticks on a crowded board, and a full redraw.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <memory>

#include "game/elements/element_ids.h"
#include "game/elements/element_table.h"
#include "game/engine/board_ops.h"
#include "game/engine/game_loop.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/platform/sound.h"

namespace {

using namespace game;

using bench_support::QuietFrontend;

constexpr ElementId kCounterRow = 46;  // a row no board uses: the bench's tick counter
int ticksLeft = 0;

void CountTick(Game& g, int16_t) {
  if (--ticksLeft <= 0) g.state.endPlay = true;
}

struct Bench {
  Bench() : machine(std::make_unique<QuietFrontend>()), g(machine) {
    machine.random.Seed(1234);
    BuildElementTable(g, false);
    g.elements[kCounterRow].tick = CountTick;
    InstallSound(g);
    BuildDissolveOrder(g);
    g.state.firstEntry = false;
    g.state.playElement = kPlayer;
    g.state.gameSpeed = 0;
  }

  // A walled board with the player in the middle and 150 stats: creatures and mechanisms mixed.
  void Fill(int stats = kMaxStat) {
    Board& b = g.world.board;
    for (int x = 0; x <= kBoardWidth + 1; ++x)
      for (int y = 0; y <= kBoardHeight + 1; ++y) {
        const bool edge = x == 0 || y == 0 || x == kBoardWidth + 1 || y == kBoardHeight + 1;
        b.tiles[x][y] = {edge ? kBoardEdge : kEmpty, 0};
      }
    for (auto& s : b.stats) s = Stat{};
    b.statCount = 0;
    b.info = BoardInfo{};
    b.stats[0].x = 30;
    b.stats[0].y = 13;
    b.stats[0].cycle = 1;
    b.tiles[30][13] = {kPlayer, 0x1F};
    g.world.info.health = 32000;
    static const ElementId kMix[] = {kLion, kTiger, kRuffian, kBear, kSpinningGun, kPusher,
                                     kClockwise, kBlinkWall, kSlime, kDuplicator, kHead, kCounterClockwise};
    Stat templ;
    templ.p1 = 4;
    templ.p2 = 4;
    templ.stepX = 1;
    AddStat(g, 1, 1, kCounterRow, 0x0F, 1, templ);
    for (int i = 0; b.statCount < stats; ++i) {
      const int16_t x = static_cast<int16_t>(2 + (i * 7) % 58), y = static_cast<int16_t>(2 + (i * 3) % 22);
      if (b.tiles[x][y].element != kEmpty) continue;
      const ElementId e = kMix[i % std::size(kMix)];
      const uint8_t colour = g.elements[e].colour >= 240 ? 0x0E : g.elements[e].colour;
      AddStat(g, x, y, e, colour, g.elements[e].cycle, templ);
    }
  }

  pc::Machine machine;
  Game g;
};

// Arg: the number of stats on the board (the counter and the player among them).
void BM_TicksOnACrowdedBoard(benchmark::State& state) {
  Bench bench;
  constexpr int kTicks = 20;
  for (auto _ : state) {
    state.PauseTiming();
    bench.Fill(static_cast<int>(state.range(0)));
    ticksLeft = kTicks + 1;
    state.ResumeTiming();
    GameLoop(bench.g, false);
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTicks,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TicksOnACrowdedBoard)->Arg(1)->Arg(10)->Arg(50)->Arg(150);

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
