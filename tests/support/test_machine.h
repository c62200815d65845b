#pragma once
// A headless machine for tests: virtual time, keys fed from a list one at a time whenever the
// program waits, and a quit (keys ran out) that unwinds the test instead of ending the process.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "pc/machine.h"

namespace testing_support {

// Thrown when the code under test waits for more input than the test scripted.
struct OutOfKeys {};

class ScriptedFrontend : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override {}
  void Present(pc::Machine&) override {}
  void Wait(pc::Machine& m, double) override;

  std::deque<pc::Key> keys;
  // A key {0, pc::scan::Mouse} in keys stands for the next of these pointer events, a key
  // {0, pc::scan::Paste} for the next of these pastes (UTF-8, as a frontend hands them on).
  std::deque<pc::MouseEvent> pointer;
  std::deque<std::string> pastes;
  // Called whenever the program waits and the next key is about to be given: the moment a
  // person at the screen would see it.
  std::function<void(pc::Machine&)> beforeKey;
  // Virtual ticks the program may idle with no key left before the test gives up.
  int idleBudget = 2000;

 private:
  int idle_ = 0;
};

struct TestMachine {
  TestMachine();
  pc::Machine& operator*() { return *machine; }
  pc::Machine* operator->() { return machine.get(); }
  ScriptedFrontend* frontend;
  std::unique_ptr<pc::Machine> machine;

  void Key(char c) { frontend->keys.push_back({static_cast<uint8_t>(c), 0}); }
  void Extended(uint8_t scan) { frontend->keys.push_back({0, scan}); }
  // A pointer event, given in turn with the keys.
  void Pointer(const pc::MouseEvent& event) {
    frontend->keys.push_back({0, pc::scan::Mouse});
    frontend->pointer.push_back(event);
  }
  // A paste, given in turn with the keys.
  void Paste(const std::string& utf8) {
    frontend->keys.push_back({0, pc::scan::Paste});
    frontend->pastes.push_back(utf8);
  }
  void Type(const std::string& text) {
    for (char c : text) Key(c);
  }
};

// The screen as text: 25 lines of 80 characters (code page 437 bytes as they are).
std::string ScreenText(const pc::TextScreen& s);
std::string ScreenRow(const pc::TextScreen& s, int row);

}  // namespace testing_support
