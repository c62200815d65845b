// The player's tick: walking, shooting, torches, the keys of play, its clocks; and board edges.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/engine/boards.h"
#include "tests/game/elements/elements_fixture.h"

namespace elements_test {
namespace {

using Rows = std::vector<std::string>;

class Player : public ElementsTest {
 protected:
  Player() {
    info().health = 100;
    // Makes the one-time messages due again, so what a test reads does not depend on what was
    // shown before it.
    ResetHints(g);
  }
  // One tick of the player with this input.
  void Play(int16_t dx, int16_t dy, bool fire = false, uint8_t key = 0) {
    // Sets the four input fields on each call, so no key or direction is left over from the call
    // before. Only stat 0 is ticked: bullets and creatures stay where they are between calls.
    g.input.inputDX = dx;
    g.input.inputDY = dy;
    g.input.inputFire = fire;
    g.input.inputKey = key;
    Tick(0);
  }
  int PlayerBullets() {
    int n = 0;
    // A stat does not say which element it belongs to, so the tile under it is looked up. A p1 of
    // 0 marks a bullet of the player; the enemy bullet in Shooting has 1.
    for (int i = 1; i <= board().statCount; ++i)
      if (tile(stat(i).x, stat(i).y).element == kBullet && stat(i).p1 == 0) ++n;
    return n;
  }
};

TEST_F(Player, Walking) {
  struct Case {
    const char* name;
    ElementId element;  // what lies east of the player
    uint8_t colour;
    int16_t wantX;
    int16_t health = 100;
  };
  const Case cases[] = {
      {"onto the floor", kEmpty, 0, 11},
      {"into a wall: stays", kSolid, 0x0E, 10},
      {"ammo is picked up and stepped on in one move", kAmmo, 0x03, 11},
      {"a fake wall is walked through", kFake, 0x0E, 11},
      {"water stops the player", kWater, 0xF9, 10},
      {"a lion hurts, dies, and the player steps in", kLion, 0x0C, 11, 90},
      {"a boulder is pushed and followed", kBoulder, 0x0E, 11},
      {"forest is cleared and walked into", kForest, 0x20, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardBuilder b = Board();
    // The lion is a creature and needs a stat; the other elements here are laid down as plain
    // tiles.
    if (c.element == kLion) {
      b.Legend('x', c.element, c.colour, StatInit());
    } else {
      b.Legend('x', c.element, c.colour);
    }
    b.Picture({c.element == kEmpty ? "@ " : "@x "}, 10, 10).Build();
    info().health = 100;
    Play(1, 0);
    EXPECT_EQ(stat(0).x, c.wantX);
    EXPECT_EQ(tile(stat(0).x, 10).element, kPlayer);
    EXPECT_EQ(info().health, c.health);
    // The direction is remembered even when a wall or water stopped the step.
    // SpaceFiresTheLastDirection builds on this.
    EXPECT_EQ(g.elementsState.lastShotX, 1);
  }
}

TEST_F(Player, KeyAlreadyHeldBlocksTheWay) {
  Board().Legend('k', kKey, 0x09).Picture({"@k"}, 10, 10).Build();
  // Slot 0 belongs to the blue key, colour 0x09. Holding one already makes the second key an
  // obstacle, and it stays on the board.
  info().keys[0] = 1;
  Play(1, 0);
  EXPECT_EQ(stat(0).x, 10);
  EXPECT_EQ(tile(11, 10).element, kKey);
  Play(1, 0);
  EXPECT_EQ(Message(), "You already have a Blue key!");
}

TEST_F(Player, Shooting) {
  struct Case {
    const char* name;
    int16_t ammo;
    uint8_t maxShots;
    bool enemyBulletFlying, ownBulletFlying;
    bool fires;
    const char* message;
  };
  // A limit of 0 forbids shooting without any message. With a limit of 1, the player's own bullet
  // in flight uses it up, while an enemy bullet leaves the shot free.
  const Case cases[] = {
      {"fires east", 10, 255, false, false, true, ""},
      {"no ammo", 0, 255, false, false, false, "You don't have any ammo!"},
      {"negative ammo is none", -3, 255, false, false, false, "You don't have any ammo!"},
      {"no shooting on this board", 10, 0, false, false, false, ""},
      {"one shot at a time", 10, 1, false, true, false, ""},
      {"enemy bullets do not count", 10, 1, true, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board()
        .Legend('b', kBullet, 0x0F, StatInit().P1(0).Step(0, 1))
        .Legend('e', kBullet, 0x0F, StatInit().P1(1).Step(0, 1))
        .Picture({"@   ",
                  std::string(c.ownBulletFlying ? "b" : " ") + (c.enemyBulletFlying ? "e" : " ")},
                 10, 10)
        .Build();
    board().info.maxShots = c.maxShots;
    info().ammo = c.ammo;
    // Two cases in a row expect the same message about missing ammo, so resetting the hints once
    // in the constructor would not be enough.
    ResetHints(g);
    const int16_t before = board().statCount;
    Play(1, 0, true);
    EXPECT_EQ(stat(0).x, 10);  // shooting replaces moving
    EXPECT_EQ(board().statCount > before && StatIndexAt(g, 11, 10) > 0, c.fires);
    if (c.fires) {
      const Stat& shot = stat(StatIndexAt(g, 11, 10));
      EXPECT_EQ(shot.p1, 0);
      EXPECT_EQ(shot.stepX, 1);
      EXPECT_EQ(info().ammo, c.ammo - 1);
    } else {
      EXPECT_EQ(info().ammo, c.ammo);
    }
    EXPECT_EQ(Message(), c.message);
  }
}

TEST_F(Player, SpaceFiresTheLastDirection) {
  Board().Picture({"@   "}, 10, 10).Build();
  info().ammo = 5;
  Play(0, 0, false, ' ');
  EXPECT_EQ(board().statCount, 0);  // no direction yet
  Play(0, 1);                       // a step south sets it
  EXPECT_EQ(stat(0).y, 11);
  Play(0, 0, false, ' ');
  ASSERT_EQ(board().statCount, 1);
  EXPECT_EQ(stat(1).x, 10);
  // The player stepped from y 10 to 11, so the shot starts one further south at 12. It is still
  // there because its own stat is not ticked.
  EXPECT_EQ(stat(1).y, 12);
  EXPECT_EQ(PlayerBullets(), 1);
  // Only one of the two presses of space cost ammo: the one without a direction took nothing.
  EXPECT_EQ(info().ammo, 4);
}

TEST_F(Player, Torches) {
  struct Case {
    const char* name;
    bool dark;
    int16_t torches, torchTicks;
    int16_t wantTorches, wantTicks;
    const char* message;
  };
  const Case cases[] = {
      {"lit on a dark board", true, 2, 0, 1, 200, ""},
      {"not needed on a lit board", false, 2, 0, 2, 0, "Don't need torch - room is not dark!"},
      {"none left", true, 0, 0, 0, 0, "You don't have any torches!"},
      {"one burning already", true, 2, 50, 2, 49, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Picture({"@"}, 30, 12).Dark(c.dark).Build();
    info().torches = c.torches;
    info().torchTicks = c.torchTicks;
    ResetHints(g);
    Play(0, 0, false, 't');
    EXPECT_EQ(info().torches, c.wantTorches);
    // The clocks at the end of the tick have already taken one off a burning torch.
    EXPECT_EQ(info().torchTicks, c.wantTicks == 200 ? 199 : c.wantTicks);
    EXPECT_EQ(Message(), c.message);
  }
}

TEST_F(Player, TorchLightsTheDark) {
  Board().Legend('#', kSolid, 0x0E).Picture({"@      #"}, 30, 12).Dark().Build();
  DrawBoard(g);
  // Tiles count from 1 and the screen from 0, so the wall at (30 + 7, 12) is drawn at (36, 11).
  EXPECT_EQ(m->screen.Char(36, 11), 176);  // (37, 12): unlit
  info().torches = 1;
  Play(0, 0, false, 'T');
  EXPECT_EQ(m->screen.Char(36, 11), 219);  // the wall 7 columns off is lit
  // With one tick left the torch goes out within the next one, and the surroundings have to be
  // redrawn in that same tick or the wall would stay visible.
  info().torchTicks = 1;
  Play(0, 0);
  EXPECT_EQ(info().torchTicks, 0);
  EXPECT_EQ(m->screen.Char(36, 11), 176);  // and dark again when the torch is out
}

TEST_F(Player, EnergizedLook) {
  Board().Picture({"@"}, 30, 12).Build();
  info().energizerTicks = 20;
  g.state.tickCounter = 3;
  Play(0, 0);
  EXPECT_EQ(g.elements[kPlayer].glyph, 1);
  EXPECT_EQ(tile(30, 12).colour, 0x0F);
  g.state.tickCounter = 4;
  Play(0, 0);
  EXPECT_EQ(g.elements[kPlayer].glyph, 2);
  // For tick 4 this is (4 + 1) * 16 + 15 = 0x5F: the background changes with the tick while the
  // foreground stays white.
  EXPECT_EQ(tile(30, 12).colour, (4 % 7 + 1) * 16 + 15);
  info().energizerTicks = 1;
  Play(0, 0);
  EXPECT_EQ(info().energizerTicks, 0);
  EXPECT_EQ(tile(30, 12).colour, 0x1F);
  // The glyph that flickers is the one in the element table, not in the tile. It must be back at 2
  // once the energizer is spent, or the player would keep the wrong look.
  Play(0, 0);
  EXPECT_EQ(g.elements[kPlayer].glyph, 2);
}

TEST_F(Player, BoardClock) {
  struct Case {
    const char* name;
    int16_t limit, boardTime, health, stamp;
    int16_t wantTime, wantHealth;
    bool messageCleared;
  };
  // The timer clock reads 0; a stamp of -200 is two seconds ago, 0 is now.
  const Case cases[] = {
      {"a second passes", 100, 40, 100, -200, 41, 100, false},
      {"ten seconds left: the warning", 20, 9, 100, -200, 10, 100, true},
      {"time is up: hurt, and the clock starts over", 20, 20, 100, -200, 0, 90, true},
      {"not yet a second", 20, 9, 100, 0, 9, 100, false},
      {"no limit", 0, 9, 100, -200, 9, 100, false},
      {"the dead keep no time", 20, 9, 0, -200, 9, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Picture({"@"}, 30, 12).Build();
    // The timer clock is held at 0, so the age of the stamp is exact and no real time enters the
    // result.
    g.sound.useTimerClock = true;
    g.sound.tickCount = 0;
    board().info.timeLimit = c.limit;
    info().boardTime = c.boardTime;
    info().health = c.health;
    info().boardTimeStamp = c.stamp;
    DisplayMessage(g, 200, "news");
    Play(0, 0);
    EXPECT_EQ(info().boardTime, c.wantTime);
    EXPECT_EQ(info().health, c.wantHealth);
    // A dead player's tick puts up its own game over message, so "news" tells nothing there.
    if (c.health > 0) {
      EXPECT_EQ(Message(), c.messageCleared ? "" : "news");
    }
  }
}

TEST_F(Player, DeathStopsEverything) {
  Board().Picture({"@ "}, 30, 12).Build();
  info().health = 0;
  // Any value but 0 would do; it makes the change to 0 visible.
  g.state.tickInterval = 8;
  Play(1, 0);
  EXPECT_EQ(stat(0).x, 30);
  EXPECT_EQ(Message(), " Game over  -  Press ESCAPE");
  EXPECT_EQ(g.state.tickInterval, 0);
  EXPECT_TRUE(g.sound.soundBlocked);
  Play(0, 0, false, 'p');  // no pause for the dead
  EXPECT_FALSE(g.state.paused);
  // No answer is queued here, unlike in CommandKeys, where Escape asks first and needs a 'y'.
  Play(0, 0, false, 27);  // and no question: the game ends
  EXPECT_TRUE(g.state.endPlay);
}

TEST_F(Player, CommandKeys) {
  Board().Picture({"@"}, 30, 12).Build();
  Play(0, 0, false, 'p');
  EXPECT_TRUE(g.state.paused);
  g.sound.soundEnabled = true;
  Play(0, 0, false, 'b');
  EXPECT_FALSE(g.sound.soundEnabled);
  EXPECT_EQ(g.input.inputKey, ' ');

  // The question is asked inside the player's tick, so its answer has to be queued before Play is
  // called.
  m.Key(27);  // Escape at the question keeps playing
  Play(0, 0, false, 'q');
  EXPECT_FALSE(g.state.endPlay);
  EXPECT_EQ(g.input.inputKey, 0);
  m.Key('y');
  Play(0, 0, false, 27);
  EXPECT_TRUE(g.state.endPlay);
}

TEST_F(Player, ACopyOfThePlayerMovesAlongButKeysActOnce) {
  Board()
      .Legend('c', kPlayer, 0x1F, StatInit())
      .Picture({"@  ", "   ", "c  "}, 10, 10)
      .Dark()
      .Build();
  ASSERT_EQ(board().statCount, 1);
  info().torches = 2;
  auto bothTick = [&](int16_t dx, uint8_t key) {
    for (int16_t id : {0, 1}) {
      g.input.inputDX = dx;
      g.input.inputDY = 0;
      g.input.inputFire = false;
      // The key is set again for the copy, so the result does not depend on the first tick having
      // used it up.
      g.input.inputKey = key;
      Tick(id);
    }
  };
  bothTick(1, 0);
  EXPECT_EQ(stat(0).x, 11);
  EXPECT_EQ(stat(1).x, 11);
  EXPECT_EQ(tile(11, 12).element, kPlayer);
  bothTick(0, 't');
  EXPECT_EQ(info().torches, 1);
  // 200 - 1: the clocks run once for the two ticks. If the copy's tick ran them as well, this
  // would be 198.
  EXPECT_EQ(info().torchTicks, 199);
}

TEST_F(Player, SavingTheGame) {
  // The process in the name: two runs of the suite at once each save in their own.
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                    ("elements_player_save_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  m->dos.root = dir.string();
  Board().Picture({"@"}, 30, 12).Build();
  m.Key(13);  // take the offered name
  Play(0, 0, false, 's');
  EXPECT_TRUE(m->dos.Exists("SAVED.OVS"));
  m.Type("QUEST");
  m.Key(13);
  Play(0, 0, false, 'S');
  EXPECT_EQ(g.settings.savedGameName, "QUEST");  // typing replaces the offered name
  EXPECT_TRUE(m->dos.Exists("QUEST.OVS"));
  std::filesystem::remove_all(dir);
}

class BoardEdges : public Player {
 protected:
  // Board 1 lies north of board 0. The player stands on board 0's top row at (30, 1).
  void TwoBoards(const std::string& entryRow) {
    // The row starts at x 29, so its middle character is (30, 25), the tile the player enters on.
    // The stored player is put at (5, 5), away from it, so that arriving at 30 is the work of the
    // crossing.
    Board().Legend('x', kSolid, 0x0E).Picture({entryRow}, 29, 25).PlayerAt(5, 5).Build();
    g.world.boardCount = 1;
    // PackBoard is given no number, so the current board has to be 1 before the call and back at 0
    // once the second board is built.
    info().currentBoard = 1;
    PackBoard(g);
    Board().Picture({"@"}, 30, 1).Build();
    // The first exit is north. 0 means no exit, as NoExitThatWay shows, and with boardCount at 1
    // the highest valid board is 1, which makes 7 a missing one.
    board().info.exits = {1, 0, 0, 0};
    info().currentBoard = 0;
  }
};

TEST_F(BoardEdges, CrossingToTheNextBoard) {
  TwoBoards("   ");
  Play(0, -1);
  EXPECT_EQ(info().currentBoard, 1);
  EXPECT_EQ(stat(0).x, 30);
  // Leaving by the top row, y 1, means arriving in the bottom row, y 25, with x unchanged. The
  // place of arrival is also kept as the board's entry point.
  EXPECT_EQ(stat(0).y, 25);
  EXPECT_EQ(tile(30, 25).element, kPlayer);
  EXPECT_EQ(board().info.entryX, 30);
  EXPECT_EQ(board().info.entryY, 25);
}

TEST_F(BoardEdges, APassageAtTheEntryTakesThePlayerOn) {
  g.world.boardCount = 2;
  Board()
      .Legend('p', kPassage, 0x1F, StatInit().P3(1))
      .Picture({"p"}, 5, 5)
      .PlayerAt(40, 20)
      .Build();
  info().currentBoard = 2;
  PackBoard(g);
  Board()
      .Legend('p', kPassage, 0x1F, StatInit().P3(2))
      .Picture({"p"}, 30, 25)
      .PlayerAt(5, 5)
      .Build();
  info().currentBoard = 1;
  PackBoard(g);
  Board().Picture({"@"}, 30, 1).Build();
  board().info.exits = {1, 0, 0, 0};
  info().currentBoard = 0;
  Play(0, -1);
  EXPECT_EQ(info().currentBoard, 2);
  EXPECT_EQ(stat(0).x, 5);
  EXPECT_EQ(stat(0).y, 5);
  EXPECT_TRUE(g.state.paused);
}

TEST_F(BoardEdges, BlockedEntryGoesBack) {
  TwoBoards(" x ");
  Play(0, -1);
  EXPECT_EQ(info().currentBoard, 0);
  EXPECT_EQ(stat(0).x, 30);
  EXPECT_EQ(stat(0).y, 1);
  // Board 0 was never packed by the test, so finding the player back on it depends on the crossing
  // having kept that board itself.
  EXPECT_EQ(tile(30, 1).element, kPlayer);
}

TEST_F(BoardEdges, NoExitThatWay) {
  TwoBoards("   ");
  board().info.exits = {0, 0, 0, 0};
  Play(0, -1);
  EXPECT_EQ(info().currentBoard, 0);
  EXPECT_EQ(stat(0).y, 1);
}

TEST_F(BoardEdges, AnExitToAMissingBoardIsNone) {
  TwoBoards("   ");
  board().info.exits = {7, 0, 0, 0};
  Play(0, -1);
  EXPECT_EQ(info().currentBoard, 0);
  EXPECT_EQ(stat(0).y, 1);
}

}  // namespace
}  // namespace elements_test
