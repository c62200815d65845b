#pragma once
// A game with the play variant of the element table and small boards drawn as pictures. The
// common legend below is what every picture may use; tests add their own entries.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "game/elements/element_table.h"
#include "game/elements/elements.h"
#include "game/engine/board_ops.h"
#include "game/game.h"
#include "game/world/shared.h"
#include "tests/support/board_builder.h"
#include "tests/support/test_machine.h"

namespace elements_test {

using namespace game;
using testing_support::BoardBuilder;
using testing_support::ReadLegend;
using testing_support::StatInit;

class ElementsTest : public ::testing::Test {
 protected:
  ElementsTest() : g(*m) {
    BuildElementTable(g, false);
    g.state.tickInterval = 0;
    g.state.tickCounter = 1;
    g.state.currentStat = 0;
  }

  // A builder that already knows the plain tiles: '@' player, '#' solid, '=' normal wall,
  // '%' breakable, '~' water, '*' ricochet, 'o' boulder, '$' gem, '.' fake.
  BoardBuilder Board() {
    BoardBuilder b(g);
    b.Legend('@', kPlayer, 0x1F)
        .Legend('#', kSolid, 0x0E)
        .Legend('=', kNormal, 0x0E)
        .Legend('%', kBreakable, 0x0E)
        .Legend('~', kWater, 0xF9)
        .Legend('*', kRicochet, 0x0A)
        .Legend('o', kBoulder, 0x0E)
        .Legend('$', kGem, 0x0D)
        .Legend('.', kFake, 0x0E);
    return b;
  }

  // The board read back with the same letters (plus the caller's).
  std::vector<std::string> Read(int16_t x0, int16_t y0, int16_t w, int16_t h,
                                std::vector<ReadLegend> extra = {}) {
    std::vector<ReadLegend> legend{{'@', kPlayer},    {'#', kSolid}, {'=', kNormal},
                                   {'%', kBreakable}, {'~', kWater}, {'*', kRicochet},
                                   {'o', kBoulder},   {'$', kGem},   {'.', kFake}};
    legend.insert(legend.begin(), extra.begin(), extra.end());
    return testing_support::ReadPicture(g, legend, x0, y0, w, h);
  }

  void Script(std::initializer_list<int> values) {
    for (int v : values) m->random.Script(v);
  }

  // Runs the tick operation of the element under stat id, as the game loop does.
  void Tick(int16_t id) {
    g.state.currentStat = id;
    const Stat& s = stat(id);
    g.elements[tile(s.x, s.y).element].tick(g, id);
  }

  // Something (toucher) moves into (x, y) with the step (dx, dy); gives the step left afterwards.
  std::pair<int16_t, int16_t> Touch(int16_t x, int16_t y, int16_t toucher, int16_t dx, int16_t dy) {
    g.elements[tile(x, y).element].touch(g, x, y, toucher, dx, dy);
    return {dx, dy};
  }

  uint8_t Glyph(int16_t x, int16_t y) {
    const ElementDef& d = g.elements[tile(x, y).element];
    return d.hasDrawProc ? d.draw(g, x, y) : d.glyph;
  }

  std::string Message() {
    return StatIndexAt(g, 0, 0) >= 0 ? board().info.message.str() : std::string();
  }
  game::Board& board() { return g.world.board; }
  Stat& stat(int i) { return g.world.board.stats[static_cast<size_t>(i)]; }
  Tile& tile(int x, int y) { return g.world.board.tiles[x][y]; }
  WorldInfo& info() { return g.world.info; }

  testing_support::TestMachine m;
  Game g;
};

}  // namespace elements_test
