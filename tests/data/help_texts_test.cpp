// The help texts and exit screens the build packs into OVV.DAT: every one present, every line
// inside the window frame, every link leading somewhere.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/platform/text_window.h"
#include "tests/support/test_machine.h"

namespace {

constexpr int kPlainWidth = 43;  // columns x+4 .. x+46 of a window 50 wide
constexpr int kLinkWidth = 38;   // columns x+9 .. x+46
// The comparison is strict, so 23 lines pass and 24 fail.
constexpr int kExitRows = 24;    // row 24 holds the exit prompt

class HelpTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    g = std::make_unique<game::Game>(*tm);
    g->resources.fileName = std::string(OVV_BINARY_DIR) + "/share/ovvek/OVV.DAT";
  }
  // A missing resource is recorded as a non-fatal failure, so loading still goes on and the caller
  // gets a window either way.
  game::TextWindow Load(const std::string& name) {
    game::TextWindow w;
    if (game::FindResource(*g, name) == 0) ADD_FAILURE() << name << " is not in the resource file";
    game::LoadTextFile(*g, name, w);
    return w;
  }
  // Declared before g, which is built on this machine, so that g is destroyed first.
  testing_support::TestMachine tm;
  std::unique_ptr<game::Game> g;
};

// Gives the part of a line that the width limits apply to. A link or label line loses everything
// up to its first semicolon, so "!open;Open the way" counts as "Open the way"; without a semicolon
// it counts whole. A leading '$' is dropped.
std::string Shown(const std::string& line) {
  if (line.empty()) return line;
  if (line[0] == '!' || line[0] == ':') {
    const size_t semi = line.find(';');
    return semi == std::string::npos ? line : line.substr(semi + 1);
  }
  return line[0] == '$' ? line.substr(1) : line;
}

TEST_F(HelpTexts, EveryHelpFileFitsItsWindowAndItsLinksLead) {
  for (const char* name : {"ABOUT.HLP", "GAME.HLP", "ORDER.HLP", "EDITOR.HLP"}) {
    const game::TextWindow w = Load(name);
    EXPECT_GT(w.lineCount, 3) << name;
    for (const std::string& line : w.lines) {
      const bool link = !line.empty() && line[0] == '!';
      EXPECT_LE(static_cast<int>(Shown(line).size()), link ? kLinkWidth : kPlainWidth)
          << name << ": " << line;
      if (!link) continue;
      // Fatal, because the label below is cut at the semicolon and needs one to be there.
      ASSERT_NE(line.find(';'), std::string::npos) << name << ": " << line;
      // For "!open;Open the way" the semicolon is at 5, so the 4 characters from 1 give "open".
      const std::string label = line.substr(1, line.find(';') - 1);
      // A label starting with '-' leads to another help file: "-GAME" needs GAME.HLP among the
      // resources. Other labels must be found in the same file.
      if (label[0] == '-') {
        EXPECT_NE(game::FindResource(*g, label.substr(1) + ".HLP"), 0) << name << ": " << line;
        continue;
      }
      bool found = false;
      // A target has to begin with the colon, the whole label and a semicolon, so a link to "open"
      // is not satisfied by ":opening;".
      for (const std::string& target : w.lines)
        found = found || target.rfind(":" + label + ";", 0) == 0;
      EXPECT_TRUE(found) << name << ": no label for " << line;
    }
  }
}

TEST_F(HelpTexts, ExitScreensFitAboveThePrompt) {
  for (const char* name : {"END1.MSG", "END2.MSG", "END3.MSG", "END4.MSG"}) {
    const game::TextWindow w = Load(name);
    EXPECT_GT(w.lineCount, 1) << name;
    EXPECT_LT(w.lineCount, kExitRows) << name;
  }
}

}  // namespace
