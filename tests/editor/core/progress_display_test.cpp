// The progress display of loading and saving is drawn whole once and then
// only where the bar changes: what it shows at the end must be what drawing
// it whole at the last step shows.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
