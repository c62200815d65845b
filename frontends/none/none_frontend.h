#pragma once
// The headless frontend: no window, virtual time, keys and screen dumps from a script.
#include <cstdint>
#include <memory>
#include <string>

#include "frontends/none/script.h"
#include "pc/machine.h"

namespace frontends {

// Exit codes of a headless run.
namespace exitcode {
constexpr int Done = 0, BadScript = 2, Stuck = 3;
}

class NoneFrontend : public pc::Frontend {
 public:
  explicit NoneFrontend(Script script);
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override {}
  void Present(pc::Machine&) override {}
  // Takes the script's next steps: called once per tick of virtual time the program idles.
  void Wait(pc::Machine& m, double seconds) override;

  // Ticks of virtual time a key may stay unread before the run is given up (10 minutes).
  uint64_t stuckLimitTicks = 10 * 60 * 182 / 10;
  // Where messages go (stderr unless a test redirects them).
  std::string* messages = nullptr;

 private:
  void Say(const std::string& text);
  void Press(pc::Machine& m, const ScriptStep& step);
  void Release(pc::Machine& m);
  Script script_;
  size_t next_ = 0;
  uint64_t waitLeft_ = 0;
  uint64_t unreadTicks_ = 0;
  uint8_t held_ = 0;
  int keyLine_ = 0;
};

std::unique_ptr<pc::Frontend> CreateNoneFrontend(Script script);

}  // namespace frontends
