// Board transfer: one board written to or read from a board file.
#include <algorithm>
#include <string>
#include <vector>

#include "game/editor/editor.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/sidebar.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/text_window.h"
#include "game/world/file_format.h"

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
  std::vector<uint8_t> block;
  if (!ParseBoardFile(bytes, block)) {
    // The file is there but does not hold a board the world reader would accept.
    g.pc.dos.lastError = kErrorBadContents;
    ClearAfterFailedImport(g);
    CheckIoError(g);
    return;
  }
  w.boardSize[slot] = static_cast<int16_t>(block.size());
  w.boardData[slot] = std::move(block);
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
  std::vector<uint8_t> bytes = BoardFileBytes(w.boardData[slot]);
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
