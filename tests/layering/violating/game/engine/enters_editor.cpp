// The engine calling up into the built-in editor: the layering check must refuse this tree.
#include "game/editor/editor.h"
