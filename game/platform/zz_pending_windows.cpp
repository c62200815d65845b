// Stand-ins for operations of other parts of the game that text windows call, until the real
// ones are in. Each is weak: the real definition replaces it at link time.
#include <algorithm>
#include <cctype>

#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/video.h"
#include "game/world/file_format.h"
#include "game/world/startup.h"

namespace game {

__attribute__((weak)) void SaveScreenRow(Game& g, int16_t column, int16_t row, int16_t count, uint8_t* buffer,
                                         bool restore) {
  for (int i = 0; i < count; ++i) {
    if (restore)
      g.pc.screen.Put(column + i, row, buffer[2 * i], buffer[2 * i + 1]);
    else {
      buffer[2 * i] = g.pc.screen.Char(column + i, row);
      buffer[2 * i + 1] = g.pc.screen.Attr(column + i, row);
    }
  }
}

__attribute__((weak)) bool CheckIoError(Game&) { return false; }

// Reads the directory on each call and looks the name up; enough to show help texts.
__attribute__((weak)) int16_t FindResource(Game& g, const std::string& name) {
  std::vector<uint8_t> bytes;
  if (!g.pc.dos.ReadFile(g.settings.resourceFileName, bytes) || bytes.size() < 1322) return 0;
  ResourceFile& res = g.resources;
  res.available = true;
  res.path = g.pc.dos.Find(g.settings.resourceFileName);
  res.names.clear();
  res.offsets.clear();
  const int count = std::clamp<int>(static_cast<int16_t>(bytes[0] | bytes[1] << 8), 0, 24);
  for (int i = 0; i < count; ++i) {
    const uint8_t* entry = bytes.data() + 2 + 51 * i;
    res.names.emplace_back(entry + 1, entry + 1 + std::min<int>(entry[0], 50));
    const uint8_t* off = bytes.data() + 1226 + 4 * i;
    res.offsets.push_back(static_cast<int32_t>(off[0] | off[1] << 8 | off[2] << 16 | uint32_t(off[3]) << 24));
  }
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  int16_t found = 0;
  for (int i = 0; i < count; ++i)
    if (upper(res.names[static_cast<size_t>(i)]) == upper(name)) found = static_cast<int16_t>(i + 1);
  return found;
}

}  // namespace game
