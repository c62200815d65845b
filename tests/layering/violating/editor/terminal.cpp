// The editor drawing on the terminal itself: the layering check must refuse this tree.
#include <curses.h>
