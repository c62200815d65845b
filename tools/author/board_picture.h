#pragma once
// `ovvworld render`: a board drawn as the game first shows it, then as the window draws the
// screen's cells, pixel for pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "pc/font.h"
#include "pc/text_screen.h"

namespace author {

constexpr int kBoardColumns = 60;  // the playfield's part of the screen

// Draws board n into the game's screen as the game draws it on arrival: every cell through the
// game's DrawTile, dark boards lit, and, with sidebar, the play screen's sidebar with the world's
// counters.
void DrawFirstSight(game::Game& g, int16_t board, bool sidebar);

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, row by row
};

// The first `columns` columns of the screen's 25 rows, 8x14 pixels a cell in the font, each of
// the adapter's pixels a square of scale x scale, in the 16 colours of the text adapter. Blinking
// characters are shown, the cursor is not.
Picture ScreenPixels(const pc::TextScreen& screen, const pc::Font& font, int columns, int scale);

// A smaller picture: each block of factor x factor pixels becomes their average.
Picture Shrunk(const Picture& picture, int factor);

}  // namespace author
