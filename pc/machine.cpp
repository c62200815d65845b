/*
 * Drives a simulated PC through its frontend: a poll lets the frontend put events in, acts on a
 * pending quit, runs due clock ticks and shows the screen if it differs from the one last
 * presented. In real time, waiting means sleeping and then polling; in virtual time it moves the
 * clock on tick by tick. A quit request is only recorded when made and takes effect at the next
 * check, in a poll or an idle step.
 */
#include "pc/machine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "pc/bios_keys.h"
#include "pc/exit_cleanup.h"

namespace pc {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kTickMicros = 54925;  // one timer tick

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// The clock is declared before frontend_, so it is set up while the parameter still holds the
// pointer; the other order would test a moved-from null.
Machine::Machine(std::unique_ptr<Frontend> frontend)
    : clock(frontend ? frontend->RealTime() : false), frontend_(std::move(frontend)) {
  onQuit = [this](int code) {
    // std::exit does not unwind the stack, so the destructor of a local Machine would not restore
    // the terminal or window.
    if (frontend_) frontend_->Shutdown();
    std::exit(code);
  };
}

Machine::~Machine() {
  if (frontend_) frontend_->Shutdown();
}

void Machine::RequestQuit(int code) {
  quitRequested = true;
  quitCode_ = code;
}

void Machine::CheckQuit() {
  // Ctrl+C or a kill in an interactive run: the program ends as closing its window ends it.
  if (StopRequested() && !stopTaken_) {
    stopTaken_ = true;
    RequestQuit(0);
  }
  if (!quitRequested) return;
  // Cleared before the call, so a replaced onQuit that returns, or polls again itself, is not run
  // twice for one request.
  quitRequested = false;
  if (onQuit) onQuit(quitCode_);
}

bool Machine::ScreenChanged() const {
  return shownScreen_ != screen.version || shownFont_ != font.version ||
         shownSettings_ != screen.Settings();
}

void Machine::PresentIfChanged(bool force, bool now) {
  if (!frontend_) return;
  if (!ScreenChanged() && !force) return;
  if (clock.RealTime()) {
    const double t = Seconds();
    // A frame skipped here leaves the shown values alone, so the change stays pending and a later
    // poll presents it.
    if (!force && !now && t - lastPresent_ < kFrameSeconds) return;
    lastPresent_ = t;
  }
  shownScreen_ = screen.version;
  shownFont_ = font.version;
  shownSettings_ = screen.Settings();
  frontend_->Present(*this);
}

void Machine::Poll() {
  if (frontend_) frontend_->Pump(*this);
  CheckQuit();
  clock.Sync();
  PresentIfChanged(false);
}

void Machine::Idle() {
  if (!clock.RealTime()) {
    if (frontend_) frontend_->Wait(*this, 0.0);
    CheckQuit();
    clock.Advance(1);
    return;
  }
  PresentIfChanged(false);
  double wait = clock.SecondsToNextTick();
  // Keep showing changes (the blink, animations) even when the program only waits.
  if (ScreenChanged()) wait = std::min(wait, kFrameSeconds);
  if (frontend_) frontend_->Wait(*this, wait);
  Poll();
}

void Machine::Delay(int ms) {
  if (ms <= 0) return;
  if (!clock.RealTime()) {
    // The part below one tick carries over to the next call: 100 ms runs one tick and keeps 45075
    // us, then 10 ms makes 55075, which runs another and keeps 150.
    delayRemainderUs_ += ms * 1000;
    while (delayRemainderUs_ >= kTickMicros) {
      delayRemainderUs_ -= kTickMicros;
      Idle();
    }
    Poll();
    return;
  }
  const double until = Seconds() + ms / 1000.0;
  for (;;) {
    Poll();
    const double left = until - Seconds();
    if (left <= 0) break;
    if (frontend_) frontend_->Wait(*this, std::min(left, kFrameSeconds));
  }
}

void Machine::WaitTicks(int n) {
  const uint64_t target = clock.Ticks() + static_cast<uint64_t>(n > 0 ? n : 0);
  while (clock.Ticks() < target) Idle();
}

void Machine::PointerEvent(const MouseEvent& event) {
  if (!mouse.reportEvents) return;
  constexpr size_t kMaxEvents = 256;
  // When the queue is full the oldest event gives way to the newest.
  if (mouse.events.size() >= kMaxEvents) mouse.events.pop_front();
  mouse.events.push_back(event);
  // One announcement stands for every event queued behind it, so a drag cannot fill the queue.
  keyboard.Announce(Key{0, scan::Mouse});
}

void Machine::Paste(std::string_view utf8) {
  const std::string text = PastedText(utf8);
  if (text.empty()) return;
  if (clipboard.takesPastes) {
    clipboard.pasted += text;
    keyboard.Announce(Key{0, scan::Paste});
    return;
  }
  for (const char c : text) {
    const auto ch = static_cast<uint8_t>(c);
    const std::optional<Key> key = ch == '\r'   ? BiosKey(NamedKey::Enter, 0)
                                   : ch == '\t' ? BiosKey(NamedKey::Tab, 0)
                                                : BiosCharKey(ch, 0);
    if (key) keyboard.Push(*key);
  }
}

void Machine::Copy(std::string cp437) {
  clipboard.copied = std::move(cp437);
  clipboard.copyWaiting = true;
}

void Machine::PresentNow() { PresentIfChanged(false, true); }

}  // namespace pc
