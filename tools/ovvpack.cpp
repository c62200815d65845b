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
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kMaxEntries = 24;
constexpr int kMaxText = 50;
constexpr int kDirectoryBytes = 2 + kMaxEntries * (kMaxText + 1) + kMaxEntries * 4;

// Code page 437 as Unicode: codes 1..31 and 127..255 (the rest are ASCII).
const char32_t kLow[32] = {0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
                           0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
                           0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
const char32_t kHigh[129] = {
    0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC,
    0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500,
    0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565,
    0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1,
    0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5,
    0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F,
    0x00B2, 0x25A0, 0x00A0};

std::map<char32_t, uint8_t> Cp437Table() {
  std::map<char32_t, uint8_t> table;
  for (int i = 1; i < 32; ++i) table[kLow[i]] = static_cast<uint8_t>(i);
  for (int i = 0; i < 129; ++i) table[kHigh[i]] = static_cast<uint8_t>(127 + i);
  return table;
}

bool Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "ovvpack: %s: %s\n", where.c_str(), what.c_str());
  return false;
}

// Decodes one UTF-8 line into code page 437 bytes.
bool ToCp437(const std::string& utf8, const std::map<char32_t, uint8_t>& table, std::string& out,
             const std::string& where) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    char32_t code = 0;
    size_t extra = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      code = lead & 0x1F, extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      code = lead & 0x0F, extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      code = lead & 0x07, extra = 3;
    } else {
      return Fail(where, "not UTF-8");
    }
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= utf8.size() || (static_cast<uint8_t>(utf8[i + k]) & 0xC0) != 0x80) return Fail(where, "not UTF-8");
      code = (code << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3F);
    }
    i += extra + 1;
    if (code == '\t') return Fail(where, "tab character (use spaces)");
    if (code >= 32 && code < 127) {
      out.push_back(static_cast<char>(code));
      continue;
    }
    const auto found = table.find(code);
    if (found == table.end()) return Fail(where, "character without a code page 437 byte");
    out.push_back(static_cast<char>(found->second));
  }
  return true;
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
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
}

bool AddEntry(const std::string& path, const std::map<char32_t, uint8_t>& table, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string raw = text.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    start = end + 1;
    const std::string where = path + ":" + std::to_string(++lineNumber);
    std::string line;
    if (!ToCp437(raw, table, line, where)) return false;
    if (line.size() > kMaxText) return Fail(where, "line longer than 50 characters");
    if (line == "@") return Fail(where, "a line of only \"@\" would end the entry here");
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
  const auto table = Cp437Table();
  std::vector<uint8_t> out(kDirectoryBytes, 0);
  Put16(out, 0, count);
  for (int i = 0; i < count; ++i) {
    const std::string path = argv[i + 2];
    const std::string name = EntryName(path);
    if (name.size() > kMaxText) return Fail(path, "name longer than 50 characters") ? 0 : 1;
    const size_t at = 2 + static_cast<size_t>(i) * (kMaxText + 1);
    out[at] = static_cast<uint8_t>(name.size());
    for (size_t k = 0; k < name.size(); ++k) out[at + 1 + k] = static_cast<uint8_t>(name[k]);
    Put32(out, 2 + kMaxEntries * (kMaxText + 1) + static_cast<size_t>(i) * 4, static_cast<uint32_t>(out.size()));
    if (!AddEntry(path, table, out)) return 1;
  }
  const std::string target = argv[1];
  const std::string temporary = target + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) return Fail(temporary, "cannot be written") ? 0 : 1;
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) return Fail(target, "cannot be written") ? 0 : 1;
  return 0;
}
