// Boards from strangers: stats standing off the playfield, odd steps and parameters, tiles whose
// stat is missing. Every tick, touch and draw must end without leaving the grid or the stat list.
#include "tests/game/elements/elements_fixture.h"

namespace elements_test {
namespace {

// Every element the game ticks or touches, except the object (its program belongs elsewhere).
std::vector<ElementId> ElementsWithOperations(const Game& g) {
  std::vector<ElementId> ids;
  for (int id = 0; id < kElementCount; ++id) {
    // Skipped by id, even though these elements have operations of their own.
    if (id == kObject || id == kPlayer || id == kMonitor) continue;
    const ElementDef& d = g.elements[static_cast<uint8_t>(id)];
    // An element counts if even one of its three operations is real; those with only the
    // do-nothing defaults are left out.
    if (d.tick != TickNone || d.touch != TouchNone || d.hasDrawProc)
      ids.push_back(static_cast<ElementId>(id));
  }
  return ids;
}

TEST_F(ElementsTest, OddStatsEveryTickEnds) {
  // Two playfield corners, cells on the surrounding edge such as (0, 0) and (61, 26), and places
  // beyond the grid such as (200, 3).
  const std::pair<int, int> places[] = {{1, 1},  {60, 25}, {0, 0},     {61, 26},
                                        {0, 12}, {200, 3}, {255, 255}, {30, 0}};
  // The last pair holds the int16_t limits, so adding such a step to a position no longer fits in
  // 16 bits.
  const std::pair<int16_t, int16_t> steps[] = {{0, 0},  {1, 0},    {0, -1},
                                               {5, -7}, {-300, 2}, {32767, -32768}};
  // Includes both sides of 127 and 128, where a byte read as signed would turn negative.
  const uint8_t params[] = {0, 1, 8, 9, 127, 128, 255};
  for (ElementId e : ElementsWithOperations(g)) {
    for (auto [x, y] : places) {
      for (auto [sx, sy] : steps) {
        for (uint8_t p : params) {
          SCOPED_TRACE(testing::Message() << "element " << int(e) << " at " << x << "," << y
                                          << " step " << sx << "," << sy << " p " << int(p));
          // Built anew for every combination, as a tick may move, remove or create things. The
          // solids close in a stat at (1, 1): they stand to its right and below, with the edge on
          // its other sides.
          Board()
              .Legend('*', kSolid, 0x0E)
              .Picture({" * ", "* *", " * "}, 1, 1)
              .PlayerAt(30, 12)
              .Build();
          Stat s;
          s.x = static_cast<uint8_t>(x);
          s.y = static_cast<uint8_t>(y);
          s.stepX = sx;
          s.stepY = sy;
          s.cycle = 1;
          s.p1 = s.p2 = s.p3 = p;
          // The follower is the stat itself for p of 0, 1, 9 and 255, making a loop of one. For 8,
          // 127 and 128 it points past the end of the list.
          s.follower = static_cast<int16_t>(p % 3 == 0 ? 1 : p);
          // An odd p gives leader 400, larger than any index the list can have.
          s.leader = static_cast<int16_t>(p % 2 == 0 ? -1 : 400);
          board().stats[1] = s;
          board().statCount = 1;
          // Places off the grid have no tile to write, so there the stat exists without its
          // element under it.
          if (InGrid(static_cast<int16_t>(x), static_cast<int16_t>(y))) tile(x, y) = {e, 0x1E};
          m->random.ClearScript();
          const ElementDef& d = g.elements[e];
          d.tick(g, 1);
          ASSERT_LE(board().statCount, kMaxStat);
          ASSERT_GE(board().statCount, 0);
          // The tick may have removed or moved the stat, so its place is read again before drawing
          // and touching.
          if (board().statCount >= 1 && InGrid(board().stats[1].x, board().stats[1].y)) {
            const Stat& t = board().stats[1];
            if (d.hasDrawProc) d.draw(g, t.x, t.y);
            int16_t dx = sx, dy = sy;
            const Tile here = TileAt(g, t.x, t.y);
            // The tile there need not hold the element under test any more, so the touch operation
            // is taken from the tile found.
            if (OnPlayfield(t.x, t.y) && here.element != kBoardEdge)
              g.elements[here.element].touch(g, t.x, t.y, 0, dx, dy);
          }
          // Stat 0 is the player, who must still be on the playfield whatever the odd stat did.
          ASSERT_TRUE(OnPlayfield(board().stats[0].x, board().stats[0].y));
        }
      }
    }
  }
}

TEST_F(ElementsTest, StatTilesWithoutStatsTouchAndDrawSafely) {
  for (ElementId e : ElementsWithOperations(g)) {
    SCOPED_TRACE(int(e));
    Board().Picture({"@ "}, 10, 10).Build();
    // Writes the tile alone. Looking for a stat at (11, 10) finds none, and the operations have to
    // cope with an index of -1.
    tile(11, 10) = {e, 0x1E};
    info().health = 100;
    const ElementDef& d = g.elements[e];
    if (d.hasDrawProc) d.draw(g, 11, 10);
    int16_t dx = 1, dy = 0;
    d.touch(g, 11, 10, 0, dx, dy);
    EXPECT_EQ(stat(0).x, 10);
  }
}

TEST_F(ElementsTest, FullStatListTicksQuietly) {
  // With 150 stats, nothing that makes new ones may make a 151st.
  for (ElementId e : {kSlime, kDuplicator, kTiger, kSpinningGun}) {
    SCOPED_TRACE(int(e));
    Board()
        .Legend('x', e, 0x0E, StatInit().P1(5).P2(8).Step(1, 0))
        .Legend('g', kLion, 0x0C, StatInit())
        .Picture({" x g"}, 10, 10)
        .PlayerAt(11, 14)
        .Build();
    // Fills the unused entries up to the limit, all on one cell away from the action. The count is
    // raised afterwards, so ticks see a full list.
    for (int i = board().statCount + 1; i <= kMaxStat; ++i) {
      stat(i) = Stat{};
      stat(i).x = 50;
      stat(i).y = 20;
    }
    board().statCount = kMaxStat;
    // Stat 1 is the 'x', the first in the picture. Its tick is run three times, so a later attempt
    // to add a stat is covered too.
    for (int t = 0; t < 3; ++t) Tick(1);
    EXPECT_EQ(board().statCount, kMaxStat);
  }
}

}  // namespace
}  // namespace elements_test
