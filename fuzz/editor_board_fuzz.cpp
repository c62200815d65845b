// A board file (an exported board, the standard board) from anywhere, read by
// the world editor both from the file and as a record. A board it reads it
// must write in a form that reads back to the same record.
#include <cstdlib>
#include <vector>

#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "fuzz/editor_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  editor_fuzzing::Session &s = editor_fuzzing::TheSession();
  editor::Editor &e = s.NewEditor();
  editor::NewEditorWorld(e);
  s.WriteFile("FUZZ.OVB", data, size);
  std::string message;
  editor::ReadBoardFile(e, "FUZZ.OVB", message);
  const std::vector<uint8_t> record(data, data + size);
  if (!editor::DecodeBoardRecord(e, record, message)) return 0;
  const std::vector<uint8_t> written = editor::EncodeBoardRecord(e);
  if (!editor::DecodeBoardRecord(e, written, message)) std::abort();
  if (editor::EncodeBoardRecord(e) != written) std::abort();
  editor::WriteBoardFile(e, "OUT.OVB", message);
  return 0;
}
