// A world header reaching into the engine: the layering check must refuse this tree.
#pragma once
#include "game/engine/sidebar.h"
