// The editor's board dialogs: adding a board, board names, the board picker, board information.
#include <algorithm>
#include <string>

#include "format/world_format.h"
#include "game/editor/editor.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/text_window.h"

namespace game {

namespace {

const char* const kExitLabels[4] = {"Board to North", "Board to South", " Board to West",
                                    " Board to East"};

const char* YesNo(uint8_t flag) { return flag != 0 ? "Yes" : "No "; }

// A number typed into a digit field, held to the field's range.
int ParseNumber(const std::string& text, int maximum) {
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Capping at each digit keeps a long entry from overflowing: with a maximum of 255, "9999"
    // goes 9, 99, 255, 255. Text that starts with no digit gives 0.
    value = std::min<long>(value * 10 + (c - '0'), maximum);
  }
  return static_cast<int>(value);
}

// The order of these lines is what BoardInfoDialog switches on: title 1, shots 2, dark 3, exits 4
// to 7, re-enter 8, time limit 9, quit 10. A line added or moved here needs the same change there.
void FillInfoLines(Game& g, TextWindow& w) {
  const auto& info = g.world.board.info;
  w.lines.clear();
  w.lineCount = 0;
  AddLine(w, "         Title: " + g.world.board.title.str());
  AddLine(w, "      Can Fire: " + std::to_string(info.maxShots) + " Shots.");
  AddLine(w, " Board is Dark: " + std::string(YesNo(info.isDark)));
  for (int i = 0; i < 4; ++i)
    AddLine(w, std::string(kExitLabels[i]) + ": " + BoardName(g, info.exits[i], true));
  AddLine(w, "Re-Enter Upon Injury: " + std::string(YesNo(info.reenterWhenZapped)));
  AddLine(w, "  Time Limit, 0=None: " + std::to_string(info.timeLimit) + " Sec.");
  AddLine(w, "          Quit!");
}

void AskNumber(Game& g, const std::string& prompt, const std::string& extension, int maximum,
               int current, auto&& store) {
  std::string text = std::to_string(current);
  AskFileName(g, prompt, extension, text, 0);
  // An emptied field leaves the old value alone.
  if (!text.empty()) store(ParseNumber(text, maximum));
  DrawEditorSidebar(g);
}

void PickExit(Game& g, int exit) {
  auto& exits = g.world.board.info.exits;
  int16_t n = BoardPicker(g, kExitLabels[exit], exits[static_cast<size_t>(exit)], true);
  if (n > g.world.boardCount) {
    // With every board slot taken no board can be added, and the exit keeps its board.
    if (g.world.boardCount >= kMaxBoard) return;
    // Set before AddBoard, which packs this board with its exits and then makes the new board
    // current. The number is already right, since n is boardCount + 1 and AddBoard gives the new
    // board just that number.
    exits[static_cast<size_t>(exit)] = static_cast<uint8_t>(n);
    AddBoard(g);
    return;
  }
  exits[static_cast<size_t>(exit)] = static_cast<uint8_t>(n);
}

}  // namespace

void AddBoard(Game& g) {
  auto& w = g.world;
  if (w.boardCount >= kMaxBoard) return;
  // The board being left must be packed while currentBoard still names it.
  PackBoard(g);
  ++w.boardCount;
  w.info.currentBoard = w.boardCount;
  // The new board has no packed form yet; it lives in w.board until it is packed.
  w.boardData[static_cast<size_t>(w.boardCount)].clear();
  w.boardSize[static_cast<size_t>(w.boardCount)] = 0;
  ClearBoard(g);
  DrawBoard(g);
  std::string title;
  do {
    PromptText(g, "Board Title:", title);
  } while (title.empty());
  w.board.title = title;
  g.editor.modified = true;
  DrawBoard(g);
}

std::string BoardName(Game& g, int16_t n, bool noneForZero) {
  const auto& w = g.world;
  if (n == 0 && noneForZero) return "None";
  // The open board's title may have changed since it was packed, so it is read from the unpacked
  // board.
  if (n == w.info.currentBoard) return w.board.title.str();
  if (n < 0 || n > w.boardCount) return "";
  const auto& block = w.boardData[static_cast<size_t>(n)];
  return format::TitleText(block.data(), block.size());
}

int16_t BoardPicker(Game& g, const std::string& title, int16_t current, bool noneForZero) {
  TextWindow w;
  InitWindow(w);
  w.title = title;
  for (int16_t i = 0; i <= g.world.boardCount; ++i) AddLine(w, BoardName(g, i, noneForZero));
  AddLine(w, "Add New Board");
  w.current =
      std::clamp<int16_t>(static_cast<int16_t>(current + 1), 1, std::max<int16_t>(w.lineCount, 1));
  OpenWindow(g, w);
  RunWindow(g, w, false, false);
  CloseWindow(g, w);
  int16_t chosen = static_cast<int16_t>(w.current - 1);
  ClearWindow(w);
  // Board 0 gives the same result, so a caller that must tell them apart checks
  // g.windows.cancelled, as SwitchBoards does.
  if (g.windows.cancelled) return 0;
  return chosen;
}

void BoardInfoDialog(Game& g) {
  auto& info = g.world.board.info;
  TextWindow w;
  InitWindow(w);
  w.title = "Board Information";
  w.current = 1;
  FillInfoLines(g, w);
  OpenWindow(g, w);
  bool open = true;
  while (open) {
    // Refilled on each pass so that the value just changed is shown.
    FillInfoLines(g, w);
    RunWindow(g, w, false, false);
    if (g.windows.cancelled) break;
    // Set on choosing a line, even if the prompt that follows changes nothing.
    if (w.current >= 1 && w.current <= 8) g.editor.modified = true;
    switch (w.current) {
      case 1: {
        std::string title = g.world.board.title.str();
        PromptText(g, "New Title For Board:", title);
        // Escape keeps the title the board had.
        if (g.input.inputKey != keys::Escape) g.world.board.title = title;
        open = false;
        break;
      }
      case 2:
        AskNumber(g, "Maximum Shots?", "", 255, info.maxShots,
                  [&](int v) { info.maxShots = static_cast<uint8_t>(v); });
        break;
      case 3: info.isDark = info.isDark != 0 ? 0 : 1; break;
      case 4:
      case 5:
      case 6:
      case 7:
        // The picker opens a window of its own, so this one closes first. The dialog then ends,
        // because PickExit may have made a new board current.
        CloseWindow(g, w);
        PickExit(g, w.current - 4);
        ClearWindow(w);
        return;
      case 8: info.reenterWhenZapped = info.reenterWhenZapped != 0 ? 0 : 1; break;
      case 9:
        // The largest value the int16_t field holds.
        AskNumber(g, "Time Limit?", " Sec", 32767, info.timeLimit,
                  [&](int v) { info.timeLimit = static_cast<int16_t>(v); });
        break;
      default: open = false; break;
    }
  }
  CloseWindow(g, w);
  ClearWindow(w);
}

}  // namespace game
