#pragma once
// The recovery copy: while the world has changes that are not saved, a copy of
// it (the bytes a save would write) is kept in the user's data folder, written
// by a thread of its own so that editing never waits for the disk (a headless
// run waits, so that its script sees the same every time). A save or a
// clean quit removes it; after a crash, a killed process or a closed window
// the next start offers to bring it back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

// Where recovery copies live: $VEKTO_RECOVERY_DIR when set, otherwise
// $XDG_DATA_HOME/vekto/recovery, otherwise ~/.local/share/vekto/recovery;
// empty when none of them is set (never a shared folder such as /tmp).
std::string RecoveryFolder();
// That folder ready for copies: missing folders on the way are made for this
// user alone (0700). A folder that belongs to another user or that others may
// write in is refused: empty, with why saying so in one sentence.
std::string UsableRecoveryFolder(std::string &why);
// The copy of the world being edited, named after a hash of the world's
// absolute path: the first of that name and its numbered neighbours that
// holds this world's copy, else the first that is free (a copy of another
// world, or anything else, is never written over). Empty when none is.
std::string RecoveryPath(Editor &e);

// A copy's bytes: the world file as a save writes it, then the absolute path
// of its world, the path's length (4 bytes, little-endian) and a mark, so
// that a copy is offered only for its own world. (A world reader stops after
// the boards: a copy still opens as a world.)
std::vector<uint8_t> RecoveryCopyBytes(std::vector<uint8_t> world, const std::string &worldPath);
// The world and its path out of a copy; false when it carries no such end.
bool SplitRecoveryCopy(const std::vector<uint8_t> &copy, std::vector<uint8_t> &world,
                       std::string &worldPath);

// At start-up, once the screen is ready: the pointer is followed, and a copy
// of this world left by an earlier run is offered ("Restore unsaved work from
// <time>?"). A refused folder, a copy that cannot be read back (put aside
// under a name that says so, never offered again) and anything but a file at
// a copy's name are each said in a message.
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
