/*
 * Cuts a byte buffer into lines in one pass, moving each finished line into the result.
 */
#include "editor/state/text_lines.h"

namespace editor {

std::vector<std::string> SplitTextLines(const std::vector<uint8_t> &bytes, bool endAtCtrlZ,
                                        size_t limit) {
  constexpr uint8_t kEndOfText = 26;
  std::vector<std::string> lines;
  std::string line;
  bool open = false;  // characters since the last line end
  for (size_t i = 0; i < bytes.size() && lines.size() < limit; ++i) {
    const uint8_t c = bytes[i];
    if (endAtCtrlZ && c == kEndOfText) break;
    if (c != '\r' && c != '\n') {
      line += static_cast<char>(c);
      open = true;
      continue;
    }
    lines.push_back(std::move(line));
    line.clear();
    open = false;
    // CR LF is one end, so A CR LF CR LF B gives "A", "" and "B".
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  // A text that closes with a line end gets no extra empty line.
  if (open && lines.size() < limit) lines.push_back(std::move(line));
  return lines;
}

}  // namespace editor
