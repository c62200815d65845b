// A board file from anywhere: read as the world reader reads a board record, expanded, packed
// again (which must give a block the reader accepts and that expands to the same board), then
// imported through the editor's Transfer dialog, exported again (the file written must read
// back), and edited in the editor with the fuzzed keys.
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "game/editor/editor.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/world/file_format.h"

namespace {

constexpr uint8_t kLeft = 0x80 | 75;

void CheckRoundTrip(const std::vector<uint8_t>& block) {
  game::Board first;
  if (!game::ReadBoardBlock(block.data(), block.size(), first)) std::abort();
  const std::vector<uint8_t> again = game::BoardBytes(first);
  if (!game::ValidateBoardBlock(again.data(), again.size())) std::abort();
  game::Board second;
  if (!game::ReadBoardBlock(again.data(), again.size(), second)) std::abort();
  if (game::BoardBytes(second) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzzing::FileAndKeys in = fuzzing::SplitInput(data, size);
  fuzzing::Session& s = fuzzing::TheSession();
  s.Clean();

  std::vector<uint8_t> block;
  if (game::ParseBoardFile(in.file, block)) {
    if (!game::ValidateBoardBlock(block.data(), block.size())) std::abort();
    CheckRoundTrip(block);
  }

  s.WriteFile("TEMP.OVB", in.file.data(), in.file.size());
  // Import (Left, Enter), keep the name TEMP (Enter); then Export under the same name.
  std::vector<uint8_t> keys = {kLeft, '\r', '\r', '\r', '\r'};
  keys.insert(keys.end(), in.keys.begin(), in.keys.end());
  game::Game& g = s.NewGame(keys, 2000);
  try {
    g.settings.boardFileName = "TEMP";
    // The board is imported into board 1 of a two-board world, where the editor then works.
    game::PackBoard(g);
    g.world.boardCount = 1;
    g.world.info.currentBoard = 1;
    game::ClearBoard(g);
    game::TransferBoard(g);
    g.pc.dos.Delete("TEMP.OVB");
    game::TransferBoard(g);
    std::vector<uint8_t> written;
    if (g.pc.dos.ReadFile("TEMP.OVB", written)) {
      std::vector<uint8_t> exported;
      if (!game::ParseBoardFile(written, exported)) std::abort();
    }
    // Leaving the editor: out of text entry, quit, and no saving.
    s.frontend->fallback = {27, 'q', 'n'};
    game::RunEditor(g);
  } catch (const fuzzing::TimeUp&) {
  }
  return 0;
}
