// An object library from anywhere: read, every object turned into its stat text, and one picked
// in the list with keys taken from the input's first bytes, ending with Enter or Escape.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "editor/dialogs/object_library.h"

namespace {

constexpr int kMaxKeys = 14;

pc::Key KeyOf(uint8_t b) {
  static const pc::Key kKeys[] = {{0, pc::scan::Up},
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
  const std::vector<uint8_t> file(data + fileAt, data + size);
  const auto objects = editor::ParseLibrary(file);
  if (objects.size() > editor::kMaxLibraryObjects) std::abort();
  for (const auto& o : objects) {
    const editor::StatBytes s = editor::LibraryStat(o);
    constexpr size_t kRecord = editor::kStatRecordBytes;
    if (s.size() < kRecord || s.size() - kRecord > editor::kMaxProgramBytes) std::abort();
    if (editor::StatWord(s, editor::stat::ProgramLength) !=
        static_cast<int16_t>(s.size() - kRecord))
      std::abort();
  }

  pc::Machine m(nullptr);
  editor::Editor e(m);
  for (size_t k = 0; k < keys; ++k) m.keyboard.Push(KeyOf(data[1 + k]));
  m.keyboard.Push({static_cast<uint8_t>(size % 2 ? 13 : 27), 0});
  // The picker reads its file through the machine's folder: give it the input there.
  const char* dir = std::getenv("TMPDIR");
  m.dos.root = dir && *dir ? dir : "/tmp";
  const std::string name = "fuzz-library-" + std::to_string(::getpid()) + ".OVL";
  if (!m.dos.ReplaceFile(name, file)) return 0;
  editor::PickFromLibrary(e, name);
  m.dos.Delete(name);
  if (m.keyboard.Available()) std::abort();
  return 0;
}
