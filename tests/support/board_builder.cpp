/*
 * Turns a character picture into a live board and reads tiles back as characters. The setters only
 * record what to draw; nothing touches the game until Build, which wipes the board, paints the
 * tiles in one pass and holds the stats aside, because the player must land in slot 0 wherever it
 * stands in the picture. A picture that throws therefore leaves the board partly painted and
 * without stats.
 */
#include "tests/support/board_builder.h"

#include <stdexcept>

#include "game/world/shared.h"

namespace testing_support {

using game::Board;
using game::Stat;

BoardBuilder& BoardBuilder::Legend(char c, game::ElementId element, uint8_t colour) {
  legend_[c] = Entry{element, colour, false, {}};
  return *this;
}

BoardBuilder& BoardBuilder::Legend(char c, game::ElementId element, uint8_t colour,
                                   const StatInit& stat) {
  legend_[c] = Entry{element, colour, true, stat};
  return *this;
}

BoardBuilder& BoardBuilder::Picture(const std::vector<std::string>& rows, int16_t x0, int16_t y0) {
  rows_ = rows;
  x0_ = x0;
  y0_ = y0;
  return *this;
}

BoardBuilder& BoardBuilder::PlayerAt(int16_t x, int16_t y) {
  playerX_ = x;
  playerY_ = y;
  return *this;
}

BoardBuilder& BoardBuilder::Dark(bool dark) {
  dark_ = dark;
  return *this;
}

namespace {

void ClearToEmpty(Board& b) {
  b.title = "";
  for (int x = 0; x <= game::kBoardWidth + 1; ++x)
    for (int y = 0; y <= game::kBoardHeight + 1; ++y) {
      const bool edge =
          x == 0 || y == 0 || x == game::kBoardWidth + 1 || y == game::kBoardHeight + 1;
      b.tiles[x][y] = {edge ? game::kBoardEdge : game::kEmpty, 0};
    }
  b.info = game::BoardInfo{};
  for (auto& s : b.stats) s = Stat{};
  // statCount is the index of the last stat, not their number: -1 means none, 0 the player alone.
  b.statCount = -1;
}

Stat MakeStat(game::Game& g, int16_t x, int16_t y, game::ElementId element, const StatInit& init,
              game::Program& shared) {
  Stat s;
  s.x = static_cast<uint8_t>(x);
  s.y = static_cast<uint8_t>(y);
  // Only a negative cycle falls back, so an explicit 0 is kept. With the default -1, a table cycle
  // of 3 gives 3 and one of -1 gives 1.
  s.cycle = init.cycle >= 0 ? init.cycle
                            : (g.elements[element].cycle >= 0 ? g.elements[element].cycle : 1);
  s.p1 = init.p1;
  s.p2 = init.p2;
  s.p3 = init.p3;
  s.stepX = init.stepX;
  s.stepY = init.stepY;
  s.underElement = init.underElement;
  s.underColour = init.underColour;
  s.follower = init.follower;
  s.leader = init.leader;
  if (!init.program.empty()) {
    // shared is the caller's slot for this legend character: the first stat fills it and later
    // ones take the same pointer.
    if (init.shareProgram && shared) {
      s.program = shared;
    } else {
      s.program = std::make_shared<std::vector<uint8_t>>(init.program.begin(), init.program.end());
      if (init.shareProgram) shared = s.program;
    }
    s.programLength = static_cast<int16_t>(init.program.size());
  }
  return s;
}

bool IsPlayerLike(game::ElementId e) { return e == game::kPlayer || e == game::kMonitor; }

}  // namespace

void BoardBuilder::Build() {
  Board& b = g_.world.board;
  ClearToEmpty(b);
  b.info.isDark = dark_ ? 1 : 0;

  if (!legend_.count('@')) legend_['@'] = Entry{game::kPlayer, 0x1F, false, {}};
  std::vector<Stat> others;
  std::map<char, game::Program> sharedPrograms;
  bool havePlayer = false;
  Stat player;
  for (size_t row = 0; row < rows_.size(); ++row) {
    for (size_t col = 0; col < rows_[row].size(); ++col) {
      const char c = rows_[row][col];
      const int16_t x = static_cast<int16_t>(x0_ + col), y = static_cast<int16_t>(y0_ + row);
      auto it = legend_.find(c);
      if (it == legend_.end()) {
        // Tested before the bounds, so unnamed blanks may hang over the grid's border without a
        // throw.
        if (c == ' ') continue;
        throw std::logic_error(std::string("board picture: no legend for '") + c + "'");
      }
      if (x < 0 || x > game::kBoardWidth + 1 || y < 0 || y > game::kBoardHeight + 1)
        throw std::logic_error("board picture runs off the grid");
      const Entry& e = it->second;
      b.tiles[x][y] = {e.element, e.colour};
      // The first player gets a stat even from a plain legend entry; a later one needs a StatInit
      // and then joins the others.
      const bool wantsStat = e.hasStat || (IsPlayerLike(e.element) && !havePlayer);
      if (!wantsStat) continue;
      Stat s = MakeStat(g_, x, y, e.element, e.stat, sharedPrograms[c]);
      if (IsPlayerLike(e.element) && !havePlayer) {
        player = s;
        havePlayer = true;
      } else {
        others.push_back(s);
      }
    }
  }
  // The tile written here replaces whatever the picture drew on that cell.
  if (!havePlayer) {
    player.x = static_cast<uint8_t>(playerX_);
    player.y = static_cast<uint8_t>(playerY_);
    player.cycle = 1;
    b.tiles[playerX_][playerY_] = {game::kPlayer, 0x1F};
  }
  // The player has slot 0 to itself, so the others may fill slots 1 to kMaxStat.
  if (others.size() > static_cast<size_t>(game::kMaxStat))
    throw std::logic_error("board picture has more than 150 stats");
  b.stats[0] = player;
  for (size_t i = 0; i < others.size(); ++i) b.stats[i + 1] = others[i];
  b.statCount = static_cast<int16_t>(others.size());
  b.statIndex.Invalidate();
}

std::vector<std::string> ReadPicture(game::Game& g, const std::vector<ReadLegend>& legend,
                                     int16_t x0, int16_t y0, int16_t width, int16_t height) {
  std::vector<std::string> rows;
  for (int16_t y = y0; y < y0 + height; ++y) {
    std::string row;
    for (int16_t x = x0; x < x0 + width; ++x) {
      // Cells outside the grid read as board edge, so the window may overhang it.
      const game::Tile t =
          (x >= 0 && x <= game::kBoardWidth + 1 && y >= 0 && y <= game::kBoardHeight + 1)
              ? g.world.board.tiles[x][y]
              : game::Tile{game::kBoardEdge, 0};
      char c = t.element == game::kEmpty ? ' ' : '?';
      bool exact = false, loose = false;
      for (const auto& l : legend) {
        if (l.element != t.element) continue;
        // An exact colour wins even when listed later: for a tile of colour 0x09, an any-colour
        // 'n' is taken first, then replaced by a 'b' with 0x09.
        if (l.colour == t.colour && !exact) {
          c = l.c;
          exact = true;
        } else if (l.colour == 0xFF && !exact && !loose) {
          c = l.c;
          loose = true;
        }
      }
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace testing_support
