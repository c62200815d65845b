// The real game binary, headless, driven by a script: the title screen, its menu keys and a
// short game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/scratch_dir.h"

namespace {

using testing_support::Slurp;

// Writes a key script into a scratch directory, runs the game there once from start to finish, and
// only then reads the screen dumps the script asked for. Each dump is therefore a snapshot of one
// moment in the run, and the script's order of keys, waits and dumps decides what the checks below
// can see.
TEST(TitleScript, HeadlessRunThroughTheTitleMenuAndAShortGame) {
  const testing_support::ScratchDir scratch("ovv_title_script");
  const std::filesystem::path& dir = scratch.path;
  // An empty resource file in the current directory: no about window at start.
  std::ofstream(dir / "OVV.DAT").close();
  // The stream is a temporary that closes at the end of this statement, so the whole script is on
  // disk before the game starts.
  std::ofstream(dir / "s.txt") << "key k          # keyboard\n"
                                  "key c          # colour\n"
                                  "wait 20\n"
                                  "screen title.txt\n"
                                  "key s\n"
                                  "key 7\n"
                                  "key Enter\n"
                                  "wait 5\n"
                                  "screen speed.txt\n"
                                  "key p          # play: paused until the first move\n"
                                  "wait 10\n"
                                  "screen paused.txt\n"
                                  "key Right\n"
                                  "wait 10\n"
                                  "screen moved.txt\n"
                                  "key Esc        # end this game? yes\n"
                                  "key y\n"
                                  "wait 10\n"
                                  "key q\n"
                                  "wait 5\n"
                                  "screen quit.txt\n"
                                  "key y\n"
                                  "wait 5\n";
  // The cd makes the script, the resource file and the dumps, all named without a folder, resolve
  // in the scratch directory.
  const std::string command = "cd '" + dir.string() + "' && '" + OVV_GAME_EXE +
                              "' --display=none --script s.txt >out.txt 2>&1";
  // This returns only when the shell command has ended, so no dump is read while the game may
  // still be writing it.
  std::system(command.c_str());

  const std::string title = Slurp(dir / "title.txt");
  for (const char* text :
       {"Pick A Command:", "OVVEK 1.0", " World:", "Untitled", " Play", " Restore Game", " Quit",
        " About VEK!", " High Scores", " World Editor", " Game Speed:", "F....:....S"})
    EXPECT_NE(title.find(text), std::string::npos) << text << "\n" << title;
  // Taken after 7 and Enter: the prompt shows that the menu is back, not which speed was set.
  EXPECT_NE(Slurp(dir / "speed.txt").find("Pick A Command:"), std::string::npos);
  const std::string paused = Slurp(dir / "paused.txt"), moved = Slurp(dir / "moved.txt");
  // The same text must be present before the Right key and gone after it, which ties the end of
  // the pause to the first move.
  EXPECT_NE(paused.find("Pausing..."), std::string::npos) << paused;
  EXPECT_NE(paused.find(" Health:100"), std::string::npos) << paused;
  EXPECT_EQ(moved.find("Pausing..."), std::string::npos) << moved;
  // Dumped between q and the closing y, while the question is still open; the Esc and y before it
  // had to end the game first.
  EXPECT_NE(Slurp(dir / "quit.txt").find("Quit VEK? "), std::string::npos);
}

}  // namespace
