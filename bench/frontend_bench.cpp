// The costs of showing the machine: drawing every cell into pixels, turning the screen into the
// headless dump, and one audio buffer of the speaker's wave.
#include <benchmark/benchmark.h>

#include <vector>

#include "frontends/common/cell_render.h"
#include "frontends/common/square_wave.h"
#include "pc/font.h"
#include "pc/screen_dump.h"
#include "pc/text_screen.h"

namespace {

pc::TextScreen BusyScreen() {
  pc::TextScreen s;
  uint32_t x = 12345;
  for (int row = 0; row < pc::TextScreen::kRows; ++row)
    for (int col = 0; col < pc::TextScreen::kColumns; ++col) {
      x = x * 1103515245u + 12345u;
      s.Put(col, row, static_cast<uint8_t>(x >> 16), static_cast<uint8_t>(x >> 24));
    }
  return s;
}

void BM_RenderFullScreen(benchmark::State& state) {
  const pc::TextScreen s = BusyScreen();
  const pc::Font font;
  std::vector<uint32_t> pixels(frontends::kPixelWidth * frontends::kPixelHeight);
  for (auto _ : state) {
    frontends::RenderScreen(s, font, true, true, pixels.data());
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_RenderFullScreen);

void BM_DumpScreen(benchmark::State& state) {
  const pc::TextScreen s = BusyScreen();
  for (auto _ : state) benchmark::DoNotOptimize(pc::DumpScreen(s));
}
BENCHMARK(BM_DumpScreen);

void BM_SquareWaveBuffer(benchmark::State& state) {
  pc::Speaker speaker;
  speaker.Tone(440);
  frontends::SquareWave wave(44100);
  std::vector<int16_t> buffer(512);
  for (auto _ : state) {
    wave.Fill(speaker, buffer.data(), 512);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_SquareWaveBuffer);

}  // namespace

#ifdef OVV_HAVE_FRONTENDS
#include <cstdlib>

#include "frontends/terminal/terminal_frontend.h"
#include "pc/machine.h"

namespace {

// A full redraw sent to an xterm-like terminal (its output thrown away).
void BM_TerminalFullRedraw(benchmark::State& state) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  FILE* out = std::fopen("/dev/null", "w");
  FILE* in = std::fopen("/dev/null", "r");
  std::string error;
  auto fe = frontends::CreateTerminalFrontendOn(out, in, error);
  if (!fe) {
    state.SkipWithError(error.c_str());
    return;
  }
  pc::Frontend* frontend = fe.get();
  pc::Machine m(std::move(fe));
  const pc::TextScreen busy = BusyScreen();
  bool flip = false;
  for (auto _ : state) {
    // Alternate two screens that differ in every cell, so that each refresh redraws all of them.
    for (int row = 0; row < pc::TextScreen::kRows; ++row)
      for (int col = 0; col < pc::TextScreen::kColumns; ++col)
        m.screen.Put(col, row, flip ? 'x' : busy.Char(col, row), flip ? 0x1E : busy.Attr(col, row));
    flip = !flip;
    frontend->Present(m);
  }
  frontend->Shutdown();
}
BENCHMARK(BM_TerminalFullRedraw);

}  // namespace
#endif
