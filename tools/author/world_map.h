#pragma once
// `ovvworld map`: how a world's boards connect, as a Graphviz graph: a node for every board with
// its title (and, in an SVG, a small picture of it), an arrow for every exit and passage, the
// starting board marked. Links to boards the world lacks end in a node of their own.
#include <string>
#include <vector>

#include "game/game.h"

namespace author {

struct MapLink {
  int from = 0, to = 0;
  std::string label;  // "east", "blue passage"
};

struct WorldMap {
  int start = 0;
  std::vector<std::string> titles;  // one per board, UTF-8
  std::vector<MapLink> links;       // in board order; the same way twice is one link
};

// Reads every board of the game's world.
WorldMap MapOf(game::Game& g);

// The graph in Graphviz's language. pictures, when not empty, holds for each board the path of
// a PNG to show in its node.
std::string MapDot(const WorldMap& map, const std::vector<std::string>& pictures);

// The map as SVG, laid out by Graphviz's dot (run as a child process with fixed arguments, no
// shell), each node showing a small picture of its board drawn by the game; the pictures are
// inside the SVG, so that it stands alone. False, with why, when dot is missing or fails.
bool MapSvg(game::Game& g, const WorldMap& map, std::string& svg, std::string& why);

}  // namespace author
