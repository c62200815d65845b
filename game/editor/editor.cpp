// The built-in editor's main loop, its key commands, sidebar and element menus.
#include "game/editor/editor.h"

#include <algorithm>
#include <string>

#include "game/elements/elements.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/sidebar.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/platform/video.h"
#include "game/world/file_format.h"
#include "game/world/shared.h"

namespace game {

namespace {

constexpr uint8_t kBlock = 219;
constexpr int16_t kBlinkInterval = 15;  // hundredths of a second
// The seven bright colours that C steps through; the sidebar columns and the colour sums below
// count on this range.
constexpr int16_t kFirstColour = 9, kLastColour = 15;

// Unchecked: x and y must lie on the board. MoveCursor keeps the cursor there.
Tile& Cell(Game& g, int16_t x, int16_t y) { return g.world.board.tiles[x][y]; }

void WriteChar(Game& g, int16_t column, int16_t row, uint8_t attribute, uint8_t character) {
  WriteAt(g, column, row, attribute, std::string(1, static_cast<char>(character)));
}

void DrawCursorBlock(Game& g) {
  // Board cells count from 1 and screen positions from 0, so cell (1, 1) is drawn at (0, 0).
  WriteChar(g, g.editor.cursorX - 1, g.editor.cursorY - 1, 0x0F, kBlock);
}

uint8_t UpperCase(uint8_t key) {
  // Other codes pass unchanged, so they still match the key constants in EditorCommand.
  return (key >= 'a' && key <= 'z') ? static_cast<uint8_t>(key - 32) : key;
}

bool WorldCannotBeEdited(Game& g) {
  return g.world.info.playedFlag != 0 || FindFlag(g, "LOCKED") >= 0;
}

// A fresh world made while editing must still show the editor's variant of the table.
void NewEditorWorld(Game& g) {
  FreeWorld(g);
  NewWorld(g);
  BuildElementTable(g, true);
}

// Saves under a typed name; true only when the world was really written.
bool SaveEditedWorld(Game& g, const std::string& prompt) {
  std::string name = g.world.fileName.str();
  // Cleared first, so that an earlier failure is not taken for one of this save.
  g.pc.dos.lastError = 0;
  SaveWorldAs(g, prompt, name, ".OVV");
  if (g.input.inputKey == keys::Escape || name.empty()) return false;
  // Kept even when the write failed, so the next prompt starts from the typed name.
  g.world.fileName = name;
  return g.pc.dos.lastError == 0;
}

// The glyph of the copy buffer for the sidebar; a draw operation is asked only where the buffer's
// element stands under the cursor, since those operations read the cell they draw.
uint8_t CopyBufferGlyph(Game& g) {
  const auto& e = g.editor;
  const ElementDef& def = g.elements[e.copyTile.element];
  // Text tiles carry their character in the colour byte, as TextEntryKey stores it.
  if (e.copyTile.element >= kTextBlue && e.copyTile.element <= kTextWhite) return e.copyTile.colour;
  if (!def.hasDrawProc || def.draw == nullptr) return def.glyph;
  if (Cell(g, e.cursorX, e.cursorY).element == e.copyTile.element)
    return def.draw(g, e.cursorX, e.cursorY);
  if (e.copyTile.element == kObject && e.copyIsStat) return e.copyStat.p1;
  return def.glyph;
}

void LoadForEditing(Game& g) {
  SaveFirst(g);
  // SaveFirst leaves Escape here when a wanted save was not made; loading now would lose the
  // changes.
  if (g.input.inputKey == keys::Escape) return;
  // The picked world is already loaded by now, so a refused one has to be replaced by a fresh
  // world below. Debug mode skips the refusal.
  if (PickWorldFile(g, ".OVV") && WorldCannotBeEdited(g) && !g.settings.debugMode) {
    for (int16_t row = 3; row <= 5; ++row) ClearSidebarLine(g, row);
    WriteAt(g, 63, 4, 0x1E, "Can Not Edit");
    if (g.world.info.playedFlag != 0)
      WriteAt(g, 63, 5, 0x1E, "A Saved Game!");
    else
      WriteAt(g, 63, 5, 0x1E, "  " + g.world.info.worldName.str() + "!");
    ErrorBeep(g);
    NewEditorWorld(g);
  }
  // A load that failed may have left a fresh world with the play variant of the table.
  BuildElementTable(g, true);
  g.editor.modified = false;
  RedrawEditorScreen(g);
}

void SwitchBoards(Game& g) {
  int16_t n = BoardPicker(g, "Switch Boards", g.world.info.currentBoard, false);
  if (g.windows.cancelled) return;
  if (n > g.world.boardCount && AskYesNo(g, "Add New Board? ")) AddBoard(g);
  ChangeBoard(g, n);
  RedrawEditorScreen(g);
}

void ClearWholeBoard(Game& g) {
  auto& b = g.world.board;
  // Counting down keeps the remaining indexes valid while statCount shrinks. Stat 0, the player,
  // stays.
  for (int16_t i = b.statCount; i >= 1; --i) RemoveStat(g, i);
  ClearBoard(g);
  g.editor.modified = true;
  RedrawEditorScreen(g);
}

void PickUpOrEditAtCursor(Game& g) {
  auto& e = g.editor;
  // A negative index means no stat stands here, and the plain tile is copied instead.
  int16_t statId = StatIndexAt(g, e.cursorX, e.cursorY);
  if (statId >= 0) {
    EditStat(g, statId);
    DrawEditorSidebar(g);
    return;
  }
  e.copyTile = Cell(g, e.cursorX, e.cursorY);
  e.copyIsStat = false;
}

void TextEntryKey(Game& g) {
  auto& e = g.editor;
  auto& in = g.input;
  uint8_t k = in.inputKey;
  if (k >= 32 && k <= 127) {
    if (PrepareCell(g, e.cursorX, e.cursorY)) {
      // Colours 9 to 15 select elements 47 to 53, one text element for each colour.
      Cell(g, e.cursorX, e.cursorY) = Tile{static_cast<uint8_t>(e.colour + 38), k};
      RedrawAround(g, e.cursorX, e.cursorY);
      // RunEditor tests the direction after this call, so this makes MoveCursor step right.
      in.inputDX = 1;
      in.inputDY = 0;
    }
    // Cleared even if the cell was refused; otherwise a typed "q" would go on to EditorCommand and
    // quit, and a space would plot.
    in.inputKey = 0;
  } else if (k == keys::Backspace && e.cursorX > 1) {
    // The cursor steps back only if the cell to its left could be prepared.
    if (PrepareCell(g, static_cast<int16_t>(e.cursorX - 1), e.cursorY)) --e.cursorX;
  } else if (k == keys::Enter || k == keys::Escape) {
    e.mode = kEditorModeOff;
    // Taken here, so that Escape ends text entry and not the editor, and Enter does not also pick
    // up the tile.
    in.inputKey = 0;
  }
}

void PlotOrErase(Game& g) {
  auto& e = g.editor;
  const auto& in = g.input;
  const Tile& t = Cell(g, e.cursorX, e.cursorY);
  // The slot after the last pattern is the copy buffer.
  bool copySlot = e.patternIndex > kEditorPatternCount;
  bool onTopOfIt = g.elements[t.element].placeableOnTop && e.copyIsStat && copySlot;
  // Space on an empty cell plots; on a filled one it erases, unless a copied stat may be laid on
  // top. With a direction given it plots whatever is there.
  if (t.element == kEmpty || onTopOfIt || in.inputDX != 0 || in.inputDY != 0) {
    Plot(g, e.cursorX, e.cursorY);
  } else if (PrepareCell(g, e.cursorX, e.cursorY)) {
    Cell(g, e.cursorX, e.cursorY).element = kEmpty;
  }
}

void MoveCursor(Game& g) {
  auto& e = g.editor;
  auto& in = g.input;
  // At column 1, a step left gives 0 and is held to 1.
  e.cursorX = std::clamp<int16_t>(static_cast<int16_t>(e.cursorX + in.inputDX), 1, kBoardWidth);
  e.cursorY = std::clamp<int16_t>(static_cast<int16_t>(e.cursorY + in.inputDY), 1, kBoardHeight);
  DrawCursorBlock(g);
  // Slows a moving joystick; keys are not delayed.
  if (in.inputKey == 0 && in.joystickMoved) g.pc.Delay(70);
  in.buttonHeld = false;
}

void Blink(Game& g) {
  auto& e = g.editor;
  if (TimerElapsed(g, e.blinkStamp, kBlinkInterval)) {
    // Phase 0 shows the tile and phases 1 and 2 the block, so the block stays up twice as long as
    // the tile.
    e.blinkPhase = static_cast<int16_t>((e.blinkPhase + 1) % 3);
    if (e.blinkPhase == 0)
      DrawTile(g, e.cursorX, e.cursorY);
    else
      DrawCursorBlock(g);
  }
  DrawEditorModeLine(g);
}

}  // namespace

// Codes 253 to 255 stand for colours worked out from the chosen colour c (9 to 15); any other code
// is itself the attribute.
uint8_t PlacingColour(uint8_t code, int16_t c) {
  switch (code) {
    case 255: return static_cast<uint8_t>(c);
    // White on the dark shade of c: 9 gives 31 (0x1F), 15 gives 127 (0x7F).
    case 254: return static_cast<uint8_t>(c * 16 - 113);
    // c on its own dark shade: 12 gives 4 * 17 + 8 = 76 (0x4C).
    case 253: return static_cast<uint8_t>((c - 8) * 17 + 8);
    default: return code;
  }
}

uint8_t MenuColour(uint8_t code, int16_t c) {
  // Shown on the sidebar's blue background: 12 gives 28 (0x1C).
  if (code == 255) return static_cast<uint8_t>(c % 16 + 16);
  if (code == 254 || code == 253) return PlacingColour(code, c);
  // A colour without a background gets the sidebar's blue: 0x0E becomes 0x1E. The mask leaves out
  // bit 7, so 0x8E becomes 0x1E as well.
  if ((code & 0x70) == 0) return static_cast<uint8_t>((code & 0x0F) + 16);
  return code;
}

// Callers learn the outcome from inputKey: Escape means stop and keep the world as it is.
// LoadForEditing, the N command and RunEditor all test it before going on.
void SaveFirst(Game& g) {
  // When Escape was the key that asked to quit, leaving it here would look like a cancelled save.
  g.input.inputKey = 0;
  if (g.editor.modified && AskYesNo(g, "Save first? ")) {
    if (SaveEditedWorld(g, "Save world"))
      g.editor.modified = false;
    else
      g.input.inputKey = keys::Escape;  // a world that was not written must not be thrown away
  }
  g.world.info.worldName = g.world.fileName.str();
}

void DrawEditorSidebar(Game& g) {
  ClearSidebar(g);
  ClearSidebarLine(g, 1);
  // Built once, on the first call. The codes are raw screen characters, written as numbers because
  // several lie above 127.
  static const std::string kRule = [] {
    const uint8_t codes[] = {250, 32,  196, 32,  196, 196, 32,  196, 196, 196,
                             196, 196, 32,  196, 196, 32,  196, 32,  250};
    return std::string(std::begin(codes), std::end(codes));
  }();
  WriteAt(g, 61, 0, 0x1F, kRule);
  WriteAt(g, 62, 1, 0x70, "  VEK Editor   ");
  WriteAt(g, 61, 2, 0x1F, kRule);
  struct Entry {
    int16_t keyColumn, row;
    uint8_t keyColour;
    const char* key;
    int16_t labelColumn;
    uint8_t labelColour;
    const char* label;
  };
  static constexpr Entry kEntries[] = {
      {61, 4, 0x70, " L ", 64, 0x1F, " Load"},
      {61, 5, 0x30, " S ", 64, 0x1F, " Save"},
      {70, 4, 0x70, " H ", 73, 0x1E, " Help"},
      {70, 5, 0x30, " Q ", 73, 0x1F, " Quit"},
      {61, 7, 0x70, " B ", 65, 0x1F, " Switch Boards"},
      {61, 8, 0x30, " I ", 65, 0x1F, " Board Info"},
      {61, 10, 0x70, "  F1   ", 68, 0x1F, " Item"},
      {61, 11, 0x30, "  F2   ", 68, 0x1F, " Creature"},
      {61, 12, 0x70, "  F3   ", 68, 0x1F, " Terrain"},
      {61, 13, 0x30, "  F4   ", 68, 0x1F, " Enter Text"},
      {61, 15, 0x70, " Space ", 68, 0x1F, " Plot"},
      {61, 16, 0x30, "  Tab  ", 68, 0x1F, " Draw Mode"},
      {61, 18, 0x70, " P ", 64, 0x1F, " Pattern"},
      {61, 19, 0x30, " C ", 64, 0x1F, " Color:"},
  };
  for (const auto& en : kEntries) {
    WriteAt(g, en.keyColumn, en.row, en.keyColour, en.key);
    WriteAt(g, en.labelColumn, en.row, en.labelColour, en.label);
  }
  // Colour 9 falls in column 70 and colour 15 in column 76; DrawEditorModeLine marks the chosen
  // one in the row above.
  for (int16_t c = kFirstColour; c <= kLastColour; ++c)
    WriteChar(g, 61 + c, 22, static_cast<uint8_t>(c), kBlock);
  for (int i = 1; i <= kEditorPatternCount; ++i)
    WriteChar(g, static_cast<int16_t>(61 + i), 22, 0x0F,
              g.elements[g.elements.editorPatterns[static_cast<size_t>(i - 1)]].glyph);
  WriteChar(g, 67, 22, g.editor.copyTile.colour, CopyBufferGlyph(g));
  WriteAt(g, 61, 24, 0x1F, " Mode:");
}

void DrawEditorModeLine(Game& g) {
  const auto& e = g.editor;
  if (e.mode == kEditorModeDraw)
    WriteAt(g, 68, 24, 0x9E, "Drawing On ");
  else if (e.mode == kEditorModeText)
    WriteAt(g, 68, 24, 0x9E, "Text Entry ");
  else
    WriteAt(g, 68, 24, 0x1E, "Drawing Off");
  // Colour 9 takes name 1 and colour 15 name 7; the clamp keeps the index inside that range.
  WriteAt(g, 72, 19, 0x1E,
          std::string(ColourNames[static_cast<size_t>(std::clamp<int>(e.colour - 8, 0, 7))]));
  // Both markers share row 21. Nothing here removes an old marker, so the P and C commands blank
  // it before they change the index.
  WriteChar(g, static_cast<int16_t>(61 + e.patternIndex), 21, 0x1F, 25);
  WriteChar(g, static_cast<int16_t>(61 + e.colour), 21, 0x1F, 25);
}

void RedrawEditorScreen(Game& g) {
  DrawBoardEdges(g);
  DrawEditorSidebar(g);
  DrawBoard(g);
  const auto& title = g.world.board.title;
  // A title of 9 characters starts at column 25 and, with a space on each side, fills columns 25
  // to 35.
  if (title.empty())
    WriteAt(g, 26, 0, 0x70, " Untitled ");
  else
    WriteAt(g, static_cast<int16_t>((59 - title.size()) / 2), 0, 0x70, " " + title.str() + " ");
}

// Lists the elements of one category, waits for a single key and places what it names at the
// cursor. The list and the key test read the same element table, so an element's category and key
// there decide both.
void ElementMenu(Game& g, int16_t category) {
  auto& e = g.editor;
  DrawCursorBlock(g);
  for (int16_t row = 3; row <= 20; ++row) ClearSidebarLine(g, row);
  int16_t r = 3;
  for (int id = 0; id < kElementCount; ++id) {
    const ElementDef& def = g.elements[static_cast<uint8_t>(id)];
    if (def.editorCategory != category) continue;
    // A heading takes a blank row and a row of its own: the first goes on row 4, with its element
    // on row 5.
    if (!def.categoryHeading.empty()) {
      ++r;
      WriteAt(g, 65, r, 0x1E, def.categoryHeading.str());
      ++r;
    }
    WriteAt(g, 61, r, (r % 2 == 0) ? 0x30 : 0x70,
            std::string{' ', static_cast<char>(def.editorKey), ' '});
    WriteAt(g, 65, r, 0x1F, def.name.str());
    WriteChar(g, 78, r, MenuColour(def.colour, e.colour), def.glyph);
    ++r;
  }
  WaitKey(g);
  uint8_t key = UpperCase(g.input.inputKey);
  for (int id = 1; id < kElementCount; ++id) {
    const ElementDef& def = g.elements[static_cast<uint8_t>(id)];
    if (def.editorCategory != category || def.editorKey != key || key == 0) continue;
    auto element = static_cast<ElementId>(id);
    // The player is stat 0 and is moved, not added again.
    if (element == kPlayer) {
      if (PrepareCell(g, e.cursorX, e.cursorY)) MoveStat(g, 0, e.cursorX, e.cursorY);
      continue;
    }
    uint8_t c = PlacingColour(def.colour, e.colour);
    // A cycle of -1 marks an element that needs no stat; a bare tile will do.
    if (def.cycle == -1) {
      if (PrepareCell(g, e.cursorX, e.cursorY)) SetCell(g, e.cursorX, e.cursorY, element, c);
      continue;
    }
    if (!RoomForStat(g, e.cursorX, e.cursorY)) continue;
    // AddStat returns nothing used here, so an unchanged count is how a refused stat is noticed.
    int16_t before = g.world.board.statCount;
    AddStat(g, e.cursorX, e.cursorY, element, c, def.cycle, Stat{});
    auto& b = g.world.board;
    if (b.statCount == before) continue;
    Stat& s = b.stats[static_cast<size_t>(b.statCount)];
    // Starting values come from the editor's memory for this element, but only for settings it has
    // a prompt for; the others stay as Stat{} left them.
    const ElementMemoryRecord& m = e.elementMemory[element];
    if (!def.param1Prompt.empty()) s.p1 = m.p1;
    if (!def.param2Prompt.empty()) s.p2 = m.p2;
    if (!def.stepPrompt.empty()) {
      s.stepX = m.stepX;
      s.stepY = m.stepY;
    }
    if (!def.boardPrompt.empty()) s.p3 = m.p3;
    int16_t boardBefore = g.world.info.currentBoard;
    int16_t statId = b.statCount;
    EditStat(g, statId);
    // Escape takes the new stat back. EditStat may have switched boards or removed stats, and then
    // this index could name a different stat, so both are checked first.
    if (g.input.inputKey == keys::Escape && g.world.info.currentBoard == boardBefore &&
        statId <= b.statCount)
      RemoveStat(g, statId);
  }
  DrawEditorSidebar(g);
}

// Expects letters in upper case; RunEditor converts them.
void EditorCommand(Game& g, uint8_t key) {
  auto& e = g.editor;
  auto& in = g.input;
  switch (key) {
    case '`': RedrawEditorScreen(g); break;
    case 'P':
      WriteChar(g, static_cast<int16_t>(61 + e.patternIndex), 21, 0x1F, ' ');
      // Steps through the patterns, then the copy slot just past them, and back to 1.
      e.patternIndex = static_cast<int16_t>(e.patternIndex % (kEditorPatternCount + 1) + 1);
      break;
    case 'C':
      WriteAt(g, 72, 19, 0x1F, "       ");
      WriteChar(g, static_cast<int16_t>(61 + e.colour), 21, 0x1F, ' ');
      // 15 wraps to 9.
      e.colour = static_cast<int16_t>(e.colour >= kLastColour ? kFirstColour : e.colour + 1);
      break;
    case 'L':
      LoadForEditing(g);
      DrawEditorSidebar(g);
      break;
    case 'S':
      if (SaveEditedWorld(g, "Save World:")) e.modified = false;
      DrawEditorSidebar(g);
      break;
    case 'Z':
      if (AskYesNo(g, "Clear Board? "))
        ClearWholeBoard(g);
      else
        DrawEditorSidebar(g);
      break;
    case 'N':
      if (AskYesNo(g, "Make New World? ")) {
        SaveFirst(g);
        if (in.inputKey != keys::Escape) {
          NewEditorWorld(g);
          RedrawEditorScreen(g);
          e.modified = false;
        }
      }
      DrawEditorSidebar(g);
      break;
    case 'Q':
    // Only a request: RunEditor offers to save first and may withdraw it.
    case keys::Escape: e.quit = true; break;
    case 'B':
      SwitchBoards(g);
      DrawEditorSidebar(g);
      break;
    case '?':
      DebugCommand(g);
      DrawEditorSidebar(g);
      break;
    // Tab also leaves text entry, since any mode but off turns off.
    case keys::Tab: e.mode = (e.mode == kEditorModeOff) ? kEditorModeDraw : kEditorModeOff; break;
    case keys::F1: ElementMenu(g, 1); break;
    case keys::F2: ElementMenu(g, 2); break;
    case keys::F3: ElementMenu(g, 3); break;
    // F4 pressed in draw mode goes straight to text entry.
    case keys::F4: e.mode = (e.mode == kEditorModeText) ? kEditorModeOff : kEditorModeText; break;
    case 'H': ShowHelpFile(g, "editor.hlp", "World Editor Help"); break;
    case 'X': FloodFill(g, e.cursorX, e.cursorY, Cell(g, e.cursorX, e.cursorY)); break;
    case '!':
      EditTextFile(g);
      DrawEditorSidebar(g);
      break;
    case 'T': TransferBoard(g); break;
    case keys::Enter: PickUpOrEditAtCursor(g); break;
    case 'I':
      BoardInfoDialog(g);
      // The dialog may have added a board through an exit, so the board on screen could be another
      // one.
      DrawBoard(g);
      break;
    default: break;
  }
}

// Each pass reads one input and offers it in turn to text entry, plotting, cursor movement and the
// commands. An earlier step can use up the key, or set a direction, for the later ones.
void RunEditor(Game& g) {
  auto& w = g.world;
  auto& e = g.editor;
  auto& in = g.input;
  if (WorldCannotBeEdited(g)) {
    FreeWorld(g);
    NewWorld(g);
  }
  // Done after a possible NewWorld, which leaves the play variant of the table.
  BuildElementTable(g, true);
  g.state.tickCounter = 0;
  ResetEditorState(g);
  if (w.info.currentBoard != 0) ChangeBoard(g, w.info.currentBoard);
  RedrawEditorScreen(g);
  // boardCount is the highest board number, so 0 means board 0 is the only one, and the editor
  // asks for a second at once.
  if (w.boardCount == 0) AddBoard(g);

  while (!e.quit) {
    // Plotting before each read fills the cells the cursor passes through, starting with the one
    // where draw mode was turned on.
    if (e.mode == kEditorModeDraw) Plot(g, e.cursorX, e.cursorY);
    ReadInput(g);
    bool anyInput = in.inputKey != 0 || in.inputDX != 0 || in.inputDY != 0 || in.inputFire;
    if (anyInput) {
      // Removes the cursor block before the cursor moves or a command draws.
      DrawTile(g, e.cursorX, e.cursorY);
    } else {
      Blink(g);
      g.pc.Idle();
    }
    // Must come before the tests below: it clears typed characters and sets the step to the right.
    if (e.mode == kEditorModeText) TextEntryKey(g);
    if (in.inputKey == keys::Space || in.inputFire) {
      in.buttonHeld = true;
      PlotOrErase(g);
    }
    // After plotting, so that Space with a direction fills the cell being left.
    if (in.inputDX != 0 || in.inputDY != 0) MoveCursor(g);
    if (in.inputKey != 0) EditorCommand(g, UpperCase(in.inputKey));
    if (e.quit) {
      SaveFirst(g);
      // The save was cancelled or failed, so the editor stays open with the world intact.
      if (in.inputKey == keys::Escape) {
        e.quit = false;
        DrawEditorSidebar(g);
      }
    }
  }
  // Keeps the key that quit from reaching the caller.
  in.inputKey = 0;
  // Puts back the play variant of the table for the game.
  BuildElementTable(g, false);
}

}  // namespace game
