// A dialog reaching the program editor above it: the layering check must refuse this tree.
#include "editor/program/program_editor.h"
