#pragma once
// The tones in a recording of the speaker's square wave (signed 16-bit mono
// samples, as the window's sound card is opened): runs of half waves of one
// length, each with the pitch its edges give.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testing_support {

struct MeasuredTone {
  double startSeconds = 0;
  double seconds = 0;
  double hz = 0;
};

inline std::vector<int16_t> ReadSamples(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Tones of at least minHalfWaves half waves, in order; silence between them is
// skipped.
inline std::vector<MeasuredTone> MeasureTones(const std::vector<int16_t> &s, int rate,
                                              int minHalfWaves = 20) {
  // An edge is a swing from one level to the other; a start from silence is
  // none.
  std::vector<size_t> edges;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i] != 0 && s[i - 1] != 0 && (s[i] > 0) != (s[i - 1] > 0)) edges.push_back(i);
  std::vector<MeasuredTone> tones;
  const auto close = [&](size_t first, size_t last) {
    const size_t halfWaves = last - first;
    if (halfWaves < static_cast<size_t>(minHalfWaves)) return;
    const double seconds = static_cast<double>(edges[last] - edges[first]) / rate;
    tones.push_back({static_cast<double>(edges[first]) / rate, seconds, halfWaves / 2.0 / seconds});
  };
  size_t first = 0;
  for (size_t k = 1; k + 1 < edges.size(); ++k) {
    // Half waves of one pitch differ by a sample at most (the rate is no
    // multiple of it).
    const long ref = static_cast<long>(edges[first + 1] - edges[first]);
    const long here = static_cast<long>(edges[k + 1] - edges[k]);
    if (std::labs(here - ref) > 2 + ref / 20) {
      close(first, k);
      first = k;
    }
  }
  if (edges.size() > 1) close(first, edges.size() - 1);
  return tones;
}

}  // namespace testing_support
