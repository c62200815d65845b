#pragma once
// What the world editor's fuzz targets share: a machine with nothing attached
// whose every wait is answered with Escape, a scratch folder as its DOS folder,
// and a fresh Editor for each input.
#include <cstdint>
#include <memory>
#include <string>

#include "editor/state/editor.h"
#include "pc/machine.h"

namespace editor_fuzzing {

struct Session {
  Session();
  ~Session();
  // A new editor on a clean folder.
  editor::Editor &NewEditor();
  void WriteFile(const std::string &name, const uint8_t *data, size_t size);

  std::string dir;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<editor::Editor> editor;
};

Session &TheSession();

}  // namespace editor_fuzzing
