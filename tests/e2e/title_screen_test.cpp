// The whole game program, headless: configuration answers, the title screen and its menu keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/engine/startup.h"
#include "game/game.h"
#include "tests/support/play_script.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scripted_game.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::PlayScript;

TEST(TitleScreen, MenuKeysFromStartToQuit) {
  testing_support::ScratchDir dir("ovv_title");
  testing_support::ScriptedGame run(dir.path);  // no resource file: no about window
  PlayScript& script = run.script;
  game::Game& g = run.g;

  script.Key('k');  // keyboard
  script.Key('c');  // colour
  script.WaitFor("Pick A Command:");
  script.Key('s');
  script.Key('7');
  script.Key('\r');
  script.WaitFor("Pick A Command:");
  script.Key('n');  // ends the monitor's wait and does nothing
  script.Key('q');
  script.WaitFor("Quit VEK? ");
  script.Key('n');
  script.WaitFor("Pick A Command:");
  script.Key(27);
  script.Key('y');

  int code = -1;
  ASSERT_NO_THROW(code = game::RunGameProgram(g, {}));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(script.missed.empty())
      << "never shown: " << (script.missed.empty() ? "" : script.missed[0]);
  ASSERT_EQ(script.screens.size(), 4u);
  const std::string& title = script.screens[0];
  for (const char* text :
       {"   OVVEK 1.0   ", " W  World:", "Untitled", " P  Play", " R  Restore Game", " Q  Quit",
        " A  About VEK!", " H  High Scores", " E  World Editor", " S  Game Speed:", "F....:....S"})
    EXPECT_NE(title.find(text), std::string::npos) << text;
  EXPECT_EQ(g.state.gameSpeed, 6);
  // Row 22 of the last title screen: the marker under speed 7.
  const std::string row22 = script.screens[3].substr(22 * 81, 80);
  EXPECT_EQ(static_cast<uint8_t>(row22[73]), 31);
}

}  // namespace
