// The elements in the real game loop: keys in, ticks run, the board changes.
#include "game/engine/game_loop.h"
#include "tests/game/elements/elements_fixture.h"

namespace elements_test {
namespace {

TEST_F(ElementsTest, AGameLoopWithKeysAndCreatures) {
  Board()
      .Legend('b', kBear, 0x06, StatInit().P1(8))
      .Legend('s', kSpinningGun, 0x0E, StatInit().P1(4).P2(0))
      .Picture({"@$ ", "   ", "#####", "  b s"}, 10, 10)
      .Build();
  info().health = 100;
  info().gems = 0;
  g.state.firstEntry = false;
  g.state.playElement = kPlayer;
  g.state.paused = false;
  g.state.gameSpeed = 0;
  m.Extended(0x4D);  // right: the gem is taken and stepped on
  for (int i = 0; i < 20; ++i) m.Key(0);
  m.Key(27);
  m.Key('y');
  try {
    GameLoop(g, false);
  } catch (const testing_support::OutOfKeys&) {
    FAIL() << "the game did not end";
  }
  EXPECT_TRUE(g.state.endPlay);
  EXPECT_EQ(info().gems, 1);
  EXPECT_EQ(stat(0).x, 11);
  EXPECT_EQ(tile(11, 10).element, kPlayer);
  EXPECT_EQ(info().health, 101);  // a gem is worth a point of health
}

}  // namespace
}  // namespace elements_test
