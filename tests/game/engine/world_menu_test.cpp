// The title menu's world commands on real world files in a scratch directory.
#include <filesystem>

#include "game/elements/element_table.h"
#include "game/engine/boards.h"
#include "game/engine/game_loop.h"
#include "game/engine/sidebar.h"
#include "game/engine/world_file.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/world/file_format.h"
#include "tests/game/engine/engine_fixture.h"
#include "tests/support/scratch_dir.h"

namespace engine_test {
namespace {

class WorldMenuTest : public ::testing::Test {
 protected:
  WorldMenuTest() : g(*m) {
    m->dos.root = dir.string();
    g.resources.dataDir = dir.string();  // no resource file: no about window
    InstallSound(g);
    SetWindowArea(g, 5, 3, 50, 18);
    BuildElementTable(g, false);
    NewWorld(g);
  }

  void SaveAs(const std::string& name) {
    g.world.info.worldName = name;
    SaveWorld(g, name, ".OVV");
  }

  testing_support::TestMachine m;
  Game g;
  const testing_support::ScratchDir scratch{"ovv_engine"};
  const std::filesystem::path& dir = scratch.path;
};

TEST_F(WorldMenuTest, WorldListLoadsTheChosenWorldOnly) {
  SaveAs("ALPHA");
  struct Case {
    const char* name;
    std::vector<pc::Key> keys;
    bool wantLoaded;
  };
  // With ALPHA the only world, Enter on the first line picks it and one Down reaches the Exit
  // line.
  const Case cases[] = {
      {"first line", {{13, 0}}, true},
      {"Exit", {{0, pc::scan::Down}, {13, 0}}, false},
      {"Escape", {{27, 0}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A name unlike the file's shows whether a load took place.
    g.world.info.worldName = "BEFORE";
    for (const pc::Key& k : c.keys) m.frontend->keys.push_back(k);
    EXPECT_EQ(PickWorldFile(g, ".OVV"), c.wantLoaded);
    EXPECT_EQ(g.world.info.worldName.str(), c.wantLoaded ? "ALPHA" : "BEFORE");
    // A load fills the board area for the redraw that follows.
    EXPECT_EQ(m->screen.Char(0, 0) == 219 && m->screen.Attr(0, 0) == 0x44, c.wantLoaded);
    // Wipes the fill left by a load, which would otherwise still be at (0, 0) when the later
    // cases, which load nothing, are checked.
    m->screen.Clear();
  }
}

TEST_F(WorldMenuTest, PlayAfterAGameReloadsTheWorldByItsBareName) {
  SaveAs("TOWN");
  struct Case {
    const char* name;
    bool debug;
    int16_t wantHealth;
  };
  const Case cases[] = {{"reloaded from TOWN.OVV", false, 100}, {"debug mode plays on", true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.world.info.health = 5;
    g.world.info.playedFlag = 1;
    g.world.info.worldName = "../TOWN";  // a name from a file may carry a path: only TOWN is used
    g.settings.debugMode = c.debug;
    m.Key('p');
    m.Extended(pc::scan::Right);  // out of the pause
    m.Key('q');                   // end this game? yes
    m.Key('y');
    m.Key('q');  // quit? yes
    m.Key('y');
    TitleMenu(g);
    EXPECT_EQ(g.world.info.health, c.wantHealth);
    EXPECT_EQ(g.world.info.playedFlag, 1);
  }
}

TEST_F(WorldMenuTest, LeavingPlayDeadStartsTheHighScoreEntry) {
  struct Case {
    int16_t health;
    bool wantList;
  };
  // The case without a list comes first: TOWN.OH stays in the directory once written, so the
  // reverse order would find it both times.
  const Case cases[] = {{10, false}, {0, true}};
  // Ends play at the player's first tick, so the loop needs no keys to leave.
  g.elements[kPlayer].tick = [](Game& gg, int16_t) { gg.state.endPlay = true; };
  g.world.info.worldName = "TOWN";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    g.world.info.health = c.health;
    g.world.info.score = 50;
    g.state.playElement = kPlayer;
    g.state.paused = false;
    g.state.firstEntry = false;
    if (c.wantList) m.Type("ME\r");  // the name it asks for
    GameLoop(g, false);
    EXPECT_EQ(m->dos.Exists("TOWN.OH"), c.wantList);
  }
}

// Health is 42 in the file and 100 in memory when the menu opens, so 42 at the end can only have
// come from the saved game.
TEST_F(WorldMenuTest, RestoreLoadsASavedGameAndPlaysIt) {
  g.world.info.health = 42;
  g.world.info.worldName = "TOWN";
  SaveWorld(g, "SAVED", ".OVS");
  g.world.info.health = 100;
  m.Key('r');
  m.Key('\r');                  // the first saved game
  m.Extended(pc::scan::Right);  // out of the pause
  m.Key('q');
  m.Key('y');
  m.Key('q');
  m.Key('y');
  TitleMenu(g);
  EXPECT_EQ(g.world.info.health, 42);
  EXPECT_EQ(g.world.info.playedFlag, 1);
}

}  // namespace
}  // namespace engine_test
