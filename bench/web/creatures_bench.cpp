// The board of creatures ticked in the browser: the board and game loop of the native
// BM_TicksOnACrowdedBoard, built as the page's game is built (WebAssembly, Asyncify), timed with
// the page's clock. Prints one line per board size; scripts/web_bench.sh runs it in chromium.
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "bench/bench_support.h"
#include "bench/creatures_board.h"

namespace {

constexpr int kTicksPerRun = 20;
constexpr double kSecondsEach = 2.0;

void TimeBoard(int stats) {
  pc::Machine machine(std::make_unique<bench_support::QuietFrontend>());
  auto g = std::make_unique<game::Game>(machine);
  bench_support::SetUpBoardGame(*g);
  double timedMs = 0;
  long runs = 0;
  while (timedMs < kSecondsEach * 1000.0 || runs < 10) {
    bench_support::FillCreaturesBoard(*g, stats);  // not timed, as in the native benchmark
    const double start = emscripten_get_now();
    bench_support::RunTicks(*g, kTicksPerRun);
    timedMs += emscripten_get_now() - start;
    ++runs;
  }
  const double nsPerRun = timedMs * 1e6 / static_cast<double>(runs);
  std::printf("BM_TicksOnACrowdedBoard/%d %.0f ns ticks/s=%.4gk/s runs=%ld\n", stats, nsPerRun,
              kTicksPerRun * 1e9 / nsPerRun / 1000.0, runs);
}

}  // namespace

int main() {
  for (int stats : {1, 10, 50, 150}) TimeBoard(stats);
  std::puts("done");
  return 0;
}
