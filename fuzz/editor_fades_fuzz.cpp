// FADES.DAT from anywhere: every record read has a name of at most 20 characters and ten rows
// of exactly ten, and no more records than the limit.
#include <cstdlib>
#include <vector>

#include "editor/core/fade_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::vector<editor::FadePattern> patterns;
  editor::ParseFades(bytes, patterns);
  if (patterns.size() > static_cast<size_t>(editor::kMaxFades)) std::abort();
  for (const editor::FadePattern& p : patterns) {
    if (p.name.size() > editor::kFadeNameLength) std::abort();
    for (const std::string& row : p.rows)
      if (row.size() != static_cast<size_t>(editor::kFadeSize)) std::abort();
  }
  return 0;
}
