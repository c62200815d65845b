// The terminal reaching the window frontend: the layering check must refuse this tree.
#include "frontends/sdl/sdl_frontend.h"
