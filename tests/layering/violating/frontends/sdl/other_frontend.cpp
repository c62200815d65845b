// The window reaching the terminal frontend: the layering check must refuse this tree.
#include "frontends/terminal/terminal_frontend.h"
