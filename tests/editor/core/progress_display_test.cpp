// The progress display of loading and saving is drawn whole once and then
// only where the bar changes: what it shows at the end must be what drawing
// it whole at the last step shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/board_view.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

class ProgressDisplay : public editor_test::EditorTest {
 protected:
  // The rows of the box as the frontends are shown them.
  std::string Box() const {
    std::string s;
    for (int row = 11; row <= 16; ++row) {
      s += Row(row, editor::kVisiblePage);
      for (int col = 8; col <= 53; ++col)
        s += static_cast<char>(AttrAt(row, col, editor::kVisiblePage));
    }
    return s;
  }
  void MakeWorld(int boards) {
    editor::NewEditorWorld(e);
    for (int k = 1; k < boards; ++k) {
      e.boardTotal = k + 1;
      e.currentBoardIndex = k;
      editor::ClearCurrentBoard(e);
      editor::StoreCurrentBoard(e);
    }
  }
  std::string message;
};

TEST_F(ProgressDisplay, EndsAsTheWholeDisplayOfTheLastStep) {
  for (int boards : {1, 2, 7, 40, 101}) {
    MakeWorld(boards);
    ASSERT_TRUE(editor::SaveWorldFile(e, "W.OVV", message)) << message;
    const std::string saved = Box();
    editor::DrawProgress(e, "Please wait, saving file...", 1.0);
    editor::ShowWorkPage(e);
    EXPECT_EQ(saved, Box()) << boards << " boards saved";

    // A load starts from whatever the screen showed before.
    editor::DrawProgress(e, "Please wait, saving file...", 0.5);
    ASSERT_TRUE(editor::LoadWorldFile(e, "W.OVV", message)) << message;
    const std::string loaded = Box();
    const double size = static_cast<double>(m->dos.Size("W.OVV"));
    const double last = size - e.boardSizes[static_cast<size_t>(boards - 1)];
    editor::DrawProgress(e, "Please wait, loading file...", last / size);
    EXPECT_EQ(loaded, Box()) << boards << " boards loaded";
  }
}

// A save that fails says so over the board, not over what is left of the
// progress display and the name's box (a full disk here).
TEST_F(ProgressDisplay, AFailedSaveIsSaidOverTheBoard) {
  MakeWorld(1);
  editor::DrawBoardView(e);
  m->dos.diskFreeBytes = 0;
  std::vector<std::string> rows;
  m.frontend->beforeKey = [&](pc::Machine &) {
    rows.clear();
    for (int row = 10; row <= 16; ++row) rows.push_back(Row(row, editor::kVisiblePage));
  };
  m.Key(13);   // the name offered
  m.Key('k');  // the message
  editor::SaveDialog(e);
  ASSERT_EQ(rows.size(), 7u);
  std::string shown;
  for (const std::string &row : rows) shown += row + "\n";
  EXPECT_NE(shown.find("No room on disk"), std::string::npos) << shown;
  // Under the message's two lines the board shows again, as it is: empty.
  for (size_t i = 5; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].substr(0, 60).find_first_not_of(std::string(1, '\0') + " "),
              std::string::npos)
        << shown;
}

// A window's frontend as the machine meets it: real time, so frames come at
// most 60 times a second, and what it was last given to show is kept.
class KeptFrontend : public pc::Frontend {
 public:
  bool RealTime() const override { return true; }
  void Pump(pc::Machine &) override {}
  void Present(pc::Machine &m) override {
    const uint8_t *page = m.screen.Page(m.screen.visiblePage);
    std::string rows;
    for (int i = 0; i < pc::TextScreen::kPageBytes; i += 2) rows += static_cast<char>(page[i]);
    shown = rows;
  }
  void Wait(pc::Machine &, double) override {}
  std::string shown;  // the characters of the screen, row after row
};

// What the file work meets: the progress display is on the screen before the
// world is read and before it is written, however soon after another frame.
TEST(ProgressOnScreen, IsShownBeforeTheFileWork) {
  const std::string dir = editor_test::ScratchDir();
  auto frontend = std::make_unique<KeptFrontend>();
  KeptFrontend &kept = *frontend;
  pc::Machine m(std::move(frontend));
  m.dos.root = dir;
  editor::Editor e(m);
  editor::NewEditorWorld(e);
  struct Case {
    const char *op, *message;
    bool fullBar;
  };
  for (const Case &c : {Case{"write", "Please wait, saving file...", true},
                        Case{"read", "Please wait, loading file...", false}}) {
    SCOPED_TRACE(c.op);
    std::string seen;
    m.dos.fault = [&](const std::string &op, const std::string &) {
      if (op == c.op) seen = kept.shown;
      return 0;
    };
    // A frame just shown: the next would wait for its turn.
    m.screen.Clear(0x07, editor::kWorkPage);
    editor::ShowWorkPageNow(e);
    std::string message;
    if (std::string(c.op) == "write")
      ASSERT_TRUE(editor::SaveWorldFile(e, "W.OVV", message)) << message;
    else
      ASSERT_TRUE(editor::LoadWorldFile(e, "W.OVV", message)) << message;
    EXPECT_NE(seen.find(c.message), std::string::npos) << "not on the screen";
    const std::string bar = seen.size() >= 14 * 80 ? seen.substr(13 * 80 + 10, 40) : "";
    EXPECT_EQ(bar, std::string(40, c.fullBar ? '\xB2' : '\xB0'));
    m.dos.fault = nullptr;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
