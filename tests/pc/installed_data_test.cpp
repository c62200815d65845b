// Where the installed data is looked for: the program's own prefix, then XDG_DATA_DIRS.
#include "pc/installed_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// exeDir is the folder that holds the program, so the first expected folder comes from its parent:
// /opt/ovv/bin gives /opt/ovv/share/ovvek.
struct DataDirsCase {
  const char* what;
  const char* exeDir;
  const char* xdgDataDirs;
  std::vector<std::string> expected;
};

// An empty XDG_DATA_DIRS stands for /usr/local/share, then /usr/share. With /usr/bin the prefix
// already gives /usr/share/ovvek, which keeps its first place and is not listed again at the end.
TEST(InstalledData, FoldersAreSearchedFromTheProgramsPrefixThenTheDataDirs) {
  const DataDirsCase cases[] = {
      {"an installed prefix, no XDG_DATA_DIRS",
       "/opt/ovv/bin",
       "",
       {"/opt/ovv/share/ovvek", "/usr/local/share/ovvek", "/usr/share/ovvek"}},
      {"the system prefix is searched once",
       "/usr/bin",
       "",
       {"/usr/share/ovvek", "/usr/local/share/ovvek"}},
      {"the build tree",
       "/src/build/apps",
       "/usr/share",
       {"/src/build/share/ovvek", "/usr/share/ovvek"}},
      {"relative and empty entries are ignored",
       "/p/bin",
       "rel/share::/a/share/:./b",
       {"/p/share/ovvek", "/a/share/ovvek"}},
      {"no program folder", "", "/x:/y", {"/x/ovvek", "/y/ovvek"}},
      {"a relative program folder is not trusted", "bin", "/x", {"/x/ovvek"}},
  };
  for (const DataDirsCase& c : cases)
    EXPECT_EQ(pc::DataDirs("ovvek", c.exeDir, c.xdgDataDirs), c.expected) << c.what;
}

TEST(InstalledData, TheFirstFolderHoldingTheFileWins) {
  // The process id in the name keeps test processes running side by side out of each other's
  // folders.
  const fs::path root = fs::temp_directory_path() / ("ovv-data-" + std::to_string(::getpid()));
  for (const char* dir : {"a", "b", "c"}) fs::create_directories(root / dir);
  std::ofstream(root / "b" / "OVV.DAT") << "b";
  std::ofstream(root / "c" / "OVV.DAT") << "c";
  fs::create_directories(root / "a" / "FADES.DAT");  // a folder of that name is no file
  const std::vector<std::string> dirs = {(root / "a").string(), (root / "b").string(),
                                         (root / "c").string()};
  // Folder a has no OVV.DAT while b and c both do, so the answer b shows that the order of the
  // list decides.
  EXPECT_EQ(pc::FolderHolding(dirs, "OVV.DAT"), (root / "b").string());
  // The only FADES.DAT is a directory, so the search runs through all three folders and ends with
  // the empty string.
  EXPECT_EQ(pc::FolderHolding(dirs, "FADES.DAT"), "");
  EXPECT_EQ(pc::FolderHolding({}, "OVV.DAT"), "");
  fs::remove_all(root);
}

}  // namespace
