// VEKTO.CFG from anywhere: read, written back and read again.
#include <cstdlib>

#include "editor/core/commands.h"
#include "fuzz/editor_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  editor_fuzzing::Session &s = editor_fuzzing::TheSession();
  editor::Editor &e = s.NewEditor();
  s.WriteFile("VEKTO.CFG", data, size);
  editor::ReadConfig(e);
  const editor::EditorConfig read = e.config;
  if (read.standardBoard.size() > 12) std::abort();  // the field holds twelve characters
  editor::WriteConfig(e);
  editor::ReadConfig(e);
  return 0;
}
