// Making and switching boards of the one world in memory.
#include "game/engine/boards.h"

#include <algorithm>

#include "game/elements/element_table.h"
#include "game/engine/world_font.h"
#include "game/game.h"
#include "game/world/file_format.h"

namespace game {

namespace {

// Keeps one board expanded in g.world.board while the others wait as packed blocks in boardData,
// with their lengths in boardSize. A switch packs the expanded board into its own slot and then
// reads the wanted slot over it; in the other order the changes made to the first board would be
// lost. A new world empties the slots, builds a walled board in place and switches from board 0 to
// itself.
constexpr int kPlayerStartX = 30;
constexpr int kPlayerStartY = 12;
constexpr uint8_t kWallColour = 0x0E;
constexpr const char* kTitleBoardName = "Title Screen";

bool IsBorder(int x, int y) {
  return x == 0 || x == kBoardWidth + 1 || y == 0 || y == kBoardHeight + 1;
}

// A slot index the world can expand: n itself, or the current board, or board 0.
int16_t UsableSlot(const World& w, int16_t n) {
  // boardCount is the highest slot index, not the number of boards: at 0, slot 0 is still usable.
  const int last = std::clamp<int>(w.boardCount, 0, kMaxBoard);
  if (n >= 0 && n <= last) return n;
  if (w.info.currentBoard >= 0 && w.info.currentBoard <= last) return w.info.currentBoard;
  return 0;
}

}  // namespace

void ClearBoard(Game& g) {
  Board& b = g.world.board;
  b.title = "";
  b.info.message = "";
  b.info.maxShots = 255;
  b.info.isDark = 0;
  b.info.reenterWhenZapped = 0;
  b.info.timeLimit = 0;
  b.info.exits.fill(0);

  for (int x = 0; x <= kBoardWidth + 1; ++x) {
    for (int y = 0; y <= kBoardHeight + 1; ++y) {
      b.tiles[x][y] = IsBorder(x, y) ? Tile{kBoardEdge, 0} : Tile{kEmpty, 0};
    }
  }
  for (int x = 1; x <= kBoardWidth; ++x) {
    b.tiles[x][1] = b.tiles[x][kBoardHeight] = Tile{kNormal, kWallColour};
  }
  for (int y = 1; y <= kBoardHeight; ++y) {
    b.tiles[1][y] = b.tiles[kBoardWidth][y] = Tile{kNormal, kWallColour};
  }
  b.tiles[kPlayerStartX][kPlayerStartY] = Tile{kPlayer, g.elements[kPlayer].colour};

  // All stat slots let go of their programs, not just those up to statCount, so nothing of the old
  // board lingers once the count drops to 0.
  for (auto& s : b.stats) s.program = nullptr;
  // A count of 0 still leaves one stat, the player at index 0.
  b.statCount = 0;
  Stat& player = b.stats[0];
  player.x = kPlayerStartX;
  player.y = kPlayerStartY;
  player.cycle = 1;
  player.underElement = kEmpty;
  player.underColour = 0;
  player.programLength = 0;
  b.statIndex.Invalidate();
}

void NewWorld(Game& g) {
  // The table comes first because ClearBoard takes the player's colour from it.
  BuildElementTable(g, false);
  g.boardOps.forceVisible = false;

  World& w = g.world;
  for (auto& block : w.boardData) block.clear();
  w.boardSize.fill(0);
  w.boardCount = 0;

  ResetElementMemory(g);
  g.elementsState.hintFlags.fill(true);

  ClearBoard(g);

  WorldInfo& info = w.info;
  info.playedFlag = 0;
  info.currentBoard = 0;
  info.ammo = 0;
  info.gems = 0;
  info.health = 100;
  info.energizerTicks = 0;
  info.torches = 0;
  info.torchTicks = 0;
  info.score = 0;
  info.boardTime = 0;
  info.boardTimeStamp = 0;
  info.keys.fill(0);
  for (auto& flag : info.flags) flag = "";
  // The last world's header bytes (its font's name among them) are not the new world's.
  info.reserved1.fill(0);
  info.reserved2.fill(0);

  // Board 0 goes to itself here, which gives slot 0 its first packed block.
  ChangeBoard(g, 0);

  // Set after the switch, so the name is only on the expanded board until the next PackBoard
  // carries it into slot 0.
  w.board.title = kTitleBoardName;
  w.fileName = "";
  info.worldName = "";
  UseStandardFont(g);
}

void PackBoard(Game& g) {
  World& w = g.world;
  const int16_t slot = UsableSlot(w, w.info.currentBoard);
  // The block is built while the stats still hold their programs. After the next step the expanded
  // board is no longer whole and needs UnpackBoard before it can run.
  std::vector<uint8_t> block = BoardBytes(w.board);
  for (auto& s : w.board.stats) s.program = nullptr;
  w.boardSize[static_cast<size_t>(slot)] = static_cast<int16_t>(block.size());
  w.boardData[static_cast<size_t>(slot)] = std::move(block);
}

void UnpackBoard(Game& g, int16_t n) {
  World& w = g.world;
  const int16_t slot = UsableSlot(w, n);
  const std::vector<uint8_t>& block = w.boardData[static_cast<size_t>(slot)];
  // A slot never packed (or, if it could ever happen, a damaged one) gives an empty board
  // rather than a board half read.
  if (!ReadBoardBlock(block.data(), block.size(), w.board)) ClearBoard(g);
  // The slot really read is recorded, which differs from n when n was out of range.
  w.info.currentBoard = slot;
}

void ChangeBoard(Game& g, int16_t n) {
  Board& b = g.world.board;
  const Stat& player = b.stats[0];
  // Another element may stand on the player's cell, so the player's tile is put back before
  // packing. The check keeps a bad position from indexing outside the grid.
  if (player.x <= kBoardWidth + 1 && player.y <= kBoardHeight + 1) {
    b.tiles[player.x][player.y] = Tile{kPlayer, g.elements[kPlayer].colour};
  }
  PackBoard(g);
  UnpackBoard(g, n);
}

void FreeWorld(Game& g) {
  // Packing matters here for letting go of the stats' programs; the block it makes is emptied by
  // the loop below.
  PackBoard(g);
  World& w = g.world;
  for (int i = 0; i <= std::min<int>(w.boardCount, kMaxBoard); ++i) {
    w.boardData[static_cast<size_t>(i)].clear();
    w.boardData[static_cast<size_t>(i)].shrink_to_fit();
    w.boardSize[static_cast<size_t>(i)] = 0;
  }
}

}  // namespace game
