// Mechanisms: pushing, transporters, conveyors, duplicators, pushers, blink walls, and the two
// bookkeeping stats (messenger and monitor).
#include <string>

#include "game/elements/element_support.h"
#include "game/elements/elements.h"
#include "game/engine/board_ops.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/video.h"

namespace game {

using namespace elements_detail;

namespace {

// No walk along a line of cells can be longer than the grid is wide.
constexpr int kLongestWalk = kBoardWidth + 2;

// Moves things about the board without the player's hand: pushing, transporting, rotating, copying
// and firing rays. Most of it rests on Push, which clears the way by moving or crushing what is
// ahead, and on MoveTileOrStat, which moves a cell with or without a stat. Any of these steps may
// destroy or add stats and so renumber the list; the ticks therefore copy position and step first
// and find their own stat again by its cell before using it further. The timers live in the stat
// parameters, and the drawing routines derive their phase from those or from the tick counter.
bool StepIs(const Stat& s, int16_t dx, int16_t dy) { return s.stepX == dx && s.stepY == dy; }

}  // namespace

// Works recursively from the near end: whatever is ahead is pushed first, then this tile follows.
// With pushable tiles at columns 10 and 11 and a walkable cell at 12, a push to the right moves 11
// to 12 and then 10 to 11. Each call goes one cell further, and InGrid ends the chain.
void Push(Game& g, int16_t x, int16_t y, int16_t dx, int16_t dy) {
  if (dx == 0 && dy == 0) return;  // a still push would push the same cell for ever
  if (!InGrid(x, y)) return;
  const uint8_t e = ElementAt(g, x, y);
  // Sliders move along their own axis only; everything else goes by its pushable flag.
  const bool movable =
      (e == kSliderNS && dx == 0) || (e == kSliderEW && dy == 0) || DefOf(g, e).pushable;
  if (!movable) return;
  const int16_t nx = x + dx, ny = y + dy;
  if (ElementAt(g, nx, ny) == kTransporter) {
    Transport(g, x, y, dx, dy);
  } else if (ElementAt(g, nx, ny) != kEmpty) {
    Push(g, nx, ny, dx, dy);
  }
  // Read again, because the push ahead may have changed this cell.
  const uint8_t n = ElementAt(g, nx, ny);
  const ElementDef& def = DefOf(g, n);
  // What could not get out of the way is crushed if it is destructible. The player is exempt, so
  // pushing never kills here.
  if (!def.walkable && def.destructible && n != kPlayer) DestroyAt(g, nx, ny);
  if (WalkableAt(g, nx, ny)) MoveTileOrStat(g, x, y, nx, ny);
}

// A stat has to go through MoveStat so that its coordinates follow the tile. A bare tile is copied
// first and its old cell emptied afterwards, replacing whatever stood at the target.
void MoveTileOrStat(Game& g, int16_t fromX, int16_t fromY, int16_t toX, int16_t toY) {
  if (!InGrid(fromX, fromY) || !InGrid(toX, toY)) return;
  const int16_t id = StatIndexAt(g, fromX, fromY);
  if (id >= 0) {
    MoveStat(g, id, toX, toY);
    return;
  }
  SetTile(g, toX, toY, TileAt(g, fromX, fromY));
  Draw(g, toX, toY);
  SetElement(g, fromX, fromY, kEmpty);
  Draw(g, fromX, fromY);
}

void Transport(Game& g, int16_t x, int16_t y, int16_t dx, int16_t dy) {
  if (dx == 0 && dy == 0) return;
  const int16_t trX = x + dx, trY = y + dy;
  if (ElementAt(g, trX, trY) != kTransporter) return;
  const int16_t id = StatIndexAt(g, trX, trY);
  // Only a transporter that points the same way as the movement lets anything in; one without a
  // stat has no direction and does nothing.
  if (id < 0 || !StepIs(StatAt(g, id), dx, dy)) return;

  // While looking is set, the next cell is tried as an exit. That holds for the cell right behind
  // the entrance and, later, for a cell right behind a transporter facing the other way. If the
  // entrance at column 10 points right and column 11 is blocked, a transporter at 15 pointing left
  // offers column 16.
  bool looking = true, found = false;
  int16_t cx = trX, cy = trY;
  for (int k = 0; k < kLongestWalk; ++k) {
    cx += dx;
    cy += dy;
    if (ElementAt(g, cx, cy) == kBoardEdge) break;
    if (looking) {
      looking = false;
      // A blocked exit gets one push in the direction of travel before it is given up.
      if (!WalkableAt(g, cx, cy)) Push(g, cx, cy, dx, dy);
      if (WalkableAt(g, cx, cy)) {
        found = true;
        break;
      }
    }
    // Also reached when the exit just tried was blocked, since that cell may itself be a
    // transporter that opens the next one.
    if (ElementAt(g, cx, cy) == kTransporter) {
      const int16_t other = StatIndexAt(g, cx, cy);
      if (other >= 0 &&
          StepIs(StatAt(g, other), static_cast<int16_t>(-dx), static_cast<int16_t>(-dy)))
        looking = true;
    }
  }
  if (!found) return;
  MoveTileOrStat(g, x, y, cx, cy);
  PlaySound(g, 3,
            Tune({0x30, 0x01, 0x42, 0x01, 0x34, 0x01, 0x46, 0x01, 0x38, 0x01, 0x4A, 0x01, 0x40,
                  0x01, 0x52, 0x01}));
}

// Subtracting the step gives the cell the mover stands in, which is where Transport starts. The
// step is then zeroed, even if nothing was moved, so the mover does not walk into the transporter
// itself.
void TouchTransporter(Game& g, int16_t x, int16_t y, int16_t, int16_t& stepX, int16_t& stepY) {
  Transport(g, x - stepX, y - stepY, stepX, stepY);
  stepX = stepY = 0;
}

void TickTransporter(Game& g, int16_t statId) {
  const Stat& s = StatAt(g, statId);
  Draw(g, s.x, s.y);
}

// A transporter whose cycle is 0 (or less) is never ticked; it shows its first phase.
uint8_t DrawTransporter(Game& g, int16_t x, int16_t y) {
  static constexpr uint8_t kVertical[8] = {'~', '^', '~', '-', 'v', '_', 'v', '-'};
  static constexpr uint8_t kHorizontal[8] = {40, 60, 40, 179, 41, 62, 41, 179};
  const int16_t id = StatIndexAt(g, x, y);
  if (id < 0) return DefOf(g, kTransporter).glyph;
  const Stat& s = StatAt(g, id);
  // Adding 4 and taking the remainder again keeps k within 0..3 even if the tick counter is
  // negative.
  const int k = s.cycle > 0 ? ((g.state.tickCounter / s.cycle) % 4 + 4) % 4 : 0;
  const bool vertical = s.stepX == 0;
  // A step of -1 selects entries 1..4 and a step of +1 entries 5..8: with step 1 and k = 2 the
  // number is 7. Larger steps can leave the range, which the next line catches.
  const int number = (vertical ? s.stepY : s.stepX) * 2 + 3 + k;  // counting from 1
  if (number < 1 || number > 8) return DefOf(g, kTransporter).glyph;
  return vertical ? kVertical[number - 1] : kHorizontal[number - 1];
}

namespace {

// Neighbouring entries are neighbouring cells, starting at the lower left and running by way of
// the bottom and the right side. A tile turns clockwise by moving to the entry before its own.
constexpr int16_t kRing[8][2] = {{-1, 1}, {0, 1},  {1, 1},   {1, 0},
                                 {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};

// Turns the eight neighbours of (cx, cy) one place: dir +1 clockwise, -1 counter-clockwise.
void Rotate(Game& g, int16_t cx, int16_t cy, int dir) {
  // Starting at the end that matches dir means each tile moves into the place visited just before
  // it.
  const int start = dir > 0 ? 0 : 7;
  auto ringX = [&](int i) { return static_cast<int16_t>(cx + kRing[i][0]); };
  auto ringY = [&](int i) { return static_cast<int16_t>(cy + kRing[i][1]); };
  auto pushable = [&](const Tile& t) { return DefOf(g, t.element).pushable; };

  // All decisions use this copy, because the board changes while the ring is being turned.
  Tile snap[8];
  // The first pass only works out whether the last place visited gives way, since the first tile
  // moves into it. A ring made up wholly of pushable tiles leaves this true, so it turns as a
  // whole.
  bool free = true;
  for (int n = 0, i = start; n < 8; ++n, i += dir) {
    snap[i] = TileAt(g, ringX(i), ringY(i));
    if (snap[i].element == kEmpty) {
      free = true;
    } else if (!pushable(snap[i])) {
      free = false;
    }
  }
  for (int n = 0, i = start; n < 8; ++n, i += dir) {
    const Tile& t = snap[i];
    if (!free) {
      if (t.element == kEmpty) {
        free = true;
      } else if (!pushable(t)) {
        free = false;
      }
      continue;
    }
    if (!pushable(t)) {
      free = false;
      continue;
    }
    // Wraps around the ring: with i = 0 and dir = 1 the destination is 7.
    const int dest = ((i - dir) % 8 + 8) % 8;
    const int16_t dx = ringX(dest), dy = ringY(dest);
    // Elements with a cycle of -1 are treated as having no stat, which saves the search.
    const int16_t statId =
        DefOf(g, t.element).cycle != -1 ? StatIndexAt(g, ringX(i), ringY(i)) : -1;
    if (statId >= 0) {
      // By the last place, the source cell may already hold the tile that the first move put
      // there. The old tile is put back for MoveStat to carry along, and the newer one is restored
      // afterwards.
      const Tile kept = TileAt(g, ringX(i), ringY(i));
      SetTile(g, ringX(i), ringY(i), t);
      SetElement(g, dx, dy, kEmpty);
      MoveStat(g, statId, dx, dy);
      SetTile(g, ringX(i), ringY(i), kept);
    } else {
      SetTile(g, dx, dy, t);
      Draw(g, dx, dy);
    }
    // If the next tile is pushable it will overwrite this cell; otherwise nothing follows and the
    // cell has to be emptied here.
    if (!pushable(snap[((i + dir) % 8 + 8) % 8])) {
      SetElement(g, ringX(i), ringY(i), kEmpty);
      Draw(g, ringX(i), ringY(i));
    }
  }
}

// Uses the cycle of the element, not of a single stat, so all conveyors of one kind show the same
// phase.
uint8_t ConveyorGlyph(Game& g, ElementId element, const uint8_t (&glyphs)[4]) {
  const int16_t cycle = DefOf(g, element).cycle;
  const int k = cycle > 0 ? ((g.state.tickCounter / cycle) % 4 + 4) % 4 : 0;
  return glyphs[k];
}

}  // namespace

void TickClockwise(Game& g, int16_t statId) {
  const Stat& s = StatAt(g, statId);
  const int16_t x = s.x, y = s.y;
  Draw(g, x, y);
  Rotate(g, x, y, 1);
}

void TickCounterClockwise(Game& g, int16_t statId) {
  const Stat& s = StatAt(g, statId);
  const int16_t x = s.x, y = s.y;
  Draw(g, x, y);
  Rotate(g, x, y, -1);
}

uint8_t DrawClockwise(Game& g, int16_t, int16_t) {
  static constexpr uint8_t kGlyphs[4] = {179, 47, 196, 92};
  return ConveyorGlyph(g, kClockwise, kGlyphs);
}

uint8_t DrawCounterClockwise(Game& g, int16_t, int16_t) {
  static constexpr uint8_t kGlyphs[4] = {92, 196, 47, 179};
  return ConveyorGlyph(g, kCounterClockwise, kGlyphs);
}

// Copies the thing on the step side to the opposite side. p1 counts from 0 to 5 over five ticks,
// and the sixth tick makes the copy and starts again.
void TickDuplicator(Game& g, int16_t statId) {
  Stat& s = StatAt(g, statId);
  const int16_t x = s.x, y = s.y;
  if (s.p1 <= 4) {
    ++s.p1;
    Draw(g, x, y);
  } else {
    s.p1 = 0;
    const int16_t sx = x + s.stepX, sy = y + s.stepY;
    const int16_t tx = x - s.stepX, ty = y - s.stepY;
    const int16_t stepX = s.stepX, stepY = s.stepY;
    // A player standing where the copy would go touches the source instead, as if having walked
    // into it.
    if (ElementAt(g, tx, ty) == kPlayer) {
      const ElementDef& def = DefAt(g, sx, sy);
      if (def.touch) def.touch(g, sx, sy, 0, g.input.inputDX, g.input.inputDY);
    } else {
      if (ElementAt(g, tx, ty) != kEmpty)
        Push(g, tx, ty, static_cast<int16_t>(-stepX), static_cast<int16_t>(-stepY));
      if (ElementAt(g, tx, ty) != kEmpty || !InGrid(tx, ty)) {
        PlaySound(g, 3, Tune({0x18, 0x01, 0x16, 0x01}));
      } else {
        // A source above 0 is copied along with its stat and a negative one as a bare tile. Stat 0
        // is the player and is not duplicated, though the tune still plays.
        const int16_t source = StatIndexAt(g, sx, sy);
        if (source > 0) {
          // A copy, not a reference, because AddStat changes the list this stat lives in.
          const Stat templ = StatAt(g, source);
          const Tile st = TileAt(g, sx, sy);
          AddStat(g, tx, ty, st.element, st.colour, templ.cycle, templ);
        } else if (source < 0) {
          SetTile(g, tx, ty, TileAt(g, sx, sy));
          Draw(g, tx, ty);
        }
        PlaySound(g, 3, Tune({0x30, 0x02, 0x32, 0x02, 0x34, 0x02, 0x35, 0x02, 0x37, 0x02}));
      }
    }
    // The touch or the push may have renumbered the stats, or even changed the board.
    statId = StatIndexAt(g, x, y);
    if (statId < 0 || ElementAt(g, x, y) != kDuplicator) return;
    StatAt(g, statId).p1 = 0;
    Draw(g, x, y);
  }
  Stat& d = StatAt(g, statId);
  // A higher p2 means a faster duplicator: 0 gives a cycle of 27 and 8 gives 3.
  d.cycle = static_cast<int16_t>((9 - d.p2) * 3);
}

uint8_t DrawDuplicator(Game& g, int16_t x, int16_t y) {
  const int16_t id = StatIndexAt(g, x, y);
  if (id < 0) return 250;
  switch (StatAt(g, id).p1) {
    case 2: return 249;
    case 3: return 248;
    case 4: return 111;
    case 5: return 79;
    default: return 250;
  }
}

void TickPusher(Game& g, int16_t statId) {
  // A line of pushers moves together, one behind the other; no line is longer than the grid.
  for (int guard = 0; guard < kLongestWalk; ++guard) {
    const Stat& s = StatAt(g, statId);
    const int16_t x = s.x, y = s.y, dx = s.stepX, dy = s.stepY;
    if (!WalkableAt(g, x + dx, y + dy)) Push(g, x + dx, y + dy, dx, dy);
    // The push may have destroyed stats and renumbered the rest, so the old number cannot be
    // relied on.
    statId = StatIndexAt(g, x, y);
    if (statId < 0 || !WalkableAt(g, x + dx, y + dy)) return;
    MoveStat(g, statId, x + dx, y + dy);
    PlaySound(g, 2, Tune({0x15, 0x01}));
    // The cell just left is now free for the pusher behind. With two pushers facing right at
    // columns 5 and 6, 6 goes to 7 and then 5 to 6 within one tick.
    const int16_t bx = x - dx, by = y - dy;
    if (ElementAt(g, bx, by) != kPusher) return;
    const int16_t behind = StatIndexAt(g, bx, by);
    if (behind < 0 || !StepIs(StatAt(g, behind), dx, dy)) return;
    statId = behind;
  }
}

uint8_t DrawPusher(Game& g, int16_t x, int16_t y) {
  const int16_t id = StatIndexAt(g, x, y);
  if (id < 0) return DefOf(g, kPusher).glyph;
  const Stat& s = StatAt(g, id);
  if (s.stepX == 1) return 16;
  if (s.stepX == -1) return 17;
  if (s.stepY == -1) return 30;
  return 31;
}

namespace {

// The player in the path of a new ray steps aside if it can; a trapped player dies. Returns
// whether the ray stops at (cx, cy).
bool RayMeetsPlayer(Game& g, int16_t cx, int16_t cy, bool horizontal) {
  // The player is moved across the ray: up or down for a horizontal one, right or left for a
  // vertical one, in that order of preference.
  const int16_t a[2][2] = {{cx, int16_t(cy - 1)}, {cx, int16_t(cy + 1)}};
  const int16_t b[2][2] = {{int16_t(cx + 1), cy}, {int16_t(cx - 1), cy}};
  const auto& sides = horizontal ? a : b;
  for (const auto& side : sides) {
    if (ElementAt(g, side[0], side[1]) == kEmpty) {
      MoveStat(g, 0, side[0], side[1]);
      break;
    }
  }
  const Stat& player = StatAt(g, 0);
  if (player.x != cx || player.y != cy) return false;
  WorldInfo& w = g.world.info;
  while (w.health > 0) {
    const int16_t before = w.health;
    DamageStat(g, 0);
    // Damage that takes no health would keep this loop running for ever.
    if (w.health >= before) break;
  }
  return true;
}

}  // namespace

// p3 counts down to 1, and then the wall either erases its ray or fires a new one. With p2 = 4,
// firing sets p3 to 5, so the ray is erased on the fifth tick; erasing sets it to 9, so the next
// ray comes on the ninth.
void TickBlinkWall(Game& g, int16_t statId) {
  Stat& s = StatAt(g, statId);
  // Zero means the wall has not started yet; p1 delays the first ray, and p1 = 0 fires on this
  // very tick.
  if (s.p3 == 0) s.p3 = static_cast<uint8_t>(s.p1 + 1);
  if (s.p3 != 1) {
    --s.p3;
    return;
  }
  const bool horizontal = s.stepX != 0;
  const ElementId ray = horizontal ? kBlinkRayHorizontal : kBlinkRayVertical;
  const int16_t x = s.x, y = s.y, dx = s.stepX, dy = s.stepY;
  const uint8_t colour = TileAt(g, x, y).colour;
  const uint8_t p2 = s.p2;

  int16_t cx = x + dx, cy = y + dy;
  bool erased = false;
  // Only an unbroken ray of the wall's own direction and colour is removed, which leaves other
  // walls' rays alone.
  for (int k = 0;
       k < kLongestWalk && ElementAt(g, cx, cy) == ray && TileAt(g, cx, cy).colour == colour; ++k) {
    SetElement(g, cx, cy, kEmpty);
    Draw(g, cx, cy);
    cx += dx;
    cy += dy;
    erased = true;
  }
  if (erased) {
    s.p3 = static_cast<uint8_t>(p2 * 2 + 1);
    return;
  }
  for (int k = 0; k < kLongestWalk; ++k) {
    // Destructible things are cleared out of the path; the ray then stops at the first cell that
    // is still not empty.
    if (ElementAt(g, cx, cy) != kEmpty && DefAt(g, cx, cy).destructible) DestroyAt(g, cx, cy);
    if (ElementAt(g, cx, cy) == kPlayer && RayMeetsPlayer(g, cx, cy, horizontal)) break;
    if (ElementAt(g, cx, cy) != kEmpty || !OnPlayfield(cx, cy)) break;
    SetTile(g, cx, cy, {ray, colour});
    Draw(g, cx, cy);
    cx += dx;
    cy += dy;
  }
  // Destroying stats on the way may have renumbered the list.
  statId = StatIndexAt(g, x, y);
  if (statId >= 0) StatAt(g, statId).p3 = static_cast<uint8_t>(p2 + 1);
}

uint8_t DrawBlinkWall(Game&, int16_t, int16_t) { return 206; }

void TickMessenger(Game& g, int16_t statId) {
  Stat& s = StatAt(g, statId);
  // Only a stat in column 0 shows the message; any other is left alone.
  if (s.x != 0) return;
  const std::string text = g.world.board.info.message.str();
  // Centres the text within 60 columns: 10 characters start at column 25. The colour runs through
  // 9..15 as p2 counts down.
  WriteAt(g, static_cast<int16_t>((60 - static_cast<int>(text.size())) / 2), 24,
          static_cast<uint8_t>((s.p2 % 7) + 9), " " + text + " ");
  --s.p2;
  if (s.p2 != 0) return;
  RemoveStat(g, statId);
  // The list has just become shorter, so the current index steps back to avoid passing over the
  // stat that moved up.
  --g.state.currentStat;
  // Drawing the edges again wipes the message off the screen.
  DrawBoardEdges(g);
  g.world.board.info.message = "";
}

// Letters are folded to upper case first, so the list below covers both cases. A listed key only
// ends play and stays in inputKey; other keys do nothing.
void TickMonitor(Game& g, int16_t) {
  uint8_t key = g.input.inputKey;
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  switch (key) {
    case keys::Escape:
    case 'A':
    case 'E':
    case 'H':
    case 'N':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case 'W':
    case '|': g.state.endPlay = true; break;
    default: break;
  }
}

}  // namespace game
