// Board transfer: one board written to or read from a board file.
#include <algorithm>
#include <string>
#include <vector>

#include "game/editor/editor.h"
#include "game/editor/zz_pending_editor.h"
#include "game/engine/board_ops.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/world/file_format.h"
#include "game/world/world.h"

namespace game {

namespace {

constexpr int16_t kImport = 0, kExport = 1;

// The current board emptied after a board file could not be read: never half a board.
void ClearAfterFailedImport(Game& g) {
  auto& w = g.world;
  w.boardSize[static_cast<size_t>(w.info.currentBoard)] = 0;
  ClearBoard(g);
  RedrawEditorScreen(g);
}

void ImportBoard(Game& g) {
  std::string& name = g.settings.boardFileName;
  AskFileName(g, "Import Board", ".OVB", name, 1);
  if (g.input.inputKey == keys::Escape || name.empty()) return;
  std::vector<uint8_t> bytes;
  if (!g.pc.dos.ReadFile(name + ".OVB", bytes)) {
    CheckIoError(g);
    return;
  }
  auto& w = g.world;
  auto slot = static_cast<size_t>(w.info.currentBoard);
  PackBoard(g);
  w.boardData[slot].clear();
  w.boardSize[slot] = 0;
  if (bytes.size() < 2) {
    ClearAfterFailedImport(g);
    return;
  }
  auto size = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
  bool fits = size >= 0 && static_cast<size_t>(size) <= bytes.size() - 2;
  if (!fits || !ValidateBoardBlock(bytes.data() + 2, static_cast<size_t>(size))) {
    // The file is there but does not hold a board the world reader would accept.
    g.pc.dos.lastError = pc::doserr::InvalidData;
    ClearAfterFailedImport(g);
    CheckIoError(g);
    return;
  }
  w.boardData[slot].assign(bytes.begin() + 2, bytes.begin() + 2 + size);
  w.boardSize[slot] = size;
  UnpackBoard(g, w.info.currentBoard);
  for (auto& exit : w.board.info.exits) exit = 0;
  g.editor.modified = true;
  RedrawEditorScreen(g);
}

void ExportBoard(Game& g) {
  std::string& name = g.settings.boardFileName;
  AskFileName(g, "Export Board", ".OVB", name, 1);
  if (g.input.inputKey == keys::Escape || name.empty()) return;
  auto& w = g.world;
  auto slot = static_cast<size_t>(w.info.currentBoard);
  PackBoard(g);
  const auto& block = w.boardData[slot];
  auto size = static_cast<uint16_t>(block.size());
  std::vector<uint8_t> bytes(block.size() + 2);
  bytes[0] = static_cast<uint8_t>(size & 0xFF);
  bytes[1] = static_cast<uint8_t>(size >> 8);
  std::copy(block.begin(), block.end(), bytes.begin() + 2);
  bool written = g.pc.dos.ReplaceFile(name + ".OVB", bytes);
  UnpackBoard(g, w.info.currentBoard);
  if (!written) CheckIoError(g);
}

}  // namespace

void TransferBoard(Game& g) {
  int16_t choice = kExport;
  ChoicePicker(g, true, 3, "Transfer Board:", "Import Export", choice);
  if (g.input.inputKey != keys::Escape) {
    if (choice == kImport)
      ImportBoard(g);
    else
      ExportBoard(g);
  }
  DrawEditorSidebar(g);
}

}  // namespace game
