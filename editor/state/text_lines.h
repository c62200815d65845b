#pragma once
// The lines of a text file as the editor reads them: each ended by CR, LF or
// CR LF, a last line without an end kept.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace editor {

// With endAtCtrlZ the text ends at byte 26, as DOS text files do. At most
// limit lines are taken.
std::vector<std::string> SplitTextLines(const std::vector<uint8_t> &bytes, bool endAtCtrlZ,
                                        size_t limit = std::numeric_limits<size_t>::max());

}  // namespace editor
