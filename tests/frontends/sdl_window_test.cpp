// The window's pixels, read back from SDL's offscreen driver: frames drawn in part, resizes and
// lost pixels must always leave the screen integer-scaled and centred on the border colour.
#ifdef OVV_HAVE_FRONTENDS
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontends/common/cell_render.h"
#include "frontends/launch.h"
#include "frontends/sdl/sdl_frontend.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "pc/machine.h"

namespace {

using frontends::kPalette;
using frontends::kPixelHeight;
using frontends::kPixelWidth;

// The frontend's window: the only one open.
SDL_Window* OnlyWindow() {
  // SDL numbers windows from 1 and does not hand a closed window's number to the next one, so
  // after earlier tests in the same process the open window may have a higher id.
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// How many pixels of the window differ from the screen drawn afresh, scaled by the largest
// whole number that fits and centred on the border colour (a window smaller than the screen
// shows its middle). cursorOn: the cursor's blink phase the screen is drawn in.
int WrongPixels(SDL_Window* window, const pc::Machine& m, bool cursorOn) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->BytesPerPixel != 4) return -1;
  std::vector<uint32_t> screen(kPixelWidth * kPixelHeight);
  frontends::RenderScreen(m.screen, m.font, true, cursorOn, screen.data());
  const int canvasW = std::max(surface->w, kPixelWidth),
            canvasH = std::max(surface->h, kPixelHeight);
  const int scale = std::max(1, std::min(canvasW / kPixelWidth, canvasH / kPixelHeight));
  const int left = (canvasW - kPixelWidth * scale) / 2 - (canvasW - surface->w) / 2;
  const int top = (canvasH - kPixelHeight * scale) / 2 - (canvasH - surface->h) / 2;
  int wrong = 0;
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      const int sx = x - left, sy = y - top;
      const bool inside =
          sx >= 0 && sy >= 0 && sx < kPixelWidth * scale && sy < kPixelHeight * scale;
      const uint32_t want =
          inside ? screen[(sy / scale) * kPixelWidth + sx / scale] : kPalette[m.screen.border & 15];
      const uint32_t* line = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
      Uint8 r, g, b;
      SDL_GetRGB(line[x], surface->format, &r, &g, &b);
      wrong +=
          (static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b) != (want & 0xFFFFFF);
    }
  return wrong;
}

// Sets an environment variable for the life of a test, as it was afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string, since the setenv that follows may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  // Empty when the variable was not set, which the destructor must tell from a variable set to an
  // empty string.
  std::optional<std::string> old_;
};

// A window on SDL's offscreen driver and the machine it shows.
class SdlWindow : public ::testing::Test {
 protected:
  // Opens the window; the test is skipped where SDL cannot open one.
  void Open() {
    std::string error;
    auto frontend = frontends::CreateSdlFrontend(error);
    if (!frontend) GTEST_SKIP() << error;
    fe = frontend.get();
    machine = std::make_unique<pc::Machine>(std::move(frontend));
    window = OnlyWindow();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (fe) fe->Shutdown();
  }

  ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"}, audio{"SDL_AUDIODRIVER", "dummy"};
  pc::Frontend* fe = nullptr;
  std::unique_ptr<pc::Machine> machine;
  SDL_Window* window = nullptr;
};

TEST_F(SdlWindow, EveryFrameShowsTheWholeScreenRight) {
  Open();
  if (IsSkipped() || HasFatalFailure()) return;
  pc::Machine& m = *machine;
  for (int row = 0; row < pc::TextScreen::kRows; ++row)
    for (int col = 0; col < pc::TextScreen::kColumns; ++col)
      m.screen.Put(col, row, static_cast<uint8_t>(col * 7 + row),
                   static_cast<uint8_t>(1 + (col + row * 3) % 127));
  m.screen.border = 1;
  uint8_t glyph[pc::Font::kHeight] = {0x18, 0x3C, 0x7E, 0xFF};

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"first frame", [] {}},
      {"a few cells",
       [&] {
         m.screen.Put(0, 0, 'A', 0x1F);
         m.screen.Put(79, 24, 'B', 0x2E);
         m.screen.Put(40, 12, 'C', 0x4F);
       }},
      {"border", [&] { m.screen.border = 6; }},
      {"font", [&] { m.font.SetGlyph('A', glyph); }},
      {"larger window, off the scale", [&] { SDL_SetWindowSize(window, 1500, 900); }},
      {"window smaller than the screen",
       [&] {
         SDL_SetWindowMinimumSize(window, 1, 1);  // as a window manager may give
         SDL_SetWindowSize(window, 500, 300);
       }},
      {"a cell while it is small", [&] { m.screen.Put(40, 12, 'D', 0x5F); }},
      {"back to a scale of 1", [&] { SDL_SetWindowSize(window, 700, 400); }},
      {"40 columns", [&] { m.screen.columns = 40; }},
      {"a cell in 40 columns", [&] { m.screen.Put(39, 0, 'E', 0x3A); }},
      {"the cursor, an underline",
       [&] {
         m.screen.cursorVisible = true;
         m.screen.cursorCol = 10;
         m.screen.cursorRow = 5;
       }},
      {"the cursor a block", [&] { m.screen.cursorStart = 0; }},
      {"the cursor in the middle of its cell",
       [&] {
         m.screen.cursorStart = 4;
         m.screen.cursorEnd = 9;
       }},
      {"exposed",
       [&] {
         // Something else drew over the window; SDL says so with an exposure.
         SDL_Surface* surface = SDL_GetWindowSurface(window);
         SDL_FillRect(surface, nullptr, 0);
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_EXPOSED;
         e.window.windowID = SDL_GetWindowID(window);
         SDL_PushEvent(&e);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    fe->Pump(m);
    fe->Present(m);
    // The window blinks the cursor in its own time: either phase may show.
    EXPECT_EQ(std::min(WrongPixels(window, m, true), WrongPixels(window, m, false)), 0);
  }
}

// The band around the cells takes the border colour, except on a monochrome screen, which shows
// no colour at all.
TEST_F(SdlWindow, TheBorderBandHasNoColourInMonochrome) {
  Open();
  if (IsSkipped() || HasFatalFailure()) return;
  pc::Machine& m = *machine;
  SDL_SetWindowSize(window, 800, 500);
  m.screen.border = 1;
  const struct {
    const char* what;
    bool monochrome;
    uint32_t band;
  } cases[] = {{"colour", false, kPalette[1]},
               {"monochrome", true, kPalette[0]},
               {"colour again", false, kPalette[1]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m.screen.monochrome = c.monochrome;
    m.screen.Touch();
    fe->Pump(m);
    fe->Present(m);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_TRUE(surface && surface->format->BytesPerPixel == 4);
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<const uint32_t*>(surface->pixels)[0], surface->format, &r, &g, &b);
    EXPECT_EQ(static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b,
              c.band & 0xFFFFFF);
  }
}

// The pointer's events name the text cell under it, whatever the window's size and the column mode.
TEST_F(SdlWindow, PointerEventsNameTheCellUnderThePointer) {
  Open();
  if (IsSkipped() || HasFatalFailure()) return;
  pc::Machine& m = *machine;
  m.mouse.reportEvents = true;
  auto push = [&](Uint32 type, int x, int y, Uint8 button, Uint32 state) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = SDL_GetWindowID(window);
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = state;
    } else if (type == SDL_MOUSEWHEEL) {
      e.wheel.windowID = SDL_GetWindowID(window);
      e.wheel.y = y;
    } else {
      e.button.windowID = SDL_GetWindowID(window);
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    SDL_PushEvent(&e);
    fe->Pump(m);
  };
  using Kind = pc::MouseEvent::Kind;
  struct Case {
    const char* what;
    int windowW, windowH, columns;
    Uint32 type;
    int x, y;
    Uint8 button;
    bool reported;
    Kind kind;
    int col, row, wheel;
  };
  const Case cases[] = {
      {"left press, scale 2", 1280, 700, 80, SDL_MOUSEBUTTONDOWN, 16 * 5 + 3, 28 * 3 + 27,
       SDL_BUTTON_LEFT, true, Kind::Press, 5, 3, 0},
      {"right release", 1280, 700, 80, SDL_MOUSEBUTTONUP, 1279, 699, SDL_BUTTON_RIGHT, true,
       Kind::Release, 79, 24, 0},
      {"drag to another cell", 1280, 700, 80, SDL_MOUSEMOTION, 16 * 6, 28 * 3, 0, true, Kind::Move,
       6, 3, 0},
      {"drag within that cell", 1280, 700, 80, SDL_MOUSEMOTION, 16 * 6 + 9, 28 * 3 + 9, 0, false,
       Kind::Move, 0, 0, 0},
      {"wheel towards the user", 1280, 700, 80, SDL_MOUSEWHEEL, 0, -1, 0, true, Kind::Wheel, 0, 0,
       1},
      {"centred in a larger window", 1500, 900, 80, SDL_MOUSEBUTTONDOWN, 110 + 16 * 2, 100 + 28 * 1,
       SDL_BUTTON_LEFT, true, Kind::Press, 2, 1, 0},
      {"on the border", 1500, 900, 80, SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_LEFT, false,
       Kind::Press, 0, 0, 0},
      {"40 columns", 1280, 700, 40, SDL_MOUSEBUTTONDOWN, 32 * 7 + 5, 28 * 2, SDL_BUTTON_LEFT, true,
       Kind::Press, 7, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_SetWindowSize(window, c.windowW, c.windowH);
    m.screen.columns = c.columns;
    m.screen.Touch();
    fe->Pump(m);
    fe->Present(m);
    m.mouse.events.clear();
    push(c.type, c.x, c.y, c.button, SDL_BUTTON_LMASK);
    ASSERT_EQ(m.mouse.events.size(), c.reported ? 1u : 0u);
    if (!c.reported) continue;
    const pc::MouseEvent& ev = m.mouse.events.back();
    EXPECT_EQ(ev.kind, c.kind);
    if (c.kind != Kind::Wheel) {
      EXPECT_EQ(ev.col, c.col);
      EXPECT_EQ(ev.row, c.row);
    }
    EXPECT_EQ(ev.wheel, c.wheel);
    EXPECT_TRUE(m.keyboard.Available());  // the announcement wakes a program waiting for a key
    m.keyboard.Clear();
  }
}

// A click whose press and release both come before the game polls the mouse still fires, once.
TEST_F(SdlWindow, AClickBetweenTwoPollsFiresOnceInTheGame) {
  Open();
  if (IsSkipped() || HasFatalFailure()) return;
  pc::Machine& m = *machine;
  game::Game g(m);
  g.input.mouseEnabled = true;
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
  }
  game::ReadInput(g);
  EXPECT_TRUE(g.input.inputFire);
  game::ReadInput(g);
  EXPECT_FALSE(g.input.inputFire);
}

// Ctrl+V hands the clipboard to a program that takes pastes, whole; a copy goes to the
// clipboard at the next look at the window's events.
TEST_F(SdlWindow, TheClipboardIsPastedWholeAndTakesCopies) {
  Open();
  if (IsSkipped() || HasFatalFailure()) return;
  pc::Machine& m = *machine;
  auto ctrlV = [&] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.keysym.sym = SDLK_v;
    e.key.keysym.scancode = SDL_SCANCODE_V;
    e.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&e);
    fe->Pump(m);
  };
  const std::string text = "#play cdefgab+cdefgab\n#end \xe2\x96\x88";
  ASSERT_EQ(SDL_SetClipboardText(text.c_str()), 0) << SDL_GetError();
  ctrlV();
  EXPECT_TRUE(m.clipboard.pasted.empty()) << "a program that does not take pastes gets the key";
  EXPECT_EQ(m.keyboard.Read()->ascii, 22);

  m.clipboard.takesPastes = true;
  ctrlV();
  EXPECT_EQ(m.clipboard.pasted, "#play cdefgab+cdefgab\r#end \xDB");
  EXPECT_EQ(m.keyboard.Read()->scan, pc::scan::Paste);

  m.Copy("two\rlines\x82\r");
  fe->Pump(m);
  EXPECT_FALSE(m.clipboard.copyWaiting);
  char* copied = SDL_GetClipboardText();
  EXPECT_STREQ(copied, "two\nlines\xc3\xa9\n");
  SDL_free(copied);
}

// --font as the launcher passes it after a test run: the window draws the font program's glyphs.
TEST_F(SdlWindow, TheFontGivenOnTheCommandLineIsTheOneDrawn) {
  const std::string path =
      std::string(OVV_BINARY_DIR) + "/sdl_font_" + std::to_string(::getpid()) + ".COM";
  // A font program: the glyph table ending one byte before the end; "H" striped.
  std::vector<uint8_t> program(pc::Font::kProgramBytes, 0);
  const size_t table = program.size() - 1 - pc::Font::kBytes;
  for (int row = 0; row < pc::Font::kHeight; ++row)
    program[table + 'H' * pc::Font::kHeight + row] = row % 2 ? 0xAA : 0x55;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(program.data()), static_cast<long>(program.size()));
  char arg0[] = "ovvek", arg1[] = "--display=sdl", arg2[] = "--font";
  std::vector<char> arg3(path.begin(), path.end());
  arg3.push_back(0);
  char* argv[] = {arg0, arg1, arg2, arg3.data()};
  const frontends::Options options = frontends::ParseOptions(4, argv);
  ASSERT_TRUE(options.error.empty()) << options.error;
  std::string error;
  std::unique_ptr<pc::Machine> m = frontends::CreateMachine(options, error);
  std::remove(path.c_str());
  if (!m) GTEST_SKIP() << "no SDL window here: " << error;
  SDL_Window* window = OnlyWindow();
  ASSERT_NE(window, nullptr);
  for (int row = 0; row < pc::Font::kHeight; ++row)
    EXPECT_EQ(m->font.Glyph('H')[row], row % 2 ? 0xAA : 0x55) << "row " << row;
  m->screen.Clear(0x07);
  m->screen.Put(0, 0, 'H', 0x0F);
  m->frontend()->Pump(*m);
  m->frontend()->Present(*m);
  EXPECT_EQ(std::min(WrongPixels(window, *m, true), WrongPixels(window, *m, false)), 0);
  m->frontend()->Shutdown();
}

// Each program's window is titled after it: the editor's is not the game's.
TEST_F(SdlWindow, TheWindowIsTitledAfterTheProgram) {
  char arg0[] = "p", arg1[] = "--display=sdl";
  char* argv[] = {arg0, arg1};
  const frontends::Options options = frontends::ParseOptions(2, argv);
  for (const char* program : {"ovvek", "vekto"}) {
    std::string error;
    std::unique_ptr<pc::Machine> m = frontends::CreateMachine(options, error, program);
    if (!m) GTEST_SKIP() << "no SDL window here: " << error;
    SDL_Window* window = OnlyWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), program);
    m->frontend()->Shutdown();
  }
}

}  // namespace
#endif
