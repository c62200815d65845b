#pragma once
// Editing steps shared by the board commands, the text entry mode and the
// tools.
#include <utility>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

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
