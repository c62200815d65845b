// The hand-over files of a test run as the editor finds them when it comes
// back: a note and a font program of any content beside a test world.
#include <string>

#include "editor/core/test_run.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "fuzz/editor_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  editor_fuzzing::Session &s = editor_fuzzing::TheSession();
  editor::Editor &e = s.NewEditor();
  editor::NewEditorWorld(e);
  std::string message;
  if (!editor::SaveWorldFile(e, "~$TEST$~.OVV", message)) return 0;
  // The first part of the input is the note, the rest the font program.
  size_t split = size;
  for (size_t i = 0; i < size; ++i)
    if (data[i] == 0xFF) {
      split = i;
      break;
    }
  s.WriteFile("~$TEST$~.VKR", data, split);
  if (split < size) s.WriteFile("~$TEST$~.COM", data + split + 1, size - split - 1);
  editor::LoadWorldFile(e, "~$TEST$~.OVV", message);
  e.worldFileName = "~$TEST$~.OVV";
  editor::ResumeAfterTest(e);
  return 0;
}
