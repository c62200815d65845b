// The shared records leaning on the PC: the layering check must refuse this tree.
#include "pc/dos.h"
