// An editor file including the game: the layering check must refuse this tree.
#include <game/world/records.h>
