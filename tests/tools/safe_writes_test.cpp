// Every tool a user may run writes its file whole through a new temporary file of its own and
// puts it in place: a link planted where a tool once wrote its temporary, or at the file's own
// name, leads nowhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "tests/tools/tool_fixture.h"

namespace tool_test {
namespace {

// The fixture's Run starts ovvworld only, so Shell takes a whole command line for the other tools
// and the Python scripts. Names and IsLink look at the folder's entries themselves and do not
// follow links.
class SafeWrites : public ToolTest {
 protected:
  // Runs a command in the folder; the exit status.
  int Shell(const std::string& command) {
    // The two capture files land in the folder under test, so a later comparison of its names has
    // to allow for them.
    const int status =
        std::system(("cd '" + dir + "' && " + command + " >out.txt 2>err.txt").c_str());
    err = Read("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      names.insert(e.path().filename().string());
    return names;
  }
  bool IsLink(const std::string& name) const {
    // lstat describes the link itself, where stat would follow it and report the victim, a regular
    // file. A missing name gives false too, so false alone does not prove that the output exists.
    struct stat st {};
    return ::lstat(Path(name).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
};

std::vector<uint8_t> Text(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(SafeWrites, ALinkPlantedBesideOrAtTheOutputLeadsNowhere) {
  const std::string tools = OVV_BINARY_DIR "/tools/";
  // These scripts run out of the source tree; PYTHONDONTWRITEBYTECODE in their commands keeps
  // Python from leaving compiled modules there.
  const std::string fontTools = OVV_SOURCE_DIR "/tools/font/";
  struct Case {
    const char* what;
    std::string command;
    std::string output;
    std::string planted;  // where the link stands
  };
  // The link stands either at a fixed temporary name beside the output, which the tool must leave
  // alone, or at the output's own name, where the tool must replace the link with a real file.
  const Case cases[] = {
      {"a world compiled", "'" OVV_WORLD_TOOL_EXE "' compile w.txt OUT.OVV", "OUT.OVV",
       "OUT.OVV.~tmp"},
      {"a world decompiled", "'" OVV_WORLD_TOOL_EXE "' decompile W.OVV back.txt", "back.txt",
       "back.txt.~tmp"},
      {"a board drawn", "'" OVV_WORLD_TOOL_EXE "' render W.OVV -o pic.png", "pic.png", "pic.png"},
      {"a map", "'" OVV_WORLD_TOOL_EXE "' map W.OVV -o map.dot", "map.dot", "map.dot"},
      {"the resource file", "'" + tools + "ovvpack' OUT.DAT a.hlp", "OUT.DAT", "OUT.DAT.tmp"},
      {"the fades", "'" + tools + "ovvfades' fades.txt FADES.DAT", "FADES.DAT", "FADES.DAT.tmp"},
      {"the editor's help", "'" + tools + "vektohelp' VEKTO.HLP help.txt", "VEKTO.HLP",
       "VEKTO.HLP"},
      {"an icon", "'" + tools + "ovvicon' icon.png 48 02:1F", "icon.png", "icon.png"},
      {"the standard font",
       "PYTHONDONTWRITEBYTECODE=1 python3 '" + fontTools + "build_standard_font.py' STANDARD.CHR",
       "STANDARD.CHR", "STANDARD.CHR"},
      {"a font's sheet",
       "PYTHONDONTWRITEBYTECODE=1 python3 '" + fontTools + "font_sheet.py' W.CHR sheet.png",
       "sheet.png", "sheet.png"},
  };
  const std::string source = WorldSource({TestBoard{}});
  std::string fade = "A fade\n";
  for (int r = 0; r < 10; ++r) fade += "|          |\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, since outputs and links of the case before would
    // upset the exact comparison of names at the end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Write("w.txt", Text(source));
    Write("W.OVV", Compiled(source));
    Write("a.hlp", Text("A line of help.\n"));
    Write("fades.txt", Text(fade));
    Write("help.txt", Text("$Help\nA line of help.\n"));
    Write("W.CHR", std::vector<uint8_t>(3584, 0x18));
    Write("victim", Text("keep"));
    std::filesystem::create_symlink(Path("victim"), Path(c.planted));
    // Taken once the inputs and the link are in place and before the tool runs, so that whatever
    // the tool adds shows up as a difference.
    std::set<std::string> before = Names();

    ASSERT_EQ(Shell(c.command), 0) << err;
    EXPECT_EQ(Read("victim"), "keep");
    EXPECT_FALSE(IsLink(c.output));
    EXPECT_GT(Read(c.output).size(), 0u);
    // A name already in the set changes nothing, as when the link stood at pic.png itself. A link
    // at OUT.OVV.~tmp stays in the set, so it must still be there afterwards.
    before.insert({c.output, "out.txt", "err.txt"});
    EXPECT_EQ(Names(), before);  // no temporary left behind
  }
}

}  // namespace
}  // namespace tool_test
