// The board switcher (B): stores the current board, then opens another or adds
// a new one.
#include "editor/core/board_switcher.h"

#include <string>

#include "editor/core/board_view.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/messages.h"
#include "editor/dialogs/widgets.h"

namespace editor {

namespace {

constexpr int kSwitchMode = 1;
constexpr int kAddBoard = -2;

void AddBoard(Editor &e) {
  if (e.boardTotal >= kMaxBoards) return;
  ++e.boardTotal;
  e.currentBoardIndex = e.boardTotal - 1;
  bool fromStandard = false;
  if (!e.config.standardBoard.empty()) {
    std::string message;
    fromStandard = ReadBoardFile(e, e.config.standardBoard, message);
    // A standard board that cannot be read leaves a cleared board instead.
    if (!fromStandard)
      ShowMessage(e, message.empty() ? "The standard board could not be read." : message);
  }
  if (!fromStandard) ClearCurrentBoard(e);
  StoreCurrentBoard(e);
}

}  // namespace

void BoardSwitcher(Editor &e) {
  StoreCurrentBoard(e);
  const int choice = BoardPicker(e, e.currentBoardIndex, kSwitchMode);
  if (choice == kAddBoard) {
    AddBoard(e);
  } else if (choice >= 0 && choice < e.boardTotal) {
    const int before = e.currentBoardIndex;
    if (!OpenBoard(e, choice)) {
      e.currentBoardIndex = before;
      ShowMessage(
          e, "Board " + std::to_string(choice) + " could not be opened; it is left as it was.");
    }
  } else {
    return;
  }
  DrawBoardView(e);
}

}  // namespace editor
