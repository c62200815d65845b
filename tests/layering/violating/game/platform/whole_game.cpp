// A platform service taking the whole game: the layering check must refuse this tree.
#include "game/game.h"
