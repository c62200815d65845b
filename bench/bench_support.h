#pragma once
// What the benchmarks share: a machine with nothing attached, in virtual time.
#include "pc/machine.h"

namespace bench_support {

class QuietFrontend : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override {}
  void Present(pc::Machine&) override {}
  void Wait(pc::Machine&, double) override {}
};

}  // namespace bench_support
