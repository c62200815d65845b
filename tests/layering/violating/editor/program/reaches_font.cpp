// The program editor reaching the font editor: the layering check must refuse this tree.
#include "editor/font/font_editor.h"
