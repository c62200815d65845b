// ovvworld's command line as a user meets it: the help that names every command, and a source
// error named by its file and line as compilers name them.
#include <gtest/gtest.h>

#include "tests/tools/tool_fixture.h"

namespace tool_test {
namespace {

class OvvworldCommand : public ToolTest {};

TEST_F(OvvworldCommand, HelpNamesEveryCommand) {
  ASSERT_EQ(Run("--help"), 0);
  for (const char* command : {"decompile", "compile", "check", "render", "map"})
    EXPECT_NE(out.find(std::string("ovvworld ") + command + " "), std::string::npos) << command;
  EXPECT_EQ(Run("paint W.OVV"), 2);
  EXPECT_NE(err.find("usage: ovvworld"), std::string::npos);
}

TEST_F(OvvworldCommand, ASourceErrorNamesTheFileAndLine) {
  const std::string source = "ovvek-world 1\nname \"X\"\n\nboard \"Empty\"\n";
  Write("x.txt", std::vector<uint8_t>(source.begin(), source.end()));
  EXPECT_EQ(Run("compile x.txt X.OVV"), 1);
  EXPECT_EQ(err, "x.txt:4: board without tiles\n");
  EXPECT_FALSE(std::filesystem::exists(Path("X.OVV")));
}

}  // namespace
}  // namespace tool_test
