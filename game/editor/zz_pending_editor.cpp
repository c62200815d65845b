// Stand-ins for operations of other parts of the game that are not in the tree yet. Each is
// weak, so the real one replaces it wherever it is linked; none of them is the real thing.
#include <string>

#include "game/editor/zz_pending_editor.h"
#include "game/game.h"
#include "game/engine/board_ops.h"
#include "game/engine/sidebar.h"
#include "game/world/file_format.h"
#include "game/world/world.h"

namespace game {

namespace {
std::set<std::string>& Hits() {
  static std::set<std::string> hits;
  return hits;
}
}  // namespace

const std::set<std::string>& PendingHits() { return Hits(); }
void ClearPendingHits() { Hits().clear(); }

// Every operation that still has a stand-in here (the list shrinks as the real ones arrive).
const std::set<std::string>& PendingOperations() {
  static const std::set<std::string> names = {
      "PickWorldFile",
      "DebugCommand",
      "ClearBoard",
      "NewWorld",
      "PackBoard",
      "UnpackBoard",
      "ChangeBoard",
      "FreeWorld",
      "SaveWorldAs",
      "CheckIoError",
      "ValidateBoardBlock",
      "BareWorldFileName",
      "FindFlag",
      "ReadInput",
      "WaitKey",
      "TimerElapsed",
      "InitWindow",
      "AddLine",
      "ClearWindow",
      "OpenWindow",
      "CloseWindow",
      "RunWindow",
      "EditWindow",
      "LoadTextFile",
      "SaveTextFile",
      "ShowHelpFile",
      "FillWindowFromProgram",
      "DrawWindowLines",
      "WriteAt",
  };
  return names;
}
void NotePendingHit(const char* name) { Hits().insert(name); }

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"

__attribute__((weak)) bool PickWorldFile(Game& g, const std::string& extension) {
  NotePendingHit("PickWorldFile");
  return false;
}

__attribute__((weak)) void DebugCommand(Game& g) {
  NotePendingHit("DebugCommand");
}

__attribute__((weak)) void ClearBoard(Game& g) {
  NotePendingHit("ClearBoard");
}

__attribute__((weak)) void NewWorld(Game& g) {
  NotePendingHit("NewWorld");
}

__attribute__((weak)) void PackBoard(Game& g) {
  NotePendingHit("PackBoard");
}

__attribute__((weak)) void UnpackBoard(Game& g, int16_t n) {
  NotePendingHit("UnpackBoard");
}

__attribute__((weak)) void ChangeBoard(Game& g, int16_t n) {
  NotePendingHit("ChangeBoard");
}

__attribute__((weak)) void FreeWorld(Game& g) {
  NotePendingHit("FreeWorld");
}

__attribute__((weak)) void SaveWorldAs(Game& g, const std::string& prompt, std::string& name, const std::string& extension) {
  NotePendingHit("SaveWorldAs");
  g.input.inputKey = 27;
}

__attribute__((weak)) bool CheckIoError(Game& g) {
  NotePendingHit("CheckIoError");
  return g.pc.dos.lastError != 0;
}

__attribute__((weak)) bool ValidateBoardBlock(const uint8_t* data, size_t size) {
  NotePendingHit("ValidateBoardBlock");
  return false;
}

__attribute__((weak)) std::string BareWorldFileName(const std::string& name) {
  NotePendingHit("BareWorldFileName");
  return name.find_first_of("/\\:.") == std::string::npos ? name : std::string();
}

__attribute__((weak)) int16_t FindFlag(Game& g, const std::string& name) {
  NotePendingHit("FindFlag");
  return -1;
}

__attribute__((weak)) void ReadInput(Game& g) {
  NotePendingHit("ReadInput");
  g.input.inputKey = 0; g.input.inputDX = g.input.inputDY = 0; g.input.inputFire = false; g.pc.Poll(); if (auto k = g.pc.keyboard.Read()) g.input.inputKey = k->ascii != 0 ? k->ascii : static_cast<uint8_t>(128 + k->scan);
}

__attribute__((weak)) void WaitKey(Game& g) {
  NotePendingHit("WaitKey");
  do { ReadInput(g); if (g.input.inputKey == 0) g.pc.Idle(); } while (g.input.inputKey == 0);
}

__attribute__((weak)) bool TimerElapsed(Game& g, int16_t& stamp, int16_t interval) {
  NotePendingHit("TimerElapsed");
  return false;
}

__attribute__((weak)) void InitWindow(TextWindow& window) {
  NotePendingHit("InitWindow");
  window.lines.clear(); window.lineCount = 0; window.current = 1;
}

__attribute__((weak)) void AddLine(TextWindow& window, const std::string& text) {
  NotePendingHit("AddLine");
  window.lines.push_back(text.substr(0, 50)); window.lineCount = static_cast<int16_t>(window.lines.size());
}

__attribute__((weak)) void ClearWindow(TextWindow& window) {
  NotePendingHit("ClearWindow");
  window.lines.clear(); window.lineCount = 0;
}

__attribute__((weak)) void OpenWindow(Game& g, TextWindow& window) {
  NotePendingHit("OpenWindow");
}

__attribute__((weak)) void CloseWindow(Game& g, TextWindow& window) {
  NotePendingHit("CloseWindow");
}

__attribute__((weak)) void RunWindow(Game& g, TextWindow& window, bool selectMode, bool showHints) {
  NotePendingHit("RunWindow");
  g.windows.cancelled = true;
}

__attribute__((weak)) void EditWindow(Game& g, TextWindow& window) {
  NotePendingHit("EditWindow");
}

__attribute__((weak)) void LoadTextFile(Game& g, const std::string& name, TextWindow& window) {
  NotePendingHit("LoadTextFile");
}

__attribute__((weak)) void SaveTextFile(Game& g, const std::string& name, TextWindow& window) {
  NotePendingHit("SaveTextFile");
}

__attribute__((weak)) void ShowHelpFile(Game& g, const std::string& name, const std::string& title) {
  NotePendingHit("ShowHelpFile");
}

__attribute__((weak)) void FillWindowFromProgram(Game& g, int16_t statId, TextWindow& window) {
  NotePendingHit("FillWindowFromProgram");
}

__attribute__((weak)) void DrawWindowLines(Game& g, TextWindow& window, bool showHints, bool editMode) {
  NotePendingHit("DrawWindowLines");
}

__attribute__((weak)) void WriteAt(Game& g, int16_t column, int16_t row, uint8_t attribute, const std::string& text) {
  NotePendingHit("WriteAt");
}

#pragma GCC diagnostic pop

}  // namespace game
