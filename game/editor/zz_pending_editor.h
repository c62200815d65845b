#pragma once
// Operations of other parts of the game that the editor calls before they are in the tree, and
// a record of which stand-ins ran (tests skip what they cannot check yet).
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace game {

struct Game;


// Names of the stand-ins that ran since the last ClearPendingHits.
const std::set<std::string>& PendingHits();
// Names of the operations that still have a stand-in.
const std::set<std::string>& PendingOperations();
void ClearPendingHits();
void NotePendingHit(const char* name);

}  // namespace game
