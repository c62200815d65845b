// A font program from anywhere (a world's font, the test run's font): read,
// and when it reads, written as a font program and read back unchanged.
#include <cstdlib>

#include "editor/font/font_file.h"
#include "fuzz/editor_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  editor_fuzzing::Session &s = editor_fuzzing::TheSession();
  editor::Editor &e = s.NewEditor();
  s.WriteFile("FUZZ.COM", data, size);
  editor::FontString font{};
  std::string message;
  if (!editor::ReadFontProgram(e, "FUZZ.COM", font, message)) return 0;
  if (!editor::WriteFontProgram(e, "OUT.COM", font, message)) return 0;
  editor::FontString again{};
  if (!editor::ReadFontProgram(e, "OUT.COM", again, message) || again != font) std::abort();
  return 0;
}
