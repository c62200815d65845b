#pragma once
// Little-endian byte reading and writing for every file the programs read or
// write. The reader never looks outside its buffer: a read past the end fails,
// leaves the target as it was and makes every later read fail too, so a reader
// may check once at the end of a record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/pstring.h"

namespace common {

// FNV-1a over bytes, continued from hash (kFnvStart for a fresh one): the editor's
// fingerprints of files and histories and the names of its recovery copies.
constexpr uint64_t kFnvStart = 1469598103934665603ULL;
inline uint64_t Fnv1a(uint64_t hash, const uint8_t *data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    hash ^= data[i];
    hash *= 1099511628211ULL;
  }
  return hash;
}

class ByteReader {
 public:
  ByteReader(const uint8_t *data, size_t size) : data_(data), size_(data ? size : 0) {}
  explicit ByteReader(const std::vector<uint8_t> &bytes) : ByteReader(bytes.data(), bytes.size()) {}

  bool ok() const { return ok_; }
  size_t position() const { return pos_; }
  size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
  // The bytes at the read position (valid for remaining() bytes).
  const uint8_t *here() const { return data_ + pos_; }

  bool Skip(size_t n) {
    if (!Have(n)) return false;
    pos_ += n;
    return true;
  }
  bool Seek(size_t position) {
    if (!ok_ || position > size_) return ok_ = false;
    pos_ = position;
    return true;
  }
  bool U8(uint8_t &v) {
    if (!Have(1)) return false;
    v = data_[pos_++];
    return true;
  }
  bool I16(int16_t &v) {
    uint16_t u = 0;
    if (!U16(u)) return false;
    v = static_cast<int16_t>(u);
    return true;
  }
  bool U16(uint16_t &v) {
    if (!Have(2)) return false;
    v = static_cast<uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool I32(int32_t &v) {
    if (!Have(4)) return false;
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = u << 8 | data_[pos_ + static_cast<size_t>(i)];
    v = static_cast<int32_t>(u);
    pos_ += 4;
    return true;
  }
  bool U32(uint32_t &v) {
    int32_t i = 0;
    if (!I32(i)) return false;
    v = static_cast<uint32_t>(i);
    return true;
  }
  bool U64(uint64_t &v) {
    uint32_t low = 0, high = 0;
    if (!U32(low) || !U32(high)) return false;
    v = uint64_t{high} << 32 | low;
    return true;
  }
  bool Bytes(uint8_t *out, size_t n) {
    if (!Have(n)) return false;
    for (size_t i = 0; i < n; ++i) out[i] = data_[pos_ + i];
    pos_ += n;
    return true;
  }
  template <size_t N>
  bool Bytes(std::array<uint8_t, N> &out) {
    return Bytes(out.data(), N);
  }
  bool Bytes(std::vector<uint8_t> &out, size_t n) {
    if (!Have(n)) return false;
    out.assign(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return true;
  }
  // A block: its length in 32 bits, then its bytes; a length past the end fails.
  bool Block(std::vector<uint8_t> &out) {
    uint32_t n = 0;
    return U32(n) && Bytes(out, n);
  }
  // A length-prefixed string: all 1 + N bytes, whatever the length byte says.
  template <int N>
  bool String(PString<N> &s) {
    if (!Have(1 + static_cast<size_t>(N))) return false;
    s.length = data_[pos_];
    for (int i = 0; i < N; ++i)
      s.bytes[static_cast<size_t>(i)] = data_[pos_ + 1 + static_cast<size_t>(i)];
    pos_ += 1 + static_cast<size_t>(N);
    return true;
  }

 private:
  bool Have(size_t n) {
    if (!ok_ || n > size_ - pos_) return ok_ = false;
    return true;
  }
  const uint8_t *data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t> &out) : out_(out) {}

  size_t size() const { return out_.size(); }
  void U8(uint8_t v) { out_.push_back(v); }
  void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
  void U16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v & 0xFF));
    out_.push_back(static_cast<uint8_t>(v >> 8));
  }
  void I32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void U32(uint32_t v) { I32(static_cast<int32_t>(v)); }
  void U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
  }
  void Bytes(const uint8_t *data, size_t n) { out_.insert(out_.end(), data, data + n); }
  // A block as Block reads it back.
  void Block(const std::vector<uint8_t> &b) {
    U32(static_cast<uint32_t>(b.size()));
    Bytes(b.data(), b.size());
  }
  template <size_t N>
  void Bytes(const std::array<uint8_t, N> &a) {
    Bytes(a.data(), N);
  }
  void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  template <int N>
  void String(const PString<N> &s) {
    U8(s.length);
    Bytes(s.bytes);
  }
  // Overwrites a 16-bit value written earlier at position.
  void PatchI16(size_t position, int16_t v) {
    if (position + 2 > out_.size()) return;
    const auto u = static_cast<uint16_t>(v);
    out_[position] = static_cast<uint8_t>(u & 0xFF);
    out_[position + 1] = static_cast<uint8_t>(u >> 8);
  }

 private:
  std::vector<uint8_t> &out_;
};

}  // namespace common
