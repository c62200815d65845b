#pragma once
// Builds the current board of a Game from an ASCII picture and a legend, and reads it back.
//
//   BoardBuilder(g)
//       .Legend('L', kLion, 0x0C, StatInit().Cycle(2).P1(5))
//       .Legend('@', kPlayer, 0x1F)
//       .Picture({"  L  ",
//                 " @   "}, 10, 5)  // top-left character at board cell (10, 5)
//       .Build();
//
// Build clears the board first: every cell empty (colour 0), the ring x 0/61, y 0/26 board edge,
// default board info, no stats. Stat 0 is the first player (or monitor) of the picture; a picture
// without one gets the player at PlayerAt (default the last playfield cell, 60 x 25). The other
// stats follow in reading order (row by row, left to right). A space is an empty cell and '@' the
// player (colour 0x1F) unless the legend names them.
//
// A test that afterwards writes a stat's position or the stat list itself (rather than through
// AddStat, RemoveStat, MoveStat or SetStatPos) calls g.world.board.statIndex.Invalidate(), so
// that StatIndexAt reads the list again.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"

namespace testing_support {

// A stat's fields for a legend entry, set in a chain: StatInit().Cycle(2).P1(5).Step(1, 0).
struct StatInit {
  int16_t cycle = -1;  // -1: the element table's cycle (1 when the table has none)
  uint8_t p1 = 0, p2 = 0, p3 = 0;
  int16_t stepX = 0, stepY = 0;
  uint8_t underElement = 0, underColour = 0;
  std::string program;        // program text; empty: no program block
  bool shareProgram = false;  // every stat of this legend character shares one block
  int16_t follower = -1, leader = -1;

  StatInit& Cycle(int16_t v) {
    cycle = v;
    return *this;
  }
  StatInit& P1(uint8_t v) {
    p1 = v;
    return *this;
  }
  StatInit& P2(uint8_t v) {
    p2 = v;
    return *this;
  }
  StatInit& P3(uint8_t v) {
    p3 = v;
    return *this;
  }
  StatInit& Step(int16_t x, int16_t y) {
    stepX = x;
    stepY = y;
    return *this;
  }
  StatInit& Under(uint8_t element, uint8_t colour) {
    underElement = element;
    underColour = colour;
    return *this;
  }
  StatInit& Program(const std::string& text, bool shared = false) {
    program = text;
    shareProgram = shared;
    return *this;
  }
  StatInit& Links(int16_t f, int16_t l) {
    follower = f;
    leader = l;
    return *this;
  }
};

class BoardBuilder {
 public:
  explicit BoardBuilder(game::Game& g) : g_(g) {}

  // A plain tile.
  BoardBuilder& Legend(char c, game::ElementId element, uint8_t colour);
  // A tile with a stat on it.
  BoardBuilder& Legend(char c, game::ElementId element, uint8_t colour, const StatInit& stat);
  BoardBuilder& Picture(const std::vector<std::string>& rows, int16_t x0 = 1, int16_t y0 = 1);
  BoardBuilder& PlayerAt(int16_t x, int16_t y);
  BoardBuilder& Dark(bool dark = true);
  // Writes the board into g.world.board; throws std::logic_error for a character without legend.
  void Build();

 private:
  struct Entry {
    game::ElementId element = 0;
    uint8_t colour = 0;
    bool hasStat = false;
    StatInit stat;
  };
  game::Game& g_;
  std::map<char, Entry> legend_;
  std::vector<std::string> rows_;
  int16_t x0_ = 1, y0_ = 1;
  int16_t playerX_ = game::kBoardWidth, playerY_ = game::kBoardHeight;
  bool dark_ = false;
};

// Legend for reading a board back: element and colour per character. A cell matches the first
// entry with its element and colour, else the first entry with its element (colour 0xFF in an
// entry means "any colour"); an empty cell with no entry reads as a space, anything else as '?'.
struct ReadLegend {
  char c;
  game::ElementId element;
  uint8_t colour = 0xFF;
};
std::vector<std::string> ReadPicture(game::Game& g, const std::vector<ReadLegend>& legend,
                                     int16_t x0, int16_t y0, int16_t width, int16_t height);

}  // namespace testing_support
