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

// Where a world file names its font program: the world editor keeps the name in header bytes the
// game leaves unused (up to 12 characters and a zero byte, from offset 267).
constexpr size_t kWorldFontNameOffset = 267;
constexpr size_t kWorldFontNameRead = 13;

// The font program a world file's header names, read from its name field (the bytes from
// kWorldFontNameOffset, `size` of them there): the characters up to a zero byte, or the first 12
// of 13 read without one. A control character, a space or a character from 128 up in them means
// no font. Only the bare name is kept, so the font can only be looked for beside the world.
inline std::string WorldFontName(const uint8_t *field, size_t size) {
  std::string name;
  for (size_t i = 0; i < kWorldFontNameRead && i < size; ++i) {
    const uint8_t c = field[i];
    name += static_cast<char>((c >= 1 && c <= 31) || c >= 128 ? ' ' : c);
    if (c == 0) break;
  }
  if (name.empty() || name.find(' ') != std::string::npos) return "";
  name.pop_back();
  return BareFileName(name);
}

}  // namespace common
