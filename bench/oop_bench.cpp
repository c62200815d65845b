// Object programs: board ticks per second with 150 objects running loops of commands and
// messages, and how the cost grows with the length of the programs.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <memory>
#include <string>

#include "game/elements/element_table.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/world/shared.h"
#include "pc/machine.h"

namespace {

using namespace game;

using bench_support::PacedObjectProgram;
using bench_support::QuietFrontend;

// Each object counts, sends its neighbour a message, and loops; `padding` bytes of comment
// lines stand between its loop and the label its neighbour sends to, so that every message
// searches past them.
std::string ObjectProgram(int i, int padding, int objects) {
  std::string p = "@o" + std::to_string(i) + "\r:loop\r#give score 1\r#take score 1\r#send o" +
                  std::to_string(i % objects + 1) + ":ping\r#if busy set busy\r#loop\r";
  const std::string pad = "'" + std::string(62, '.') + "\r";
  for (int n = 0; n < padding; n += static_cast<int>(pad.size())) p += pad;
  p += ":ping\r#set busy\r#loop\r";
  return p;
}

struct Bench {
  explicit Bench(int padding, int objects = kMaxStat, bool paced = false)
      : machine(std::make_unique<QuietFrontend>()), g(machine) {
    BuildElementTable(g, false);
    Board& b = g.world.board;
    for (int x = 0; x <= kBoardWidth + 1; ++x)
      for (int y = 0; y <= kBoardHeight + 1; ++y) {
        const bool edge = x == 0 || y == 0 || x == kBoardWidth + 1 || y == kBoardHeight + 1;
        b.tiles[x][y] = {edge ? kBoardEdge : kEmpty, 0};
      }
    b.stats[0] = Stat{};
    b.stats[0].x = 60;
    b.stats[0].y = 25;
    b.tiles[60][25] = {kPlayer, 0x1F};
    for (int i = 1; i <= objects; ++i) {
      Stat s;
      s.x = static_cast<uint8_t>(1 + (i - 1) % 50);
      s.y = static_cast<uint8_t>(1 + (i - 1) / 50 * 2);
      s.cycle = 1;
      s.p1 = 2;
      const std::string text =
          paced ? PacedObjectProgram(i, objects) : ObjectProgram(i, padding, objects);
      s.program = std::make_shared<std::vector<uint8_t>>(text.begin(), text.end());
      s.programLength = static_cast<int16_t>(text.size());
      b.stats[static_cast<size_t>(i)] = s;
      b.tiles[s.x][s.y] = {kObject, 0x0F};
    }
    b.statCount = static_cast<int16_t>(objects);
    b.statIndex.Invalidate();
  }
  void Tick() {
    for (int16_t i = 1; i <= g.world.board.statCount; ++i) TickObject(g, i);
  }
  pc::Machine machine;
  Game g;
};

void BM_BoardTick150Objects(benchmark::State& state) {
  Bench bench(static_cast<int>(state.range(0)));
  for (auto _ : state) bench.Tick();
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["program bytes"] = static_cast<double>(bench.g.world.board.stats[1].programLength);
}
BENCHMARK(BM_BoardTick150Objects)
    ->Arg(0)
    ->Arg(512)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(32000)
    ->Unit(benchmark::kMicrosecond);

// The same loops on boards of 1, 10, 50 and 150 objects: the cost per object should not grow
// with their number beyond the search for the message's target.
void BM_BoardTickObjects(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Bench bench(0, objects);
  for (auto _ : state) bench.Tick();
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["per object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoardTickObjects)->Arg(1)->Arg(10)->Arg(50)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_BoardTickPacedObjects(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  Bench bench(0, objects, true);
  for (auto _ : state) bench.Tick();
  state.counters["ticks/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["per object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoardTickPacedObjects)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(150)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
