// A dialog reaching core's board view above it: the layering check must refuse this tree.
#include "editor/core/board_view.h"
