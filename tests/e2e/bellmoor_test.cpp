// The bundled world, played from the title screen to its ending by its walkthrough script in
// the real program. When the engine changes how a world plays, this is where it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Slurp;

TEST(BundledWorld, WalkthroughPlaysToTheEnding) {
  const testing_support::ScratchDir scratch("ovvbell");
  const fs::path& dir = scratch.path;
  fs::copy_file(fs::path(OVV_BINARY_DIR) / "share/ovvek/BELLMOOR.OVV", dir / "BELLMOOR.OVV");
  const std::string script = std::string(OVV_SOURCE_DIR) + "/data/worlds/bellmoor.script";
  const std::string command = "cd '" + dir.string() + "' && '" + OVV_GAME_EXE +
                              "' --display=none --seed 7 --script '" + script +
                              "' BELLMOOR > run.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Slurp(dir / "run.log");

  struct Step {
    const char* screen;
    const char* shows;
  } steps[] = {
      {"chime.txt", "You found the copper chime!"},
      {"gate.txt", "and the old gate swings open."},
      {"bell.txt", "Pull the bell rope."},
      {"rang.txt", "You have saved Bellmoor."},
      {"hs1.txt", "New High Score For BELLMOOR"},
      {"ending.txt", "Pick A Command:"},
      {"ending.txt", "T H E    S I L E N T    B E L L"},  // the title board is drawn again
  };
  for (const Step& s : steps)
    EXPECT_NE(Slurp(dir / s.screen).find(s.shows), std::string::npos) << s.screen << "\n"
                                                                      << Slurp(dir / s.screen);
  EXPECT_NE(Slurp(dir / "BELLMOOR.OH").find("Walker"), std::string::npos)
      << "the high score was saved";
}

}  // namespace
