#include "pc/dos.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(DosPattern, MatchesLikeDos) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.OVV", "town.ovv", true},          {"*.OVV", "town.ovs", false}, {"BOARD?.TMP", "board1.tmp", true},
      {"BOARD?.TMP", "board12.tmp", false}, {"*", "x", true},             {"*.*", "noext", false},
      {"*.OVV", ".OVV", true},              {"T*N.OVV", "TOWN.OVV", true}, {"T*N.OVV", "TOWNS.OVV", false},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::MatchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("dos_test_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    dos.root = dir.string();
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  fs::path dir;
  pc::Dos dos;
};

TEST_F(DosFiles, FindsNamesIgnoringCase) {
  Write("TOWN.OVV", "world");
  EXPECT_EQ(dos.Find("town.ovv"), (dir / "TOWN.OVV").string());
  EXPECT_EQ(dos.Find("Town.Ovv"), (dir / "TOWN.OVV").string());
  EXPECT_TRUE(dos.Find("town").empty());
  EXPECT_EQ(dos.Size("TOWN.ovv"), 5);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(dos.ReadFile("town.OVV", bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "world");
  EXPECT_FALSE(dos.ReadFile("missing.ovv", bytes));
  EXPECT_EQ(dos.lastError, pc::doserr::FileNotFound);
}

TEST_F(DosFiles, ListsMatchingFilesOnly) {
  Write("A.OVV", "");
  Write("b.ovv", "");
  Write("C.OVS", "");
  fs::create_directory(dir / "D.OVV");  // a directory is not a world
  auto names = dos.List("*.OVV");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.OVV", "b.ovv"}));
}

TEST_F(DosFiles, ReplaceKeepsTheNameOnDiskAndLeavesNoTemporary) {
  Write("SAVE.OVS", "old");
  ASSERT_TRUE(dos.ReplaceFile("save.ovs", {'n', 'e', 'w'}));
  EXPECT_EQ(Read("SAVE.OVS"), "new");
  EXPECT_FALSE(fs::exists(dir / "save.ovs"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(DosFiles, FailedWritesLeaveTheOldFile) {
  Write("SAVE.OVS", "old");
  dos.fault = [](const std::string& op, const std::string&) { return op == "write" ? pc::doserr::WriteFault : 0; };
  EXPECT_FALSE(dos.ReplaceFile("SAVE.OVS", {'x'}));
  EXPECT_EQ(dos.lastError, pc::doserr::WriteFault);
  EXPECT_EQ(Read("SAVE.OVS"), "old");
  dos.fault = nullptr;

  dos.diskFreeBytes = 2;
  EXPECT_FALSE(dos.ReplaceFile("SAVE.OVS", {'a', 'b', 'c'}));
  EXPECT_EQ(dos.lastError, pc::doserr::DiskFull);
  EXPECT_EQ(Read("SAVE.OVS"), "old");
  dos.diskFreeBytes = -1;

  // Into a folder that cannot be written (root may write anywhere, so only others can see it).
  if (::geteuid() != 0) {
    fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(dos.ReplaceFile("SAVE.OVS", {'y'}));
    EXPECT_EQ(dos.lastError, pc::doserr::AccessDenied);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(Read("SAVE.OVS"), "old");
  }
  // The rename itself failing (the target is a folder) removes the temporary.
  fs::create_directory(dir / "BOARD.OVB");
  fs::create_directory(dir / "BOARD.OVB" / "inside");
  EXPECT_FALSE(dos.ReplaceFile("BOARD.OVB", {'z'}));
  EXPECT_NE(dos.lastError, 0);
  EXPECT_FALSE(fs::exists(dir / "BOARD.OVB.~tmp"));
  EXPECT_EQ(Read("SAVE.OVS"), "old");
}

TEST_F(DosFiles, DeleteReportsMissingFiles) {
  Write("X.TMP", "1");
  EXPECT_TRUE(dos.Delete("x.tmp"));
  EXPECT_FALSE(fs::exists(dir / "X.TMP"));
  EXPECT_FALSE(dos.Delete("x.tmp"));
  EXPECT_EQ(dos.lastError, pc::doserr::FileNotFound);
}

}  // namespace
