#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include <string>
#include <string_view>

#include "pc/clipboard.h"
#include "pc/clock.h"
#include "pc/devices.h"
#include "pc/dos.h"
#include "pc/font.h"
#include "pc/keyboard.h"
#include "pc/random.h"
#include "pc/speaker.h"
#include "pc/text_screen.h"

namespace pc {

class Machine;

// How the PC meets today's machine: a window, a terminal, or nothing (a script).
class Frontend {
 public:
  virtual ~Frontend() = default;
  // Real-time frontends follow the wall clock; the headless one runs in virtual time.
  virtual bool RealTime() const = 0;
  // False for a display that draws characters in a font of its own (a terminal): the machine's
  // font is not seen there, so a program need not load one, nor tell when it cannot.
  virtual bool ShowsFont() const { return true; }
  // Moves pending events (keys, Shift changes, mouse, joystick, window close) into the machine.
  virtual void Pump(Machine& m) = 0;
  // Shows the current screen.
  virtual void Present(Machine& m) = 0;
  // The program has nothing to do for up to `seconds`: block until an event arrives or the time
  // is up (real time). In virtual time this is where a script takes its next steps.
  virtual void Wait(Machine& m, double seconds) = 0;
  // Restores whatever the frontend changed (terminal modes, window); safe to call twice.
  virtual void Shutdown() {}
};

// The PC the programs believe they run on: the devices, pumped by a frontend whenever the
// program polls or waits.
class Machine {
 public:
  explicit Machine(std::unique_ptr<Frontend> frontend);
  ~Machine();

  TextScreen screen;
  Keyboard keyboard;
  Clock clock;
  Speaker speaker;
  Dos dos;
  Random random;
  Font font;
  Mouse mouse;
  Joystick joystick;
  Clipboard clipboard;

  // One look at the outside world without waiting: events in, due timer ticks run, the screen
  // shown when it has changed. Every input check of the programs goes through here.
  void Poll();
  // Nothing to do until the next timer tick or input: sleeps (real time) or lets one tick pass
  // (virtual time). Every idle loop of the programs calls this instead of spinning.
  void Idle();
  // The DOS delay: waits ms milliseconds (sleeping, or advancing virtual time).
  void Delay(int ms);
  // Waits until n more timer ticks have passed.
  void WaitTicks(int n);
  // A frontend's pointer event: kept (and announced in the key queue) only while the program
  // asks for them through mouse.reportEvents.
  void PointerEvent(const MouseEvent& event);
  // A frontend's paste (UTF-8): kept whole for a program that takes pastes, otherwise typed key
  // by key (what does not fit the key queue is lost, as on the PC).
  void Paste(std::string_view utf8);
  // The program's copy (code page 437, lines ended by CR), for the frontend to hand on.
  void Copy(std::string cp437);
  // Shows the screen now when it has changed, however short the time since the last frame: for
  // a display that must be seen before long work begins (a load, a save).
  void PresentNow();

  // The window was closed or the script ended: the program ends at once, as a DOS program does
  // when its machine is switched off. onQuit runs (by default: shut the frontend down and exit
  // with `quitCode`); tests replace it.
  void RequestQuit(int code = 0);
  std::function<void(int code)> onQuit;
  bool quitRequested = false;

  Frontend* frontend() { return frontend_.get(); }

 private:
  void PresentIfChanged(bool force, bool now = false);
  void CheckQuit();
  std::unique_ptr<Frontend> frontend_;
  uint64_t shownScreen_ = ~0ULL, shownFont_ = ~0ULL, shownSettings_ = ~0ULL;
  bool ScreenChanged() const;
  double lastPresent_ = -1.0;
  int delayRemainderUs_ = 0;
  int quitCode_ = 0;
  bool stopTaken_ = false;
};

}  // namespace pc
