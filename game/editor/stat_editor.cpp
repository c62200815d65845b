// The stat dialog: a stat's parameters in the sidebar, shown and then edited.
#include <string>

#include "game/editor/editor.h"
#include "game/engine/board_ops.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/video.h"

namespace game {

namespace {

// Elements past the table's rows get a scratch record, so a stranger's element byte never
// indexes past the remembered values.
ElementMemoryRecord& MemoryFor(Game& g, ElementId element) {
  // One static record serves every element past the table. It goes back to the defaults on each
  // such call, so what the prompts store in it is not remembered.
  static ElementMemoryRecord scratch;
  if (element < g.editor.elementMemory.size()) return g.editor.elementMemory[element];
  scratch = ElementMemoryRecord{};
  return scratch;
}

bool Escaped(Game& g) { return g.input.inputKey == keys::Escape; }

std::string CategoryHeading(Game& g, ElementId element) {
  std::string heading;
  int16_t category = g.elements[element].editorCategory;
  // The last match wins: an element without a heading of its own takes the one from the nearest
  // lower id in the same category. The int counter can pass 255, which an eight-bit one could not.
  for (int id = 0; id <= element; ++id) {
    const ElementDef& def = g.elements[static_cast<uint8_t>(id)];
    if (def.editorCategory == category && !def.categoryHeading.empty())
      heading = def.categoryHeading.str();
  }
  return heading;
}

}  // namespace

void EditStat(Game& g, int16_t statId) {
  auto& b = g.world.board;
  if (statId < 0 || statId > b.statCount) return;
  ClearSidebar(g);
  const Stat& s = b.stats[static_cast<size_t>(statId)];
  ElementId element = TileAt(g, s.x, s.y).element;
  // Set before any prompt runs, so leaving with Escape still marks the world as changed.
  g.editor.modified = true;
  WriteAt(g, 64, 6, 0x1E, CategoryHeading(g, element));
  WriteAt(g, 64, 7, 0x1F, g.elements[element].name.str());

  int16_t board = g.world.info.currentBoard;
  // The same routine runs twice: the first pass paints all the parameters, the second stops at
  // each one for input on the same rows.
  EditParameters(g, statId, false);
  EditParameters(g, statId, true);
  // A passage that made a new board leaves the editor there; the stat stays behind on its board.
  if (Escaped(g) || g.world.info.currentBoard != board || statId > b.statCount) return;
  const Stat& edited = b.stats[static_cast<size_t>(statId)];
  g.editor.copyStat = edited;
  // Copying a Stat copies only the shared pointer to its program. A new vector gives the copy
  // buffer a text of its own.
  if (edited.program)
    g.editor.copyStat.program = std::make_shared<std::vector<uint8_t>>(*edited.program);
  g.editor.copyTile = TileAt(g, edited.x, edited.y);
  g.editor.copyIsStat = true;
}

void EditParameters(Game& g, int16_t statId, bool editMode) {
  auto& b = g.world.board;
  if (statId < 0 || statId > b.statCount) return;
  Stat& s = b.stats[static_cast<size_t>(statId)];
  ElementId element = TileAt(g, s.x, s.y).element;
  const ElementDef& def = g.elements[element];
  ElementMemoryRecord& memory = MemoryFor(g, element);
  int16_t r = 9;
  // Lets the first parameter through even if inputKey still holds an Escape from before the
  // dialog.
  bool first = true;
  // Every prompt after the first is skipped once Escape was pressed.
  auto offered = [&](const PString<20>& prompt) {
    return !prompt.empty() && (first || !Escaped(g));
  };

  if (offered(def.param1Prompt)) {
    int16_t value = s.p1;
    if (def.textLabel.empty()) {
      SpeedSlider(g, editMode, 63, r, def.param1Prompt.str(), value);
    } else {
      // A zero character is replaced by the remembered one, and this happens in the display pass
      // too, so merely opening the dialog can change p1.
      if (value == 0) value = memory.p1;
      // Stored and drawn before the picker opens, so the board already shows the character being
      // edited.
      s.p1 = static_cast<uint8_t>(value);
      DrawTile(g, s.x, s.y);
      CharPicker(g, editMode, 63, r, def.param1Prompt.str(), value);
      s.p1 = static_cast<uint8_t>(value);
      DrawTile(g, s.x, s.y);
    }
    s.p1 = static_cast<uint8_t>(value);
    if (editMode) memory.p1 = s.p1;
    r = static_cast<int16_t>(r + 4);
  }
  first = false;

  // EditProgram leaves inputKey at 0, so the key that closed its window does not cancel the
  // prompts below.
  if (editMode && offered(def.textLabel)) EditProgram(g, statId, def.textLabel.str());

  if (offered(def.param2Prompt)) {
    // p2 holds two settings: the low seven bits are this slider's value, the top bit is the bullet
    // type. With p2 = 133 the slider shows 5; choosing 7 stores 7 + 128 = 135.
    int16_t value = static_cast<int16_t>(s.p2 % 128);
    SpeedSlider(g, editMode, 63, r, def.param2Prompt.str(), value);
    if (editMode) {
      s.p2 = static_cast<uint8_t>(value + (s.p2 & 0x80));
      memory.p2 = s.p2;
    }
    r = static_cast<int16_t>(r + 4);
  }

  if (offered(def.bulletTypePrompt)) {
    int16_t value = static_cast<int16_t>(s.p2 >> 7);
    ChoicePicker(g, editMode, r, def.bulletTypePrompt.str(), "Bullets Stars", value);
    if (editMode) {
      // Replaces only the top bit: 133 with choice 0 (Bullets) becomes 5, and 5 with choice 1
      // (Stars) becomes 133.
      s.p2 = static_cast<uint8_t>((s.p2 & 0x7F) | ((value & 1) << 7));
      memory.p2 = s.p2;
    }
    r = static_cast<int16_t>(r + 4);
  }

  if (offered(def.stepPrompt)) {
    int16_t stepX = s.stepX, stepY = s.stepY;
    DirectionPicker(g, editMode, r, def.stepPrompt.str(), stepX, stepY);
    if (editMode) {
      s.stepX = stepX;
      s.stepY = stepY;
      memory.stepX = stepX;
      memory.stepY = stepY;
    }
    r = static_cast<int16_t>(r + 4);
  }

  if (offered(def.boardPrompt)) {
    if (!editMode) {
      WriteAt(g, 63, r, 0x1F, "Room: " + BoardName(g, s.p3, true).substr(0, 10));
      return;
    }
    int16_t n = BoardPicker(g, def.boardPrompt.str(), s.p3, true);
    // Escape is set for any zero result, so EditStat leaves the copy buffer alone; p3 keeps its
    // old destination.
    if (n == 0) {
      g.input.inputKey = keys::Escape;
      return;
    }
    if (n > g.world.boardCount && g.world.boardCount >= kMaxBoard) {
      // No room for another board: the destination stays as it was.
      g.input.inputKey = keys::Escape;
      return;
    }
    // Must come before AddBoard, which switches boards: s refers into the current board's stat
    // list. With boardCount 5, choosing the new board stores 6 here first.
    s.p3 = static_cast<uint8_t>(n);
    memory.p3 = s.p3;
    if (n > g.world.boardCount) {
      AddBoard(g);
      // The copy buffer is emptied because EditStat returns early after a board switch and does
      // not refill it.
      g.editor.copyTile = Tile{kEmpty, 15};
      g.editor.copyIsStat = false;
      g.editor.copyStat = Stat{};
    }
  }
}

}  // namespace game
