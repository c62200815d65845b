#pragma once
// Names of files that come from inside other files (a world's font program, a
// world name used as a file name): only a name in the current folder is used.
#include <cstddef>
#include <cstdint>
#include <string>

namespace common {

// The last path component of name (after the last '/', '\\' or ':'); "" when
// that is "." or "..", or holds a control character.
inline std::string BareFileName(const std::string &name) {
  const size_t cut = name.find_last_of("/\\:");
  std::string bare = cut == std::string::npos ? name : name.substr(cut + 1);
  if (bare == "." || bare == "..") return "";
  for (unsigned char c : bare) {
    if (c < 32 || c == 127) return "";
  }
  return bare;
}

// On the game's command line an argument that starts with "/" is a switch ("/T"), but so does a
// path from the top of the file system: one that names an existing file, or that holds a second
// "/" (which no switch does), names a world.
inline bool IsSwitchArgument(const std::string &arg, bool namesAFile) {
  return !arg.empty() && arg[0] == '/' && arg.find('/', 1) == std::string::npos && !namesAFile;
}

}  // namespace common
