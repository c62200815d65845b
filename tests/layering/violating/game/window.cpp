// The game drawing through a window library itself: the layering check must refuse this tree.
#include <SDL2/SDL.h>
