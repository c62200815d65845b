#pragma once
// The whole game on a headless machine that a play script drives, working in a folder of the
// caller's with no resource file looked for elsewhere: no about window at start unless the folder
// holds one.
#include <filesystem>
#include <memory>
#include <utility>

#include "game/game.h"
#include "tests/support/play_script.h"
#include "tests/support/test_machine.h"

namespace testing_support {

struct ScriptedGame {
  explicit ScriptedGame(const std::filesystem::path& folder)
      : ScriptedGame(std::make_unique<PlayScript>(), folder) {}

  PlayScript& script;
  pc::Machine machine;
  game::Game g;

 private:
  ScriptedGame(std::unique_ptr<PlayScript> frontend, const std::filesystem::path& folder)
      : script(*frontend), machine(std::move(frontend)), g(machine) {
    machine.onQuit = [](int) { throw OutOfKeys{}; };
    machine.dos.root = folder.string();
    g.resources.dataDir = folder.string();
  }
};

}  // namespace testing_support
