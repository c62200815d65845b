#pragma once
// An editor on a headless machine whose DOS folder is a fresh scratch
// directory; keys are given one at a time whenever the editor waits; helpers
// for files and screen rows (1-based).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/dialogs/screen.h"
#include "editor/state/editor.h"
#include "tests/support/test_machine.h"

namespace editor_test {

inline std::string ScratchDir() {
  static int counter = 0;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("vekto-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  return dir.string();
}

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : dir(ScratchDir()), e(*m) { m->dos.root = dir; }
  ~EditorTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string Path(const std::string &name) const { return dir + "/" + name; }
  bool Exists(const std::string &name) const { return std::filesystem::exists(Path(name)); }
  std::vector<uint8_t> Read(const std::string &name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string &name, const std::vector<uint8_t> &bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // Row 1..25 of a page as text (code page 437 bytes as they are).
  std::string Row(int row, int page = editor::kWorkPage) const {
    std::string s;
    for (int c = 0; c < 80; ++c) s += static_cast<char>(m.machine->screen.Char(c, row - 1, page));
    return s;
  }
  uint8_t AttrAt(int row, int col, int page = editor::kWorkPage) const {
    return m.machine->screen.Attr(col - 1, row - 1, page);
  }
  uint8_t CharAt(int row, int col, int page = editor::kWorkPage) const {
    return m.machine->screen.Char(col - 1, row - 1, page);
  }

  std::string dir;
  testing_support::TestMachine m;
  editor::Editor e;
};

}  // namespace editor_test
