// VEKTO.CFG from anywhere: read, written back and read again.
#include <cstdlib>
#include <string>

#include "editor/core/startup.h"
#include "fuzz/editor_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  editor_fuzzing::Session &s = editor_fuzzing::TheSession();
  editor::Editor &e = s.NewEditor();
  s.WriteFile("VEKTO.CFG", data, size);
  editor::ReadConfig(e);
  const editor::EditorConfig read = e.config;
  // A name longer than its 12-character field is kept whole only as a bare board file's name.
  if (read.standardBoard.size() > 12 &&
      (read.standardBoard.size() > 255 ||
       read.standardBoard.find_first_of("/\\: ") != std::string::npos))
    std::abort();
  editor::WriteConfig(e);
  editor::ReadConfig(e);
  // What was read is what is read back.
  const editor::EditorConfig again = e.config;
  if (again.standardBoard != read.standardBoard || again.enterGrabs != read.enterGrabs ||
      again.worldNameIsFileName != read.worldNameIsFileName ||
      again.charForEmpty != read.charForEmpty || again.charForInvisible != read.charForInvisible)
    std::abort();
  return 0;
}
