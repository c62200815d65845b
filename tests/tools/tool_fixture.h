#pragma once
// What the tests of the authors' tools share: worlds written as world source (a board is a few
// rows of a picture and its stats), a scratch folder, and ovvworld run as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"
#include "tools/worldsrc/world_source.h"

namespace tool_test {

// One board of a test world. rows are its top rows; '@' is the player (at the bottom right
// corner when no row has one). The legend: ' ' empty, '#' a yellow wall, 'o' an object, 's' a
// scroll, 'b' a blue passage, 'g' a green passage, 'L' a lion.
struct TestBoard {
  explicit TestBoard(std::string title_ = "Board", std::string settings_ = "",
                     std::vector<std::string> rows_ = {}, std::string stats_ = "")
      : title(std::move(title_)),
        settings(std::move(settings_)),
        rows(std::move(rows_)),
        stats(std::move(stats_)) {}
  std::string title;
  std::string settings;  // whole lines, such as "exits 0 0 0 2\n"
  std::vector<std::string> rows;
  std::string stats;   // the stats after the player's, in the source's own form
  std::string legend;  // more legend lines, such as "  text TextCyan\n"
};

inline std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
  return out + "\"";
}

inline std::string WorldSource(const std::vector<TestBoard>& boards, int start = 1) {
  std::string s = "ovvek-world 1\nname \"TEST\"\ncurrentBoard " + std::to_string(start) + "\n";
  for (const TestBoard& b : boards) {
    s += "board " + Quote(b.title) + "\n" + b.settings;
    s += "legend\n  \" \" Empty 0x00\n  \"@\" Player 0x1F\n  \"#\" Normal 0x0E\n"
         "  \"o\" Object 0x0F\n  \"s\" Scroll 0x0F\n  \"b\" Passage 0x1F\n  \"g\" Passage 0x2F\n"
         "  \"L\" Lion 0x0C\n" +
         b.legend + "end\ntiles\n";
    int px = 60, py = 25;
    for (size_t y = 0; y < 25; ++y) {
      std::string row = y < b.rows.size() ? b.rows[y] : "";
      row.resize(60, ' ');
      if (const size_t at = row.find('@'); at != std::string::npos) {
        px = static_cast<int>(at) + 1;
        py = static_cast<int>(y) + 1;
      }
      if (y == 24 && px == 60 && py == 25) row[59] = '@';
      s += "|" + row + "|\n";
    }
    s += "end\nstat " + std::to_string(px) + " " + std::to_string(py) + "\n  cycle 1\n" + b.stats;
  }
  return s;
}

// A stat section: an object at (x, y) with its program, one line each.
inline std::string Object(int x, int y, const std::vector<std::string>& lines) {
  std::string s = "stat " + std::to_string(x) + " " + std::to_string(y) +
                  "\n  cycle 3\n  params 1 0 0\n  code\n";
  for (const std::string& l : lines) s += "  |" + l + "\n";
  return s + "  end\n";
}

// A stat section: a passage at (x, y) to board `to`.
inline std::string Passage(int x, int y, int to) {
  return "stat " + std::to_string(x) + " " + std::to_string(y) + "\n  cycle 0\n  params 0 0 " +
         std::to_string(to) + "\n";
}

inline std::vector<uint8_t> Compiled(const std::string& source) {
  const worldsrc::CompileResult r = worldsrc::Compile(source);
  EXPECT_TRUE(r.ok) << r.error;
  return r.bytes;
}

// A scratch folder for files, and ovvworld run in it.
class ToolTest : public ::testing::Test {
 protected:
  const testing_support::ScratchDir scratch{"ovvtool"};

  std::string Path(const std::string& name) const { return dir + "/" + name; }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& name) const { return testing_support::Slurp(Path(name)); }
  // Runs ovvworld in the folder with the arguments (as a shell would split them), its output in
  // out and err; the exit status. env goes before the program (NAME=value ...).
  int Run(const std::string& args, const std::string& env = "") {
    const std::string command =
        "cd '" + dir + "' && " + env + " '" OVV_WORLD_TOOL_EXE "' " + args + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    out = Read("out.txt");
    err = Read("err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir = scratch.str(), out, err;
};

}  // namespace tool_test
