#pragma once
// What the benchmarks share: a machine with nothing attached, in virtual time, and the program of
// a busy object.
#include <string>

#include "pc/machine.h"

namespace bench_support {

class QuietFrontend : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override {}
  void Present(pc::Machine&) override {}
  void Wait(pc::Machine&, double) override {}
};

// The program of object i of n (named "o1" to "on"): each pass of its loop gives and takes a
// counter, tests and clears a flag, sends the next object a message and ends its turn with an
// idle step, as the loops of a world's objects mostly do; the message sets the flag.
inline std::string PacedObjectProgram(int i, int objects) {
  return "@o" + std::to_string(i) +
         "\r:loop\r#give score 1\r#take score 1\r#if busy clear busy\r#send o" +
         std::to_string(i % objects + 1) + ":ping\r/i\r#loop\r:ping\r#set busy\r#loop\r";
}

}  // namespace bench_support
