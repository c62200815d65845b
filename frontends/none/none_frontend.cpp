/*
 * Plays a parsed script into the machine, one call of Wait per tick of virtual time. Each call
 * first finishes what is pending: a running wait, or a key the program has not read yet. Then it
 * lifts the held modifiers and runs steps until one leaves input to read or asks for time. When
 * the steps run out, it requests a quit with the Done code.
 */
#include "frontends/none/none_frontend.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "pc/bios_keys.h"
#include "pc/screen_dump.h"

namespace frontends {

NoneFrontend::NoneFrontend(Script script) : script_(std::move(script)) {}

std::unique_ptr<pc::Frontend> CreateNoneFrontend(Script script) {
  return std::make_unique<NoneFrontend>(std::move(script));
}

void NoneFrontend::Say(const std::string& text) {
  if (messages) {
    *messages += text + "\n";
    return;
  }
  std::fprintf(stderr, "%s\n", text.c_str());
}

void NoneFrontend::Press(pc::Machine& m, const ScriptStep& step) {
  // The modifiers go down before the key arrives and stay down until the program has read it,
  // as when a player holds Shift with an arrow.
  if (step.modifiers & pc::mods::Shift) m.keyboard.ShiftEvent(true, true);
  if (step.modifiers & pc::mods::Ctrl) m.keyboard.shiftFlags |= pc::shift::Ctrl;
  if (step.modifiers & pc::mods::Alt) m.keyboard.shiftFlags |= pc::shift::Alt;
  // Kept so that Release lifts exactly what was pressed here, and the line so that a stuck run can
  // name its key.
  held_ = step.modifiers;
  keyLine_ = step.line;
  m.keyboard.Push(step.key);
}

void NoneFrontend::Release(pc::Machine& m) {
  if (held_ & pc::mods::Shift) m.keyboard.ShiftEvent(true, false);
  if (held_ & pc::mods::Ctrl) m.keyboard.shiftFlags &= static_cast<uint8_t>(~pc::shift::Ctrl);
  if (held_ & pc::mods::Alt) m.keyboard.shiftFlags &= static_cast<uint8_t>(~pc::shift::Alt);
  held_ = 0;
}

void NoneFrontend::Wait(pc::Machine& m, double) {
  if (waitLeft_ > 0) {
    --waitLeft_;
    return;
  }
  if (m.keyboard.Available()) {
    // The count restarts whenever the keyboard is found empty. The default limit is 10920 ticks,
    // which is 600 seconds at 18.2 ticks each.
    if (++unreadTicks_ > stuckLimitTicks) {
      Say("the program has not read the key of script line " + std::to_string(keyLine_) +
          " for 10 minutes of game time; stopping");
      m.RequestQuit(exitcode::Stuck);
    }
    return;
  }
  unreadTicks_ = 0;
  // The keyboard is empty here, so the last key has been read and its modifiers may go up before
  // the next step.
  Release(m);
  while (next_ < script_.steps.size()) {
    const ScriptStep& step = script_.steps[next_++];
    switch (step.kind) {
      case ScriptStep::Kind::Key: Press(m, step); return;
      case ScriptStep::Kind::Mouse:
        m.PointerEvent(step.mouse);
        keyLine_ = step.line;
        // A program that does not follow the pointer has nothing to read.
        if (m.keyboard.Available()) return;
        continue;
      case ScriptStep::Kind::Paste:
        m.Paste(step.file);
        keyLine_ = step.line;
        if (m.keyboard.Available()) return;
        continue;
      case ScriptStep::Kind::Sleep:
        // A pause in real time: ticks holds milliseconds for this step, and no virtual tick
        // passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(step.ticks));
        continue;
      case ScriptStep::Kind::Wait:
        if (step.ticks == 0) continue;
        // This call is itself the first tick. "wait 3" stores 2, the next two calls count that
        // down, and the fourth call runs the next step. A wait of 0 was skipped above, as 0 - 1
        // would wrap to a huge count.
        waitLeft_ = step.ticks - 1;
        return;
      case ScriptStep::Kind::Screen: {
        std::ofstream out(step.file, std::ios::binary | std::ios::trunc);
        out << pc::DumpScreen(m.screen);
        // Closed before the test, so that a write failing only when the buffer is flushed is
        // noticed too.
        out.close();
        if (!out) {
          Say("script line " + std::to_string(step.line) + ": cannot write " + step.file);
          m.RequestQuit(exitcode::BadScript);
          return;
        }
        continue;
      }
    }
  }
  m.RequestQuit(exitcode::Done);
}

}  // namespace frontends
