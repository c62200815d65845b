#include <cstdio>

#include "frontends/launch.h"

// The world editor's own screens come later; until then it says how it will be started.
int main(int argc, char** argv) {
  frontends::Options options = frontends::ParseOptions(argc, argv);
  const std::string usage = frontends::UsageText("vekto", "[&] [WORLD.OVV]");
  if (options.version) {
    std::puts("vekto 1.0");
    return 0;
  }
  if (!options.error.empty()) std::fprintf(stderr, "vekto: %s\n", options.error.c_str());
  std::fputs(usage.c_str(), options.help ? stdout : stderr);
  return options.help ? 0 : 2;
}
