// The world format leaning on the game it lies below: the layering check must refuse this tree.
#pragma once
#include "game/world/records.h"
