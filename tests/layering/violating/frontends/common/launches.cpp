// The frontends' shared drawing reaching the launcher: the layering check must refuse this tree.
#include "frontends/launch.h"
