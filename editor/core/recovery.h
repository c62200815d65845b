#pragma once
// The recovery copy: while the world has changes that are not saved, a copy of
// it (the bytes a save would write) is kept in the user's data folder, written
// by a thread of its own so that editing never waits for the disk. A save or a
// clean quit removes it; after a crash, a killed process or a closed window
// the next start offers to bring it back.
#include <cstdint>
#include <optional>
#include <string>

#include "editor/core/editor.h"

namespace editor {

// Where recovery copies live: $VEKTO_RECOVERY_DIR when set, otherwise
// $XDG_DATA_HOME/vekto/recovery, otherwise ~/.local/share/vekto/recovery.
std::string RecoveryFolder();
// The copy of the world being edited: one per world, named after a hash of
// the world's absolute path.
std::string RecoveryPath(Editor &e);

// At start-up, once the screen is ready: the pointer is followed, and a copy
// left by an earlier run is offered ("Restore unsaved work from <time>?").
void BeginEditingSession(Editor &e);
// When the history starts: the world as it is now is the one on disk (or the
// one a restored copy holds).
void StartRecoveryCopy(Editor &e);
// After each command: writes, replaces or removes the copy as the world's
// state asks.
void KeepRecoveryCopy(Editor &e);
// Waits until every copy handed to the writer is on disk (tests, the quit).
void FlushRecovery(Editor &e);

// The version (WorldVersion) of the world as it is on disk, for a test run to
// carry; none when no copy is kept or the world is on disk at no version (a
// restored copy).
std::optional<uint64_t> SavedWorldVersion(Editor &e);
// Back from a test run: the world on disk is the one of savedVersion (none: no
// version of this run). When the world is not that one, its copy is written
// now, not at the next edit.
void KeepUnsavedWork(Editor &e, std::optional<uint64_t> savedVersion);

}  // namespace editor
