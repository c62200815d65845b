// The web page reaching the headless frontend: the layering check must refuse this tree.
#include "frontends/none/script.h"
