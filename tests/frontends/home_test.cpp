// --home: the folder the programs work in when started from the desktop (the player's folder,
// with the bundled worlds copied in, or an opened file's own folder), and what they are told.
#include "frontends/home.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so a screen dump that was
// never written fails the later text search instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the parent folders first and replaces any earlier content. The stream is a temporary,
// closed at the end of its statement, so the text is in the file before a program is started to
// read it.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Each test gets an empty folder under the system's temporary one, named with the process id so
// that test processes running side by side keep apart. Clearing it in the constructor too removes
// what a process that died with the same id may have left. Scripts, screen dumps and the programs'
// home all lie inside it, so one remove_all takes them away.
class Home : public ::testing::Test {
 protected:
  Home() : root(fs::temp_directory_path() / ("ovv-home-" + std::to_string(::getpid()))) {
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~Home() override { fs::remove_all(root); }

  // Runs a program as the desktop would: from another folder, with a home of its own.
  int RunFromDesktop(const std::string& exe, const std::string& args) {
    // The two unset variables would win over HOME and lead out of the test's folder. Starting in /
    // means that a relative name cannot work by luck. The paths built here are quoted, but args
    // goes to the shell as it is, so a caller must quote a path that holds a space.
    const std::string command =
        "cd / && env -u OVVEK_HOME -u XDG_DATA_HOME HOME='" + (root / "home").string() +
        "' XDG_DATA_DIRS=/nonexistent '" + exe + "' --home --display=none --seed 1 --script '" +
        (root / "s.txt").string() + "' " + args + " >'" + (root / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // A program ended by a signal gives -1, which no exit code can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Screen(const std::string& name) { return ReadFile(root / name); }
  // RunFromDesktop leaves only HOME set, so this is the last choice of frontends::PlayerFolder
  // applied to root/home.
  fs::path PlayerFolder() const { return root / "home/.local/share/ovvek"; }

  fs::path root;
};

TEST_F(Home, PlayerFolderComesFromTheEnvironment) {
  // The first usable setting wins: the first is taken as it is, the second gets /ovvek added, the
  // third /.local/share/ovvek. An empty string counts as unset, a relative second value is passed
  // over, and a trailing slash is not doubled, so "/xdg/" gives "/xdg/ovvek". With nothing set the
  // answer is empty.
  struct Case {
    const char *ovvekHome, *xdgDataHome, *home, *expected;
  } cases[] = {
      {"/games/mine", "/xdg", "/h", "/games/mine"},
      {"", "/xdg/", "/h", "/xdg/ovvek"},
      {"", "relative", "/h", "/h/.local/share/ovvek"},
      {"", "", "/h", "/h/.local/share/ovvek"},
      {"", "", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(frontends::PlayerFolder(c.ovvekHome, c.xdgDataHome, c.home), c.expected)
        << c.ovvekHome << "|" << c.xdgDataHome << "|" << c.home;
}

TEST_F(Home, AnOpenedFileIsUsedInItsFolderAndAnythingElseInThePlayersFolder) {
  const fs::path maps = root / "maps";
  // These have to exist on disk: PlanHome chooses a file's own folder only when the file is there,
  // which is why /gone/TOWN.OVV below keeps its full path and goes with the player's folder.
  WriteFile(maps / "TOWN.OVV", "w");
  WriteFile(maps / "SAVED.OVS", "s");
  WriteFile(maps / "-odd.OVV", "w");
  WriteFile(maps / "&mark.OVV", "w");
  const std::string player = "/p/ovvek";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    // Added at the end when no argument names a world: {"/T"} becomes {"/T", "BELLMOOR"}, while
    // {"TOWN"} stays as it is. An empty one adds nothing.
    const char* defaultWorld;
    std::string folder;
    // The arguments as seen from the chosen folder: an opened file is cut down to its name, and a
    // name starting with - or & gets ./ in front so that it still reads as a file.
    std::vector<std::string> args2;
  } cases[] = {
      {"the menu", {}, "BELLMOOR", player, {"BELLMOOR"}},
      {"a switch is no world", {"/T"}, "BELLMOOR", player, {"/T", "BELLMOOR"}},
      {"a world of the player's folder", {"TOWN"}, "BELLMOOR", player, {"TOWN"}},
      // The game tries it and says it cannot be read, rather than playing another world.
      {"a full path to no file", {"/gone/TOWN.OVV"}, "BELLMOOR", player, {"/gone/TOWN.OVV"}},
      {"the editor names none", {}, "", player, {}},
      {"an opened world", {(maps / "TOWN.OVV").string()}, "BELLMOOR", maps.string(), {"TOWN.OVV"}},
      {"an opened saved game",
       {"/T", (maps / "SAVED.OVS").string()},
       "BELLMOOR",
       maps.string(),
       {"/T", "SAVED.OVS"}},
      {"a name that reads as an option",
       {(maps / "-odd.OVV").string()},
       "",
       maps.string(),
       {"./-odd.OVV"}},
      {"a name that reads as the mark",
       {(maps / "&mark.OVV").string()},
       "",
       maps.string(),
       {"./&mark.OVV"}},
  };
  for (const Case& c : cases) {
    frontends::Options options;
    options.args = c.args;
    const frontends::HomePlan plan = frontends::PlanHome(options, player, c.defaultWorld);
    EXPECT_EQ(plan.folder, c.folder) << c.what;
    EXPECT_EQ(plan.playerFolder, c.folder == player) << c.what;
    EXPECT_EQ(plan.args, c.args2) << c.what;
    EXPECT_EQ(plan.error, "") << c.what;
  }
}

TEST_F(Home, FilesNamedRelativeToTheStartingFolderStayFoundAndNoHomeIsAnError) {
  frontends::Options options;
  options.script = "s.txt";
  options.font = "";
  // The program works in another folder afterwards, so a relative script name must be made
  // absolute while the starting folder is still current. An empty name has to stay empty, or a
  // font nobody asked for would be looked for.
  const frontends::HomePlan plan = frontends::PlanHome(options, "", "");
  EXPECT_EQ(plan.script, (fs::current_path() / "s.txt").string());
  EXPECT_EQ(plan.font, "");
  // No file is opened here, so the player's folder is needed, and the empty one passed in leaves
  // nowhere to go.
  EXPECT_NE(plan.error, "");
}

TEST_F(Home, BundledWorldsAreCopiedWhenMissingAndNeverOverwritten) {
  WriteFile(root / "data1/A.OVV", "a from the first");
  WriteFile(root / "data1/B.OVV", "b from the first");
  WriteFile(root / "data1/OVV.DAT", "no world");
  WriteFile(root / "data2/A.OVV", "a from the second");
  WriteFile(root / "data2/C.OVV", "c from the second");
  // Names are compared without regard to case, so this file keeps B.OVV of data1 from being copied
  // beside it.
  WriteFile(root / "mine/b.ovv", "my own b");
  std::vector<std::string> failures;
  // A.OVV is in both source folders and the earlier one in the list wins. The result names just
  // the files copied, so B.OVV is not in it.
  const std::vector<std::string> copied = frontends::CopyBundledFiles(
      (root / "mine").string(), {(root / "data1").string(), (root / "data2").string()}, "*.OVV",
      failures);
  EXPECT_EQ(failures, std::vector<std::string>{});
  // The order of the returned names is left open, so they are sorted before the comparison.
  std::vector<std::string> sortedCopied = copied;
  std::sort(sortedCopied.begin(), sortedCopied.end());
  EXPECT_EQ(sortedCopied, (std::vector<std::string>{"A.OVV", "C.OVV"}));
  EXPECT_EQ(ReadFile(root / "mine/A.OVV"), "a from the first");
  EXPECT_EQ(ReadFile(root / "mine/C.OVV"), "c from the second");
  EXPECT_EQ(ReadFile(root / "mine/b.ovv"), "my own b");
  EXPECT_FALSE(fs::exists(root / "mine/B.OVV"));
  EXPECT_FALSE(fs::exists(root / "mine/OVV.DAT"));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root / "mine")) ++files;
  EXPECT_EQ(files, 3);  // no temporary file is left
}

TEST_F(Home, TheGameFromTheMenuPlaysTheBundledWorldInThePlayersFolder) {
  // The c and k answer the opening questions. The dump gets a full path because a relative one
  // would land in the player's folder.
  WriteFile(root / "s.txt", "key c\nkey k\nwait 30\nkey Esc\nwait 20\nscreen " +
                                (root / "title.txt").string() + "\n");
  // A failed run stops the test here and shows the program's own output, since the files read next
  // depend on it.
  ASSERT_EQ(RunFromDesktop(OVV_GAME_EXE, ""), 0) << Screen("out.txt");
  EXPECT_NE(Screen("title.txt").find("BELLMOOR"), std::string::npos);
  EXPECT_EQ(ReadFile(PlayerFolder() / "BELLMOOR.OVV"),
            ReadFile(fs::path(OVV_BINARY_DIR) / "share/ovvek/BELLMOOR.OVV"));

  // The second run finds the file in place with other content, and must not take the difference as
  // a reason to copy again.
  WriteFile(PlayerFolder() / "BELLMOOR.OVV", "changed by the player");
  ASSERT_EQ(RunFromDesktop(OVV_GAME_EXE, ""), 0) << Screen("out.txt");
  EXPECT_EQ(ReadFile(PlayerFolder() / "BELLMOOR.OVV"), "changed by the player");
}

// The sample object library comes with the worlds, so that F5 offers its objects at once.
TEST_F(Home, TheEditorFromTheMenuOffersTheSampleLibraryInThePlayersFolder) {
  // The library is installed apart from the worlds, under share/vekto, yet has to land in the same
  // player's folder.
  const fs::path installed = fs::path(OVV_BINARY_DIR) / "share/vekto/STARTER.OVL";
  // The dump is taken between F5 and Esc, so it shows what F5 opened.
  WriteFile(root / "s.txt", "wait 5\nkey Right\nkey F5\nwait 2\nscreen " +
                                (root / "picker.txt").string() + "\nkey Esc\nkey q\nkey y\n");
  ASSERT_EQ(RunFromDesktop(OVV_EDITOR_EXE, ""), 0) << Screen("out.txt");
  EXPECT_EQ(ReadFile(PlayerFolder() / "STARTER.OVL"), ReadFile(installed));
  EXPECT_NE(Screen("picker.txt").find("STARTER.OVL"), std::string::npos) << Screen("picker.txt");

  WriteFile(PlayerFolder() / "STARTER.OVL", "changed by the player");
  ASSERT_EQ(RunFromDesktop(OVV_EDITOR_EXE, ""), 0) << Screen("out.txt");
  EXPECT_EQ(ReadFile(PlayerFolder() / "STARTER.OVL"), "changed by the player");
}

TEST_F(Home, AnOpenedSavedGameIsPlayedInItsOwnFolder) {
  const fs::path maps = root / "my maps";
  fs::create_directories(maps);
  // The bundled world under an .OVS name is enough to be opened as a saved game. The space in the
  // folder's name also checks that the path survives as one argument.
  fs::copy_file(fs::path(OVV_BINARY_DIR) / "share/ovvek/BELLMOOR.OVV", maps / "BELL.OVS");
  // Playing at once (no title screen): saved again under another name.
  WriteFile(root / "s.txt", "key c\nwait 20\nscreen " + (root / "play.txt").string() +
                                "\nkey Right\nwait 5\nkey S\nwait 5\ntype AGAIN\nkey Enter\n"
                                "wait 10\n");
  ASSERT_EQ(RunFromDesktop(OVV_GAME_EXE, "'" + (maps / "BELL.OVS").string() + "'"), 0)
      << Screen("out.txt");
  EXPECT_NE(Screen("play.txt").find("Health:"), std::string::npos);
  // The name typed has no folder, so the new file shows which folder the game worked in.
  EXPECT_TRUE(fs::exists(maps / "AGAIN.OVS"));
  // When a file is opened in its own folder, the player's folder must not even be created.
  EXPECT_FALSE(fs::exists(root / "home/.local"));
}

TEST_F(Home, AnOpenedWorldIsEditedInItsOwnFolderThroughTheLauncher) {
  const fs::path maps = root / "maps";
  fs::create_directories(maps);
  const fs::path world = maps / "-odd.OVV";
  fs::copy_file(fs::path(OVV_BINARY_DIR) / "share/ovvek/BELLMOOR.OVV", world);
  // The editor saves over the same file, so its content has to be kept before the run.
  const std::string before = ReadFile(world);
  // A wall beside the player, saved under the world's name; no launcher warning to answer.
  WriteFile(root / "s.txt", "wait 5\nscreen " + (root / "edit.txt").string() +
                                "\nkey Right\nkey Space\nkey s\nkey Enter\nkey q\nkey y\n");
  ASSERT_EQ(RunFromDesktop(OVV_EDITOR_EXE, "'" + world.string() + "'"), 0) << Screen("out.txt");
  EXPECT_NE(Screen("edit.txt").find("world maker"), std::string::npos) << Screen("edit.txt");
  const std::string after = ReadFile(world);
  // Being different is not enough, as an emptied file would be too: the saved file must still
  // begin with these two bytes.
  EXPECT_EQ(after.substr(0, 2), "\xFF\xFF");
  EXPECT_NE(after, before);
  // The settings file is written to the working folder, so it appears beside the opened world.
  EXPECT_TRUE(fs::exists(maps / "VEKTO.CFG"));
  EXPECT_FALSE(fs::exists(root / "home/.local/share/ovvek"));
}

}  // namespace
