#pragma once
// The game itself, on a machine with no display and no keys: the authors' tools read, check and
// draw worlds with it, so that what they say is what the game does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "pc/machine.h"

namespace author {

struct QuietGame {
  QuietGame();
  QuietGame(const QuietGame&) = delete;
  QuietGame& operator=(const QuietGame&) = delete;

  pc::Machine machine;
  std::unique_ptr<game::Game> game;  // large: kept off the stack
};

// Puts the bytes of a world file into the game as loading it would, read by the game's own
// reader: every board block, the world's info and its starting board current. False, with the
// reason in words, when the game would refuse the file.
bool InstallWorld(game::Game& g, const std::vector<uint8_t>& bytes, std::string& why);

// A board's title as UTF-8 (titles are code page 437).
std::string TitleText(const game::Game& g);
std::string Utf8(const std::string& cp437);

}  // namespace author
