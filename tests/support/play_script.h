#pragma once
// A headless frontend that plays a script in-process: keys, and waits until the screen shows a
// text or the game reaches a state. It keeps the screen at every wait that came true and notes
// the tones the speaker sounded. A wait that never comes true is noted in `missed` and ends the
// run.
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "tests/support/test_machine.h"

namespace testing_support {

class PlayScript : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override {}
  void Present(pc::Machine&) override {}
  void Wait(pc::Machine& m, double) override {
    if (m.speaker.Frequency() != 0) tones.insert(m.speaker.Frequency());
    if (m.keyboard.Available()) return;
    if (steps.empty()) {
      if (++idle > 5000) m.RequestQuit();
      return;
    }
    Step& s = steps.front();
    if (s.key) {
      m.keyboard.Push(*s.key);
      steps.pop_front();
      return;
    }
    if (s.until(m)) {
      screens.push_back(ScreenText(m.screen));
      steps.pop_front();
      waited = 0;
    } else if (++waited > 3000) {
      missed.push_back(s.what);
      steps.clear();
      m.RequestQuit();
    }
  }

  void Key(uint8_t ascii, uint8_t scan = 0) { steps.push_back({pc::Key{ascii, scan}, {}, {}}); }
  void Type(const std::string& text) {
    for (char c : text) Key(static_cast<uint8_t>(c));
  }
  void Extended(uint8_t scan, int times = 1) {
    for (int i = 0; i < times; ++i) Key(0, scan);
  }
  void Until(const std::string& what, std::function<bool(pc::Machine&)> until) {
    steps.push_back({std::nullopt, std::move(until), what});
  }
  void UntilScreenShows(const std::string& text) {
    Until(text,
          [text](pc::Machine& m) { return ScreenText(m.screen).find(text) != std::string::npos; });
  }
  void WaitFor(const std::string& text) { UntilScreenShows(text); }

  struct Step {
    std::optional<pc::Key> key;
    std::function<bool(pc::Machine&)> until;
    std::string what;
  };
  std::deque<Step> steps;
  std::vector<std::string> missed, screens;
  std::set<uint16_t> tones;
  int idle = 0, waited = 0;
};

}  // namespace testing_support
