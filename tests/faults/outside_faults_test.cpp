// Faults from outside the program: a disk that refuses a write, a full disk, a read-only or a
// vanished folder, a world that cannot be read. Every save keeps the file it would have replaced,
// says so in the error window and lets the program go on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/editor/editor.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/high_scores.h"
#include "game/engine/startup.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/platform/text_window.h"
#include "game/world/file_format.h"
#include "pc/keyboard.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;

// Keys one at a time. kErrorEscape stands for the Escape that closes the disk error window: it is
// sent once that window is on the screen (or, if it never comes, after a while, and noted).
constexpr uint8_t kErrorEscape = 0xFF;

class Frontend : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override {}
  void Present(pc::Machine&) override {}
  void Wait(pc::Machine& m, double) override {
    if (m.keyboard.Available()) return;
    if (keys.empty()) {
      if (++idle > 2000) m.RequestQuit();
      return;
    }
    pc::Key k = keys.front();
    if (k.ascii == kErrorEscape) {
      const bool shown =
          testing_support::ScreenText(m.screen).find("Error # ") != std::string::npos;
      if (!shown && ++waited < 500) return;
      sawErrorWindow = shown;
      if (shown) errorScreen = testing_support::ScreenText(m.screen);
      waited = 0;
      k = {27, 0};
    }
    m.keyboard.Push(k);
    keys.pop_front();
  }
  std::deque<pc::Key> keys;
  bool sawErrorWindow = false;
  std::string errorScreen;  // the screen with the error window on it
  int idle = 0, waited = 0;
};

struct OutOfKeys {};

std::vector<uint8_t> ReadAll(const fs::path& p) {
  const std::string bytes = testing_support::Slurp(p);
  return {bytes.begin(), bytes.end()};
}

void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

class OutsideFaults : public ::testing::Test {
 protected:
  OutsideFaults() {
    auto fe = std::make_unique<Frontend>();
    frontend = fe.get();
    machine = std::make_unique<pc::Machine>(std::move(fe));
    machine->onQuit = [](int) { throw OutOfKeys{}; };
    machine->dos.root = dir.string();
    g = std::make_unique<game::Game>(*machine);
    game::SetWindowArea(*g, 5, 3, 50, 18);
    game::NewWorld(*g);
  }

 public:
  void Type(const std::string& text) {
    for (char c : text) frontend->keys.push_back({static_cast<uint8_t>(c), 0});
  }
  // The error window is expected here, and leaves with Escape.
  void ErrorWindow() { frontend->keys.push_back({kErrorEscape, 0}); }
  void Extended(uint8_t scan) { frontend->keys.push_back({0, scan}); }

  const testing_support::ScratchDir scratch{"ovvfault_save"};
  const fs::path& dir = scratch.path;
  Frontend* frontend = nullptr;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<game::Game> g;
};

// Each way a save can be refused, installed on a game whose folder already holds the old file.
struct Fault {
  const char* name;
  // False when this machine cannot show the fault (a read-only folder does not stop root).
  std::function<bool(pc::Dos&, const fs::path&, const char* file)> install;
  const char* says;  // what the error window tells of it
};

const Fault kFaults[] = {
    {"write refused",
     [](pc::Dos& dos, const fs::path&, const char*) {
       dos.fault = [](const std::string& op, const std::string&) {
         return op == "write" ? pc::doserr::WriteFault : 0;
       };
       return true;
     },
     "Cannot write KEEP."},
    {"disk full",
     [](pc::Dos& dos, const fs::path&, const char*) {
       dos.diskFreeBytes = 3;
       return true;
     },
     "No room on disk for KEEP."},
    {"read-only folder",
     [](pc::Dos&, const fs::path& dir, const char*) {
       fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
       const std::string probe = (dir / "probe").string();
       if (std::FILE* f = std::fopen(probe.c_str(), "wb")) {
         std::fclose(f);
         std::remove(probe.c_str());
         return false;
       }
       return true;
     },
     "Cannot create a file beside KEEP."},
    // The user marked the file read-only: it is refused, to the superuser too.
    {"read-only file",
     [](pc::Dos&, const fs::path& dir, const char* file) {
       fs::permissions(dir / file,
                       fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       return true;
     },
     " is read-only"},
};

// The saving operations a user reaches, each writing the file `file` with scripted keys.
struct Save {
  const char* name;
  const char* file;
  std::function<void(OutsideFaults&)> run;
};

class SavesUnderFaults : public OutsideFaults {
 protected:
  void Check(const Save& save, const Fault& fault) {
    SCOPED_TRACE(std::string(save.name) + ", " + fault.name);
    WriteAll(dir / save.file, "the old file");
    if (!fault.install(machine->dos, dir, save.file)) {
      std::cout << "  (" << fault.name << " cannot be shown here: skipped for " << save.name
                << ")\n";
      return;
    }
    frontend->sawErrorWindow = false;
    bool ranOut = false;
    try {
      save.run(*this);
    } catch (const OutOfKeys&) {
      ranOut = true;
    }
    EXPECT_FALSE(ranOut) << "the program waited for more than the save and its error window";
    EXPECT_TRUE(frontend->sawErrorWindow);
    EXPECT_NE(frontend->errorScreen.find(fault.says), std::string::npos) << frontend->errorScreen;
    EXPECT_TRUE(frontend->keys.empty()) << "the error window took its Escape";
    std::string old;
    for (uint8_t b : ReadAll(dir / save.file)) old += static_cast<char>(b);
    EXPECT_EQ(old, "the old file");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{save.file}) << "no partial or temporary file is left";
  }
};

const Save kSaves[] = {
    {"saving a world", "KEEP.OVV",
     [](OutsideFaults& t) {
       t.ErrorWindow();
       game::SaveWorld(*t.g, "KEEP", ".OVV");
     }},
    {"saving a game under a typed name", "KEEP.OVS",
     [](OutsideFaults& t) {
       std::string name = "SAVED";
       t.Type("KEEP\r");
       t.ErrorWindow();
       game::SaveWorldAs(*t.g, "Save game:", name, ".OVS");
     }},
    {"exporting a board", "KEEP.OVB",
     [](OutsideFaults& t) {
       t.Type("\rKEEP\r");  // Export (the first choice), the name
       t.ErrorWindow();
       game::TransferBoard(*t.g);
     }},
    {"saving a text file", "KEEP.TXT",
     [](OutsideFaults& t) {
       game::TextWindow window;
       game::InitWindow(window);
       game::AddLine(window, "new text");
       t.ErrorWindow();
       game::SaveTextFile(*t.g, "KEEP.TXT", window);
     }},
    {"saving a high score", "KEEP.OH",
     [](OutsideFaults& t) {
       t.g->world.info.worldName = "KEEP";
       t.Type("Ann\r");
       t.ErrorWindow();
       game::NewHighScore(*t.g, 100);
     }},
};

TEST_F(SavesUnderFaults, EverySaveKeepsTheOldFileAndShowsTheError) {
  for (const Save& save : kSaves) {
    for (const Fault& fault : kFaults) {
      // A fresh folder and game for each pairing.
      machine->dos.fault = nullptr;
      machine->dos.diskFreeBytes = -1;
      fs::permissions(dir, fs::perms::owner_all);
      fs::remove_all(dir);
      fs::create_directories(dir);
      game::NewWorld(*g);
      Check(save, fault);
      fs::permissions(dir, fs::perms::owner_all);
    }
  }
}

TEST_F(OutsideFaults, SavingIntoAVanishedFolderReportsItAndCreatesNothing) {
  const fs::path gone = dir / "gone";
  machine->dos.root = gone.string();
  for (const Save& save : kSaves) {
    SCOPED_TRACE(save.name);
    game::NewWorld(*g);
    frontend->sawErrorWindow = false;
    bool ranOut = false;
    try {
      save.run(*this);
    } catch (const OutOfKeys&) {
      ranOut = true;
    }
    EXPECT_FALSE(ranOut);
    EXPECT_TRUE(frontend->sawErrorWindow);
    EXPECT_NE(machine->dos.lastError, 0);
    EXPECT_FALSE(fs::exists(gone));
  }
}

TEST_F(OutsideFaults, ASaveThatWorksAfterAFailureWritesTheNewFile) {
  machine->dos.diskFreeBytes = 3;
  ErrorWindow();
  game::SaveWorld(*g, "KEEP", ".OVV");
  ASSERT_FALSE(fs::exists(dir / "KEEP.OVV"));
  machine->dos.diskFreeBytes = -1;
  game::SaveWorld(*g, "KEEP", ".OVV");
  game::WorldFile parsed;
  EXPECT_EQ(game::ParseWorldBytes(ReadAll(dir / "KEEP.OVV"), false, parsed),
            game::WorldFileError::None);
}

// A file far larger than any the game reads (here sparse, so it costs no disk) is refused by
// every reader rather than taken into memory whole.
TEST_F(OutsideFaults, AFileTooLargeToReadIsRefusedByEveryReader) {
  for (const char* name : {"HUGE.OVV", "HUGE.OVB", "HUGE.HLP", ".OH"}) {
    std::ofstream(dir / name, std::ios::binary) << "x";
    fs::resize_file(dir / name, static_cast<uintmax_t>(pc::Dos::kMaxReadBytes) + 1);
  }
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(machine->dos.ReadFile("HUGE.OVV", bytes));
  EXPECT_EQ(machine->dos.lastError, pc::doserr::InsufficientMemory);
  EXPECT_TRUE(bytes.empty());

  g->world.board.title = "Kept";
  ErrorWindow();
  EXPECT_FALSE(game::LoadWorld(*g, "HUGE", ".OVV", false));
  EXPECT_TRUE(frontend->sawErrorWindow);
  EXPECT_EQ(g->world.board.title.str(), "Kept");

  game::TextWindow window;
  game::LoadTextFile(*g, "*HUGE.HLP", window);
  EXPECT_EQ(window.lineCount, 0);

  g->world.info.worldName = "";
  game::LoadHighScores(*g);
  EXPECT_EQ(g->highScores.entries[0].score, -1);
}

// The program started on a world it cannot read comes up on its title screen with a new world.
TEST(UnreadableStartWorld, TheProgramRunsOnWithANewWorld) {
  const testing_support::ScratchDir scratch("ovvfault_start");
  const fs::path& dir = scratch.path;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool readFault;
  };
  std::vector<uint8_t> truncated(600, 0);
  truncated[0] = 0xFF;
  truncated[1] = 0xFF;
  truncated[2] = 5;  // five boards promised, none there
  const Case cases[] = {
      {"truncated", truncated, false},
      {"incompatible", {0x00, 0x80, 1, 2, 3}, false},
      {"empty", {}, false},
      {"unreadable", truncated, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    WriteAll(dir / "ovv.cfg", "BROKEN\r\n");
    {
      std::ofstream out(dir / "BROKEN.OVV", std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()),
                static_cast<std::streamsize>(c.bytes.size()));
    }
    auto fe = std::make_unique<Frontend>();
    Frontend& script = *fe;
    pc::Machine machine(std::move(fe));
    machine.onQuit = [](int) { throw OutOfKeys{}; };
    machine.dos.root = dir.string();
    if (c.readFault)
      machine.dos.fault = [](const std::string& op, const std::string& name) {
        return op == "read" && name.find("BROKEN") != std::string::npos ? pc::doserr::ReadFault : 0;
      };
    game::Game g(machine);
    g.resources.dataDir = dir.string();
    // Keyboard, colour; the error window (if any) takes an Escape, the title screen's quit prompt
    // the next Escape and 'y'.
    for (char k : {'k', 'c', '\x1b', '\x1b', 'y', '\x1b', 'y'})
      script.keys.push_back({static_cast<uint8_t>(k), 0});
    int code = -1;
    ASSERT_NO_THROW(code = game::RunGameProgram(g, {}));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(g.world.boardCount, 0);
    EXPECT_EQ(g.world.info.worldName.str(), "");
    EXPECT_NE(g.world.board.title.str(), "") << "the new world's title board";
  }
}

}  // namespace
