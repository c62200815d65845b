// What a test run carries across, as the editor finds it when it comes back:
// the state in the launcher's folder beside a test run's hand-over files, or
// the history of undo alone, taken back and then undone and redone. The first
// byte chooses. The editor first makes the edits the corpus was taken from,
// and an input's check sum (state) or fingerprint (history) is made good, so
// that what follows them is read.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "editor/core/main_loop.h"
#include "editor/core/test_run.h"
#include "editor/core/undo.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "fuzz/editor_support.h"

namespace {

// Of the history: the fingerprint follows the magic and the format byte.
constexpr size_t kFingerprintAt = 5, kFingerprintBytes = 8;

// The corpus's edits: a wall, grabbed into slot 2 and plotted below, a fill
// taken back.
const pc::Key kEdits[] = {
    {0, pc::scan::Right}, {' ', 0}, {'2', 0}, {'g', 0}, {0, pc::scan::Down}, {' ', 0},
    {0, pc::scan::Down},  {'x', 0}, {26, 0}};

uint64_t CheckSum(const std::vector<uint8_t> &bytes) {
  return common::Fnv1a(common::kFnvStart, bytes.data(), bytes.size());
}

const std::string &CarryFolder(const editor_fuzzing::Session &s) {
  static const std::string folder = [&s] {
    const std::string f = s.dir + "-carried";
    ::mkdir(f.c_str(), 0700);
    ::setenv(editor::kTestRunFolderVariable, f.c_str(), 1);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  editor_fuzzing::Session &s = editor_fuzzing::TheSession();
  const std::string &folder = CarryFolder(s);
  editor::Editor &e = s.NewEditor();
  editor::NewEditorWorld(e);
  e.worldFileName = "MINE.OVV";
  std::vector<uint8_t> input(data + 1, data + size);
  if (data[0] & 1) {
    for (const pc::Key &k : kEdits) {
      s.machine->keyboard.Push(k);
      editor::MainLoopPass(e);
    }
    const std::vector<uint8_t> good = editor::UndoHistoryBytes(e);
    if (input.size() >= kFingerprintAt + kFingerprintBytes)
      std::copy_n(good.begin() + kFingerprintAt, kFingerprintBytes, input.begin() + kFingerprintAt);
    if (!editor::RestoreUndoHistory(e, input)) return 0;
    for (int i = 0; i < 4; ++i) editor::UndoChange(e);
    for (int i = 0; i < 6; ++i) editor::RedoChange(e);
    return 0;
  }
  std::string message;
  if (!editor::SaveWorldFile(e, "~$TEST$~.OVV", message)) return 0;
  const std::string notes = "0\r\nMINE\r\nMINE.OVV\r\n";
  s.WriteFile("~$TEST$~.VKR", reinterpret_cast<const uint8_t *>(notes.data()), notes.size());
  const uint64_t sum = CheckSum(input);
  for (int i = 0; i < 8; ++i) input.push_back(static_cast<uint8_t>(sum >> (8 * i)));
  const std::string state = folder + "/" + editor::kTestRunCarriedFile;
  if (std::FILE *f = std::fopen(state.c_str(), "wb")) {
    std::fwrite(input.data(), 1, input.size(), f);
    std::fclose(f);
  }
  editor::LoadWorldFile(e, "~$TEST$~.OVV", message);
  e.worldFileName = "~$TEST$~.OVV";
  const editor::TestRunReturn back = editor::TakeUpTestRun(e, "~$TEST$~.OVV");
  editor::SettleAfterTest(e, back);
  return 0;
}
