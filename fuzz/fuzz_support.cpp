/*
 * Runs the game without a screen, on keys and virtual time handed in by a fuzz target. NewGame
 * rebuilds frontend, machine and game for each input, while the session and its scratch folder
 * live as long as the process. During play each wait feeds at most one key and uses up one tick.
 * When the ticks are gone the machine is asked to quit, and the quit handler throws TimeUp for the
 * target to catch.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/engine/boards.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"

namespace fuzzing {

void FuzzFrontend::Wait(pc::Machine& m, double) {
  // Counted even when a key is already queued: with idleLeft at 2, the third wait asks to quit.
  if (--idleLeft < 0) m.RequestQuit();
  if (m.keyboard.Available()) return;
  uint8_t k = 27;
  if (next < keys.size())
    k = keys[next++];
  else if (!fallback.empty())
    k = fallback[nextFallback++ % fallback.size()];
  // next has already moved on, so a 0 as the very last key is silent too.
  if (k == 0 && next >= keys.size()) return;
  // 0xBB is pushed as {0, 0x3B}.
  if (k & 0x80)
    m.keyboard.Push({0, static_cast<uint8_t>(k & 0x7F)});
  else
    m.keyboard.Push({k, 0});
}

Session::Session() {
  // Memory-backed when the machine has it: saves sync to disk, and a disk makes that slow.
  const char* base = std::getenv("TMPDIR");
  std::string root = base && *base ? base : "/tmp";
  if (!base && std::filesystem::is_directory("/dev/shm")) root = "/dev/shm";
  dir = root + "/ovvfuzz-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  // Printing from a window appends to a file in the scratch directory, never runs a command.
  ::unsetenv("OVV_PRINT_COMMAND");
}

void Session::Clean() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

Session::~Session() {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

game::Game& Session::NewGame(const std::vector<uint8_t>& keys, long idleTicks) {
  // The old game was built on the old machine, so it goes first.
  game.reset();
  auto fe = std::make_unique<FuzzFrontend>();
  // The machine takes ownership below; this pointer holds until the next NewGame.
  frontend = fe.get();
  frontend->keys = keys;
  frontend->idleLeft = idleTicks;
  machine = std::make_unique<pc::Machine>(std::move(fe));
  machine->dos.root = dir;
  // Whatever names an input makes up, nothing is written or deleted outside the scratch folder.
  machine->dos.fault = [](const std::string& op, const std::string& name) {
    // Reads pass whatever the path.
    if (op == "read") return 0;
    return name.find_first_of("/\\") == std::string::npos ? 0 : 5;
  };
  // A fixed seed lets an input replay the same way.
  machine->random.Seed(1);
  machine->onQuit = [](int) { throw TimeUp{}; };
  game = std::make_unique<game::Game>(*machine);
  game::InstallSound(*game);
  game::SetWindowArea(*game, 5, 3, 50, 18);
  game::NewWorld(*game);
  return *game;
}

void Session::WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

FileAndKeys SplitInput(const uint8_t* data, size_t size) {
  FileAndKeys in;
  if (size == 0) return in;
  // Ten bytes starting with 3 give 3 keys and 6 file bytes; starting with 200 they give 9 keys and
  // an empty file.
  const size_t keyCount = std::min<size_t>(data[0], size - 1);
  const size_t fileSize = size - 1 - keyCount;
  in.file.assign(data + 1, data + 1 + fileSize);
  in.keys.assign(data + 1 + fileSize, data + size);
  return in;
}

Session& TheSession() {
  static Session s;
  return s;
}

}  // namespace fuzzing
