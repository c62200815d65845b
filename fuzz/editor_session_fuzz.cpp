// The whole world editor on a world from anywhere and any keys: the world is
// loaded into a fresh editor as at start-up, then the main loop runs on the
// keys, one given whenever the editor waits, until they run out. Every dialog
// the keys reach is in play, and every file it writes lands in a scratch
// folder, where the same session may read it back.
//
// One input: two bytes (little-endian) with the number of keys at its end, the
// world file (none: a new world), then the keys, a byte each (see StepOf).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/board_view.h"
#include "editor/core/main_loop.h"
#include "editor/core/startup.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "editor/font/font_file.h"
#include "editor/state/editor.h"
#include "pc/machine.h"

namespace {

// Thrown by the machine when the editor waits and no key is left.
struct OutOfKeys {};

// Ticks the editor may wait with a key in its queue that it does not read
// (about ten minutes): longer is a hang.
constexpr int kStallTicks = 12000;
const char kWorldFile[] = "FUZZ.OVV";
const char kTestWorld[] = "~$TEST$~.OVV";
const char kTestNotes[] = "~$TEST$~.VKR";
const char *const kFileNames[] = {kWorldFile, "FUZZ.OVB", "FUZZ.TXT", "FUZZ.COM", "FUZZ.OVL"};

enum class Act { Key, ShiftDown, ShiftUp, Pause };
struct Step {
  Act act = Act::Key;
  pc::Key key;
  bool left = true;
};

// Bytes 0x80 and up: the extended keys the editor reads, the Shift make and
// break codes it follows on port 60h, and a pause (time passing without a
// key). Bytes past the table and below 0x80 are characters.
const Step kHighSteps[] = {
    {Act::Key, {0, pc::scan::F1}},
    {Act::Key, {0, pc::scan::F2}},
    {Act::Key, {0, pc::scan::F3}},
    {Act::Key, {0, pc::scan::F4}},
    {Act::Key, {0, pc::scan::F5}},
    {Act::Key, {0, pc::scan::F6}},
    {Act::Key, {0, pc::scan::F7}},
    {Act::Key, {0, pc::scan::F8}},
    {Act::Key, {0, pc::scan::F9}},
    {Act::Key, {0, pc::scan::F10}},
    {Act::Key, {0, pc::scan::Up}},
    {Act::Key, {0, pc::scan::Down}},
    {Act::Key, {0, pc::scan::Left}},
    {Act::Key, {0, pc::scan::Right}},
    {Act::Key, {0, pc::scan::Home}},
    {Act::Key, {0, pc::scan::End}},
    {Act::Key, {0, pc::scan::PgUp}},
    {Act::Key, {0, pc::scan::PgDn}},
    {Act::Key, {0, pc::scan::Ins}},
    {Act::Key, {0, pc::scan::Del}},
    {Act::Key, {0, editor::scan::AltUp}},
    {Act::Key, {0, editor::scan::AltDown}},
    {Act::Key, {0, editor::scan::AltLeft}},
    {Act::Key, {0, editor::scan::AltRight}},
    {Act::Key, {0, editor::scan::AltC}},
    {Act::Key, {0, editor::scan::AltX}},
    {Act::Key, {0, editor::scan::AltT}},
    {Act::Key, {0, 15}},  // Shift+Tab
    {Act::ShiftDown, {}, true},
    {Act::ShiftUp, {}, true},
    {Act::ShiftDown, {}, false},
    {Act::ShiftUp, {}, false},
    {Act::Pause, {}, true},
};
constexpr size_t kHighStepCount = sizeof kHighSteps / sizeof kHighSteps[0];
constexpr int kPauseTicks = 10;

Step StepOf(uint8_t b) {
  if (b >= 0x80 && b - 0x80u < kHighStepCount) return kHighSteps[b - 0x80];
  Step s;
  s.key = {b, 0};  // 0 is an extended key with no scan code
  return s;
}

class KeysFrontend : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine &) override {}
  void Present(pc::Machine &) override {}
  void Wait(pc::Machine &m, double) override {
    if (m.keyboard.Available()) {
      if (++stalled_ > kStallTicks) {
        std::fprintf(stderr, "The editor waits without reading its keys\n");
        std::abort();
      }
      return;
    }
    stalled_ = 0;
    if (pause_ > 0) {
      --pause_;
      return;
    }
    while (!steps.empty()) {
      const Step s = steps.front();
      steps.pop_front();
      switch (s.act) {
        case Act::Key: m.keyboard.Push(s.key); return;
        case Act::Pause: pause_ = kPauseTicks; return;
        case Act::ShiftDown:
        case Act::ShiftUp: m.keyboard.ShiftEvent(s.left, s.act == Act::ShiftDown); break;
      }
    }
    m.RequestQuit();
  }

  std::deque<Step> steps;

 private:
  int stalled_ = 0;
  int pause_ = 0;
};

std::vector<uint8_t> ReadWhole(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files an editor finds beside a world: the installed data the build
// makes (next to this program's folder, as for the installed editor).
struct Data {
  Data() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto share = exe.parent_path().parent_path() / "share";
    dataDir = (share / "ovvek").string();
    library = ReadWhole(share / "vekto" / "STARTER.OVL");
    const char *base = std::getenv("TMPDIR");
    std::string root = base && *base ? base : "/tmp";
    if (!base && std::filesystem::is_directory("/dev/shm")) root = "/dev/shm";
    scratch = root + "/vekto-session-" + std::to_string(::getpid());
    std::filesystem::create_directories(scratch);
  }
  ~Data() {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }
  std::string dataDir, scratch;
  std::vector<uint8_t> library;
};

Data &TheData() {
  static Data data;
  return data;
}

void WriteScratch(const Data &d, const char *name, const uint8_t *bytes, size_t size) {
  std::ofstream out(d.scratch + "/" + name, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes), static_cast<std::streamsize>(size));
}

void EmptyScratch(const Data &d) {
  std::error_code ec;
  for (const auto &entry : std::filesystem::directory_iterator(d.scratch, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

// Names with a folder in them would reach outside the scratch folder: refused
// as a read-only disk would refuse them.
int KeepInScratch(const std::string &op, const std::string &name) {
  if (op == "read") return 0;
  return name.find_first_of("/\\") == std::string::npos ? 0 : pc::doserr::AccessDenied;
}

// The editor as it starts on the world file (a new world when there is none
// or it cannot be read), then its main loop.
void Run(editor::Editor &e, bool worldGiven) {
  e.session.dataDir = TheData().dataDir;
  editor::ReadStandardFont(e);
  std::string message;
  if (worldGiven) {
    e.worldFileName = kWorldFile;
    if (!editor::LoadWorldFile(e, kWorldFile, message)) editor::NewEditorWorld(e);
  } else {
    editor::NewEditorWorld(e);
  }
  editor::StoreCurrentBoard(e);
  pc::TextScreen &s = e.machine.screen;
  s.columns = 80;
  s.cursorVisible = false;
  editor::DrawBoardView(e);
  editor::ShowWorkPage(e);
  e.loop.lastPassSeconds = editor::SecondsOfDay(e);
  while (editor::MainLoopPass(e)) {
  }
  editor::ExitEditor(e);
}

void Show(const editor::Editor &e) {
  const pc::TextScreen &s = e.machine.screen;
  std::fprintf(stderr, "boards %d, board %d, stats %d, world %s\n", e.boardTotal,
               e.currentBoardIndex, e.board.statTotal, e.worldFileName.c_str());
  for (int row = 0; row < pc::TextScreen::kRows; ++row) {
    std::string line;
    for (int col = 0; col < pc::TextScreen::kColumns; ++col) {
      const uint8_t c = s.Char(col, row, s.visiblePage);
      line += c >= 32 && c < 127 ? static_cast<char>(c) : c == 0 ? ' ' : '.';
    }
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  const size_t keys = std::min<size_t>(data[0] | data[1] << 8, size - 2);
  const uint8_t *world = data + 2;
  const size_t worldSize = size - 2 - keys;
  const uint8_t *keyBytes = world + worldSize;

  Data &d = TheData();
  EmptyScratch(d);
  auto frontend = std::make_unique<KeysFrontend>();
  for (size_t k = 0; k < keys; ++k) frontend->steps.push_back(StepOf(keyBytes[k]));
  pc::Machine m(std::move(frontend));
  m.onQuit = [](int) { throw OutOfKeys{}; };
  m.dos.root = d.scratch;
  m.dos.fault = KeepInScratch;
  if (!d.library.empty()) WriteScratch(d, "STARTER.OVL", d.library.data(), d.library.size());
  // The file is also there as every other kind of file a picker offers, so
  // that the board, program, font and library readers meet it too.
  if (worldSize > 0)
    for (const char *name : kFileNames) WriteScratch(d, name, world, worldSize);
  auto e = std::make_unique<editor::Editor>(m);
  try {
    Run(*e, worldSize > 0);
    // A test run (Alt+T) hands the world to the launcher, which plays it and
    // starts the editor again on the test world: so does the session, on the
    // keys that are left.
    while (m.dos.Exists(kTestNotes) && m.dos.Exists(kTestWorld)) {
      e = std::make_unique<editor::Editor>(m);
      e->session.dataDir = d.dataDir;
      editor::StartEditor(*e, std::string("&") + kTestWorld);
    }
  } catch (const OutOfKeys &) {
  }
  // For a look at where an input ends: OVV_SESSION_SHOW=1 prints the screen.
  if (std::getenv("OVV_SESSION_SHOW")) Show(*e);
  return 0;
}
