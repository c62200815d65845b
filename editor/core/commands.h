#pragma once
// The operations the main loop's command keys reach, by the subsystem that owns
// each.
#include <string>
#include <utility>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

// Start-up, configuration and the main screen.
int StartEditor(Editor &e, const std::string &commandLine);
void ReadConfig(Editor &e);
void WriteConfig(Editor &e);
void ConfigDialog(Editor &e);
void InfoScreen(Editor &e);
void DrawSidebar(Editor &e);
void DrawCursor(Editor &e);
void ExitEditor(Editor &e);
// One pass of the main loop (for tests): returns false once the loop has ended.
bool MainLoopPass(Editor &e);

// Board view and placement menus.
uint8_t EditorGlyph(const Editor &e, int x, int y);
void DrawCell(Editor &e, int x, int y);
void DrawBlock(Editor &e, int x, int y);  // the 3x3 block around a cell
void DrawBoardView(Editor &e);
void DrawBufferSlots(Editor &e);
void ItemMenu(Editor &e);
void CreatureMenu(Editor &e);
void TerrainMenu(Editor &e);

// Board editing.
void PlotAtCursor(Editor &e);
void GrabAtCursor(Editor &e);
void MoveCursor(Editor &e, int dx, int dy);
void FloodFill(Editor &e, bool useFade);
void ReplaceAll(Editor &e);
void JumpCursor(Editor &e, int direction);
void TextEntryMode(Editor &e);
void BoardSwitcher(Editor &e);
void CleanColours(Editor &e);
void MarkCells(Editor &e, int kind);  // 9: fake walls, 10: cells with a stat
void ColourCommand(Editor &e);
void EnterCommand(Editor &e);

// Stat parameter editor on the stat (or tile) at a cell.
void StatEditor(Editor &e, int x, int y);

// Drawing tools.
void FadeTool(Editor &e);
// Fills exactly these cells (column, row) with a chosen fade or speckle.
void FadeCells(Editor &e, const std::vector<std::pair<int, int>> &cells);

// Test run (and coming back from one: test_run.h).
void TestRun(Editor &e);
// With the test world loaded: takes back the real world's names from the note
// (only a file of this folder) and removes the hand-over files. False when the
// test world stays under its own name.
bool ResumeAfterTest(Editor &e);

// Dialogs and transfer.
void WorldInfoDialog(Editor &e);
void BoardInfoDialog(Editor &e);
void TransportMenu(Editor &e);
void ObjectLibrary(Editor &e);
// Places a library object's stat text (attribute in byte 0) at the cursor as an
// object; false when nothing was placed (empty text, the player's cell, or no
// free slot for a cell without a stat).
bool PlaceLibraryObject(Editor &e, const StatBytes &statText);

// Program editor, help, font editor, music.
// Edits a stat text (33-byte record then program) in place; true when it was
// changed. The program may grow to `room` bytes (what its board has left).
bool EditProgram(Editor &e, StatBytes &statText, long room = kMaxProgramBytes);
void HelpViewer(Editor &e);
void FontEditor(Editor &e);

}  // namespace editor
