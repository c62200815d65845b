// The whole game program, headless, playing a world file whose objects talk, choose, message
// each other, open a passage with a flag and play music. The world is written by the game's own
// save, so the programs (one of them shared after #COPY) go through the file and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/engine/boards.h"
#include "game/engine/startup.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/world/file_format.h"
#include "game/world/shared.h"
#include "tests/game/oop/oop_fixture.h"
#include "tests/game/oop/play_script.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scripted_game.h"

namespace oop_test {
namespace {

using testing_support::Slurp;

constexpr uint8_t kRight = 0x4D, kDown = 0x50;

// Board 1: the player, a guide who asks, a keeper who holds the flag's passage shut, two lamps
// (the second copies the first's program) and a gem behind the keeper.
void WriteWorld(const std::filesystem::path& dir) {
  testing_support::TestMachine m;
  m->dos.root = dir.string();
  Game g(*m);
  NewWorld(g);
  g.world.info.worldName = "OBJTEST";
  PackBoard(g);
  g.world.boardCount = 1;
  g.world.info.currentBoard = 1;
  const std::string guide =
      Lines({"@guide", "#end", ":touch", "The way south is barred.", "!open;Open the way",
             "!wait;Not yet", "#end", ":open", "#set open", "#keeper:check", "#lamp:shine", "#end",
             ":wait", "Come back later.", "#end"});
  const std::string keeper = Lines(
      {"@keeper", "#end", ":check", "#if not open end", "#play t cdeg", "#become white fake"});
  const std::string lamp = Lines({"@lamp", "#end", ":shine", "#char 15", "#end"});
  BoardBuilder(g)
      .Legend('@', kPlayer, 0x1F)
      .Legend('G', kObject, 0x0E, StatInit().Program(guide).P1(1))
      .Legend('K', kObject, 0x0C, StatInit().Program(keeper).P1(219))
      .Legend('L', kObject, 0x0F, StatInit().Program(lamp).P1(9))
      .Legend('C', kObject, 0x0F, StatInit().Program(Lines({"#copy lamp"})).P1(9))
      .Legend('#', kSolid, 0x0E)
      .Legend('*', kGem, 0x0A)
      .Picture({"@ G  L C", "        ", "#K######", " *"}, 10, 10)
      .Build();
  // The copier takes the lamp's program before the save, so the file holds one shared program.
  const int16_t copier = StatIndexAt(g, 17, 10);
  RunObject(g, copier, g.world.board.stats[copier].programPos, "");
  const int16_t lampStat = StatIndexAt(g, 15, 10);
  ASSERT_EQ(g.world.board.stats[copier].program, g.world.board.stats[lampStat].program);
  g.world.board.stats[copier].programPos = 0;
  SaveWorld(g, "OBJTEST", ".OVV");
}

TEST(ObjectsEndToEnd, AGuideAKeeperAndTwoLamps) {
  testing_support::ScratchDir dir("ovv_objects");
  WriteWorld(dir.path);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(std::filesystem::exists(dir.path / "OBJTEST.OVV"));

  testing_support::ScriptedGame run(dir.path);  // no resource file: no about window
  PlayScript& script = run.script;
  Game& g = run.g;
  const auto& board = g.world.board;

  script.Key('k');
  script.Key('c');
  script.UntilScreenShows("Pick A Command:");
  script.Key('p');
  script.Key(0, kRight);  // the first move ends the pause
  script.Key(0, kRight);  // the guide is in the way: a touch
  script.UntilScreenShows("The way south is barred.");
  script.Key(0, kDown);
  script.Key(0, kDown);
  script.Key('\r');  // "Not yet"
  script.UntilScreenShows("Come back later.");
  script.Key(0, kRight);
  script.UntilScreenShows("Open the way");
  script.Key(0, kDown);
  script.Key('\r');
  script.Until("the keeper to make way",
               [&](pc::Machine&) { return board.tiles[11][12].element == kFake; });
  script.Until("both lamps to shine", [&](pc::Machine& m) {
    return m.screen.Char(14, 9) == 15 && m.screen.Char(16, 9) == 15;
  });
  for (int i = 0; i < 3; ++i) script.Key(0, kDown);
  script.Until("the gem", [&](pc::Machine&) { return board.stats[0].y == 13; });
  script.Key(27);
  script.Key('y');  // end the game
  script.UntilScreenShows("Pick A Command:");
  script.Key('q');
  script.Key('y');

  int code = -1;
  EXPECT_NO_THROW(code = RunGameProgram(g, {"OBJTEST"}));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(script.missed.empty())
      << "never seen: " << (script.missed.empty() ? "" : script.missed[0]);
  EXPECT_FALSE(script.tones.empty());  // the keeper's tune
}

// The same world in the real program, driven by the headless script in tests/e2e.
TEST(ObjectsEndToEnd, TheHeadlessScriptPlaysIt) {
  testing_support::ScratchDir dir("ovv_objects");
  WriteWorld(dir.path);
  if (::testing::Test::HasFatalFailure()) return;
  const std::string script = std::string(OVV_SOURCE_DIR) + "/tests/e2e/objects.script";
  const std::string command = "cd '" + dir.path.string() + "' && '" + OVV_GAME_EXE +
                              "' --display=none --seed 3 --script '" + script +
                              "' OBJTEST > run.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Slurp(dir.path / "run.log");
  struct Step {
    const char* screen;
    const char* shows;
    bool present;
  } steps[] = {
      {"ask.txt", "The way south is barred.", true},
      {"ask.txt", "Not yet", true},
      {"later.txt", "Come back later.", true},
      {"later.txt", "Not yet", false},  // the window has closed
      {"ask2.txt", "Open the way", true},
      {"open.txt", "\u263C \u263C", true},  // both lamps (one program, shared in the file) shine
      {"open.txt", "\u2588\u2593\u2588", true},  // the keeper has become a fake wall
      {"gem.txt", "Gems:1 ", true},
  };
  for (const Step& s : steps) {
    const std::string shown = Slurp(dir.path / s.screen);
    EXPECT_EQ(shown.find(s.shows) != std::string::npos, s.present) << s.screen << "\n" << shown;
  }
}

}  // namespace
}  // namespace oop_test
