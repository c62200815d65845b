#pragma once
// The board editing commands of the main loop, and the editing steps they
// share with the text entry mode and the tools.
#include <utility>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

// Space: the current pattern at the cursor (erased instead when the cell holds
// exactly that pattern and draw mode is off).
void PlotAtCursor(Editor &e);
// G: the cursor cell into the selected buffer slot.
void GrabAtCursor(Editor &e);
// Arrows: one cell; with Shift held the cell left is plotted first.
void MoveCursor(Editor &e, int dx, int dy);
// Alt+arrows: direction 1 north (5 rows), 2 east (10 columns), 3 south, 4 west,
// plotting every cell on the way in draw mode.
void JumpCursor(Editor &e, int direction);
// X (useFade false) and Alt+X: the region of like cells around the cursor
// plotted, or handed to the Fade tool.
void FloodFill(Editor &e, bool useFade);
// Ctrl+C: every cell like the cursor cell plotted.
void ReplaceAll(Editor &e);
// M: empty cells lose their colour, solid walls their background.
void CleanColours(Editor &e);
// F9 (kind 9): the fake walls, F10 (kind 10): the cells with a stat, shown
// marked until a key is pressed.
void MarkCells(Editor &e, int kind);
// C: the colour picker; the colour becomes the current colour and, unless it
// holds text, the selected slot's.
void ColourCommand(Editor &e);
// Enter: a text tile's character picked, any other tile's stat edited; then
// the tile is grabbed when the configuration says so.
void EnterCommand(Editor &e);
// The pattern after and before p: 0..5 built in, 7..15 the slots, round.
int NextPattern(int p);
int PreviousPattern(int p);

// The buffer slot the pattern selects, or null for a built-in pattern.
const PatternSlot *SelectedSlot(const Editor &e);
// Plots the current pattern on board cell (x, y) as PlotAtCursor does with
// this draw mode: with drawMode off, a cell already holding the pattern is
// erased instead.
void PlotAt(Editor &e, int x, int y, bool drawMode);
// Element 0, colour 0, no stat.
void ClearCell(Editor &e, int cell);
// The cells joined to (x, y) through cells of its element and colour, (x, y)
// first, then in the order they were reached.
std::vector<std::pair<int, int>> FloodRegion(const EditBoard &b, int x, int y);

}  // namespace editor
