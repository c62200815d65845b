#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/engine/sidebar.h"
#include "tests/game/engine/engine_fixture.h"

namespace engine_test {
namespace {

// The sidebar's cells (characters and attributes) as text, for comparing two screens.
std::string SidebarCells(const pc::TextScreen& s) {
  std::string cells;
  for (int row = 0; row < pc::TextScreen::kRows; ++row)
    for (int col = 60; col < pc::TextScreen::kColumns; ++col) {
      cells += static_cast<char>(s.Char(col, row));
      cells += static_cast<char>(s.Attr(col, row));
    }
  return cells;
}

// The counters drawn again after a change leave the sidebar as a drawing of every row would:
// rows that did not change are skipped only while the screen is as the last drawing left it.
TEST(SidebarCountersTest, RedrawnCountersMatchAFullDrawingAfterEveryChange) {
  struct Step {
    const char* what;
    std::function<void(Game&)> change;
  };
  const Step steps[] = {
      {"first drawing", [](Game&) {}},
      {"score", [](Game& g) { g.world.info.score = 5; }},
      {"health", [](Game& g) { g.world.info.health = 200; }},
      {"a long torch count runs under the bar", [](Game& g) { g.world.info.torches = 10000; }},
      {"the torch burns", [](Game& g) { g.world.info.torchTicks = 150; }},
      {"a short torch count again", [](Game& g) { g.world.info.torches = 5; }},
      {"the torch goes out", [](Game& g) { g.world.info.torchTicks = 0; }},
      {"a time limit",
       [](Game& g) {
         g.world.board.info.timeLimit = 100;
         g.world.info.boardTime = 3;
       }},
      {"time passes", [](Game& g) { g.world.info.boardTime = 4; }},
      {"no time limit", [](Game& g) { g.world.board.info.timeLimit = 0; }},
      {"a key", [](Game& g) { g.world.info.keys[2] = 1; }},
      {"sound off", [](Game& g) { g.sound.soundEnabled = false; }},
      {"ammo and gems at once",
       [](Game& g) {
         g.world.info.ammo = 32767;
         g.world.info.gems = 12;
       }},
      {"something else wrote on the sidebar", [](Game& g) { g.pc.screen.Put(73, 11, 'x', 0x4F); }},
      {"nothing changed", [](Game&) {}},
      {"debug mode", [](Game& g) { g.settings.debugMode = true; }},
  };
  testing_support::TestMachine ma, mb;
  Game a(*ma), b(*mb);
  for (Game* g : {&a, &b}) {
    FillElementRows(*g);
    g->state.playElement = kPlayer;
    g->sound.soundEnabled = true;
  }
  for (const Step& step : steps) {
    step.change(a);
    step.change(b);
    UpdateSidebar(a);
    b.sidebar.countersDrawn = false;  // as on a first drawing: every row is drawn
    UpdateSidebar(b);
    EXPECT_EQ(SidebarCells(a.pc.screen), SidebarCells(b.pc.screen)) << step.what;
  }
}

// The title's world name fits the sidebar's last 11 columns: a longer name is cut with a mark and
// nothing runs on into the row below.
TEST(TitleSidebarTest, TheWorldNameStaysInTheSidebar) {
  struct Case {
    const char* name;
    const char* shown;
  };
  const Case cases[] = {
      {"", "Untitled"},
      {"TOWN", "TOWN"},
      {"eleven_char", "eleven_char"},
      {"castle_of_doom", "castle_of_\xAF"},
      {"/tmp/nowhere/deeper", "/tmp/nowhe\xAF"},
  };
  for (const Case& c : cases) {
    testing_support::TestMachine m;
    Game g(*m);
    g.state.playElement = kMonitor;
    g.world.info.worldName = c.name;
    DrawSidebarFrame(g);
    std::string row8, row9start;
    for (int col = 69; col < pc::TextScreen::kColumns; ++col)
      row8 += static_cast<char>(g.pc.screen.Char(col, 8));
    for (int col = 0; col < 4; ++col) row9start += static_cast<char>(g.pc.screen.Char(col, 9));
    const std::string shown = c.shown;
    EXPECT_EQ(row8, shown + std::string(11 - shown.size(), ' ')) << c.name;
    EXPECT_EQ(row9start.find_first_not_of(std::string(" \0", 2)), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace engine_test
