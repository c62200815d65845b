// The music player reaching the program editor: the layering check must refuse this tree.
#include "editor/program/colouring.h"
