#pragma once
// A board record holds at most 32767 bytes after its length word. An edit that
// would make the current board larger than that is refused as it is made, with
// a box that says so (BoardFullBox, editor/dialogs/messages.h), instead of the
// save failing later.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

// The current board as an edit found it. Refused puts it back (cursor too) and
// shows the box when the edit left it too large to save and larger than it
// was; an edit that opened another board is not this guard's.
class BoardSizeGuard {
 public:
  explicit BoardSizeGuard(Editor &e);
  bool Refused();

 private:
  Editor &e_;
  uint64_t openings_;
  int index_;
  size_t bytes_;
  EditBoard board_;
  std::string title_;
  int32_t size_;
  int cursorX_, cursorY_;
  bool openedFromStore_;
  std::vector<uint8_t> openedRecord_, openedCanonical_;
};

// The program bytes the stat in `slot` of the current board may hold with the
// board still fitting its record (negative when the board is already larger).
long ProgramRoom(const Editor &e, int slot);

}  // namespace editor
