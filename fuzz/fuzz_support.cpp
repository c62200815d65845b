#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/world/world.h"

namespace fuzzing {

void FuzzFrontend::Wait(pc::Machine& m, double) {
  if (--idleLeft < 0) m.RequestQuit();
  if (m.keyboard.Available()) return;
  if (next < keys.size()) {
    const uint8_t k = keys[next++];
    if (k & 0x80)
      m.keyboard.Push({0, static_cast<uint8_t>(k & 0x7F)});
    else
      m.keyboard.Push({k, 0});
    return;
  }
  m.keyboard.Push({27, 0});
}

Session::Session() {
  // Memory-backed when the machine has it: saves sync to disk, and a disk makes that slow.
  const char* base = std::getenv("TMPDIR");
  std::string root = base && *base ? base : "/tmp";
  if (!base && std::filesystem::is_directory("/dev/shm")) root = "/dev/shm";
  dir = root + "/ovvfuzz-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
}

Session::~Session() {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

game::Game& Session::NewGame(const std::vector<uint8_t>& keys, long idleTicks) {
  game.reset();
  auto fe = std::make_unique<FuzzFrontend>();
  frontend = fe.get();
  frontend->keys = keys;
  frontend->idleLeft = idleTicks;
  machine = std::make_unique<pc::Machine>(std::move(fe));
  machine->dos.root = dir;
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

Session& TheSession() {
  static Session s;
  return s;
}

}  // namespace fuzzing
