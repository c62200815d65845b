/*
 * Sets up a game without a display for the tools and fills it from the bytes of a world file. A
 * QuietGame starts with a new world, which InstallWorld then replaces if the bytes can be read.
 * The text helpers turn the game's code page 437 strings into UTF-8 for messages.
 */
#include "tools/author/quiet_game.h"

#include <algorithm>

#include "game/engine/boards.h"
#include "game/engine/world_file.h"
#include "game/world/file_format.h"
#include "pc/cp437.h"

namespace author {

// The struct declares machine before game, so it is ready when the game is built on it and is
// destroyed after it.
QuietGame::QuietGame() : machine(nullptr), game(std::make_unique<game::Game>(machine)) {
  // The fixed numbers make every reading and drawing come out the same each time.
  machine.random.Seed(1);
  game->settings.programName = "ovvworld";
  game::NewWorld(*game);
}

// The bytes are parsed into a separate WorldFile first, so a refused file leaves the game as it
// was. The reason is only written on failure.
bool InstallWorld(game::Game& g, const std::vector<uint8_t>& bytes, std::string& why) {
  game::WorldFile file;
  int boardsBegun = 0;
  const game::WorldFileError error =
      game::ParseWorldBytes(bytes, false, file, [&boardsBegun] { ++boardsBegun; });
  // Boards count from 0, so the one being read is one less than the number begun: after three,
  // "board 2".
  const std::string board = "board " + std::to_string(boardsBegun - 1);
  switch (error) {
    case game::WorldFileError::None: break;
    case game::WorldFileError::Truncated:
      why = boardsBegun == 0 ? "the file is shorter than a world's 512-byte header"
                             : "the file ends inside " + board;
      return false;
    case game::WorldFileError::Incompatible:
      why = "this is no world file (the game says \"This file isn't compatible!\")";
      return false;
    case game::WorldFileError::TooManyBoards:
      why = "the header counts more than the 101 boards a world can hold";
      return false;
    case game::WorldFileError::BadBoard:
      why = board + " is damaged: its record breaks the board format";
      return false;
  }
  game::InstallWorld(g, file, "");
  return true;
}

std::string Utf8(const std::string& cp437) {
  std::string out;
  // The cast matters where char is signed: a byte such as 0x81 would otherwise be a negative index
  // into the table.
  for (const char c : cp437) pc::AppendUtf8(out, pc::kCp437[static_cast<uint8_t>(c)]);
  return out;
}

std::string TitleText(const game::Game& g) { return Utf8(g.world.board.title.str()); }

}  // namespace author
