#pragma once
#include <cstdint>
#include <deque>

namespace pc {

// The one random source of a program. Next(n) gives 0..n-1. Tests may script the values that
// come out next; a scripted value is taken modulo n.
class Random {
 public:
  void Seed(uint32_t seed) { state_ = seed; }
  int Next(int n);
  void Script(int value) { scripted_.push_back(value); }
  void ClearScript() { scripted_.clear(); }

 private:
  uint32_t state_ = 0x2545F491u;
  std::deque<int> scripted_;
};

}  // namespace pc
