// The world editor's program reaching the game: the layering check must refuse this tree.
#include "game/game.h"
