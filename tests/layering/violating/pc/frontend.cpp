// The PC reaching a frontend: the layering check must refuse this tree.
#include "frontends/sdl/sdl_frontend.h"
