#pragma once
// What the game shares with the world editor: record bytes, length-prefixed
// strings, element ids and colour names. The game's code names them as its own.
#include "common/bytes.h"
#include "common/colour_names.h"
#include "common/element_ids.h"
#include "common/pstring.h"

namespace game {
using namespace common;  // NOLINT(google-build-using-namespace): one vocabulary
                         // for both programs
}  // namespace game
