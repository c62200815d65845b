// The file picker over a folder of large worlds: each entry's description is
// the world's name near the start of its file, and that is all the picker
// reads of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/dialogs/widgets.h"
#include "editor/state/editor.h"
#include "format/world_format.h"

namespace {

// Escape whenever the picker waits: each call lists the folder, draws the
// list once and returns.
class EscapeFrontend : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine &) override {}
  void Present(pc::Machine &) override {}
  void Wait(pc::Machine &m, double) override {
    if (!m.keyboard.Available()) m.keyboard.Push(pc::Key{27, 1});
  }
};

constexpr int kWorlds = 60;
constexpr std::uintmax_t kWorldBytes = std::uintmax_t{60} << 20;

// Sixty worlds of 60 MB each, sparse: the disk holds little of them, but
// a reader that takes a file whole reads every byte.
void BM_EditorFilePickerOverLargeWorlds(benchmark::State &state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vektopicker-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (int i = 0; i < kWorlds; ++i) {
    const std::filesystem::path file = dir / ("WORLD" + std::to_string(i) + ".OVV");
    std::vector<char> head(format::kWorldHeaderSize, 0);
    head[0] = head[1] = char(255);
    const std::string name = "World number " + std::to_string(i);
    head[format::kWorldNameAt] = static_cast<char>(name.size());
    std::copy(name.begin(), name.end(), head.begin() + format::kWorldNameAt + 1);
    std::ofstream(file, std::ios::binary).write(head.data(), static_cast<long>(head.size()));
    std::filesystem::resize_file(file, kWorldBytes);
  }
  pc::Machine machine(std::make_unique<EscapeFrontend>());
  machine.dos.root = dir.string();
  editor::Editor e(machine);
  for (auto _ : state) benchmark::DoNotOptimize(editor::FilePicker(e, "*.OVV"));
  state.counters["files"] = kWorlds;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_EditorFilePickerOverLargeWorlds)->Unit(benchmark::kMillisecond);

}  // namespace
