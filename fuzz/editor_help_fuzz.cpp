// A help file from anywhere: read, then walked in the viewer with keys taken from the input's
// first bytes (a count, then that many keys), ending with Escape.
#include <cstdlib>
#include <memory>

#include "editor/program/help_viewer.h"

namespace {

constexpr int kMaxKeys = 14;  // the key queue holds 15, Escape included

pc::Key KeyOf(uint8_t b) {
  static const pc::Key kKeys[] = {{13, 0},
                                  {' ', 0},
                                  {0, pc::scan::Up},
                                  {0, pc::scan::Down},
                                  {0, pc::scan::PgUp},
                                  {0, pc::scan::PgDn},
                                  {0, pc::scan::Home},
                                  {0, pc::scan::End},
                                  {'x', 0}};
  return kKeys[b % (sizeof kKeys / sizeof kKeys[0])];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t keys = size > 0 ? std::min<size_t>(data[0] % (kMaxKeys + 1), size - 1) : 0;
  const size_t fileAt = size > 0 ? 1 + keys : 0;
  const editor::HelpText text =
      editor::ParseHelpText(std::vector<uint8_t>(data + fileAt, data + size));
  if (text.lines.size() > 2049 || text.labels.size() > 1025) std::abort();
  for (const auto& label : text.labels)
    if (label.line < 0 || label.line > static_cast<int>(text.lines.size())) std::abort();

  pc::Machine m(nullptr);
  editor::Editor e(m);
  for (size_t k = 0; k < keys; ++k) m.keyboard.Push(KeyOf(data[1 + k]));
  m.keyboard.Push({27, 0});
  editor::ShowHelp(e, text);
  if (m.keyboard.Available()) std::abort();  // every key was read, Escape last
  return 0;
}
