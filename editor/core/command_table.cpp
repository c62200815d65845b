// The command table of the main loop: one row per command, in the order the
// rows are tried, each naming its keys and the small handler they run.
#include "editor/core/command_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "editor/core/board_switcher.h"
#include "editor/core/board_view.h"
#include "editor/core/editing.h"
#include "editor/core/fade_tool.h"
#include "editor/core/info_dialogs.h"
#include "editor/core/menus.h"
#include "editor/core/startup.h"
#include "editor/core/test_run.h"
#include "editor/core/text_entry.h"
#include "editor/core/transfer.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/messages.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/font/font_editor.h"
#include "editor/program/help_viewer.h"

namespace editor {

namespace {

using Handler = void (*)(Editor &e, pc::Key key);

// A row answers the characters it lists (as typed: a row that takes either
// case lists both) or the scan codes of extended keys it lists (0 ends the
// list).
struct CommandRow {
  std::string_view characters;
  std::array<uint8_t, 4> scans;
  Handler run;
};

bool Answers(const CommandRow &row, pc::Key key) {
  if (key.ascii != 0)
    return row.characters.find(static_cast<char>(key.ascii)) != row.characters.npos;
  if (key.scan == 0) return false;
  return std::find(row.scans.begin(), row.scans.end(), key.scan) != row.scans.end();
}

bool Confirmed(Editor &e) { return AskYesNo(e) == 'Y'; }

// Enter: a text tile gets a new character, any other tile its stat editor;
// then the tile is grabbed when the configuration says so.
void Enter(Editor &e, pc::Key) { EnterCommand(e); }

// G: the tile under the cursor into the selected buffer slot.
void Grab(Editor &e, pc::Key) { GrabAtCursor(e); }

// Space: the current pattern at the cursor, or the tile erased when it holds
// exactly that pattern already.
void Plot(Editor &e, pc::Key) { PlotAtCursor(e); }

// Alt+arrows: five rows or ten columns at once, plotting on the way in draw
// mode.
void Jump(Editor &e, pc::Key key) {
  constexpr struct {
    uint8_t scan;
    int direction;
  } kJumps[] = {{scan::AltUp, 1}, {scan::AltRight, 2}, {scan::AltDown, 3}, {scan::AltLeft, 4}};
  for (const auto &j : kJumps)
    if (j.scan == key.scan) JumpCursor(e, j.direction);
}

// Arrows: one cell; with Shift held the cell left behind is plotted first.
void Step(Editor &e, pc::Key key) {
  constexpr struct {
    uint8_t scan;
    int dx, dy;
  } kSteps[] = {{pc::scan::Up, 0, -1},
                {pc::scan::Down, 0, 1},
                {pc::scan::Left, -1, 0},
                {pc::scan::Right, 1, 0}};
  for (const auto &s : kSteps)
    if (s.scan == key.scan) MoveCursor(e, s.dx, s.dy);
}

// I: the information screen until a key is pressed.
void Info(Editor &e, pc::Key) { InfoScreen(e); }

// C: the colour picker; the colour chosen becomes the current colour and that
// of the selected slot.
void Colour(Editor &e, pc::Key) { ColourCommand(e); }

// Esc, Q: the main loop ends once the question is answered yes.
void Quit(Editor &e, pc::Key) {
  if (Confirmed(e)) e.loop.quit = true;
}

// Tab: draw mode on or off.
void ToggleDrawMode(Editor &e, pc::Key) { e.editing.drawMode = !e.editing.drawMode; }

// D: the placement menus' standard colours on or off.
void ToggleDefaultColours(Editor &e, pc::Key) {
  e.editing.defaultColours = !e.editing.defaultColours;
}

// p: the next pattern, from the built-in five to the buffer slots and round;
// pattern 6 is none.
void Next(Editor &e, pc::Key) { e.editing.pattern = NextPattern(e.editing.pattern); }

// P: the previous pattern.
void Previous(Editor &e, pc::Key) { e.editing.pattern = PreviousPattern(e.editing.pattern); }

// Home: the cursor to the top left corner of the board.
void CursorHome(Editor &e, pc::Key) {
  e.editing.cursorX = 1;
  e.editing.cursorY = 1;
}

// End: the cursor to the bottom right corner.
void CursorEnd(Editor &e, pc::Key) {
  e.editing.cursorX = kBoardWidth;
  e.editing.cursorY = kBoardHeight;
}

// F4: typing text onto the board until Esc or F4.
void TextEntry(Editor &e, pc::Key) { TextEntryMode(e); }

// F: the Fade tool over a rectangle chosen on the board.
void Fade(Editor &e, pc::Key) { FadeTool(e); }

// B: the board picker; a board chosen (or added) becomes the current one.
void SwitchBoard(Editor &e, pc::Key) { BoardSwitcher(e); }

// L: a world chosen from the folder's worlds is loaded in place of this one.
void Load(Editor &e, pc::Key) {
  std::string name = FilePicker(e, "*.OVV");
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return;
  std::string message;
  // A world that loads may still bring a message (its font could not be read).
  if (LoadWorldFile(e, name, message)) e.worldFileName = name;
  DrawBoardView(e);
  if (!message.empty()) ShowMessage(e, message);
}

// X: the region of like tiles around the cursor filled with the pattern.
void Fill(Editor &e, pc::Key) { FloodFill(e, false); }

// N: a new world of one title board, once confirmed.
void NewWorld(Editor &e, pc::Key) {
  if (!Confirmed(e)) return;
  NewEditorWorld(e);
  DrawBoardView(e);
}

// Z: the current board cleared, once confirmed.
void ClearBoard(Editor &e, pc::Key) {
  if (!Confirmed(e)) return;
  ClearCurrentBoard(e);
  DrawBoardView(e);
}

// ~: the whole board view drawn again.
void Redraw(Editor &e, pc::Key) { DrawBoardView(e); }

// S: the save dialog.
void Save(Editor &e, pc::Key) { SaveDialog(e); }

// O: the configuration dialog, written to VEKTO.CFG when it closes.
void Configure(Editor &e, pc::Key) { ConfigDialog(e); }

// M: the colour clean-up: empty cells lose their colour, solid walls their
// background.
void Clean(Editor &e, pc::Key) { CleanColours(e); }

// Alt+T: a test run of the world in the game; only when the launcher started
// the editor, since the launcher is what runs the game.
void Test(Editor &e, pc::Key) {
  if (e.session.launcherStarted) TestRun(e);
}

// 1 to 9: buffer slot 1 to 9 (patterns 7 to 15) becomes the pattern.
void SelectSlot(Editor &e, pc::Key key) { e.editing.pattern = 6 + (key.ascii - '0'); }

// F9: the fake walls shown marked until a key is pressed.
void MarkFakeWalls(Editor &e, pc::Key) { MarkCells(e, 9); }

// F10: the cells that hold a stat shown marked until a key is pressed.
void MarkStats(Editor &e, pc::Key) { MarkCells(e, 10); }

// F1, F2, F3: the item, creature and terrain menus; each places one element at
// the cursor.
void Items(Editor &e, pc::Key) { ItemMenu(e); }
void Creatures(Editor &e, pc::Key) { CreatureMenu(e); }
void Terrains(Editor &e, pc::Key) { TerrainMenu(e); }

// H: the help viewer on VEKTO.HLP.
void Help(Editor &e, pc::Key) { HelpViewer(e); }

// A, W: the board and the world information dialogs.
void BoardInfo(Editor &e, pc::Key) { BoardInfoDialog(e); }
void WorldInfo(Editor &e, pc::Key) { WorldInfoDialog(e); }

// T: the transport menu, importing or exporting the current board.
void Transport(Editor &e, pc::Key) { TransportMenu(e); }

// Alt+C: the font editor on the world's font.
void Font(Editor &e, pc::Key) { FontEditor(e); }

// F5: an object from a library file placed at the cursor.
void Library(Editor &e, pc::Key) { ObjectLibrary(e); }

// Ctrl+C: every tile like the one under the cursor replaced by the pattern.
void Replace(Editor &e, pc::Key) { ReplaceAll(e); }

// Alt+X: the region of like tiles around the cursor filled by the Fade tool.
void FadeFill(Editor &e, pc::Key) { FloodFill(e, true); }

const CommandRow kCommands[] = {
    {"\r", {}, Enter},
    {"Gg", {}, Grab},
    {" ", {}, Plot},
    {"", {scan::AltUp, scan::AltRight, scan::AltDown, scan::AltLeft}, Jump},
    {"", {pc::scan::Up, pc::scan::Down, pc::scan::Left, pc::scan::Right}, Step},
    {"Ii", {}, Info},
    {"Cc", {}, Colour},
    {"\x1bQq", {}, Quit},
    {"\t", {}, ToggleDrawMode},
    {"Dd", {}, ToggleDefaultColours},
    {"p", {}, Next},
    {"P", {}, Previous},
    {"", {pc::scan::Home}, CursorHome},
    {"", {pc::scan::End}, CursorEnd},
    {"", {pc::scan::F4}, TextEntry},
    {"Ff", {}, Fade},
    {"Bb", {}, SwitchBoard},
    {"Ll", {}, Load},
    {"Xx", {}, Fill},
    {"Nn", {}, NewWorld},
    {"Zz", {}, ClearBoard},
    {"~`", {}, Redraw},
    {"Ss", {}, Save},
    {"Oo", {}, Configure},
    {"Mm", {}, Clean},
    {"", {scan::AltT}, Test},
    {"123456789", {}, SelectSlot},
    {"", {pc::scan::F9}, MarkFakeWalls},
    {"", {pc::scan::F10}, MarkStats},
    {"", {pc::scan::F1}, Items},
    {"", {pc::scan::F2}, Creatures},
    {"", {pc::scan::F3}, Terrains},
    {"Hh", {}, Help},
    {"Aa", {}, BoardInfo},
    {"Ww", {}, WorldInfo},
    {"Tt", {}, Transport},
    {"", {scan::AltC}, Font},
    {"", {pc::scan::F5}, Library},
    {"\x03", {}, Replace},
    {"", {scan::AltX}, FadeFill},
};

}  // namespace

bool RunCommand(Editor &e, pc::Key key) {
  for (const CommandRow &row : kCommands)
    if (Answers(row, key)) {
      row.run(e, key);
      return true;
    }
  return false;
}

}  // namespace editor
