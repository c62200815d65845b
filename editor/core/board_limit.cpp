/*
 * Snapshots the current board before an edit and rolls the edit back if it made the record too
 * large. The guard must be constructed before the edit and Refused called after it. ProgramRoom
 * applies the same limit ahead of time, to one stat's program.
 */
#include "editor/core/board_limit.h"

#include <algorithm>

#include "editor/core/board_view.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/messages.h"
#include "editor/dialogs/widgets.h"

namespace editor {

BoardSizeGuard::BoardSizeGuard(Editor &e)
    : e_(e),
      openings_(e.store.openings),
      index_(e.currentBoardIndex),
      bytes_(BoardRecordBytes(e)),
      board_(e.board),
      title_(e.boardTitles[static_cast<size_t>(e.currentBoardIndex)]),
      size_(e.boardSizes[static_cast<size_t>(e.currentBoardIndex)]),
      cursorX_(e.editing.cursorX),
      cursorY_(e.editing.cursorY),
      openedFromStore_(e.store.openedFromStore),
      openedRecord_(e.store.openedRecord),
      openedCanonical_(e.store.openedCanonical) {}

bool BoardSizeGuard::Refused() {
  // After a switch the snapshot belongs to another board, and restoring it would overwrite the
  // wrong one.
  if (e_.store.openings != openings_ || e_.currentBoardIndex != index_) return false;
  const size_t now = BoardRecordBytes(e_);
  // An oversized board may still shrink: 33000 to 32900 bytes passes, 33000 to 33100 is undone.
  if (BoardFits(now) || now <= bytes_) return false;
  const auto k = static_cast<size_t>(index_);
  e_.board = board_;
  e_.boardTitles[k] = title_;
  e_.boardSizes[k] = size_;
  e_.editing.cursorX = cursorX_;
  e_.editing.cursorY = cursorY_;
  e_.store.openedFromStore = openedFromStore_;
  e_.store.openedRecord = openedRecord_;
  e_.store.openedCanonical = openedCanonical_;
  DrawBoardView(e_);
  BoardFullBox(e_);
  return true;
}

long ProgramRoom(const Editor &e, int slot) {
  if (slot < 1 || slot >= kStatTables) return kMaxProgramBytes;
  const StatBytes &s = e.board.statSlots[static_cast<size_t>(slot)];
  const long own = static_cast<long>(ProgramTextBytes(s));
  // The 2 is the length word, which the limit leaves out.
  const long others = long(BoardRecordBytes(e)) - 2 - own;
  return std::min(kMaxProgramBytes, long(kMaxBoardRecordBytes) - others);
}

}  // namespace editor
