#pragma once
// Base64 (RFC 4648, with padding): the terminal's clipboard sequence and the pictures the
// authors' tools put inside a page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

inline std::string Base64(const uint8_t* data, size_t size) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (size_t i = 0; i < size; i += 3) {
    const size_t n = size - i < 3 ? size - i : 3;
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? data[i + k] : 0u);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

inline std::string Base64(std::string_view bytes) {
  return Base64(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace pc
