// An element reaching the built-in editor: the layering check must refuse this tree.
#include "game/editor/editor.h"
