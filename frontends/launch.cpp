#include "frontends/launch.h"

#include <cstdlib>
#include <cstring>

namespace frontends {

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const std::string& flag, std::string& out) {
      if (a.rfind(flag + "=", 0) == 0) {
        out = a.substr(flag.size() + 1);
        return true;
      }
      if (a == flag) {
        if (i + 1 < argc) {
          out = argv[++i];
        } else {
          o.error = flag + " needs a value";
        }
        return true;
      }
      return false;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (value("--display", o.display) || value("--script", o.script) || value("--font", o.font)) {
    } else if (value("--seed", v)) {
      char* end = nullptr;
      o.seed = static_cast<uint32_t>(std::strtoul(v.c_str(), &end, 10));
      o.haveSeed = end && *end == 0 && !v.empty();
      if (!o.haveSeed) o.error = "--seed needs a number";
    } else if (a.rfind("--", 0) == 0) {
      o.error = "unknown option " + a;
    } else {
      o.args.push_back(a);
    }
  }
  return o;
}

std::string UsageText(const std::string& program, const std::string& programArgs) {
  return "usage: " + program + " [--display=sdl|terminal|none] [--script FILE] [--seed N] [--font FILE] " +
         programArgs + "\n       " + program + " --help | --version\n";
}

std::unique_ptr<pc::Machine> CreateMachine(const Options&, std::string& error) {
  error = "no display available yet";
  return nullptr;
}

}  // namespace frontends
