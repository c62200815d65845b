#pragma once
// Small helpers the element operations share: safe tile access, stat lookup, tunes.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "game/engine/board_ops.h"
#include "game/game.h"

namespace game::elements_detail {

inline Board& CurrentBoard(Game& g) { return g.world.board; }

inline bool ValidStat(Game& g, int id) {
  return id >= 0 && id <= g.world.board.statCount && id < kStatSlots;
}

inline Stat& StatAt(Game& g, int id) { return g.world.board.stats[static_cast<size_t>(id)]; }

inline uint8_t ElementAt(Game& g, int x, int y) {
  return TileAt(g, static_cast<int16_t>(x), static_cast<int16_t>(y)).element;
}

inline const ElementDef& DefOf(Game& g, uint8_t element) { return g.elements[element]; }

inline const ElementDef& DefAt(Game& g, int x, int y) { return DefOf(g, ElementAt(g, x, y)); }

inline bool WalkableAt(Game& g, int x, int y) { return DefAt(g, x, y).walkable; }

// Writes only inside the grid; a stat standing outside it changes nothing.
inline void SetElement(Game& g, int x, int y, uint8_t element) {
  if (InGrid(static_cast<int16_t>(x), static_cast<int16_t>(y)))
    g.world.board.tiles[x][y].element = element;
}

inline void SetTile(Game& g, int x, int y, Tile t) {
  if (InGrid(static_cast<int16_t>(x), static_cast<int16_t>(y))) g.world.board.tiles[x][y] = t;
}

inline void SetColour(Game& g, int x, int y, uint8_t colour) {
  if (InGrid(static_cast<int16_t>(x), static_cast<int16_t>(y)))
    g.world.board.tiles[x][y].colour = colour;
}

inline void Draw(Game& g, int x, int y) {
  DrawTile(g, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// A compiled tune from (note, duration) byte pairs.
inline std::string Tune(std::initializer_list<uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Shows a first-time hint once per game.
void ShowHint(Game& g, int hint, int16_t duration, const std::string& text);

}  // namespace game::elements_detail
