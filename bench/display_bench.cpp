// The two real displays: frames of the window (drawn by SDL's offscreen driver, so no display
// is needed), and one terminal refresh after a full redraw of the board, with the
// bytes it sends to the terminal.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "frontends/sdl/sdl_frontend.h"
#include "frontends/terminal/terminal_frontend.h"
#include "game/elements/element_table.h"
#include "game/engine/board_ops.h"
#include "game/game.h"
#include "game/world/shared.h"

namespace {

using namespace game;

// Every cell different from its neighbours, in every colour, some blinking.
void FillScreen(pc::TextScreen& s, int frame) {
  for (int row = 0; row < pc::TextScreen::kRows; ++row)
    for (int col = 0; col < pc::TextScreen::kColumns; ++col)
      s.Put(col, row, static_cast<uint8_t>(col * 7 + row * 3 + frame),
            static_cast<uint8_t>(col + row * 5 + frame));
}

// Frames of the window at its opening size (a scale of 2): every cell changed, or only one, as
// when the player blinks in a paused game.
void SdlFrames(benchmark::State& state, bool everyCell) {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto frontend = frontends::CreateSdlFrontend(error);
  if (!frontend) {
    state.SkipWithError(error.c_str());
    return;
  }
  pc::Frontend* fe = frontend.get();
  pc::Machine m(std::move(frontend));
  FillScreen(m.screen, 0);
  fe->Present(m);
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++frame;
    if (everyCell) {
      FillScreen(m.screen, frame);
    } else {
      m.screen.Put(30, 12, frame & 1 ? 2 : ' ', 0x1F);
    }
    state.ResumeTiming();
    fe->Present(m);
  }
  fe->Shutdown();
}

void BM_SdlFullFrame(benchmark::State& state) { SdlFrames(state, true); }
BENCHMARK(BM_SdlFullFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SdlFrameOneCell(benchmark::State& state) { SdlFrames(state, false); }
BENCHMARK(BM_SdlFrameOneCell)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The terminal frontend talks to stdin and stdout: for the run they are a pseudo-terminal
// whose other end the benchmark reads and counts.
class Pty {
 public:
  Pty() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    ::fflush(stdout);
    savedIn_ = ::dup(STDIN_FILENO);
    savedOut_ = ::dup(STDOUT_FILENO);
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
    // The terminal's buffer is small: it is emptied as it fills, or a full refresh would block.
    reader_ = std::thread([this] {
      char buffer[65536];
      for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        received_ += static_cast<size_t>(n);
      }
    });
    ok_ = true;
  }
  ~Pty() {
    if (!ok_) return;
    ::dup2(savedIn_, STDIN_FILENO);
    ::dup2(savedOut_, STDOUT_FILENO);
    ::close(slave_);  // the reader sees the end and stops
    reader_.join();
    for (int fd : {savedIn_, savedOut_, master_}) ::close(fd);
  }
  bool ok() const { return ok_; }
  // The bytes sent to the terminal since the last call, once all of them have been read.
  size_t Take() {
    int pending = 0;
    while (::ioctl(master_, FIONREAD, &pending) == 0 && pending > 0)
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    const size_t total = received_.load();
    const size_t fresh = total - taken_;
    taken_ = total;
    return fresh;
  }

 private:
  int master_ = -1, slave_ = -1, savedIn_ = -1, savedOut_ = -1;
  bool ok_ = false;
  std::thread reader_;
  std::atomic<size_t> received_{0};
  size_t taken_ = 0;
};

// A board of 1500 cells that rarely repeat; frame alternates two such boards, so every cell
// changes between them.
void FillBoard(Game& g, int frame) {
  static const ElementId kMix[] = {kSolid, kNormal, kBreakable, kWater, kForest,
                                   kGem,   kAmmo,   kTorch,     kFake,  kEmpty};
  Board& b = g.world.board;
  for (int x = 1; x <= kBoardWidth; ++x)
    for (int y = 1; y <= kBoardHeight; ++y)
      b.tiles[x][y] = Tile{kMix[(x * 3 + y * 7 + frame) % std::size(kMix)],
                           static_cast<uint8_t>(1 + (x + y + frame) % 15)};
}

// Arg: how many board cells change between refreshes (0, 1, or all 1500).
void BM_TerminalRefreshAfterDrawBoard(benchmark::State& state) {
  ::setenv("TERM", "xterm-256color", 0);
  Pty pty;
  if (!pty.ok()) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  std::string error;
  auto frontend = frontends::CreateTerminalFrontend(error);
  if (!frontend) {
    state.SkipWithError(error.c_str());
    return;
  }
  pc::Frontend* fe = frontend.get();
  pc::Machine m(std::move(frontend));
  Game g(m);
  BuildElementTable(g, false);
  FillBoard(g, 0);
  DrawBoard(g);
  fe->Present(m);
  pty.Take();
  const int changes = static_cast<int>(state.range(0));
  size_t bytes = 0;
  int frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++frame;
    if (changes >= kBoardWidth * kBoardHeight) {
      FillBoard(g, frame);
    } else {
      for (int i = 0; i < changes; ++i)
        g.world.board.tiles[1 + i % kBoardWidth][1 + i / kBoardWidth].colour =
            static_cast<uint8_t>(1 + frame % 15);
    }
    state.ResumeTiming();
    DrawBoard(g);
    fe->Present(m);
    state.PauseTiming();
    bytes += pty.Take();
    state.ResumeTiming();
  }
  fe->Shutdown();
  state.counters["bytes/refresh"] =
      static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TerminalRefreshAfterDrawBoard)
    ->Arg(0)
    ->Arg(1)
    ->Arg(1500)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
