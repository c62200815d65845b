// The font editor reaching the music player: the layering check must refuse this tree.
#include "editor/music/music_player.h"
