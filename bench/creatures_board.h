#pragma once
// The board of creatures the benchmarks tick through the real game loop, shared by the native
// benchmarks and the page's (bench/web): the same board and the same ticks in both.
#include <iterator>

#include "game/elements/element_table.h"
#include "game/engine/board_ops.h"
#include "game/engine/game_loop.h"
#include "game/game.h"
#include "game/platform/sound.h"
#include "game/world/shared.h"

namespace bench_support {

constexpr game::ElementId kCounterRow = 46;  // a row no board uses: the bench's tick counter
inline int ticksLeft = 0;

inline void CountTick(game::Game& g, int16_t) {
  if (--ticksLeft <= 0) g.state.endPlay = true;
}

// The element table with the tick counter, sound and a fixed seed; play at full speed.
inline void SetUpBoardGame(game::Game& g) {
  using namespace game;
  g.pc.random.Seed(1234);
  BuildElementTable(g, false);
  g.elements[kCounterRow].tick = CountTick;
  InstallSound(g);
  BuildDissolveOrder(g);
  g.state.firstEntry = false;
  g.state.playElement = kPlayer;
  g.state.gameSpeed = 0;
}

// A walled board with the player in the middle and the given number of stats (the player and
// the counter among them): creatures and mechanisms mixed.
inline void FillCreaturesBoard(game::Game& g, int stats) {
  using namespace game;
  Board& b = g.world.board;
  for (int x = 0; x <= kBoardWidth + 1; ++x)
    for (int y = 0; y <= kBoardHeight + 1; ++y) {
      const bool edge = x == 0 || y == 0 || x == kBoardWidth + 1 || y == kBoardHeight + 1;
      b.tiles[x][y] = {edge ? kBoardEdge : kEmpty, 0};
    }
  for (auto& s : b.stats) s = Stat{};
  b.statCount = 0;
  b.info = BoardInfo{};
  b.stats[0].x = 30;
  b.stats[0].y = 13;
  b.stats[0].cycle = 1;
  b.tiles[30][13] = {kPlayer, 0x1F};
  b.statIndex.Invalidate();
  g.world.info.health = 32000;
  static const ElementId kMix[] = {kLion,        kTiger,      kRuffian,   kBear,
                                   kSpinningGun, kPusher,     kClockwise, kBlinkWall,
                                   kSlime,       kDuplicator, kHead,      kCounterClockwise};
  Stat templ;
  templ.p1 = 4;
  templ.p2 = 4;
  templ.stepX = 1;
  AddStat(g, 1, 1, kCounterRow, 0x0F, 1, templ);
  for (int i = 0; b.statCount < stats; ++i) {
    const int16_t x = static_cast<int16_t>(2 + (i * 7) % 58),
                  y = static_cast<int16_t>(2 + (i * 3) % 22);
    if (b.tiles[x][y].element != kEmpty) continue;
    const ElementId e = kMix[i % std::size(kMix)];
    const uint8_t colour = g.elements[e].colour >= 240 ? 0x0E : g.elements[e].colour;
    AddStat(g, x, y, e, colour, g.elements[e].cycle, templ);
  }
}

// Runs the real game loop for the given number of ticks.
inline void RunTicks(game::Game& g, int ticks) {
  ticksLeft = ticks + 1;
  game::GameLoop(g, false);
}

}  // namespace bench_support
