#pragma once
// A game on a small test board, with the element rows the engine's rules read (glyph, colour,
// flags, cycle, score) filled in as the game's table has them. Ticks and touches are left to
// each test.
#include <gtest/gtest.h>

#include "game/engine/board_ops.h"
#include "game/game.h"
#include "game/world/shared.h"
#include "tests/support/board_builder.h"
#include "tests/support/test_machine.h"

namespace engine_test {

using namespace game;
using testing_support::BoardBuilder;
using testing_support::StatInit;

struct Row {
  ElementId id;
  uint8_t glyph, colour;
  const char* flags;  // D P V O W R
  int16_t cycle, score;
};

inline void FillElementRows(Game& g) {
  static const Row rows[] = {
      {kEmpty, 32, 0x70, "PW", -1, 0},  {kBoardEdge, 32, 255, "", -1, 0},
      {kMessenger, 32, 255, "", -1, 0}, {kMonitor, 32, 0x07, "", 1, 0},
      {kPlayer, 2, 0x1F, "DPV", 1, 0},  {kAmmo, 132, 0x03, "P", -1, 0},
      {kTorch, 157, 0x06, "V", -1, 0},  {kGem, 4, 255, "DP", -1, 0},
      {kKey, 12, 255, "P", -1, 0},      {kPassage, 240, 254, "V", 0, 0},
      {kStar, 83, 0x0F, "R", 1, 0},     {kBullet, 248, 0x0F, "D", 1, 0},
      {kWater, 176, 0xF9, "O", -1, 0},  {kSolid, 219, 255, "", -1, 0},
      {kNormal, 178, 255, "", -1, 0},   {kBreakable, 177, 255, "", -1, 0},
      {kFake, 178, 255, "OW", -1, 0},   {kObject, 2, 255, "R", 3, 0},
      {kLion, 234, 0x0C, "DP", 2, 1},   {kTiger, 227, 0x0B, "DP", 2, 2},
  };
  for (const Row& r : rows) {
    ElementDef& d = g.elements[r.id];
    d.glyph = r.glyph;
    d.colour = r.colour;
    const std::string f = r.flags;
    d.destructible = f.find('D') != std::string::npos;
    d.pushable = f.find('P') != std::string::npos;
    d.visibleInDark = f.find('V') != std::string::npos;
    d.placeableOnTop = f.find('O') != std::string::npos;
    d.walkable = f.find('W') != std::string::npos;
    d.hasDrawProc = false;  // the tests give draw operations where they need them
    d.cycle = r.cycle;
    d.scoreValue = r.score;
  }
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : g(*m) {
    FillElementRows(g);
    g.elementsState.hintFlags.fill(true);
  }
  uint8_t ScreenChar(int16_t x, int16_t y) { return m->screen.Char(x - 1, y - 1); }
  uint8_t ScreenAttr(int16_t x, int16_t y) { return m->screen.Attr(x - 1, y - 1); }
  Board& board() { return g.world.board; }
  Stat& stat(int i) { return g.world.board.stats[i]; }
  Tile& tile(int x, int y) { return g.world.board.tiles[x][y]; }

  testing_support::TestMachine m;
  Game g;
};

}  // namespace engine_test
