#pragma once
// Undo and redo of every change to the world: the main loop calls the two
// hooks around each command, and whatever the command changed (boards, stats,
// the header, the board tables) becomes one step of the history. The history
// holds, for each board a step changed, the board's record after the step and
// the bytes of its record before that differ from it, so a plot costs a few
// dozen bytes and a fill at most two records.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor/state/editor.h"
#include "pc/keyboard.h"

namespace editor {

constexpr uint8_t kUndoKey = 26;  // Ctrl+Z
constexpr uint8_t kRedoKey = 25;  // Ctrl+Y
// The bytes of history kept by default; the oldest steps go first.
constexpr size_t kDefaultUndoBytes = size_t{64} << 20;

// Before a command: returns the key to carry out. Ctrl+Z, Ctrl+Y and pointer
// events are done here and come back as no key ({0, 0}); a click on a sidebar
// entry comes back as the key of that entry.
pc::Key BeginCommand(Editor &e, pc::Key key);
// After a command: records what it changed and keeps the recovery copy up to
// date.
void EndCommand(Editor &e);

// One step back or forward; false when there is none. Undoing a change on
// another board opens that board.
bool UndoChange(Editor &e);
bool RedoChange(Editor &e);

// The history starts afresh from the world as it is now.
void ResetUndo(Editor &e);
void SetUndoLimit(Editor &e, size_t bytes);

struct UndoFigures {
  size_t steps = 0;      // steps that can be undone
  size_t redoSteps = 0;  // steps that can be redone
  size_t bytes = 0;      // bytes the history holds
  size_t limit = 0;
};
UndoFigures UndoState(Editor &e);

// A number for the world as it is: the same after an undo brings it back to a
// state, different after any change.
uint64_t WorldVersion(Editor &e);

// The history as bytes, to be carried across a test run: its steps, where it
// stands and the world's version numbers, with a fingerprint of the world it
// stands on (which is not in it).
std::vector<uint8_t> UndoHistoryBytes(Editor &e);
// Takes such bytes back onto the world as it is now. False, with the history
// left as it was, unless every byte is sound and the world is the one the
// history was taken on.
bool RestoreUndoHistory(Editor &e, const std::vector<uint8_t> &bytes);

}  // namespace editor
