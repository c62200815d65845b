// Objects in the running game: the player's keys, the game loop's ticks, windows on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/engine/game_loop.h"
#include "game/platform/sound.h"
#include "tests/game/oop/oop_fixture.h"
#include "tests/game/oop/play_script.h"

namespace oop_test {
namespace {

// Plays whole games against a scripted frontend and then checks the world they leave behind. A
// test builds a board, queues keys and waits in the order they should happen, and calls Play last,
// because Play queues the keys that end the game and then runs GameLoop until it returns. The wait
// conditions read the same Game object while the loop runs; the checks read it afterwards.
constexpr uint8_t kRight = 0x4D, kDown = 0x50;

class ObjectPlayTest : public ::testing::Test {
 protected:
  ObjectPlayTest() : machine(MakeFrontend()), g(machine) {
    // A quit request throws the same exception that Play catches, so it fails the test just as a
    // script without keys does.
    machine.onQuit = [](int) { throw testing_support::OutOfKeys{}; };
    BuildElementTable(g, false);
    g.elementsState.hintFlags.fill(true);
    InstallSound(g);
    g.state.firstEntry = false;
    g.state.playElement = kPlayer;
    g.state.paused = false;
    g.state.gameSpeed = 0;
  }
  std::unique_ptr<pc::Frontend> MakeFrontend() {
    auto f = std::make_unique<PlayScript>();
    script = f.get();
    return f;
  }
  void Play() {
    script->Key(27);
    script->Key('y');
    try {
      GameLoop(g, false);
    } catch (const testing_support::OutOfKeys&) {
      // FAIL returns from Play only, so the caller's own checks still run on the unfinished game.
      FAIL() << "the game did not end; waited in vain for: "
             << (script->missed.empty() ? "?" : script->missed[0]);
    }
    // The streamed text is evaluated only when the check fails, so missed[0] is not read from an
    // empty list.
    EXPECT_TRUE(script->missed.empty()) << script->missed[0];
  }
  Stat& stat(int i) { return g.world.board.stats[static_cast<size_t>(i)]; }
  Tile& tile(int x, int y) { return g.world.board.tiles[x][y]; }

  // Must stay declared before machine: members are initialised in this order, and MakeFrontend
  // sets script while machine is being built. Declared later, it would be reset to nullptr.
  PlayScript* script = nullptr;
  pc::Machine machine;
  Game g;
};

TEST_F(ObjectPlayTest, ATalkingObjectOpensAGateThroughAnotherOne) {
  const std::string guide = Lines({"@guide", "#end", ":touch", "Welcome, traveller.",
                                   "!open;Open the gate", "!shut;Leave it shut", "#end", ":open",
                                   "#set gateopen", "#gate:open", "#end", ":shut", "#end"});
  // The gate tests the flag when :open runs, so the guide has to set it before sending the
  // message.
  const std::string gate =
      Lines({"@gate", "#end", ":open", "#if gateopen play cegC", "#if gateopen die", "#end"});
  BoardBuilder(g)
      .Legend('@', kPlayer, 0x1F)
      .Legend('O', kObject, 0x0E, StatInit().Program(guide).P1(1))
      .Legend('G', kObject, 0x0C, StatInit().Program(gate).P1(178))
      .Legend('#', kSolid, 0x0E)
      .Legend('*', kGem, 0x0A)
      .Picture({"@O", "  ", "G#", "*"}, 10, 10)
      .Build();
  script->Key(0, kRight);  // touches the guide
  script->UntilScreenShows("Open the gate");
  // The window starts on the welcome line, so one Down reaches the first link and Enter chooses
  // it.
  script->Key(0, kDown);
  script->Key('\r');
  script->Until("the gate to go", [this](pc::Machine&) { return tile(10, 12).element == kEmpty; });
  // Three steps take the player from y 10 through 11 and the gate's old cell at 12 to the gem at
  // 13.
  script->Key(0, kDown);
  script->Key(0, kDown);
  script->Key(0, kDown);
  script->Until("the player at the gem", [this](pc::Machine&) { return stat(0).y == 13; });
  Play();
  EXPECT_GE(FindFlag(g, "GATEOPEN"), 0);
  EXPECT_EQ(stat(0).x, 10);
  EXPECT_EQ(stat(0).y, 13);
  EXPECT_EQ(g.world.info.gems, 1);
  EXPECT_FALSE(script->tones.empty());  // the gate's tune was heard
}

TEST_F(ObjectPlayTest, LeavingTheGateShut) {
  const std::string guide = Lines({"@guide", "#end", ":touch", "Welcome.", "!open;Open the gate",
                                   "!shut;Leave it shut", "#end", ":open", "#set gateopen", "#end",
                                   ":shut", "#set stayed", "The gate stays shut.", "#end"});
  BoardBuilder(g)
      .Legend('@', kPlayer, 0x1F)
      .Legend('O', kObject, 0x0E, StatInit().Program(guide).P1(1))
      .Picture({"@O"}, 10, 10)
      .Build();
  script->Key(0, kRight);
  script->UntilScreenShows("guide");  // the window's title: the object's name line as written
  script->UntilScreenShows("Leave it shut");
  script->Key(0, kDown);
  script->Key(0, kDown);
  script->Key('\r');
  script->UntilScreenShows("The gate stays shut.");
  Play();
  EXPECT_GE(FindFlag(g, "STAYED"), 0);
  EXPECT_EQ(FindFlag(g, "GATEOPEN"), -1);
}

TEST_F(ObjectPlayTest, ObjectsPassMessagesAlongAChain) {
  // Three named objects hand a message on; the last one writes on the board.
  const std::string first = Lines({"@first", "#second:go", "#end"});
  const std::string second = Lines({"@second", "#end", ":go", "#third:go", "#end"});
  const std::string third = Lines({"@third", "#end", ":go", "#put s blue key", "#end"});
  BoardBuilder(g)
      .Legend('@', kPlayer, 0x1F)
      .Legend('1', kObject, 0x0E, StatInit().Program(first).Cycle(1))
      .Legend('2', kObject, 0x0E, StatInit().Program(second).Cycle(1))
      .Legend('3', kObject, 0x0E, StatInit().Program(third).Cycle(1))
      .Picture({"@ 1 2 3"}, 10, 10)
      .Build();
  // The third object stands at x 16 (10 plus six picture columns), so its key lands one row south,
  // at (16, 11).
  script->Until("the key", [this](pc::Machine&) { return tile(16, 11).element == kKey; });
  Play();
  EXPECT_EQ(tile(16, 11).colour, 0x09);
}

}  // namespace
}  // namespace oop_test
