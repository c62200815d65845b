// A world file from anywhere, read by the world editor: loaded, every board
// opened in turn, saved, and the saved file loaded again. Nothing may crash or
// touch memory it does not own, and a world the editor saved it must load.
#include <cstdlib>

#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "fuzz/editor_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  editor_fuzzing::Session &s = editor_fuzzing::TheSession();
  editor::Editor &e = s.NewEditor();
  editor::NewEditorWorld(e);
  s.WriteFile("FUZZ.OVV", data, size);
  std::string message;
  if (!editor::LoadWorldFile(e, "FUZZ.OVV", message)) return 0;
  for (int k = 0; k < e.boardTotal; ++k) {
    editor::StoreCurrentBoard(e);
    if (!editor::OpenBoard(e, k))
      std::abort();  // every record was checked when the world was loaded
  }
  if (!editor::SaveWorldFile(e, "SAVED.OVV", message))
    return 0;  // a board grown past its record by re-encoding is refused
  if (!editor::LoadWorldFile(e, "SAVED.OVV", message)) std::abort();
  return 0;
}
