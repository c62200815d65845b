// A tool reaching into the world editor: the layering check must refuse this tree.
#include "editor/state/editor.h"
