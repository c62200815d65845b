#include "frontends/web/web_frontend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontends/common/cell_render.h"
#include "frontends/common/key_table.h"
#include "frontends/common/square_wave.h"
#include "pc/bios_keys.h"
#include "pc/clipboard.h"
#include "pc/cp437.h"
#include "pc/screen_dump.h"

// The page's side of each call lives in its script, as Module.ovvPage.
// clang-format off
EM_JS(int, ovv_web_next_event, (char* code, int codeSize, char* text, int textSize), {
  return Module.ovvPage.nextEvent(code, codeSize, text, textSize);
});
EM_JS(void, ovv_web_show, (const uint8_t* pixels, int width, int height, int x, int y, int w, int h, int border), {
  Module.ovvPage.show(pixels, width, height, x, y, w, h, border);
});
EM_ASYNC_JS(void, ovv_web_sleep, (int ms), {
  await Module.ovvPage.sleep(ms);
});
EM_JS(char*, ovv_web_pasted_text, (), { return Module.ovvPage.pastedText(); });
EM_JS(void, ovv_web_copied, (const char* text), { Module.ovvPage.copied(text); });
EM_JS(void, ovv_web_started, (), { Module.ovvPage.started(); });
EM_JS(void, ovv_web_ended, (), { Module.ovvPage.ended(); });
// clang-format on

namespace frontends {

namespace {

// What ovv_web_next_event returns: the kind in the low bits, then the modifiers and key state;
// for the pointer, the button and the canvas pixel under it.
namespace event {
constexpr int None = 0, KeyDown = 1, KeyUp = 2, FocusLost = 3, PointerDown = 4, PointerUp = 5,
              PointerMove = 6, WheelUp = 7, WheelDown = 8, Paste = 9, KindMask = 15;
constexpr int ModShift = 16, Repeat = 8, NumLock = 9;
constexpr int ButtonShift = 4, ButtonMask = 7, XShift = 8, YShift = 18, CoordMask = 1023;
}  // namespace event

constexpr int kCodeBytes = 32, kTextBytes = 16;
// How long a released modifier waits at most for the program to read the key pressed with it.
constexpr double kModifierHoldSeconds = 0.5;

bool IsModifier(std::string_view code) {
  return code == "ShiftLeft" || code == "ShiftRight" || code == "ControlLeft" ||
         code == "ControlRight" || code == "AltLeft" || code == "AltRight";
}

double NowSeconds() { return emscripten_get_now() / 1000.0; }

// The colours as canvas pixels: bytes R, G, B, A in memory.
uint32_t CanvasPixel(uint32_t argb) {
  const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return 0xFF000000u | (b << 16) | (g << 8) | r;
}

// The character a key with Ctrl or Alt stands for, as the window's key codes give it:
// unshifted and lower case.
uint8_t BaseChar(std::string_view code, std::string_view text) {
  if (text.size() == 1 && text[0] > ' ' && text[0] < 127)
    return static_cast<uint8_t>(text[0] >= 'A' && text[0] <= 'Z' ? text[0] - 'A' + 'a' : text[0]);
  if (code.size() == 4 && code.substr(0, 3) == "Key")
    return static_cast<uint8_t>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.substr(0, 5) == "Digit") return static_cast<uint8_t>(code[5]);
  return 0;
}

class WebFrontend;
WebFrontend* current = nullptr;  // the one the page's audio and test hooks reach

class WebFrontend : public pc::Frontend {
 public:
  WebFrontend() {
    for (int i = 0; i < 16; ++i) palette_[i] = CanvasPixel(kPalette[i]);
    pixels_.assign(static_cast<size_t>(kPixelWidth) * kPixelHeight, palette_[0]);
    start_ = NowSeconds();
    current = this;
  }
  ~WebFrontend() override {
    Shutdown();
    if (current == this) current = nullptr;
  }
  bool RealTime() const override { return true; }
  void Pump(pc::Machine& m) override;
  void Present(pc::Machine& m) override { Draw(m); }
  void Wait(pc::Machine& m, double seconds) override;
  void Shutdown() override {
    if (ended_) return;
    ended_ = true;
    machine_ = nullptr;
    ovv_web_ended();
  }

  int16_t* FillAudio(int n) {
    audio_.resize(static_cast<size_t>(std::max(n, 0)));
    if (!machine_ || !wave_) {
      std::fill(audio_.begin(), audio_.end(), 0);
    } else {
      wave_->Fill(machine_->speaker, audio_.data(), n);
    }
    return audio_.data();
  }
  void StartAudio(int rate) { wave_.emplace(rate); }
  const pc::Machine* machine() const { return machine_; }
  // Keys and pointer events given but not yet read by the program.
  int Waiting() const {
    return (havePending_ ? 1 : 0) + (machine_ ? static_cast<int>(machine_->keyboard.Pending()) : 0);
  }

 private:
  void OnKeyDown(pc::Machine& m, std::string_view code, std::string_view text, int flags);
  void OnKeyUp(pc::Machine& m, std::string_view code);
  void OnPointer(pc::Machine& m, int flags);
  void OnPaste(pc::Machine& m);
  void FollowClipboard(pc::Machine& m);
  void ReleaseModifiers(pc::Machine& m);
  void Draw(pc::Machine& m);
  bool BlinkOn() const {
    return std::fmod(NowSeconds() - start_, 2 * kBlinkHalfPeriod) < kBlinkHalfPeriod;
  }
  bool CursorOn() const {
    return std::fmod(NowSeconds() - start_, 2 * kCursorHalfPeriod) < kCursorHalfPeriod;
  }
  double SecondsToNextFlip() const {
    const double half = kCursorHalfPeriod;  // the blink's half period is a multiple of it
    return half - std::fmod(NowSeconds() - start_, half) + 0.001;
  }

  pc::Machine* machine_ = nullptr;
  std::vector<uint32_t> pixels_;
  uint32_t palette_[16] = {};
  ShownCells shown_;
  std::optional<SquareWave> wave_;
  std::vector<int16_t> audio_;
  double start_ = 0;
  bool shownBlink_ = true, shownCursor_ = true;
  bool ended_ = false;
  int pointerCol_ = -1, pointerRow_ = -1;  // the cell of the last press or drag
  // The next event from the page, taken but not yet handed to the machine.
  bool havePending_ = false;
  int pendingFlags_ = 0;
  double pendingSince_ = 0;
  char pendingCode_[kCodeBytes] = {}, pendingText_[kTextBytes] = {};
};

void WebFrontend::Pump(pc::Machine& m) {
  if (!machine_ && !ended_) {
    machine_ = &m;
    ovv_web_started();
  }
  FollowClipboard(m);
  for (;;) {
    if (!havePending_) {
      pendingFlags_ = ovv_web_next_event(pendingCode_, kCodeBytes, pendingText_, kTextBytes);
      if ((pendingFlags_ & event::KindMask) == event::None) return;
      havePending_ = true;
      pendingSince_ = NowSeconds();
    }
    // A modifier let go stays down until the program has read the key pressed with it: the
    // page may deliver a quick Shift+arrow all at once, between two looks of the program.
    const bool release =
        (pendingFlags_ & event::KindMask) == event::KeyUp && IsModifier(pendingCode_);
    if (release && m.keyboard.Available() && NowSeconds() - pendingSince_ < kModifierHoldSeconds)
      return;
    havePending_ = false;
    switch (pendingFlags_ & event::KindMask) {
      case event::KeyDown: OnKeyDown(m, pendingCode_, pendingText_, pendingFlags_); break;
      case event::KeyUp: OnKeyUp(m, pendingCode_); break;
      case event::FocusLost: ReleaseModifiers(m); break;
      case event::Paste: OnPaste(m); break;
      case event::PointerDown:
      case event::PointerUp:
      case event::PointerMove:
      case event::WheelUp:
      case event::WheelDown: OnPointer(m, pendingFlags_); break;
      default: break;
    }
  }
}

void WebFrontend::OnKeyDown(pc::Machine& m, std::string_view code, std::string_view text,
                            int flags) {
  const bool repeat = (flags >> event::Repeat) & 1, numLock = (flags >> event::NumLock) & 1;
  const auto mods = static_cast<uint8_t>((flags / event::ModShift) & 7);
  if (code == "ShiftLeft" || code == "ShiftRight") {
    if (!repeat) m.keyboard.ShiftEvent(code == "ShiftLeft", true);
    return;
  }
  if (code == "ControlLeft" || code == "ControlRight") {
    m.keyboard.shiftFlags |= pc::shift::Ctrl;
    return;
  }
  if (code == "AltLeft" || code == "AltRight") {
    m.keyboard.shiftFlags |= pc::shift::Alt;
    return;
  }
  const pc::NamedKey named = NamedKeyForName(code, numLock);
  if (named == pc::NamedKey::Enter && (mods & pc::mods::Alt)) return;  // the page's full screen
  if (named != pc::NamedKey::None) {
    if (auto key = pc::BiosKey(named, mods)) m.keyboard.Push(*key);
    return;
  }
  if (mods & (pc::mods::Ctrl | pc::mods::Alt)) {
    if (code == "Space") {
      if (auto key = pc::BiosKey(pc::NamedKey::Space, mods)) m.keyboard.Push(*key);
      return;
    }
    if (const uint8_t ch = BaseChar(code, text)) {
      if (auto key = pc::BiosCharKey(ch, mods)) m.keyboard.Push(*key);
    }
    return;
  }
  // Characters come as the page's keyboard layout types them.
  auto decoded = pc::DecodeUtf8(std::string(text));
  if (!decoded) return;
  for (char32_t c : *decoded) {
    auto ch = pc::FromUnicode(c);
    if (!ch || c < 0x20) continue;
    if (auto key = pc::BiosCharKey(*ch, 0)) m.keyboard.Push(*key);
  }
}

void WebFrontend::OnKeyUp(pc::Machine& m, std::string_view code) {
  if (code == "ShiftLeft" || code == "ShiftRight") {
    m.keyboard.ShiftEvent(code == "ShiftLeft", false);
  } else if (code == "ControlLeft" || code == "ControlRight") {
    m.keyboard.shiftFlags &= static_cast<uint8_t>(~pc::shift::Ctrl);
  } else if (code == "AltLeft" || code == "AltRight") {
    m.keyboard.shiftFlags &= static_cast<uint8_t>(~pc::shift::Alt);
  }
}

// The page gives the pointer in the canvas's own pixels (640x350 or 320x350); only drags that
// reach another cell count as moves.
void WebFrontend::OnPointer(pc::Machine& m, int flags) {
  using Kind = pc::MouseEvent::Kind;
  const int kind = flags & event::KindMask;
  const int button = (flags >> event::ButtonShift) & event::ButtonMask;
  pc::MouseEvent ev;
  if (kind == event::WheelUp || kind == event::WheelDown) {
    ev.kind = Kind::Wheel;
    ev.wheel = kind == event::WheelUp ? -1 : 1;
    m.PointerEvent(ev);
    return;
  }
  const int x = (flags >> event::XShift) & event::CoordMask;
  const int y = (flags >> event::YShift) & event::CoordMask;
  const int cellW = ShownCellWidth(m.screen);
  ev.col = std::min(x / cellW, kPixelWidth / cellW - 1);
  ev.row = std::min(y / kCellHeight, pc::TextScreen::kRows - 1);
  ev.button = button == 2 ? 2 : button == 4 ? 4 : 1;
  if (kind == event::PointerMove) {
    if (ev.col == pointerCol_ && ev.row == pointerRow_) return;
    ev.kind = Kind::Move;
  } else {
    ev.kind = kind == event::PointerDown ? Kind::Press : Kind::Release;
    const int bit = ev.button == 1 ? 1 : ev.button == 2 ? 2 : 4;
    m.mouse.Button(bit, ev.kind == Kind::Press);
  }
  pointerCol_ = ev.col;
  pointerRow_ = ev.row;
  m.PointerEvent(ev);
}

// The page's paste goes in whole where the program takes pastes; elsewhere the program gets
// Ctrl+V, as the window gives it.
void WebFrontend::OnPaste(pc::Machine& m) {
  char* text = ovv_web_pasted_text();
  if (m.clipboard.takesPastes) {
    m.Paste(text ? text : "");
  } else if (auto key = pc::BiosCharKey('v', pc::mods::Ctrl)) {
    m.keyboard.Push(*key);
  }
  std::free(text);
}

void WebFrontend::FollowClipboard(pc::Machine& m) {
  if (!m.clipboard.copyWaiting) return;
  m.clipboard.copyWaiting = false;
  ovv_web_copied(pc::CopiedText(m.clipboard.copied).c_str());
}

void WebFrontend::ReleaseModifiers(pc::Machine& m) {
  if (m.keyboard.shiftFlags & pc::shift::Left) m.keyboard.ShiftEvent(true, false);
  if (m.keyboard.shiftFlags & pc::shift::Right) m.keyboard.ShiftEvent(false, false);
  m.keyboard.shiftFlags &= static_cast<uint8_t>(~(pc::shift::Ctrl | pc::shift::Alt));
}

void WebFrontend::Wait(pc::Machine& m, double seconds) {
  const bool blinkingCells = HasBlinkingCells(m.screen), cursor = m.screen.cursorVisible;
  if (blinkingCells || cursor) seconds = std::min(seconds, SecondsToNextFlip());
  // Control goes back to the page for the wait (the page wakes the program early for a key).
  ovv_web_sleep(std::max(0, static_cast<int>(std::ceil(seconds * 1000.0))));
  if ((blinkingCells && BlinkOn() != shownBlink_) || (cursor && CursorOn() != shownCursor_))
    Draw(m);
}

// Draws the cells that look different since the last frame and hands the page the rectangle
// around them.
void WebFrontend::Draw(pc::Machine& m) {
  shownBlink_ = BlinkOn();
  shownCursor_ = CursorOn();
  ShownCells::Rows rows;
  const bool all = shown_.Next(m.screen, m.font, shownBlink_, shownCursor_, rows);
  const int cellW = ShownCellWidth(m.screen);
  int left = kPixelWidth, right = 0, top = kPixelHeight, bottom = 0;
  for (int row = 0; row < pc::TextScreen::kRows; ++row) {
    const ShownCells::Span span = rows[row];
    if (span.Empty()) continue;
    RenderCells(m.screen, m.font, shownBlink_, shownCursor_, row, span.first, span.last, palette_,
                1, pixels_.data(), kPixelWidth);
    left = std::min(left, span.first * cellW);
    right = std::max(right, (span.last + 1) * cellW);
    top = std::min(top, row * kCellHeight);
    bottom = std::max(bottom, (row + 1) * kCellHeight);
  }
  if (all) left = top = 0, right = kPixelWidth, bottom = kPixelHeight;
  if (right <= left && !all) return;
  ovv_web_show(reinterpret_cast<const uint8_t*>(pixels_.data()), kPixelWidth, kPixelHeight, left,
               top, right - left, bottom - top,
               static_cast<int>(kPalette[ShownBorder(m.screen)] & 0xFFFFFF));
}

}  // namespace

std::unique_ptr<pc::Frontend> CreateWebFrontend(std::string&) {
  return std::make_unique<WebFrontend>();
}

}  // namespace frontends

// Reached from the page: the sound card asks for samples, the tests read the screen.
extern "C" {

EMSCRIPTEN_KEEPALIVE void ovv_web_audio_start(int sampleRate) {
  if (frontends::current) frontends::current->StartAudio(sampleRate);
}

EMSCRIPTEN_KEEPALIVE int16_t* ovv_web_audio_fill(int samples) {
  return frontends::current ? frontends::current->FillAudio(samples) : nullptr;
}

// Timer ticks since the machine started.
EMSCRIPTEN_KEEPALIVE double ovv_web_ticks() {
  const pc::Machine* m = frontends::current ? frontends::current->machine() : nullptr;
  return m ? static_cast<double>(m->clock.Ticks()) : 0.0;
}

// Events the program has not read yet: a test gives the next key once the last was read, as
// the headless script does.
EMSCRIPTEN_KEEPALIVE int ovv_web_events_waiting() {
  return frontends::current ? frontends::current->Waiting() : 0;
}

// The screen in the headless frontend's dump format (characters as UTF-8, then attributes).
EMSCRIPTEN_KEEPALIVE const char* ovv_web_screen_dump() {
  static std::string dump;
  const pc::Machine* m = frontends::current ? frontends::current->machine() : nullptr;
  dump = m ? pc::DumpScreen(m->screen) : std::string();
  return dump.c_str();
}
}
