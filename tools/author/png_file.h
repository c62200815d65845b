#pragma once
// Pictures as PNG files (libpng): 8-bit RGB, no gamma or colour profile, so that every viewer
// shows the adapter's 16 colours as they are.
#include <cstdint>
#include <vector>

#include "tools/author/board_picture.h"

namespace author {

// The PNG bytes of a picture; empty if libpng fails.
std::vector<uint8_t> EncodePng(const Picture& picture);

}  // namespace author
