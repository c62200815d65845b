// Bringing boards in from single-board files and sending the current board out
// to one (the Transport menu), and placing a ready-made object from a library.
#include "editor/core/transfer.h"

#include <string>
#include <string_view>

#include "common/element_ids.h"
#include "editor/core/board_view.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/messages.h"
#include "editor/dialogs/object_library.h"
#include "editor/dialogs/page_keeper.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"

namespace editor {

namespace {

constexpr uint8_t kFrameText = 0x1F, kItemText = 0x1B, kArrowAttr = 27;
constexpr uint8_t kArrow = 16;
constexpr int kMenuTop = 10, kMenuLeft = 21, kMenuBottom = 15, kMenuRight = 40;
constexpr int kFirstItemRow = 13, kItemColumn = 25, kArrowColumn = 23;

void DrawMenu(Editor &e, int selected) {
  DrawBox(e, kMenuTop, kMenuLeft, kMenuBottom, kMenuRight, 9, 8, 0, 1);
  CentreText(e, 11, "Transport", kFrameText);
  PutText(e, kFirstItemRow, kItemColumn, "Import board", kItemText);
  PutText(e, kFirstItemRow + 1, kItemColumn, "Export Board", kItemText);
  for (int row = 0; row < 2; ++row)
    PutChar(e, kFirstItemRow + row, kArrowColumn, row == selected ? kArrow : ' ',
            row == selected ? kArrowAttr : kItemText);
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// True when a board came in (the menu then closes).
bool Import(Editor &e) {
  const std::string name = TrimRight(FilePicker(e, "*.OVB"));
  if (name.empty()) return false;
  std::string message;
  if (!ReadBoardFile(e, name, message)) {
    ShowMessage(e, message);
    return false;
  }
  return true;
}

// True when the board was written (the menu then closes).
bool Export(Editor &e) {
  const std::string name = AskFileName(e, "Type Filename:", "EXPORT.OVB", ".OVB");
  if (name.empty()) return false;
  std::string message;
  if (!WriteBoardFile(e, name, message)) {
    ShowMessage(e, message);
    return false;
  }
  return true;
}

}  // namespace

void TransportMenu(Editor &e) {
  bool imported = false;
  {
    WorkPageKeeper keep(e);
    int selected = 0;
    for (bool done = false; !done;) {
      DrawMenu(e, selected);
      pc::Key k = WaitForKey(e);
      if (const auto click = TakeClick(e, k)) {
        // An item is chosen as Enter chooses it; outside the box is Esc.
        const int item = click->row - kFirstItemRow;
        const bool inside = click->row >= kMenuTop && click->row <= kMenuBottom &&
                            click->col >= kMenuLeft && click->col <= kMenuRight;
        k = {};
        if (click->button == 1 && !inside)
          k = {27, 0};
        else if (click->button == 1 && (item == 0 || item == 1)) {
          selected = item;
          k = {'\r', 0};
        }
      }
      if (IsScan(k, pc::scan::Up) || IsScan(k, pc::scan::PgUp) || IsScan(k, pc::scan::Home))
        selected = 0;
      else if (IsScan(k, pc::scan::Down) || IsScan(k, pc::scan::PgDn) || IsScan(k, pc::scan::End))
        selected = 1;
      else if (IsChar(k, 27))
        done = true;
      else if (IsChar(k, ' ') || IsChar(k, '\r'))
        done = selected == 0 ? (imported = Import(e)) : Export(e);
    }
  }
  if (imported) DrawBoardView(e);
}

bool PlaceLibraryObject(Editor &e, const StatBytes &statText) {
  if (statText.empty()) return false;
  const int cell = CellIndex(e.editing.cursorX, e.editing.cursorY);
  if (cell < 0 || cell >= kCells) return false;
  EditBoard &b = e.board;
  const uint8_t held = b.statMap[static_cast<size_t>(cell)];
  if (held == 1) return false;  // the player stays where it is
  if (held == 0 && b.statTotal >= kMaxStats) return false;
  StatBytes bytes = statText;
  if (bytes.size() < kStatRecordBytes) bytes.resize(kStatRecordBytes, 0);
  const uint8_t colour = bytes[0];
  // A library object follows no one and leads no one.
  SetStatWord(bytes, stat::Follower, -1);
  SetStatWord(bytes, stat::Leader, -1);
  RemoveStatAt(e, cell);
  if (!AddStatAt(e, cell, bytes)) return false;
  b.elementMap[static_cast<size_t>(cell)] = common::kObject;
  b.colourMap[static_cast<size_t>(cell)] = colour;
  return true;
}

void ObjectLibrary(Editor &e) {
  const size_t cell = static_cast<size_t>(CellIndex(e.editing.cursorX, e.editing.cursorY));
  if (e.board.statMap[cell] == 1 || e.board.elementMap[cell] == common::kPlayer)
    return;  // the player's cell is never covered
  const StatBytes picked = PickLibraryObject(e);
  if (picked.empty()) return;
  if (PlaceLibraryObject(e, picked)) DrawCell(e, e.editing.cursorX, e.editing.cursorY);
}

}  // namespace editor
