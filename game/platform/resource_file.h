#pragma once
// The resource file of help texts and exit screens (OVV.DAT): a directory of up to 24 named
// entries, each a list of lines. It is looked for in the current directory, then beside the
// installed data, and its directory is read once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Platform;

constexpr int kResourceEntries = 24;
constexpr int kResourceLineLength = 50;
constexpr size_t kResourceDirectorySize = 2 + kResourceEntries * 51 + kResourceEntries * 4;  // 1322

struct ResourceFile {
  // Where the file is looked for: its name in the current directory, then in dataDir (where the
  // installed data lives; empty: the current directory only).
  std::string fileName = "OVV.DAT";
  std::string dataDir;

  bool available = false;  // the directory has been read
  bool absent = false;     // the file was there but its directory could not be read: never again
  std::string path;        // where it was found (an absolute path)
  std::vector<std::string> names;  // entries 1..count
  std::vector<int32_t> offsets;    // entries 1..count
};

// Reads the resource directory when it has not been read; true when it is available.
bool ReadResourceDirectory(Platform& p);
// The index (1..) of the last resource entry of that name, ignoring case; 0 when there is none
// or the resource file is unavailable. The first call reads the directory.
int16_t FindResource(Platform& p, const std::string& name);
// The lines of resource entry index (1..), up to the line "@" (not included) or the end of the
// file; each line cut to 50 characters, at most as many as a text window holds. Empty when the
// entry cannot be read. endedAtMark, when given, tells whether the line "@" ended the entry.
std::vector<std::string> ReadResourceEntry(Platform& p, int16_t index, bool* endedAtMark = nullptr);

}  // namespace game
