// Operations on the current board: drawing, the dissolve, stats, damage, shots, messages and
// arriving on boards.
#include "game/engine/board_ops.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "game/elements/elements.h"
#include "game/engine/boards.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/world/shared.h"

namespace game {

namespace {

constexpr uint8_t kDarkChar = 176;
constexpr uint8_t kDarkColour = 0x07;
constexpr int kTorchRadiusSq = 50;
constexpr int kDarkBoardHint = 6;

Board& B(Game& g) { return g.world.board; }

// The torch light: an ellipse twice as wide as high around (cx, cy).
bool InTorchLight(int cx, int cy, int x, int y) {
  // The comparison is strict. Along the row 7 cells away gives 49 and is lit, 8 gives 64 and is
  // not; along the column 4 gives 32 and is lit, 5 gives exactly 50 and is not.
  return (cy - y) * (cy - y) * 2 + (cx - x) * (cx - x) < kTorchRadiusSq;
}

bool Lit(Game& g, int cx, int cy, int x, int y) {
  return g.world.info.torchTicks > 0 && InTorchLight(cx, cy, x, y);
}

// Board cells count from 1 and screen cells from 0, so board cell (1, 1) is written at (0, 0).
void Put(Game& g, int16_t x, int16_t y, uint8_t colour, uint8_t ch) {
  WriteAt(g, static_cast<int16_t>(x - 1), static_cast<int16_t>(y - 1), colour,
          std::string(1, static_cast<char>(ch)));
}

// statCount is the index of the last stat, not the number of stats, hence the <=. Slot 0 is the
// player.
bool ValidStat(Game& g, int16_t id) { return id >= 0 && id <= B(g).statCount && id < kStatSlots; }

int16_t LastStat(Game& g) { return std::min<int16_t>(B(g).statCount, kStatSlots - 1); }

std::string Bytes(std::initializer_list<uint8_t> b) { return std::string(b.begin(), b.end()); }

}  // namespace

// Includes the ring of edge cells around the playfield, at 0 and at size + 1; OnPlayfield leaves
// that ring out.
bool InGrid(int16_t x, int16_t y) {
  return x >= 0 && x <= kBoardWidth + 1 && y >= 0 && y <= kBoardHeight + 1;
}

bool OnPlayfield(int16_t x, int16_t y) {
  return x >= 1 && x <= kBoardWidth && y >= 1 && y <= kBoardHeight;
}

Tile& TileAt(Game& g, int16_t x, int16_t y) {
  if (InGrid(x, y)) return B(g).tiles[x][y];
  // Outside the grid everything is board edge; a write there lands in this scratch cell.
  static thread_local Tile outside;
  // Reset on each call outside the grid, so a value written there is gone by the next such lookup.
  // Two references to outside cells are the same cell.
  outside = Tile{kBoardEdge, 0};
  return outside;
}

// Picks the look in a fixed order: darkness hides everything else, then come empty cells, elements
// with a draw operation, plain glyphs and last the text elements. Cells off the playfield are
// ignored, so callers need not clip.
void DrawTile(Game& g, int16_t x, int16_t y) {
  if (!OnPlayfield(x, y)) return;
  const Tile t = B(g).tiles[x][y];
  const ElementDef& def = g.elements[t.element];
  const Stat& player = B(g).stats[0];
  const bool visible = !B(g).info.isDark || def.visibleInDark || Lit(g, player.x, player.y, x, y) ||
                       g.boardOps.forceVisible;
  if (!visible) return Put(g, x, y, kDarkColour, kDarkChar);
  if (t.element == kEmpty) return Put(g, x, y, 0x0F, ' ');
  if (def.hasDrawProc && def.draw) {
    // A draw operation may change its tile (the star turns its colour): the cell shows the colour
    // the operation leaves, not the one it found.
    const uint8_t ch = def.draw(g, x, y);
    return Put(g, x, y, B(g).tiles[x][y].colour, ch);
  }
  if (t.element < kTextBlue || t.element > kTextWhite) return Put(g, x, y, t.colour, def.glyph);
  // Text elements keep their character in the tile's colour field; the colour shown comes from the
  // element itself.
  if (t.element == kTextWhite) return Put(g, x, y, 0x0F, t.colour);
  // The element number selects the background: number 48 would give (48 - 46) * 16 = 0x20, shown
  // as 0x2F in colour and as 0x20 in monochrome.
  const uint8_t background = static_cast<uint8_t>((t.element - 46) * 16);
  Put(g, x, y, g.video.monochrome ? background : static_cast<uint8_t>(background + 0x0F), t.colour);
}

void DrawBoardEdges(Game& g) {
  for (int16_t x = 1; x <= kBoardWidth; ++x) {
    DrawTile(g, x, 1);
    DrawTile(g, x, kBoardHeight);
  }
  for (int16_t y = 1; y <= kBoardHeight; ++y) {
    DrawTile(g, 1, y);
    DrawTile(g, kBoardWidth, y);
  }
}

void DrawBoard(Game& g) {
  DrawBoardEdges(g);
  if (!g.boardOps.dissolveBuilt) {
    for (int16_t y = 1; y <= kBoardHeight; ++y)
      for (int16_t x = 1; x <= kBoardWidth; ++x) DrawTile(g, x, y);
    return;
  }
  for (const auto& cell : g.boardOps.dissolveOrder) DrawTile(g, cell[0], cell[1]);
}

// Lists each cell once and then only swaps entries, so the shuffled order still covers the whole
// board without repeats. dissolveOrder must have room for kBoardWidth * kBoardHeight cells, and
// the flag is set last because DrawBoard and DissolveFill rely on a full list.
void BuildDissolveOrder(Game& g) {
  auto& order = g.boardOps.dissolveOrder;
  size_t i = 0;
  for (int16_t y = 1; y <= kBoardHeight; ++y)
    for (int16_t x = 1; x <= kBoardWidth; ++x) order[i++] = {x, y};
  const int n = static_cast<int>(order.size());
  for (int k = 0; k < n; ++k) std::swap(order[k], order[g.pc.random.Next(n)]);
  g.boardOps.dissolveBuilt = true;
}

void DissolveFill(Game& g, uint8_t character, uint8_t colour) {
  if (!g.boardOps.dissolveBuilt) {
    for (int16_t y = 1; y <= kBoardHeight; ++y)
      for (int16_t x = 1; x <= kBoardWidth; ++x) Put(g, x, y, colour, character);
    return;
  }
  // On a PC the fill took long enough to be seen spreading over the board; in a window or a
  // terminal it is shown in steps over about a sixth of a second. Headless runs take no time.
  constexpr size_t kSteps = 16;
  constexpr int kStepMs = 10;
  // For 1500 cells this is 93, giving a pause after cells 93, 186 and so on up to 1488. The list
  // needs at least 16 cells, because perStep is a divisor below.
  const size_t perStep = g.boardOps.dissolveOrder.size() / kSteps;
  size_t written = 0;
  for (const auto& cell : g.boardOps.dissolveOrder) {
    Put(g, cell[0], cell[1], colour, character);
    if (++written % perStep == 0 && g.pc.clock.RealTime()) g.pc.Delay(kStepMs);
  }
}

void TransitionRedraw(Game& g) {
  DissolveFill(g, 219, 0x05);
  DrawBoard(g);
}

// Answers from the index instead of searching the list; a negative result means no stat stands
// there. With OVV_CHECK_INDEXES defined, each lookup is compared with a full scan and the program
// aborts on a difference.
int16_t StatIndexAt(Game& g, int16_t x, int16_t y) {
  Board& b = B(g);
  const int16_t id = b.statIndex.At(b, x, y);
#ifdef OVV_CHECK_INDEXES
  const int16_t scanned = ScanForStat(b, x, y);
  if (id != scanned) {
    std::fprintf(stderr,
                 "StatIndexAt(%d, %d): the index says %d, the stat list says %d (statCount %d)\n",
                 x, y, id, scanned, b.statCount);
    std::abort();
  }
#endif
  return id;
}

// Positions of listed stats are to be changed through here, since writing x and y directly would
// leave the index pointing at the old cell. Tiles and the stat's saved under-tile are not touched;
// that is the caller's job.
void SetStatPos(Game& g, int16_t statId, uint8_t x, uint8_t y) {
  Board& b = B(g);
  if (statId < 0 || statId >= kStatSlots) return;
  Stat& s = b.stats[statId];
  const uint8_t oldX = s.x, oldY = s.y;
  s.x = x;
  s.y = y;
  b.statIndex.Moved(b, statId, oldX, oldY);
}

// Appends at the end of the list. When the list is full or the cell lies outside the grid it
// returns without a sign, so callers such as Shoot compare statCount before and after.
void AddStat(Game& g, int16_t x, int16_t y, ElementId element, uint8_t colour, int16_t cycle,
             const Stat& templ) {
  Board& b = B(g);
  if (b.statCount >= kMaxStat || !InGrid(x, y)) return;
  const Stat copy = templ;  // the template may be a slot of the list itself
  Tile& cell = b.tiles[x][y];
  ++b.statCount;
  Stat& s = b.stats[b.statCount];
  s = copy;
  s.x = static_cast<uint8_t>(x);
  s.y = static_cast<uint8_t>(y);
  s.cycle = cycle;
  // The covered tile is saved before the cell is overwritten; RemoveStat and MoveStat put it back
  // from here.
  s.underElement = cell.element;
  s.underColour = cell.colour;
  s.programPos = 0;
  // The program is copied, not shared, so the new stat has a block of its own.
  if (copy.program) s.program = std::make_shared<std::vector<uint8_t>>(*copy.program);
  b.statIndex.Appended(b, b.statCount);
  // On a placeable tile the new element keeps the background it stands on: colour 0x0E on a cell
  // of 0x1F gives 0x0E + 0x10 = 0x1E.
  cell.colour = g.elements[cell.element].placeableOnTop
                    ? static_cast<uint8_t>((colour & 0x0F) + (cell.colour & 0x70))
                    : colour;
  cell.element = element;
  if (y > 0) DrawTile(g, x, y);
}

// Takes a stat out and slides the later ones down a slot, so indices above statId drop by one and
// a Stat reference held by a caller may then name a different stat. Read what you need from it
// before calling.
void RemoveStat(Game& g, int16_t statId) {
  Board& b = B(g);
  if (!ValidStat(g, statId)) return;
  Stat& s = b.stats[statId];
  // Several stats may share a program block; it goes when its last user does.
  s.program.reset();
  // Keeps currentStat on the same stat after the slide; otherwise it would name the one after it.
  if (statId < g.state.currentStat) --g.state.currentStat;
  Tile& cell = TileAt(g, s.x, s.y);
  cell = Tile{s.underElement, s.underColour};
  if (s.y > 0) DrawTile(g, s.x, s.y);
  const int16_t last = LastStat(g);
  // Links are indices and must follow the slide. When stat 5 goes, a link to 5 becomes -1, a link
  // to 7 becomes 6 and a link to 3 stays.
  for (int16_t i = 1; i <= last; ++i) {
    for (int16_t* link : {&b.stats[i].follower, &b.stats[i].leader}) {
      if (*link == statId)
        *link = -1;
      else if (*link > statId)
        --*link;
    }
  }
  // The index is told while the list still holds the stat and the old numbering.
  b.statIndex.Removing(b, statId);
  for (int16_t i = statId; i < last; ++i) b.stats[i] = std::move(b.stats[i + 1]);
  b.stats[last] = Stat{};
  b.statCount = static_cast<int16_t>(last - 1);
}

// Lifts the stat's tile off the old cell, puts back what lay under it and saves what the new cell
// held. It does not ask whether the target is walkable; Walk checks that first.
void MoveStat(Game& g, int16_t statId, int16_t newX, int16_t newY) {
  Board& b = B(g);
  if (!ValidStat(g, statId) || !InGrid(newX, newY)) return;
  Stat& s = b.stats[statId];
  const int16_t oldX = s.x, oldY = s.y;
  if (oldX == newX && oldY == newY)
    return;  // moving onto itself would bury the stat under its own tile
  Tile& o = TileAt(g, oldX, oldY);
  Tile& n = b.tiles[newX][newY];
  // Copied before the next two lines overwrite the saved under-tile with the new cell's.
  const Tile under{s.underElement, s.underColour};
  s.underElement = n.element;
  s.underColour = n.colour;
  // The player keeps its full colour. Others keep just their foreground on an empty cell, and
  // elsewhere take over the cell's background: 0x0C moving onto 0x2F becomes 0x2C.
  if (o.element == kPlayer)
    n.colour = o.colour;
  else if (n.element == kEmpty)
    n.colour = o.colour & 0x0F;
  else
    n.colour = static_cast<uint8_t>((n.colour & 0x70) + (o.colour & 0x0F));
  n.element = o.element;
  o = under;
  // Comes before the drawing, because DrawTile measures torch light from stat 0's current
  // position.
  SetStatPos(g, statId, static_cast<uint8_t>(newX), static_cast<uint8_t>(newY));
  DrawTile(g, newX, newY);
  DrawTile(g, oldX, oldY);

  if (statId != 0 || !b.info.isDark || g.world.info.torchTicks <= 0) return;
  const int dx = oldX - newX, dy = oldY - newY;
  // After a step of one cell only the cells whose light changed are redrawn. Light reaches 7
  // columns and 4 rows, so the window of 11 by 8 around the new cell covers the old circle as
  // well.
  if (dx * dx + dy * dy == 1) {
    for (int16_t x = std::max<int16_t>(1, newX - 11);
         x <= std::min<int16_t>(kBoardWidth, newX + 11); ++x)
      for (int16_t y = std::max<int16_t>(1, newY - 8);
           y <= std::min<int16_t>(kBoardHeight, newY + 8); ++y)
        if (InTorchLight(oldX, oldY, x, y) != InTorchLight(newX, newY, x, y)) DrawTile(g, x, y);
  } else {
    // A longer jump may leave the two lit areas far apart, so each is redrawn whole.
    BlastEffect(g, oldX, oldY, BlastMode::Redraw);
    BlastEffect(g, newX, newY, BlastMode::Redraw);
  }
}

// Returns false only for the player's cell, which is left as it is. Removing another stat brings
// back the tile under it, and a cell without a stat is emptied unless its element can be built
// upon.
bool ClearCellForPlacing(Game& g, int16_t x, int16_t y) {
  const int16_t id = StatIndexAt(g, x, y);
  if (id > 0) {
    RemoveStat(g, id);
  } else if (id < 0) {
    Tile& t = TileAt(g, x, y);
    if (!g.elements[t.element].placeableOnTop) t.element = kEmpty;
  }
  DrawTile(g, x, y);
  return id != 0;
}

namespace {

void DamagePlayer(Game& g) {
  WorldInfo& w = g.world.info;
  Board& b = B(g);
  if (w.health <= 0) return;
  w.health = static_cast<int16_t>(w.health - 10);
  UpdateSidebar(g);
  DisplayMessage(g, 100, "");
  Stat& p = b.stats[0];
  // Keeps the foreground and sets background 7, so 0x1F becomes 0x7F. EnergizerLook restores the
  // usual colour on a later tick.
  TileAt(g, p.x, p.y).colour = static_cast<uint8_t>(g.elements[kPlayer].colour % 16 + 0x70);
  if (w.health <= 0) {
    PlaySound(g, 5, Bytes({0x20, 3, 0x23, 3, 0x27, 3, 0x30, 3, 0x27, 3, 0x2A, 3, 0x32, 3,
                           0x37, 3, 0x35, 3, 0x38, 3, 0x40, 3, 0x45, 3, 0x10, 10}));
    return;
  }
  // A hit the player survives restarts the board's time count; a fatal one has returned above.
  w.boardTime = 0;
  // A board whose entry point lies off the playfield keeps the player where it is.
  if (b.info.reenterWhenZapped && OnPlayfield(b.info.entryX, b.info.entryY)) {
    PlaySound(g, 4, Bytes({0x20, 1, 0x23, 1, 0x27, 1, 0x30, 1, 0x10, 1}));
    TileAt(g, p.x, p.y).element = kEmpty;
    DrawTile(g, p.x, p.y);
    // p refers to the live stat, so the old place must be copied before SetStatPos changes it;
    // both areas are redrawn afterwards.
    const int16_t oldX = p.x, oldY = p.y;
    SetStatPos(g, 0, b.info.entryX, b.info.entryY);
    BlastEffect(g, oldX, oldY, BlastMode::Redraw);
    BlastEffect(g, p.x, p.y, BlastMode::Redraw);
    g.state.paused = true;
  }
  PlaySound(g, 4, Bytes({0x10, 1, 0x20, 1, 0x13, 1, 0x23, 1}));
}

}  // namespace

// Stat 0 loses health, while every other stat is removed outright. The element is read first
// because removal puts the covered tile back in the cell.
void DamageStat(Game& g, int16_t statId) {
  if (!ValidStat(g, statId)) return;
  if (statId == 0) return DamagePlayer(g);
  const Stat& s = B(g).stats[statId];
  const ElementId e = TileAt(g, s.x, s.y).element;
  if (e == kBullet)
    PlaySound(g, 3, Bytes({0x20, 1}));
  else if (e != kObject)
    PlaySound(g, 3, Bytes({0x40, 1, 0x10, 1, 0x50, 1, 0x30, 1}));
  RemoveStat(g, statId);
}

// A cell with a stat goes through DamageStat, so the player there is hurt and not erased. A cell
// without one simply becomes empty.
void DestroyAt(Game& g, int16_t x, int16_t y) {
  const int16_t id = StatIndexAt(g, x, y);
  if (id >= 0) return DamageStat(g, id);
  TileAt(g, x, y).element = kEmpty;
  DrawTile(g, x, y);
}

void Attack(Game& g, int16_t attackerStatId, int16_t x, int16_t y) {
  if (!ValidStat(g, attackerStatId)) return;
  WorldInfo& w = g.world.info;
  const Stat& a = B(g).stats[attackerStatId];
  // Both elements are read up front, since the damage below may remove the attacker and change
  // either tile.
  const ElementId target = TileAt(g, x, y).element;
  const ElementId attacker = TileAt(g, a.x, a.y).element;
  if (attackerStatId == 0 && w.energizerTicks > 0) {
    w.score = static_cast<int16_t>(w.score + g.elements[target].scoreValue);
    UpdateSidebar(g);
  } else {
    DamageStat(g, attackerStatId);
  }
  if (attackerStatId > 0 && attackerStatId <= g.state.currentStat) --g.state.currentStat;
  // An energized player is not harmed: the attacker was already removed above, and its score value
  // is added here. In all other cases the target is destroyed.
  if (TileAt(g, x, y).element == kPlayer && w.energizerTicks > 0) {
    w.score = static_cast<int16_t>(w.score + g.elements[attacker].scoreValue);
    UpdateSidebar(g);
  } else {
    DestroyAt(g, x, y);
    PlaySound(g, 2, Bytes({0x10, 1}));
  }
}

// Returns true if a shot was created or something next to the shooter was hit, and false if
// nothing came of it. Fire charges ammo on that result.
bool Shoot(Game& g, ElementId element, int16_t x, int16_t y, int16_t stepX, int16_t stepY,
           int16_t owner) {
  const int16_t tx = static_cast<int16_t>(x + stepX), ty = static_cast<int16_t>(y + stepY);
  if (!InGrid(tx, ty)) return false;
  Board& b = B(g);
  const ElementId t = b.tiles[tx][ty].element;
  if (g.elements[t].walkable || t == kWater) {
    const int16_t before = b.statCount;
    Stat empty;
    AddStat(g, tx, ty, element, g.elements[element].colour, 1, empty);
    if (b.statCount == before) return false;  // the stat list is full: nothing flies
    Stat& shot = b.stats[b.statCount];
    shot.p1 = static_cast<uint8_t>(owner);
    shot.stepX = stepX;
    shot.stepY = stepY;
    shot.p2 = 100;
    return true;
  }
  const bool hitsPlayer = t == kPlayer;
  // Owner 1 can hit only the player, and other owners only things that are not the player. While
  // the energizer runs, just breakables can be hit at this range.
  if (t == kBreakable || (g.elements[t].destructible && hitsPlayer == (owner == 1) &&
                          g.world.info.energizerTicks <= 0)) {
    DestroyAt(g, tx, ty);
    PlaySound(g, 2, Bytes({0x10, 1}));
    return true;
  }
  return false;
}

// The step is never zero and never diagonal: a draw of 0 or 2 goes sideways, and a draw of 1
// leaves stepX at 0 and picks up or down.
void RandomStep(Game& g, int16_t& stepX, int16_t& stepY) {
  stepX = static_cast<int16_t>(g.pc.random.Next(3) - 1);
  stepY = stepX == 0 ? static_cast<int16_t>(g.pc.random.Next(2) * 2 - 1) : 0;
}

// Tries the column on one draw in two, or whenever the row already matches, and falls back to the
// row if that gives no step. From (10, 5) with the player at (14, 5) the step is (1, 0), or (-1,
// 0) while the energizer runs. On the player's own cell it is (0, 0).
void SeekStep(Game& g, int16_t x, int16_t y, int16_t& stepX, int16_t& stepY) {
  const Stat& p = B(g).stats[0];
  stepX = 0;
  stepY = 0;
  if (g.pc.random.Next(2) == 0 || y == p.y) stepX = Signum(static_cast<int16_t>(p.x - x));
  if (stepX == 0) stepY = Signum(static_cast<int16_t>(p.y - y));
  if (g.world.info.energizerTicks > 0) {
    stepX = static_cast<int16_t>(-stepX);
    stepY = static_cast<int16_t>(-stepY);
  }
}

int16_t Signum(int16_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

int16_t AbsDiff(int16_t a, int16_t b) {
  return a - b >= 0 ? static_cast<int16_t>(a - b) : static_cast<int16_t>(b - a);
}

// The message is carried by a stat at (0, 0), off the playfield. An old one is removed first, so
// there is one at a time, and empty text just clears it. If the stat list is full the new text is
// dropped.
void DisplayMessage(Game& g, int16_t duration, const std::string& text) {
  Board& b = B(g);
  const int16_t messenger = StatIndexAt(g, 0, 0);
  if (messenger >= 0) {
    RemoveStat(g, messenger);
    DrawBoardEdges(g);
  }
  if (text.empty()) return;
  const int16_t before = b.statCount;
  Stat empty;
  AddStat(g, 0, 0, kMessenger, 0, 1, empty);
  if (b.statCount == before) return;
  const int divisor = std::max(g.state.tickInterval + 1, 1);
  // Scales the duration by the tick length: 200 with a tickInterval of 4 gives 200 / 5 = 40. The
  // divisor is at least 1.
  b.stats[b.statCount].p2 = static_cast<uint8_t>(duration / divisor);
  b.info.message = text.substr(0, 58);
}

// Records where stat 0 stands as the point DamagePlayer sends the player back to, so the player
// must already be in place when this is called.
void EnterBoard(Game& g) {
  Board& b = B(g);
  b.info.entryX = b.stats[0].x;
  b.info.entryY = b.stats[0].y;
  if (b.info.isDark && g.elementsState.hintFlags[kDarkBoardHint]) {
    DisplayMessage(g, 200, "");
    g.elementsState.hintFlags[kDarkBoardHint] = false;
  }
  g.world.info.boardTime = 0;
  UpdateSidebar(g);
}

void EnterPassage(Game& g, int16_t x, int16_t y) {
  const int16_t id = StatIndexAt(g, x, y);
  // A passage without a stat has no destination, and one naming a board the world lacks leads
  // nowhere: the player stays.
  if (id < 0) return;
  const int16_t destination = B(g).stats[id].p3;
  if (destination > g.world.boardCount) return;
  // Colour and destination are taken before ChangeBoard replaces the board they are read from.
  const uint8_t colour = TileAt(g, x, y).colour;
  ChangeBoard(g, destination);
  Board& b = B(g);
  int16_t foundX = 0, foundY = 0;
  // The scan does not stop at a match, so with several passages of this colour the last one wins:
  // the rightmost column and, within it, the lowest on the board. If none matches, the player
  // stays where the new board has it.
  for (int16_t px = 1; px <= kBoardWidth; ++px)
    for (int16_t py = 1; py <= kBoardHeight; ++py)
      if (b.tiles[px][py].element == kPassage && b.tiles[px][py].colour == colour) {
        foundX = px;
        foundY = py;
      }
  Stat& player = b.stats[0];
  TileAt(g, player.x, player.y) = Tile{kEmpty, 0};
  if (foundX != 0) SetStatPos(g, 0, static_cast<uint8_t>(foundX), static_cast<uint8_t>(foundY));
  g.state.paused = true;
  PlaySound(g, 4, Bytes({0x30, 1, 0x34, 1, 0x37, 1, 0x31, 1, 0x35, 1, 0x38, 1, 0x32, 1, 0x36, 1,
                         0x39, 1, 0x33, 1, 0x37, 1, 0x3A, 1, 0x34, 1, 0x38, 1, 0x40, 1}));
  TransitionRedraw(g);
  EnterBoard(g);
}

void PromptText(Game& g, const std::string& title, std::string& text) {
  constexpr int16_t kColumn = 3, kTop = 18;
  const WindowState& w = g.windows;
  const std::string* rows[] = {&w.topBorder, &w.sideBlank, &w.separator,
                               &w.sideBlank, &w.sideBlank, &w.bottomBorder};
  for (int16_t i = 0; i < 6; ++i)
    WriteAt(g, kColumn, static_cast<int16_t>(kTop + i), 0x4F, *rows[i]);
  // Centres the title: with w.w 50 and a title of 10 characters it starts at column 3 + 20 = 23.
  WriteAt(g, static_cast<int16_t>(kColumn + (w.w - static_cast<int16_t>(title.size())) / 2),
          kTop + 1, 0x4F, title);
  text.clear();
  EditField(g, 10, kTop + 4, 0x4F, 0x4E, static_cast<int16_t>(w.w - 16), 2, text);
  // Puts the board back over the window. DrawTile takes board cells, one more than screen cells,
  // so rows kTop + 1 to kTop + 6 cover the six screen rows from kTop.
  for (int16_t y = kTop + 1; y <= kTop + 6; ++y)
    for (int16_t x = kColumn + 1; x <= kColumn + w.w; ++x) DrawTile(g, x, y);
}

}  // namespace game
