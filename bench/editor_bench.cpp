// The world editor's store: switching boards (the current board encoded into
// its record and another one decoded), and saving and loading a world of 101
// full boards, beside the game's own pack, unpack, load and save.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "common/element_ids.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"

namespace {

struct Bench {
  Bench() : machine(std::make_unique<bench_support::QuietFrontend>()), e(machine) {
    // In memory where there is such a place: the save syncs the file.
    std::error_code ec;
    const std::filesystem::path base =
        std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ec)
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    dir = (base / ("vektobench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    machine.dos.root = dir;
    editor::NewEditorWorld(e);
  }
  ~Bench() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  pc::Machine machine;
  editor::Editor e;
};

// As the game's benchmark board: 1500 cells that rarely repeat, filled column
// by column in the same order from the same seed, the player's tile kept, and
// 150 stats besides the player, with 60-byte programs (every third stat uses
// the program of the one before it).
void FillBoard(editor::Editor &e) {
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  editor::EditBoard &b = e.board;
  for (int x = 1; x <= editor::kBoardWidth; ++x) {
    for (int y = 1; y <= editor::kBoardHeight; ++y) {
      const uint32_t r = next();
      const auto cell = static_cast<size_t>(editor::CellIndex(x, y));
      b.elementMap[cell] = static_cast<uint8_t>(r >> 8 & 31);
      b.colourMap[cell] = static_cast<uint8_t>(r >> 16);
    }
  }
  for (int cell = 0; cell < editor::kCells; ++cell) {
    if (b.statMap[static_cast<size_t>(cell)] == 1) {
      b.elementMap[static_cast<size_t>(cell)] = common::kPlayer;
      b.colourMap[static_cast<size_t>(cell)] = 31;
    }
  }
  for (int i = 1; i < editor::kMaxStats; ++i) {
    editor::StatBytes s(editor::kStatRecordBytes, 0);
    if (i % 3 == 0) {
      editor::SetStatWord(s, editor::stat::ProgramLength, static_cast<int16_t>(-i));
    } else {
      editor::SetStatWord(s, editor::stat::ProgramLength, 60);
      s.insert(s.end(), 60, static_cast<uint8_t>('a' + i % 26));
    }
    editor::AddStatAt(e, 60 + i, s);
  }
}

void BM_EditorSwitchBoards(benchmark::State &state) {
  Bench b;
  b.e.boardTotal = 2;
  for (int k = 0; k < 2; ++k) {
    b.e.currentBoardIndex = k;
    FillBoard(b.e);
    editor::StoreCurrentBoard(b.e);
  }
  int k = 1;
  for (auto _ : state) {
    editor::StoreCurrentBoard(b.e);
    editor::OpenBoard(b.e, k);
    k = 1 - k;
    benchmark::DoNotOptimize(b.e.board.statSlots[2].data());
  }
  state.counters["recordBytes"] = static_cast<double>(b.e.boardSizes[0]);
}
BENCHMARK(BM_EditorSwitchBoards);

void BM_EditorEncodeBoard(benchmark::State &state) {
  Bench b;
  FillBoard(b.e);
  for (auto _ : state) benchmark::DoNotOptimize(editor::EncodeBoardRecord(b.e));
}
BENCHMARK(BM_EditorEncodeBoard);

// The game's benchmark world: the title board as a new world has it, then 100
// full boards.
void MakeBigWorld(Bench &b) {
  for (int k = 1; k < editor::kMaxBoards; ++k) {
    b.e.boardTotal = k + 1;
    b.e.currentBoardIndex = k;
    editor::ClearCurrentBoard(b.e);
    FillBoard(b.e);
    editor::StoreCurrentBoard(b.e);
  }
}

void BM_EditorSaveWorldOf101Boards(benchmark::State &state) {
  Bench b;
  MakeBigWorld(b);
  std::string message;
  for (auto _ : state) {
    if (!editor::SaveWorldFile(b.e, "BIG.OVV", message)) state.SkipWithError(message.c_str());
  }
  state.counters["fileBytes"] = static_cast<double>(b.machine.dos.Size("BIG.OVV"));
}
BENCHMARK(BM_EditorSaveWorldOf101Boards)->Unit(benchmark::kMillisecond);

void BM_EditorLoadWorldOf101Boards(benchmark::State &state) {
  Bench b;
  MakeBigWorld(b);
  std::string message;
  editor::SaveWorldFile(b.e, "BIG.OVV", message);
  for (auto _ : state) {
    if (!editor::LoadWorldFile(b.e, "BIG.OVV", message)) state.SkipWithError(message.c_str());
  }
}
BENCHMARK(BM_EditorLoadWorldOf101Boards)->Unit(benchmark::kMillisecond);

void BM_EditorLoadSaveWorldOf101Boards(benchmark::State &state) {
  Bench b;
  MakeBigWorld(b);
  std::string message;
  editor::SaveWorldFile(b.e, "BIG.OVV", message);
  for (auto _ : state) {
    if (!editor::LoadWorldFile(b.e, "BIG.OVV", message) ||
        !editor::SaveWorldFile(b.e, "BIG.OVV", message))
      state.SkipWithError(message.c_str());
  }
  state.counters["fileBytes"] = static_cast<double>(b.machine.dos.Size("BIG.OVV"));
}
BENCHMARK(BM_EditorLoadSaveWorldOf101Boards)->Unit(benchmark::kMillisecond);

}  // namespace
