// Packing and unpacking a full board, and loading and saving a world of 101 boards.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/engine/boards.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/world/file_format.h"

namespace {

class QuietFrontend : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override {}
  void Present(pc::Machine&) override {}
  // Answers each wait by pushing key 27, Escape, so code that waits for a key gets one instead of
  // hanging the benchmark.
  void Wait(pc::Machine& m, double) override { m.keyboard.Push({27, 0}); }
};

struct Bench {
  Bench() : machine(std::make_unique<QuietFrontend>()), g(machine) {
    // In memory (tmpfs) where there is one: the save syncs the file, and a disk's sync time says
    // nothing about the code. TMPDIR chooses another place.
    std::error_code ec;
    const std::filesystem::path base =
        std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ec)
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    // The process id keeps the folders of two runs at the same time apart.
    dir = (base / ("ovvbench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    machine.dos.root = dir;
    game::NewWorld(g);
  }
  ~Bench() {
    std::error_code ec;
    // A failed removal is reported through ec; an exception leaving a destructor would end the
    // program.
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  pc::Machine machine;
  game::Game g;
};

// 1500 cells that rarely repeat and 150 stats with programs, every third sharing one.
void FillBoard(game::Board& b) {
  // The fixed seed gives the same tiles on every call, so runs stay comparable.
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int x = 1; x <= game::kBoardWidth; ++x) {
    for (int y = 1; y <= game::kBoardHeight; ++y) {
      const uint32_t r = next();
      // Bits 8 to 12 give an element id of 0 to 31, bits 16 to 23 the colour.
      b.tiles[x][y] = game::Tile{static_cast<uint8_t>(r >> 8 & 31), static_cast<uint8_t>(r >> 16)};
    }
  }
  b.statCount = game::kMaxStat;
  game::Program shared;
  for (int i = 1; i <= game::kMaxStat; ++i) {
    game::Stat& s = b.stats[static_cast<size_t>(i)];
    s.x = static_cast<uint8_t>(1 + i % game::kBoardWidth);
    s.y = static_cast<uint8_t>(1 + i / game::kBoardWidth);
    // Stats 1 and 2 make their own programs and 3 takes that of 2; 4 and 5 make theirs and 6 takes
    // that of 5. A shared program is the same pointer, not an equal copy.
    if (i % 3 == 0 && shared) {
      s.program = shared;
    } else {
      s.program = std::make_shared<std::vector<uint8_t>>(60, static_cast<uint8_t>('a' + i % 26));
      shared = s.program;
    }
    s.programLength = static_cast<int16_t>(s.program->size());
  }
  // The stats were written straight into the array, so an index built before no longer matches
  // them.
  b.statIndex.Invalidate();
}

void BM_PackUnpackFullBoard(benchmark::State& state) {
  Bench b;
  FillBoard(b.g.world.board);
  for (auto _ : state) {
    game::PackBoard(b.g);
    game::UnpackBoard(b.g, 0);
    benchmark::DoNotOptimize(b.g.world.board.stats[1].program);
  }
  state.counters["blockBytes"] = static_cast<double>(b.g.world.boardSize[0]);
}
BENCHMARK(BM_PackUnpackFullBoard);

void BM_LoadSaveWorldOf101Boards(benchmark::State& state) {
  Bench b;
  game::Game& g = b.g;
  for (int i = 1; i <= game::kMaxBoard; ++i) {
    // The count rises before the change so that board i already lies within it. Board 0 is not
    // filled, as the loop starts at 1.
    g.world.boardCount = static_cast<int16_t>(i);
    game::ChangeBoard(g, static_cast<int16_t>(i));
    FillBoard(g.world.board);
  }
  // This first save makes the file that the first timed pass loads.
  game::SaveWorld(g, "BIG", ".OVV");
  for (auto _ : state) {
    if (!game::LoadWorld(g, "BIG", ".OVV", false)) state.SkipWithError("load failed");
    game::SaveWorld(g, "BIG", ".OVV");
  }
  state.counters["fileBytes"] = static_cast<double>(b.machine.dos.Size("BIG.OVV"));
}
BENCHMARK(BM_LoadSaveWorldOf101Boards)->Unit(benchmark::kMillisecond);

}  // namespace
