#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// A length-prefixed string of at most N characters: one length byte and N bytes
// of storage. The bytes past the length are kept, because files must round-trip
// byte for byte.
template <int N>
struct PString {
  static constexpr int kCapacity = N;
  uint8_t length = 0;
  std::array<uint8_t, N> bytes{};

  PString() = default;
  PString(std::string_view s) { Assign(s); }  // NOLINT: implicit on purpose, as in the record code

  void Assign(std::string_view s) {
    length = static_cast<uint8_t>(std::min<size_t>(s.size(), N));
    std::copy_n(s.begin(), length, bytes.begin());
  }
  PString &operator=(std::string_view s) {
    Assign(s);
    return *this;
  }
  // The text, its length clamped to the capacity (a file may hold a larger
  // length byte).
  std::string str() const { return std::string(bytes.begin(), bytes.begin() + size()); }
  int size() const { return std::min<int>(length, N); }
  bool empty() const { return length == 0; }
  uint8_t operator[](int i) const { return bytes[static_cast<size_t>(i)]; }
  std::string_view view() const {
    return {reinterpret_cast<const char *>(bytes.data()), static_cast<size_t>(size())};
  }
  bool operator==(std::string_view s) const { return view() == s; }
};

}  // namespace common
