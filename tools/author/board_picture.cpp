#include "tools/author/board_picture.h"

#include <algorithm>

#include "common/file_names.h"
#include "frontends/common/cell_render.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/sidebar.h"
#include "game/platform/video.h"
#include "pc/dos.h"

namespace author {

namespace {

constexpr uint8_t kPlayScreenBorder = 1;  // the game's play screen is blue to the edges
constexpr size_t kFontNameAt = 267;       // the world editor's font name in the header
constexpr size_t kFontNameRead = 13;      // bytes the editor's reader looks at

}  // namespace

void DrawFirstSight(game::Game& g, int16_t board, bool sidebar) {
  game::UnpackBoard(g, board);
  g.state.playElement = game::kPlayer;
  g.boardOps.forceVisible = true;
  game::SetVideoMode(g, pc::TextScreen::kColumns, kPlayScreenBorder);
  if (sidebar) {
    game::DrawSidebarFrame(g);
    game::UpdateSidebar(g);
  }
  game::DrawBoard(g);
}

Picture ScreenPixels(const pc::TextScreen& screen, const pc::Font& font, int columns, int scale) {
  columns = std::clamp(columns, 1, pc::TextScreen::kColumns);
  scale = std::max(scale, 1);
  Picture p;
  p.width = columns * frontends::kCellWidth * scale;
  p.height = frontends::kPixelHeight * scale;
  p.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
  for (int row = 0; row < pc::TextScreen::kRows; ++row)
    frontends::RenderCells(screen, font, true, false, row, 0, columns - 1, frontends::kPalette,
                           scale, p.pixels.data(), p.width);
  return p;
}

Picture Shrunk(const Picture& picture, int factor) {
  factor = std::max(factor, 1);
  Picture small;
  small.width = (picture.width + factor - 1) / factor;
  small.height = (picture.height + factor - 1) / factor;
  small.pixels.reserve(static_cast<size_t>(small.width) * static_cast<size_t>(small.height));
  for (int sy = 0; sy < small.height; ++sy)
    for (int sx = 0; sx < small.width; ++sx) {
      uint32_t sum[3] = {0, 0, 0};
      uint32_t count = 0;
      for (int y = sy * factor; y < std::min(picture.height, (sy + 1) * factor); ++y)
        for (int x = sx * factor; x < std::min(picture.width, (sx + 1) * factor); ++x) {
          const uint32_t c = picture.pixels[static_cast<size_t>(y) * picture.width + x];
          for (int k = 0; k < 3; ++k) sum[k] += (c >> (16 - 8 * k)) & 0xFF;
          ++count;
        }
      uint32_t c = 0xFF000000;
      for (int k = 0; k < 3; ++k) c |= (sum[k] / count) << (16 - 8 * k);
      small.pixels.push_back(c);
    }
  return small;
}

std::string WorldFontName(const std::vector<uint8_t>& worldBytes) {
  // The editor's reading: at most 13 bytes up to a zero, any control or high byte spoils the
  // name, and the last byte read is not part of it.
  std::string name;
  for (size_t i = kFontNameAt; i < kFontNameAt + kFontNameRead && i < worldBytes.size(); ++i) {
    const uint8_t c = worldBytes[i];
    name += static_cast<char>((c >= 1 && c <= 31) || c >= 128 ? ' ' : c);
    if (c == 0) break;
  }
  if (name.empty() || name.find(' ') != std::string::npos) return "";
  name.pop_back();
  return common::BareFileName(name);
}

bool ReadWorldFont(const std::string& folder, const std::string& name, std::vector<uint8_t>& table,
                   std::string& why) {
  pc::Dos dos;
  dos.root = folder;
  std::vector<uint8_t> bytes;
  if (!dos.ReadFile(name, bytes)) {
    why = "the world's font " + name + " is not in " + (folder.empty() ? "its folder" : folder);
    return false;
  }
  table = pc::Font::TableOfFile(bytes);
  if (!table.empty()) return true;
  why = "the world's font " + name + " is no font program (" +
        std::to_string(pc::Font::kProgramBytes) + " bytes)";
  return false;
}

}  // namespace author
