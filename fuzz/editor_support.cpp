/*
 * Gives the editor's fuzz targets one session that lasts for the whole process. The constructor
 * makes the scratch folder and the machine once. NewEditor then empties that folder and builds a
 * new editor on the same machine, so files for an input have to be written after it.
 */
#include "fuzz/editor_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace editor_fuzzing {

namespace {

class EscapeFrontend : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine &) override {}
  void Present(pc::Machine &) override {}
  void Wait(pc::Machine &m, double) override {
    // Pushing only onto an empty queue keeps Escapes from piling up.
    if (!m.keyboard.Available()) m.keyboard.Push({27, 0});
  }
};

}  // namespace

Session::Session() {
  // Memory-backed when there is such a place: saves sync to disk.
  const char *base = std::getenv("TMPDIR");
  std::string root = base && *base ? base : "/tmp";
  // Only an unset TMPDIR leads here: one set to an empty string stays with /tmp.
  if (!base && std::filesystem::is_directory("/dev/shm")) root = "/dev/shm";
  // The process id keeps fuzzers running side by side out of each other's folders.
  dir = root + "/vektofuzz-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  machine = std::make_unique<pc::Machine>(std::make_unique<EscapeFrontend>());
  machine->dos.root = dir;
}

Session::~Session() {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

editor::Editor &Session::NewEditor() {
  std::error_code ec;
  for (const auto &entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
  // References from an earlier call die here.
  editor = std::make_unique<editor::Editor>(*machine);
  return *editor;
}

void Session::WriteFile(const std::string &name, const uint8_t *data, size_t size) {
  std::FILE *f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

Session &TheSession() {
  static Session session;
  return session;
}

}  // namespace editor_fuzzing
