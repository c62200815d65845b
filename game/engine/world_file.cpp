// Loading and saving worlds through the DOS layer, with the sidebar's indicators and the disk
// error window.
#include "game/engine/world_file.h"

#include <algorithm>
#include <array>

#include "game/editor/high_scores.h"
#include "game/engine/boards.h"
#include "game/engine/sidebar.h"
#include "game/engine/world_font.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/text_window.h"
#include "game/platform/video.h"
#include "game/world/file_format.h"

namespace game {

namespace {

constexpr int16_t kStatusRow = 5;
constexpr uint8_t kStatusColour = 0x1F;
constexpr uint8_t kWarningColour = 0x1E;
constexpr const char* kWorldExtension = ".OVV";

void ReportUnreadable(Game& g, int error) {
  g.pc.dos.lastError = error;
  g.pc.dos.lastErrorText.clear();
  CheckIoError(g);
}

void ReportIncompatible(Game& g) {
  WriteAt(g, 63, 5, kWarningColour, "This file isn't");
  WriteAt(g, 63, 6, kWarningColour, "compatible!");
}

}  // namespace

void InstallWorld(Game& g, WorldFile& file, const std::string& name) {
  World& w = g.world;
  FreeWorld(g);
  w.boardCount = file.boardCount;
  for (int i = 0; i <= file.boardCount; ++i) {
    auto& block = file.boards[static_cast<size_t>(i)];
    w.boardSize[static_cast<size_t>(i)] = static_cast<int16_t>(block.size());
    w.boardData[static_cast<size_t>(i)] = std::move(block);
  }
  w.info = file.info;
  UnpackBoard(g, w.info.currentBoard);
  w.fileName = name;
}

bool CheckIoError(Game& g) {
  const int error = g.pc.dos.lastError;
  if (error == 0) return false;
  TextWindow window;
  InitWindow(window);
  window.title = "Error # " + std::to_string(error);
  // What failed, when the DOS layer could tell ("SAVED.OVS is read-only").
  const std::string& what = g.pc.dos.lastErrorText;
  AddLine(window, "$DOS Error: ");
  if (!what.empty()) AddLine(window, "$" + what);
  for (const char* line : {"", "This may be caused by missing", "VEK files or a corrupt file.",
                           "Try fixing the problem in an", "external editor like VEKTO ",
                           "or Pixwell. If it doesn'", "load, it is corrupt."}) {
    AddLine(window, line);
  }
  OpenWindow(g, window);
  RunWindow(g, window, false, false);
  CloseWindow(g, window);
  ClearWindow(window);
  return true;
}

void LoadProgress(Game& g) {
  static constexpr std::array<const char*, 8> kTexts = {"*    ", " *   ", "  *  ", "   * ",
                                                        "    *", "   * ", "  *  ", " *   "};
  static constexpr std::array<uint8_t, 8> kColours = {0x14, 0x1C, 0x15, 0x1D,
                                                      0x16, 0x1E, 0x17, 0x1F};
  int16_t& k = g.settings.loadProgressStep;
  k = static_cast<int16_t>(std::clamp<int>(k, 0, 7));
  WriteAt(g, 69, kStatusRow, kColours[static_cast<size_t>(k)], kTexts[static_cast<size_t>(k)]);
  k = static_cast<int16_t>((k + 1) % 8);
}

bool LoadWorld(Game& g, const std::string& name, const std::string& extension, bool titleOnly) {
  ClearSidebarLine(g, 4);
  ClearSidebarLine(g, kStatusRow);
  WriteAt(g, 62, kStatusRow, kStatusColour, "Loading.....");

  std::vector<uint8_t> bytes;
  if (!g.pc.dos.ReadFile(name + extension, bytes)) {
    CheckIoError(g);
    return false;
  }

  // The whole file is read and checked before the world in memory is given up, so a file that
  // cannot be used leaves the world as it was.
  g.settings.loadProgressStep = 0;
  WorldFile file;
  switch (ParseWorldBytes(bytes, titleOnly, file, [&g] { LoadProgress(g); })) {
    case WorldFileError::None: break;
    case WorldFileError::Incompatible: ReportIncompatible(g); return false;
    case WorldFileError::Truncated: ReportUnreadable(g, kErrorTruncated); return false;
    case WorldFileError::TooManyBoards:
    case WorldFileError::BadBoard: ReportUnreadable(g, kErrorBadContents); return false;
  }

  InstallWorld(g, file, name);
  UseWorldFont(g, name + extension, bytes);
  LoadHighScores(g);
  ClearSidebarLine(g, kStatusRow);
  return true;
}

void SaveWorld(Game& g, const std::string& name, const std::string& extension) {
  PackBoard(g);
  WriteAt(g, 63, kStatusRow, kStatusColour, "Saving...");
  // The DOS layer writes a temporary file and renames it over the old one only when every byte
  // is on disk: a failed save leaves the old file as it was and no partial file behind.
  if (!g.pc.dos.ReplaceFile(name + extension, WorldBytes(g.world))) CheckIoError(g);
  UnpackBoard(g, g.world.info.currentBoard);
  ClearSidebarLine(g, kStatusRow);
}

void SaveWorldAs(Game& g, const std::string& prompt, std::string& name,
                 const std::string& extension) {
  std::string typed = name;
  AskFileName(g, prompt, extension, typed, 1);
  if (g.input.inputKey == keys::Escape || typed.empty()) return;
  name = typed;
  if (extension == kWorldExtension) g.world.info.worldName = typed;
  SaveWorld(g, name, extension);
}

}  // namespace game
