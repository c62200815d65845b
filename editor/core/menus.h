#pragma once
// The item, creature and terrain menus of the sidebar (F1, F2, F3): each places
// one element at the cursor in its standard colour, with a fresh stat where it
// needs one.
#include "editor/state/editor.h"

namespace editor {

void ItemMenu(Editor &e);
void CreatureMenu(Editor &e);
void TerrainMenu(Editor &e);

}  // namespace editor
