// The headless frontend reaching the web page: the layering check must refuse this tree.
#include "frontends/web/web_frontend.h"
