/*
 * Makes a picture of a board in steps that a caller can join. DrawFirstSight has the game draw
 * into its own text screen, ScreenPixels turns that screen's cells into pixels, and Shrunk
 * averages the result down. The game must already hold a world, and the screen must be drawn
 * before it is turned into pixels.
 */
#include "tools/author/board_picture.h"

#include <algorithm>

#include "frontends/common/cell_render.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/sidebar.h"
#include "game/platform/video.h"

namespace author {

namespace {

constexpr uint8_t kPlayScreenBorder = 1;  // the game's play screen is blue to the edges

}  // namespace

// The game is changed by this: the board stays the current one and forceVisible stays set.
// Unpacking comes first because the drawing works from the current board.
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

// Values out of range are pulled in, not refused. With 60 columns at scale 2 the picture is 60 * 8
// * 2 = 960 pixels wide and 25 * 14 * 2 = 700 high.
Picture ScreenPixels(const pc::TextScreen& screen, const pc::Font& font, int columns, int scale) {
  columns = std::clamp(columns, 1, pc::TextScreen::kColumns);
  scale = std::max(scale, 1);
  Picture p;
  p.width = columns * frontends::kCellWidth * scale;
  p.height = frontends::kPixelHeight * scale;
  p.pixels.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
  // One row of cells for each call, all into the same pixel buffer. The last column is counted in,
  // hence columns - 1.
  for (int row = 0; row < pc::TextScreen::kRows; ++row)
    frontends::RenderCells(screen, font, true, false, row, 0, columns - 1, frontends::kPalette,
                           scale, p.pixels.data(), p.width);
  return p;
}

// Sizes round up, so a width of 5 with factor 2 gives 3 columns, the last averaged over a single
// column of pixels.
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
      // The bounds stop at the picture's edge. As the sizes were rounded up, each block still
      // holds at least one pixel, so count is not 0 in the division below.
      for (int y = sy * factor; y < std::min(picture.height, (sy + 1) * factor); ++y)
        for (int x = sx * factor; x < std::min(picture.width, (sx + 1) * factor); ++x) {
          const uint32_t c = picture.pixels[static_cast<size_t>(y) * picture.width + x];
          // Channels are summed apart, red first (shift 16), then green and blue. The mean is
          // rounded down, so 255 and 0 give 127, and alpha is set to opaque.
          for (int k = 0; k < 3; ++k) sum[k] += (c >> (16 - 8 * k)) & 0xFF;
          ++count;
        }
      uint32_t c = 0xFF000000;
      for (int k = 0; k < 3; ++k) c |= (sum[k] / count) << (16 - 8 * k);
      small.pixels.push_back(c);
    }
  return small;
}

}  // namespace author
