// ovvpack: packs readable help sources into the game's resource file.
//
//   ovvpack OUTPUT SOURCE...
//
// Each source file becomes one entry named after the file (upper case, with its extension).
// Sources are UTF-8 text; every character is stored as its code page 437 byte, so the sources
// may use the box and shade characters the screen shows. Each line becomes a length byte and
// its characters; the entry ends with the line "@".
//
// The file: entry count (16-bit), 24 names (length byte + 50 bytes), 24 offsets (32-bit,
// absolute), then the entry bodies. Integers are little-endian. A source that would not fit
// (more than 24 entries, a line of more than 50 characters, a character without a code page 437
// byte, a line that is exactly "@") stops the build with a message naming the place.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "tools/cp437.h"

namespace {

constexpr int kMaxEntries = 24;
constexpr int kMaxText = 50;
constexpr int kDirectoryBytes = 2 + kMaxEntries * (kMaxText + 1) + kMaxEntries * 4;

bool Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "ovvpack: %s: %s\n", where.c_str(), what.c_str());
  return false;
}

std::string EntryName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

void Put16(std::vector<uint8_t>& out, size_t at, int value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out[at + static_cast<size_t>(i)] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

bool AddEntry(const std::string& path, std::vector<uint8_t>& out) {
  std::vector<tools::SourceLine> lines;
  if (!tools::ReadCp437Lines(path, "ovvpack", lines)) return false;
  for (const tools::SourceLine& l : lines) {
    const std::string& line = l.text;
    if (line.size() > kMaxText) return Fail(l.where, "line longer than 50 characters");
    if (line == "@") return Fail(l.where, "a line of only \"@\" would end the entry here");
    out.push_back(static_cast<uint8_t>(line.size()));
    out.insert(out.end(), line.begin(), line.end());
  }
  out.push_back(1);
  out.push_back('@');
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ovvpack OUTPUT SOURCE...\n");
    return 2;
  }
  const int count = argc - 2;
  if (count > kMaxEntries) return Fail(argv[1], "more than 24 sources") ? 0 : 1;
  std::vector<uint8_t> out(kDirectoryBytes, 0);
  Put16(out, 0, count);
  for (int i = 0; i < count; ++i) {
    const std::string path = argv[i + 2];
    const std::string name = EntryName(path);
    if (name.size() > kMaxText) return Fail(path, "name longer than 50 characters") ? 0 : 1;
    const size_t at = 2 + static_cast<size_t>(i) * (kMaxText + 1);
    out[at] = static_cast<uint8_t>(name.size());
    for (size_t k = 0; k < name.size(); ++k) out[at + 1 + k] = static_cast<uint8_t>(name[k]);
    Put32(out, 2 + kMaxEntries * (kMaxText + 1) + static_cast<size_t>(i) * 4,
          static_cast<uint32_t>(out.size()));
    if (!AddEntry(path, out)) return 1;
  }
  // Written whole beside the target and put in place, as the programs write their files.
  pc::Dos dos;
  if (!dos.ReplaceFile(argv[1], out)) return Fail(argv[1], "cannot be written") ? 0 : 1;
  return 0;
}
