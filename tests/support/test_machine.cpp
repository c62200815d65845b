/*
 * Drives a headless machine from queues: a Wait hands over at most one event, and once the keys
 * are gone and the idle budget is spent it requests a quit, which onQuit turns into an OutOfKeys
 * exception.
 */
#include "tests/support/test_machine.h"

namespace testing_support {

void ScriptedFrontend::Wait(pc::Machine& m, double) {
  if (m.keyboard.Available()) return;
  if (!keys.empty()) {
    if (beforeKey) beforeKey(m);
    const pc::Key k = keys.front();
    keys.pop_front();
    // With no pointer event queued, the marker goes on as an ordinary key.
    if (k.ascii == 0 && k.scan == pc::scan::Mouse && !pointer.empty()) {
      m.PointerEvent(pointer.front());
      pointer.pop_front();
    } else if (k.ascii == 0 && k.scan == pc::scan::Paste && !pastes.empty()) {
      m.Paste(pastes.front());
      pastes.pop_front();
    } else {
      m.keyboard.Push(k);
    }
    idle_ = 0;
    return;
  }
  // At the default budget of 2000, the 2001st idle wait since the last key quits.
  if (++idle_ > idleBudget) m.RequestQuit();
}

TestMachine::TestMachine() {
  auto fe = std::make_unique<ScriptedFrontend>();
  frontend = fe.get();
  machine = std::make_unique<pc::Machine>(std::move(fe));
  machine->onQuit = [](int) { throw OutOfKeys{}; };
}

std::string ScreenRow(const pc::TextScreen& s, int row) {
  std::string line;
  for (int c = 0; c < pc::TextScreen::kColumns; ++c) line += static_cast<char>(s.Char(c, row));
  return line;
}

std::string ScreenText(const pc::TextScreen& s) {
  std::string text;
  for (int r = 0; r < pc::TextScreen::kRows; ++r) text += ScreenRow(s, r) + "\n";
  return text;
}

}  // namespace testing_support
