// Any bytes, read as a world or a board file, decompile to text that compiles back to the same
// bytes; and any text given to the compiler is refused or compiled, never crashes.
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/worldsrc/world_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  for (auto kind : {worldsrc::FileKind::World, worldsrc::FileKind::Board}) {
    const worldsrc::CompileResult r = worldsrc::Compile(worldsrc::Decompile(bytes, kind));
    if (!r.ok || r.bytes != bytes) std::abort();
  }
  worldsrc::Compile(std::string(data, data + size));
  return 0;
}
