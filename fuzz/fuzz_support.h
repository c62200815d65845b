#pragma once
// What every game fuzz target shares: a headless machine whose keys come from the fuzz input
// (Escape once they run out, so every window and prompt closes), a scratch directory for the
// files under test, and a fresh Game for each input.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "pc/machine.h"

namespace fuzzing {

// Thrown (and caught by the target) when an input has used up its virtual time.
struct TimeUp {};

class FuzzFrontend : public pc::Frontend {
 public:
  bool RealTime() const override { return false; }
  void Pump(pc::Machine&) override {}
  void Present(pc::Machine&) override {}
  void Wait(pc::Machine& m, double) override;

  std::vector<uint8_t> keys;  // a byte each: a character, or with bit 7 an extended key
  size_t next = 0;
  // Sent in turn once the keys run out: Escape closes every window and prompt; a target whose
  // prompts ask before leaving adds the answer. A 0 sends nothing: the program runs on untouched.
  std::vector<uint8_t> fallback = {27};
  size_t nextFallback = 0;
  long idleLeft = 0;  // virtual ticks this input may wait in all
};

struct Session {
  Session();
  ~Session();
  // A new game on a clean machine; keys feed the frontend, idleTicks bounds the run.
  game::Game& NewGame(const std::vector<uint8_t>& keys, long idleTicks);
  // Writes a file into the scratch directory (which the game's DOS layer uses as its folder).
  void WriteFile(const std::string& name, const uint8_t* data, size_t size);
  // Empties the scratch directory, so nothing one input wrote is seen by the next.
  void Clean();

  std::string dir;
  FuzzFrontend* frontend = nullptr;
  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<game::Game> game;
};

Session& TheSession();

// An input in the shape most targets share: the first byte says how many of the last bytes are
// keys; what lies between is the file under test.
struct FileAndKeys {
  std::vector<uint8_t> file;
  std::vector<uint8_t> keys;
};
FileAndKeys SplitInput(const uint8_t* data, size_t size);

}  // namespace fuzzing
