// The machine in a window: the screen drawn in its font, integer-scaled and centred on the
// border colour, the speaker through the sound card, keyboard, mouse and game controller.
#include "frontends/sdl/sdl_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "frontends/common/cell_render.h"
#include "frontends/common/key_table.h"
#include "frontends/common/square_wave.h"
#include "pc/bios_keys.h"
#include "pc/clipboard.h"
#include "pc/cp437.h"

namespace frontends {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kAudioSamples = 512;

double NowSeconds() {
  return SDL_GetPerformanceCounter() / static_cast<double>(SDL_GetPerformanceFrequency());
}

struct AudioState {
  const pc::Speaker* speaker = nullptr;
  SquareWave wave{kSampleRate};
};

void AudioCallback(void* user, Uint8* stream, int len) {
  auto* state = static_cast<AudioState*>(user);
  auto* out = reinterpret_cast<int16_t*>(stream);
  const int n = len / static_cast<int>(sizeof(int16_t));
  if (!state->speaker) {
    std::fill(out, out + n, 0);
    return;
  }
  state->wave.Fill(*state->speaker, out, n);
}

// The named key an SDL key stands for (keypad keys only when Num Lock is off). SDL's scancodes
// are the USB usage ids the shared key table knows.
pc::NamedKey NamedFor(SDL_Scancode scancode, Uint16 mod) {
  return NamedKeyForUsage(static_cast<uint16_t>(scancode), (mod & KMOD_NUM) != 0);
}

uint8_t Modifiers(Uint16 mod) {
  uint8_t m = 0;
  if (mod & KMOD_SHIFT) m |= pc::mods::Shift;
  if (mod & KMOD_CTRL) m |= pc::mods::Ctrl;
  // AltGr types characters; it is not the PC's Alt.
  if ((mod & KMOD_ALT) && !(mod & KMOD_MODE)) m |= pc::mods::Alt;
  return m;
}

class SdlFrontend : public pc::Frontend {
 public:
  ~SdlFrontend() override { Shutdown(); }
  bool Start(const std::string& title, std::string& error);
  bool RealTime() const override { return true; }
  void Pump(pc::Machine& m) override;
  void Present(pc::Machine& m) override;
  void Wait(pc::Machine& m, double seconds) override;
  void Shutdown() override;

 private:
  void FirstContact(pc::Machine& m);
  void OnKeyDown(pc::Machine& m, const SDL_KeyboardEvent& e);
  void OnKeyUp(pc::Machine& m, const SDL_KeyboardEvent& e);
  void OnText(pc::Machine& m, const char* text);
  void OnController(pc::Machine& m, const SDL_Event& e);
  void ToggleFullscreen();
  // The text cell under a window position; false outside the screen.
  bool CellAt(int x, int y, int& col, int& row) const;
  void OnPointer(pc::Machine& m, const SDL_Event& e);
  // Keys let go while another window has the keyboard would otherwise stay down.
  void ReleaseModifiers(pc::Machine& m);
  void Draw(pc::Machine& m);
  // Makes the canvas the frame is drawn on ready for the window's pixels as they are now.
  bool PrepareCanvas(SDL_Surface* surface);
  // Copies the canvas rectangles (canvas coordinates) to the window and shows them; false when
  // SDL could not.
  bool Show(SDL_Surface* surface, SDL_Rect* rects, int count, bool all);
  static int WatchEvents(void* self, SDL_Event* e);
  bool BlinkOn() const {
    return std::fmod(NowSeconds() - start_, 2 * kBlinkHalfPeriod) < kBlinkHalfPeriod;
  }
  bool CursorOn() const {
    return std::fmod(NowSeconds() - start_, 2 * kCursorHalfPeriod) < kCursorHalfPeriod;
  }
  double SecondsToNextFlip() const;

  SDL_Window* window_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  SDL_GameController* controller_ = nullptr;
  AudioState audioState_;
  // The frame is drawn in the window's own pixels when they are 32 bits and big enough for the
  // screen, and otherwise on a canvas of its own that is copied (converted, clipped) into them.
  SDL_Surface* surface_ = nullptr;  // the window's pixels the canvas was made for
  int surfaceW_ = 0, surfaceH_ = 0;
  SDL_Surface* staging_ = nullptr;
  SDL_Surface* canvas_ = nullptr;  // surface_ or staging_
  int shiftX_ = 0, shiftY_ = 0;    // canvas position of the window's top left pixel
  uint32_t palette_[16] = {};      // the colours as the canvas's pixel values
  ShownCells shown_;
  // Set by SDL as it learns of the event, before anyone reads it from the queue: the window's
  // pixels were replaced (new size, full screen) or lost (exposure, restore).
  std::atomic<bool> pixelsLost_{true};
  double start_ = 0;
  bool contacted_ = false;
  bool textSuppressed_ = false;
  bool redraw_ = false;
  bool shownBlink_ = true, shownCursor_ = true;
  double mouseRestX_ = 0, mouseRestY_ = 0;
  int scale_ = 1;
  // Where the last frame put the cells, in canvas pixels, and canvas pixels per window point.
  int cellsLeft_ = 0, cellsTop_ = 0, cellW_ = 8, cellH_ = 14, shownColumns_ = 80;
  double pixelsPerPoint_ = 1.0;
  int pointerCol_ = -1, pointerRow_ = -1;
};

bool SdlFrontend::Start(const std::string& title, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drawing nowhere; that is only wanted when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (!asked || !*asked) &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    // SDL falls back so also when the display named cannot be reached.
    const char* named = nullptr;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
      const char* value = SDL_getenv(variable);
      if (value && *value) named = variable;
    }
    error = named ? std::string("cannot open a window: the display ") + named + "=" +
                        SDL_getenv(named) + " cannot be reached"
                  : "cannot open a window: there is no graphical display (DISPLAY or "
                    "WAYLAND_DISPLAY is not set)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPixelWidth * 2, kPixelHeight * 2,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    Shutdown();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, kPixelWidth, kPixelHeight);
  // Frames are drawn in part, so only the changed rectangles should travel. Where the video
  // system keeps a window's pixels itself (shared memory images on X11, the offscreen driver's
  // memory), they are drawn there and the rectangles are sent on, GPU or not; otherwise SDL
  // would put the window's pixels in a texture, upload and present all of them every time, and
  // a software GL renders the whole window for each changed cell. Elsewhere (Wayland, macOS)
  // SDL's own way is the only one. A FRAMEBUFFER_ACCELERATION set by the user still wins.
  const char* video = SDL_GetCurrentVideoDriver();
  if (video && (SDL_strcmp(video, "x11") == 0 || SDL_strcmp(video, "offscreen") == 0))
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_AddEventWatch(&SdlFrontend::WatchEvents, this);
  if (!SDL_GetWindowSurface(window_)) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    Shutdown();
    return false;
  }
  SDL_StartTextInput();
  start_ = NowSeconds();

  // Sound and game controllers are welcome but not needed.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kAudioSamples;
    want.callback = AudioCallback;
    want.userdata = &audioState_;
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
      if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
  }
  return true;
}

void SdlFrontend::Shutdown() {
  if (audio_) SDL_CloseAudioDevice(audio_);
  audio_ = 0;
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  if (staging_) SDL_FreeSurface(staging_);
  staging_ = nullptr;
  canvas_ = surface_ = nullptr;
  if (window_) {
    SDL_DelEventWatch(&SdlFrontend::WatchEvents, this);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
  }
}

void SdlFrontend::FirstContact(pc::Machine& m) {
  contacted_ = true;
  m.mouse.present = true;
  m.joystick.present = controller_ != nullptr;
  if (audio_) {
    SDL_LockAudioDevice(audio_);
    audioState_.speaker = &m.speaker;
    SDL_UnlockAudioDevice(audio_);
    SDL_PauseAudioDevice(audio_, 0);
  }
}

void SdlFrontend::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_ = true;
}

void SdlFrontend::OnKeyDown(pc::Machine& m, const SDL_KeyboardEvent& e) {
  const SDL_Keycode sym = e.keysym.sym;
  const Uint16 mod = e.keysym.mod;
  switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      if (!e.repeat) m.keyboard.ShiftEvent(sym == SDLK_LSHIFT, true);
      return;
    case SDLK_LCTRL:
    case SDLK_RCTRL: m.keyboard.shiftFlags |= pc::shift::Ctrl; return;
    case SDLK_LALT:
    case SDLK_RALT: m.keyboard.shiftFlags |= pc::shift::Alt; return;
    default: break;
  }
  const uint8_t mods = Modifiers(mod);
  // Ctrl+V pastes the clipboard whole into a program that takes pastes.
  if (sym == SDLK_v && mods == pc::mods::Ctrl && m.clipboard.takesPastes) {
    if (char* text = SDL_GetClipboardText()) {
      m.Paste(text);
      SDL_free(text);
    }
    textSuppressed_ = true;
    return;
  }
  const pc::NamedKey named = NamedFor(e.keysym.scancode, mod);
  if (named == pc::NamedKey::Enter && (mods & pc::mods::Alt)) {
    if (!e.repeat) ToggleFullscreen();
    textSuppressed_ = true;
    return;
  }
  if (named != pc::NamedKey::None) {
    if (auto key = pc::BiosKey(named, mods)) m.keyboard.Push(*key);
    textSuppressed_ = (mods & (pc::mods::Ctrl | pc::mods::Alt)) != 0;
    return;
  }
  // Characters come as text input, so that the keyboard layout is honoured; with Ctrl or Alt
  // there is no text and the key itself says which code the BIOS gives.
  textSuppressed_ = (mods & (pc::mods::Ctrl | pc::mods::Alt)) != 0;
  if (!textSuppressed_) return;
  if (sym == SDLK_SPACE) {
    if (auto key = pc::BiosKey(pc::NamedKey::Space, mods)) m.keyboard.Push(*key);
    return;
  }
  if (sym > 0 && sym < 128) {
    if (auto key = pc::BiosCharKey(static_cast<uint8_t>(sym), mods)) m.keyboard.Push(*key);
  }
}

void SdlFrontend::OnKeyUp(pc::Machine& m, const SDL_KeyboardEvent& e) {
  switch (e.keysym.sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: m.keyboard.ShiftEvent(e.keysym.sym == SDLK_LSHIFT, false); return;
    case SDLK_LCTRL:
    case SDLK_RCTRL: m.keyboard.shiftFlags &= static_cast<uint8_t>(~pc::shift::Ctrl); return;
    case SDLK_LALT:
    case SDLK_RALT: m.keyboard.shiftFlags &= static_cast<uint8_t>(~pc::shift::Alt); return;
    default: return;
  }
}

void SdlFrontend::ReleaseModifiers(pc::Machine& m) {
  if (m.keyboard.shiftFlags & pc::shift::Left) m.keyboard.ShiftEvent(true, false);
  if (m.keyboard.shiftFlags & pc::shift::Right) m.keyboard.ShiftEvent(false, false);
  m.keyboard.shiftFlags &= static_cast<uint8_t>(~(pc::shift::Ctrl | pc::shift::Alt));
}

void SdlFrontend::OnText(pc::Machine& m, const char* text) {
  if (textSuppressed_) return;
  auto decoded = pc::DecodeUtf8(text);
  if (!decoded) return;
  for (char32_t c : *decoded) {
    auto ch = pc::FromUnicode(c);
    if (!ch || c < 0x20) continue;
    if (auto key = pc::BiosCharKey(*ch, 0)) m.keyboard.Push(*key);
  }
}

void SdlFrontend::OnController(pc::Machine& m, const SDL_Event& e) {
  auto axis = [](Sint16 v) {
    return static_cast<int>((static_cast<int>(v) + 32768) * 100 / 65535);
  };
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
      m.joystick.present = controller_ != nullptr;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (controller_ &&
          SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        m.joystick = pc::Joystick{};
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) m.joystick.x = axis(e.caxis.value);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) m.joystick.y = axis(e.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A: m.joystick.button1 = down; break;
        case SDL_CONTROLLER_BUTTON_B: m.joystick.button2 = down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: m.joystick.x = down ? 0 : 50; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: m.joystick.x = down ? 100 : 50; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: m.joystick.y = down ? 0 : 50; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: m.joystick.y = down ? 100 : 50; break;
        default: break;
      }
      break;
    }
    default: break;
  }
}

bool SdlFrontend::CellAt(int x, int y, int& col, int& row) const {
  const int px = static_cast<int>(x * pixelsPerPoint_) + shiftX_ - cellsLeft_;
  const int py = static_cast<int>(y * pixelsPerPoint_) + shiftY_ - cellsTop_;
  if (px < 0 || py < 0 || cellW_ <= 0 || cellH_ <= 0) return false;
  col = px / cellW_;
  row = py / cellH_;
  return col < shownColumns_ && row < pc::TextScreen::kRows;
}

void SdlFrontend::OnPointer(pc::Machine& m, const SDL_Event& e) {
  if (!m.mouse.reportEvents) return;
  using Kind = pc::MouseEvent::Kind;
  pc::MouseEvent ev;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!CellAt(e.button.x, e.button.y, ev.col, ev.row)) return;
      ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? Kind::Press : Kind::Release;
      ev.button = e.button.button == SDL_BUTTON_LEFT    ? 1
                  : e.button.button == SDL_BUTTON_RIGHT ? 2
                                                        : 4;
      break;
    case SDL_MOUSEMOTION:
      // Only drags matter, and only from cell to cell.
      if ((e.motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) == 0) return;
      if (!CellAt(e.motion.x, e.motion.y, ev.col, ev.row)) return;
      if (ev.col == pointerCol_ && ev.row == pointerRow_) return;
      ev.kind = Kind::Move;
      ev.button = e.motion.state & SDL_BUTTON_LMASK ? 1 : 2;
      break;
    case SDL_MOUSEWHEEL: {
      const int turn = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (turn == 0) return;
      ev.kind = Kind::Wheel;
      ev.wheel = turn > 0 ? -1 : 1;  // SDL counts away from the user as positive
      m.PointerEvent(ev);
      return;
    }
    default: return;
  }
  pointerCol_ = ev.col;
  pointerRow_ = ev.row;
  m.PointerEvent(ev);
}

void SdlFrontend::Pump(pc::Machine& m) {
  if (!contacted_) FirstContact(m);
  if (m.clipboard.copyWaiting) {
    SDL_SetClipboardText(pc::CopiedText(m.clipboard.copied).c_str());
    m.clipboard.copyWaiting = false;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: m.RequestQuit(0); break;
      case SDL_KEYDOWN: OnKeyDown(m, e.key); break;
      case SDL_KEYUP: OnKeyUp(m, e.key); break;
      case SDL_TEXTINPUT: OnText(m, e.text.text); break;
      case SDL_MOUSEMOTION: {
        // Mickeys at the adapter's resolution, whatever the window's scale.
        mouseRestX_ += static_cast<double>(e.motion.xrel) / scale_;
        mouseRestY_ += static_cast<double>(e.motion.yrel) / scale_;
        const int dx = static_cast<int>(mouseRestX_), dy = static_cast<int>(mouseRestY_);
        mouseRestX_ -= dx;
        mouseRestY_ -= dy;
        m.mouse.dx += dx;
        m.mouse.dy += dy;
        OnPointer(m, e);
        break;
      }
      case SDL_MOUSEWHEEL: OnPointer(m, e); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int bit = e.button.button == SDL_BUTTON_LEFT     ? 1
                        : e.button.button == SDL_BUTTON_RIGHT  ? 2
                        : e.button.button == SDL_BUTTON_MIDDLE ? 4
                                                               : 0;
        m.mouse.Button(bit, e.type == SDL_MOUSEBUTTONDOWN);
        OnPointer(m, e);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseModifiers(m);
        break;
      default: OnController(m, e); break;
    }
  }
  if (redraw_ || pixelsLost_) Draw(m);
}

double SdlFrontend::SecondsToNextFlip() const {
  const double t = NowSeconds() - start_;
  const double half = kCursorHalfPeriod;  // the blink's half period is a multiple of it
  return half - std::fmod(t, half) + 0.001;
}

void SdlFrontend::Wait(pc::Machine& m, double seconds) {
  const bool blinkingCells = HasBlinkingCells(m.screen), cursor = m.screen.cursorVisible;
  if (blinkingCells || cursor) seconds = std::min(seconds, SecondsToNextFlip());
  const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
  if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
  // A new frame only when what shows has changed: the cursor's phase matters only while it is
  // shown, the blink's only while a cell blinks.
  if ((blinkingCells && BlinkOn() != shownBlink_) || (cursor && CursorOn() != shownCursor_))
    Draw(m);
}

void SdlFrontend::Present(pc::Machine& m) { Draw(m); }

int SdlFrontend::WatchEvents(void* self, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT) {
    switch (e->window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED: static_cast<SdlFrontend*>(self)->pixelsLost_ = true; break;
      default: break;
    }
  }
  return 0;
}

bool SdlFrontend::PrepareCanvas(SDL_Surface* surface) {
  surface_ = surface;
  surfaceW_ = surface->w;
  surfaceH_ = surface->h;
  if (staging_) SDL_FreeSurface(staging_);
  staging_ = nullptr;
  shiftX_ = shiftY_ = 0;
  canvas_ = surface;
  if (surface->format->BytesPerPixel != 4 || surface->w < kPixelWidth ||
      surface->h < kPixelHeight) {
    // A window smaller than the screen shows its middle, as a centred picture would.
    const int w = std::max(surface->w, kPixelWidth), h = std::max(surface->h, kPixelHeight);
    staging_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!staging_) return false;
    SDL_SetSurfaceBlendMode(staging_, SDL_BLENDMODE_NONE);
    canvas_ = staging_;
    shiftX_ = (w - surface->w) / 2;
    shiftY_ = (h - surface->h) / 2;
  }
  for (int i = 0; i < 16; ++i)
    palette_[i] = SDL_MapRGB(canvas_->format, (kPalette[i] >> 16) & 0xFF, (kPalette[i] >> 8) & 0xFF,
                             kPalette[i] & 0xFF);
  return true;
}

bool SdlFrontend::Show(SDL_Surface* surface, SDL_Rect* rects, int count, bool all) {
  const SDL_Rect window{0, 0, surface->w, surface->h};
  int shown = 0;
  for (int i = 0; i < count; ++i) {
    SDL_Rect r{rects[i].x - shiftX_, rects[i].y - shiftY_, rects[i].w, rects[i].h};
    if (!SDL_IntersectRect(&r, &window, &r)) continue;
    if (canvas_ != surface) {
      SDL_Rect from{r.x + shiftX_, r.y + shiftY_, r.w, r.h};
      SDL_Rect to = r;
      if (SDL_BlitSurface(canvas_, &from, surface, &to) != 0) return false;
    }
    rects[shown++] = r;
  }
  if (all) return SDL_UpdateWindowSurface(window_) == 0;
  return shown == 0 || SDL_UpdateWindowSurfaceRects(window_, rects, shown) == 0;
}

// Draws what changed since the last frame into the window's pixels and shows those rectangles;
// everything, border included, when the window's pixels are new or were lost, or the font,
// column mode or border changed.
void SdlFrontend::Draw(pc::Machine& m) {
  redraw_ = false;
  shownBlink_ = BlinkOn();
  shownCursor_ = CursorOn();
  const bool lost = pixelsLost_.exchange(false);
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {
    shown_.Invalidate();  // nothing to draw on now; all of it once the window is back
    return;
  }
  if (lost || surface != surface_ || surface->w != surfaceW_ || surface->h != surfaceH_ ||
      !canvas_) {
    shown_.Invalidate();
    if (!PrepareCanvas(surface)) {
      canvas_ = nullptr;
      return;
    }
  }
  ShownCells::Rows rows;
  const bool all = shown_.Next(m.screen, m.font, shownBlink_, shownCursor_, rows);

  const int w = canvas_->w, h = canvas_->h;
  const int scale = std::max(1, std::min(w / kPixelWidth, h / kPixelHeight));
  int winW = 0, winH = 0;
  SDL_GetWindowSize(window_, &winW, &winH);
  scale_ = std::max(1, winW > 0 ? scale * winW / std::max(surface->w, 1) : scale);
  const int left = (w - kPixelWidth * scale) / 2, top = (h - kPixelHeight * scale) / 2;
  const int cellW = ShownCellWidth(m.screen) * scale, cellH = kCellHeight * scale;
  cellsLeft_ = left;
  cellsTop_ = top;
  cellW_ = cellW;
  cellH_ = cellH;
  shownColumns_ = m.screen.columns;
  pixelsPerPoint_ = winW > 0 ? static_cast<double>(surface->w) / winW : 1.0;

  if (SDL_MUSTLOCK(canvas_) && SDL_LockSurface(canvas_) != 0) {
    shown_.Invalidate();
    return;
  }
  auto* origin = static_cast<uint32_t*>(canvas_->pixels) +
                 static_cast<ptrdiff_t>(top) * (canvas_->pitch / 4) + left;
  SDL_Rect rects[pc::TextScreen::kRows];
  int count = 0;
  if (all) {
    const SDL_Rect bands[4] = {
        {0, 0, w, top},
        {0, top + kPixelHeight * scale, w, h - top - kPixelHeight * scale},
        {0, top, left, kPixelHeight * scale},
        {left + kPixelWidth * scale, top, w - left - kPixelWidth * scale, kPixelHeight * scale}};
    SDL_FillRects(canvas_, bands, 4, palette_[ShownBorder(m.screen)]);
    rects[count++] = SDL_Rect{0, 0, w, h};
  }
  for (int row = 0; row < pc::TextScreen::kRows; ++row) {
    const ShownCells::Span span = rows[row];
    if (span.Empty()) continue;
    RenderCells(m.screen, m.font, shownBlink_, shownCursor_, row, span.first, span.last, palette_,
                scale, origin, canvas_->pitch / 4);
    if (all) continue;
    const SDL_Rect r{left + span.first * cellW, top + row * cellH,
                     (span.last - span.first + 1) * cellW, cellH};
    // Rows changed over the same columns go out as one rectangle.
    if (count > 0 && rects[count - 1].x == r.x && rects[count - 1].w == r.w &&
        rects[count - 1].y + rects[count - 1].h == r.y) {
      rects[count - 1].h += r.h;
    } else {
      rects[count++] = r;
    }
  }
  if (SDL_MUSTLOCK(canvas_)) SDL_UnlockSurface(canvas_);
  if (!Show(surface, rects, count, all)) shown_.Invalidate();  // what shows is not known now
}

}  // namespace

std::unique_ptr<pc::Frontend> CreateSdlFrontend(std::string& error, const std::string& title) {
  auto fe = std::make_unique<SdlFrontend>();
  if (!fe->Start(title, error)) return nullptr;
  return fe;
}

}  // namespace frontends
