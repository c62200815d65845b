// The screen writer is called once per cell drawn, the poll once per game tick: both must stay
// cheap.
#include <benchmark/benchmark.h>

#include <string>

#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/video.h"

namespace {

void BM_WriteAtFullBoard(benchmark::State& state) {
  pc::Machine machine(nullptr);
  game::Game g(machine);
  game::InitVideo(g);
  game::SetVideoMode(g, 80, 1);
  // Two glyphs take turns by the low bit of frame, so each pass writes a different character into
  // a cell than the pass before did.
  const std::string glyphs[2] = {"\xB2", "\xB1"};
  int frame = 0;
  for (auto _ : state) {
    for (int y = 0; y < 25; ++y)
      for (int x = 0; x < 60; ++x)
        game::WriteAt(g, static_cast<int16_t>(x), static_cast<int16_t>(y), 0x1E, glyphs[frame & 1]);
    ++frame;
  }
  // One pass writes 25 rows of 60 cells, 1500 in all, so the reported item rate is cells written
  // per second.
  state.SetItemsProcessed(state.iterations() * 1500);
}
BENCHMARK(BM_WriteAtFullBoard);

// The benchmark pushes no key itself, so what is timed is the poll with nothing typed.
void BM_ReadInputIdle(benchmark::State& state) {
  pc::Machine machine(nullptr);
  game::Game g(machine);
  for (auto _ : state) {
    game::ReadInput(g);
    benchmark::DoNotOptimize(g.input.inputKey);
  }
}
BENCHMARK(BM_ReadInputIdle);

void BM_CompileTune(benchmark::State& state) {
  const std::string music = "ICDEFGAB+C-Q.GS#FI-B!X3CDE012H+++C";
  for (auto _ : state) benchmark::DoNotOptimize(game::CompileTune(music));
}
BENCHMARK(BM_CompileTune);

}  // namespace
