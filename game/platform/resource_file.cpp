// Finding the resource file and reading its directory and entries.
#include "game/platform/resource_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "game/platform/platform.h"
#include "game/world/shared.h"

namespace game {

namespace {

constexpr size_t kMaxEntryLines = kMaxWindowLines;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

// The resource file's path: the current directory first, then the installed data.
std::string LocateResourceFile(Platform& p) {
  const ResourceFile& res = p.resources;
  std::string found = p.pc.dos.Find(res.fileName);
  if (found.empty() && !res.dataDir.empty() && res.fileName.find('/') == std::string::npos)
    found = p.pc.dos.Find(res.dataDir + "/" + res.fileName);
  return found.empty() ? found : AbsolutePath(found);
}

}  // namespace

bool ReadResourceDirectory(Platform& p) {
  ResourceFile& res = p.resources;
  if (res.available) return true;
  if (res.absent) return false;
  const std::string path = LocateResourceFile(p);
  std::vector<uint8_t> bytes;
  if (path.empty() || !p.pc.dos.ReadFile(path, bytes)) return false;  // tried again next time
  if (bytes.size() < kResourceDirectorySize) {
    res.absent = true;
    return false;
  }
  ByteReader r(bytes);
  int16_t count = 0;
  r.I16(count);
  // A count above the directory's 24 places cannot name more entries than it holds: the places
  // there are are used and the rest of the count is ignored.
  const int n = std::clamp<int>(count, 0, kResourceEntries);
  res.names.clear();
  res.offsets.clear();
  for (int i = 0; i < kResourceEntries; ++i) {
    PString<kResourceLineLength> name;
    r.String(name);
    if (i < n) res.names.push_back(name.str());
  }
  for (int i = 0; i < kResourceEntries; ++i) {
    int32_t offset = 0;
    r.I32(offset);
    if (i < n) res.offsets.push_back(offset);
  }
  res.path = path;
  res.available = true;
  return true;
}

int16_t FindResource(Platform& p, const std::string& name) {
  if (!ReadResourceDirectory(p)) return 0;
  const std::string wanted = Upper(name);
  int16_t found = 0;
  for (size_t i = 0; i < p.resources.names.size(); ++i) {
    if (Upper(p.resources.names[i]) == wanted) found = static_cast<int16_t>(i + 1);
  }
  return found;
}

std::vector<std::string> ReadResourceEntry(Platform& p, int16_t index, bool* endedAtMark) {
  const ResourceFile& res = p.resources;
  std::vector<std::string> lines;
  if (endedAtMark) *endedAtMark = false;
  if (!res.available || index < 1 || static_cast<size_t>(index) > res.offsets.size()) return lines;
  const int32_t offset = res.offsets[static_cast<size_t>(index - 1)];
  std::vector<uint8_t> bytes;
  if (offset < 0 || !p.pc.dos.ReadFile(res.path, bytes)) return lines;
  ByteReader r(bytes);
  if (!r.Seek(static_cast<size_t>(offset))) return lines;
  while (lines.size() < kMaxEntryLines) {
    uint8_t length = 0;
    if (!r.U8(length) || r.remaining() < length) break;  // the end of the file ends the entry
    std::string line(reinterpret_cast<const char*>(r.here()), length);
    r.Skip(length);
    if (line == "@") {
      if (endedAtMark) *endedAtMark = true;
      break;
    }
    // A line longer than a window line keeps its first 50 characters.
    if (line.size() > static_cast<size_t>(kResourceLineLength)) line.resize(kResourceLineLength);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace game
