#pragma once
// Operations on the current board that every element uses.
#include <cstdint>
#include <string>

#include "game/world/records.h"

namespace game {

struct Game;

void DrawTile(Game& g, int16_t x, int16_t y);
void DrawBoardEdges(Game& g);
void DrawBoard(Game& g);
void BuildDissolveOrder(Game& g);
void DissolveFill(Game& g, uint8_t character, uint8_t colour);
void TransitionRedraw(Game& g);
// The stat at (x, y), or -1: the lowest index of the stats standing there.
int16_t StatIndexAt(Game& g, int16_t x, int16_t y);
// Puts a stat on (x, y) without touching the tiles. A stat's position is changed only here, by
// MoveStat or by AddStat, so that StatIndexAt knows of it; code that writes the stat list wholesale
// calls g.world.board.statIndex.Invalidate().
void SetStatPos(Game& g, int16_t statId, uint8_t x, uint8_t y);
void AddStat(Game& g, int16_t x, int16_t y, ElementId element, uint8_t colour, int16_t cycle,
             const Stat& templ);
void RemoveStat(Game& g, int16_t statId);
void MoveStat(Game& g, int16_t statId, int16_t newX, int16_t newY);
bool ClearCellForPlacing(Game& g, int16_t x, int16_t y);
void DamageStat(Game& g, int16_t statId);
void DestroyAt(Game& g, int16_t x, int16_t y);
void Attack(Game& g, int16_t attackerStatId, int16_t x, int16_t y);
// owner: 0 player's shot, 1 an enemy's (as the element Parts pass it).
bool Shoot(Game& g, ElementId element, int16_t x, int16_t y, int16_t stepX, int16_t stepY,
           int16_t owner);
void RandomStep(Game& g, int16_t& stepX, int16_t& stepY);
void SeekStep(Game& g, int16_t x, int16_t y, int16_t& stepX, int16_t& stepY);
int16_t Signum(int16_t v);
int16_t AbsDiff(int16_t a, int16_t b);
void DisplayMessage(Game& g, int16_t duration, const std::string& text);
void EnterBoard(Game& g);
void EnterPassage(Game& g, int16_t x, int16_t y);
void PromptText(Game& g, const std::string& title, std::string& text);

// Grid access that never leaves the 62x27 grid: cells outside read as the board edge.
Tile& TileAt(Game& g, int16_t x, int16_t y);
bool InGrid(int16_t x, int16_t y);
bool OnPlayfield(int16_t x, int16_t y);

}  // namespace game
