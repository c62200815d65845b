// A world from anywhere, checked as `ovvworld check` checks it: every program walked, every
// passage, exit and stat judged. Nothing may crash, hang or touch memory it does not own, and
// every finding names a board of the world.
#include <cstdlib>

#include "tools/author/world_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const author::CheckReport report = author::CheckWorld(bytes);
  for (const author::Finding& f : report.findings) {
    if (f.board < 0 || f.board > 100) std::abort();
    author::FindingLine("FUZZ.OVV", f);
    author::FindingJson("FUZZ.OVV", f);
  }
  return 0;
}
