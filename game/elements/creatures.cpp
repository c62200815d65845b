// The creatures: beasts, bears, ruffians, sharks, slimes, spinning guns and centipedes.
#include "game/elements/element_support.h"
#include "game/elements/elements.h"
#include "game/engine/board_ops.h"
#include "game/game.h"
#include "game/platform/sound.h"

namespace game {

using namespace elements_detail;

namespace {

constexpr int16_t kEnemyShot = 1;

int Rnd(Game& g, int n) { return g.pc.random.Next(n); }

// Random or player-seeking step: intelligence k seeks with chance (k + 1) / 10.
void BeastStep(Game& g, const Stat& s, int16_t& dx, int16_t& dy) {
  // With p1 at 9 or more the draw can never exceed it, so every step seeks.
  if (s.p1 < Rnd(g, 10)) {
    RandomStep(g, dx, dy);
  } else {
    SeekStep(g, s.x, s.y, dx, dy);
  }
}

// Vertical shot first when within two columns of the player, else a horizontal one within two rows.
void AimAtPlayer(Game& g, ElementId bullet, int16_t x, int16_t y) {
  const Stat& player = StatAt(g, 0);
  bool fired = false;
  if (AbsDiff(x, player.x) <= 2)
    fired = Shoot(g, bullet, x, y, 0, Signum(player.y - y), kEnemyShot);
  // A vertical shot that fails leaves fired false, so a player close in both directions can still
  // be shot at sideways.
  if (!fired && AbsDiff(y, player.y) <= 2)
    Shoot(g, bullet, x, y, Signum(player.x - x), 0, kEnemyShot);
}

// The top bit of p2 picks the shot; the low seven bits hold the firing rate, which callers extract
// with % 128.
ElementId BulletOf(uint8_t p2) { return p2 >= 128 ? kStar : kBullet; }

bool HeadBlocked(Game& g, int x, int y) {
  const uint8_t e = ElementAt(g, x, y);
  // The player's cell counts as open, so a head can turn towards the player and attack.
  return !(DefOf(g, e).walkable || e == kPlayer);
}

// Swaps every link's leader and follower from the head down; the old tail becomes the head.
void ReverseCentipede(Game& g, int16_t statId) {
  Stat& head = StatAt(g, statId);
  SetElement(g, head.x, head.y, kSegment);
  // With no leader, the old head gets follower -1 in the swap below and so ends the reversed
  // chain.
  head.leader = -1;
  int16_t a = statId;
  // A chain read from a file may loop or point past the stat list: walk at most every stat once.
  for (int guard = 0; guard <= g.world.board.statCount; ++guard) {
    Stat& link = StatAt(g, a);
    const int16_t next = link.follower;
    if (next <= 0 || !ValidStat(g, next)) break;
    // For a chain 3, 5, 7 with 3 as head, 3 ends with follower -1 and 5 with follower 3. The loop
    // stops at 7, which gets follower 5 below and becomes the head.
    link.follower = link.leader;
    link.leader = next;
    a = next;
  }
  Stat& tail = StatAt(g, a);
  tail.follower = tail.leader;
  // A head without followers comes through here as well: it was made a segment above and turns
  // back into a head.
  SetElement(g, tail.x, tail.y, kHead);
}

int16_t LooseSegmentAt(Game& g, int x, int y) {
  if (ElementAt(g, x, y) != kSegment) return -1;
  const int16_t id = StatIndexAt(g, static_cast<int16_t>(x), static_cast<int16_t>(y));
  // A leader of 0 or more means the segment already belongs to a chain. Index 0 is the player, so
  // it is refused with the failed lookups.
  if (id <= 0 || StatAt(g, id).leader >= 0) return -1;
  return id;
}

// After the head has moved: every link steps into the place its leader left, adopting a loose
// segment behind or beside the last link.
void PullChain(Game& g, int16_t statId) {
  int16_t a = statId;
  for (int guard = 0; guard <= g.world.board.statCount && a > 0 && ValidStat(g, a); ++guard) {
    Stat& link = StatAt(g, a);
    // Position minus last step is the cell this link has just left. This holds only if the link
    // has already moved by its stored step, which TickHead ensures for the head and the lines
    // below for each follower.
    const int16_t px = link.x - link.stepX, py = link.y - link.stepY;
    const int16_t sx = link.stepX, sy = link.stepY;
    if (link.follower < 0) {
      // Directly behind first, then the two sides. With a step of (1, 0) and a vacated cell (10,
      // 5), these are (9, 5), (10, 4) and (10, 6); the first loose segment found is taken.
      const int16_t candidates[3][2] = {{int16_t(px - sx), int16_t(py - sy)},
                                        {int16_t(px - sy), int16_t(py - sx)},
                                        {int16_t(px + sy), int16_t(py + sx)}};
      for (const auto& c : candidates) {
        const int16_t found = LooseSegmentAt(g, c[0], c[1]);
        if (found > 0) {
          link.follower = found;
          break;
        }
      }
    }
    const int16_t f = link.follower;
    if (f > 0 && ValidStat(g, f) && f != a) {
      Stat& follower = StatAt(g, f);
      // Rewritten on every move, which also ties in a segment adopted just above. Copying p1 and
      // p2 passes the head's settings down the chain.
      follower.leader = a;
      follower.p1 = link.p1;
      follower.p2 = link.p2;
      // Computed before MoveStat, because it needs the follower's old position. A follower at (9,
      // 5) moving to (10, 5) gets the step (1, 0), which the next round uses to find the cell it
      // left.
      follower.stepX = static_cast<int16_t>(px - follower.x);
      follower.stepY = static_cast<int16_t>(py - follower.y);
      MoveStat(g, f, px, py);
    }
    a = f;
  }
}

}  // namespace

// TickTiger ends here too, so nothing in this routine may depend on the element being a lion.
void TickLion(Game& g, int16_t statId) {
  const Stat& s = StatAt(g, statId);
  int16_t dx = 0, dy = 0;
  BeastStep(g, s, dx, dy);
  const int16_t tx = s.x + dx, ty = s.y + dy;
  if (WalkableAt(g, tx, ty)) {
    MoveStat(g, statId, tx, ty);
  } else if (ElementAt(g, tx, ty) == kPlayer) {
    Attack(g, statId, tx, ty);
  }
}

void TickTiger(Game& g, int16_t statId) {
  const Stat& s = StatAt(g, statId);
  const int16_t x = s.x, y = s.y;
  // With a rate of 4 only the draws 0 and 1 pass (0 and 3), a chance of 2 in 10. From 27 upwards
  // it shoots on every tick.
  if ((s.p2 % 128) >= Rnd(g, 10) * 3) {
    AimAtPlayer(g, BulletOf(s.p2), x, y);
    // A shot that destroyed a stat below this one renumbers the list.
    statId = StatIndexAt(g, x, y);
    if (statId <= 0 || ElementAt(g, x, y) != kTiger) return;
  }
  TickLion(g, statId);
}

void TickRuffian(Game& g, int16_t statId) {
  Stat& s = StatAt(g, statId);
  const Stat& player = StatAt(g, 0);
  // A zero step means resting. This branch only chooses a direction; the first move comes on a
  // later tick.
  if (s.stepX == 0 && s.stepY == 0) {
    // With p2 at 4 the draws 12 to 16 end the rest, 5 chances in 17. From 9 upwards no draw is
    // high enough, so a resting ruffian stays at rest.
    if (s.p2 + 8 <= Rnd(g, 17)) {
      if (s.p1 >= Rnd(g, 9)) {
        SeekStep(g, s.x, s.y, s.stepX, s.stepY);
      } else {
        RandomStep(g, s.stepX, s.stepY);
      }
    }
    return;
  }
  // A running ruffian changes course only while it shares a row or column with the player, and
  // then with chance (p1 + 1) / 9.
  if ((s.y == player.y || s.x == player.x) && s.p1 >= Rnd(g, 9))
    SeekStep(g, s.x, s.y, s.stepX, s.stepY);
  const int16_t tx = s.x + s.stepX, ty = s.y + s.stepY;
  if (ElementAt(g, tx, ty) == kPlayer) {
    Attack(g, statId, tx, ty);
    return;
  }
  if (WalkableAt(g, tx, ty)) {
    MoveStat(g, statId, tx, ty);
    if (s.p2 + 8 <= Rnd(g, 17)) s.stepX = s.stepY = 0;
  } else {
    // Being blocked ends the run, so the resting roll must succeed again before it moves on.
    s.stepX = s.stepY = 0;
  }
}

void TickBear(Game& g, int16_t statId) {
  const Stat& s = StatAt(g, statId);
  const Stat& player = StatAt(g, 0);
  // A higher p1 means a shorter reach: 4 gives 4 and 8 gives 0. Above 8 the reach is negative,
  // neither test can pass and the bear stays put.
  const int reach = 8 - static_cast<int>(s.p1);
  int16_t dx = 0, dy = 0;
  // Closes in along the row first. Once the columns match, the second test has a distance of 0 and
  // the bear turns to vertical steps.
  if (s.x != player.x && AbsDiff(s.y, player.y) <= reach) {
    dx = Signum(player.x - s.x);
  } else if (AbsDiff(s.x, player.x) <= reach) {
    dy = Signum(player.y - s.y);
  }
  const int16_t tx = s.x + dx, ty = s.y + dy;
  const uint8_t target = ElementAt(g, tx, ty);
  if (DefOf(g, target).walkable) {
    MoveStat(g, statId, tx, ty);
  } else if (target == kPlayer || target == kBreakable) {
    Attack(g, statId, tx, ty);
  }
}

void TickShark(Game& g, int16_t statId) {
  const Stat& s = StatAt(g, statId);
  int16_t dx = 0, dy = 0;
  BeastStep(g, s, dx, dy);
  const int16_t tx = s.x + dx, ty = s.y + dy;
  const uint8_t target = ElementAt(g, tx, ty);
  // Tests for water itself rather than for walkable, which confines the shark to water.
  if (target == kWater) {
    MoveStat(g, statId, tx, ty);
  } else if (target == kPlayer) {
    Attack(g, statId, tx, ty);
  }
}

void TickSpinningGun(Game& g, int16_t statId) {
  const Stat& s = StatAt(g, statId);
  const int16_t x = s.x, y = s.y;
  // The glyph depends on the tick counter, so the gun is redrawn even on ticks when it does not
  // fire.
  Draw(g, x, y);
  const ElementId bullet = BulletOf(s.p2);
  // Fires with chance p2 / 9 on the low seven bits: 4 passes on the draws 0 to 3, and 0 never
  // fires.
  if ((s.p2 % 128) <= Rnd(g, 9)) return;
  if (s.p1 >= Rnd(g, 9)) {
    AimAtPlayer(g, bullet, x, y);
  } else {
    int16_t dx = 0, dy = 0;
    RandomStep(g, dx, dy);
    Shoot(g, bullet, x, y, dx, dy, kEnemyShot);
  }
}

uint8_t DrawSpinningGun(Game& g, int16_t, int16_t) {
  static constexpr uint8_t kGlyphs[4] = {24, 26, 25, 27};
  // The second modulo keeps the index in range for a negative counter: -3 gives -3, then 5, and
  // glyph 2. Each glyph lasts two ticks.
  const int t = ((g.state.tickCounter % 8) + 8) % 8;
  return kGlyphs[t / 2];
}

void TickSlime(Game& g, int16_t statId) {
  Stat& s = StatAt(g, statId);
  // p1 counts ticks up to the delay in p2. With p2 at 3, three ticks only count and the fourth
  // spreads.
  if (s.p1 < s.p2) {
    ++s.p1;
    return;
  }
  s.p1 = 0;
  const uint8_t colour = TileAt(g, s.x, s.y).colour;
  // Copied because MoveStat changes the stat's position, while the remaining directions are still
  // measured from the starting cell.
  const int16_t x0 = s.x, y0 = s.y;
  const uint8_t delay = s.p2;
  static constexpr int16_t kDirs[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  int n = 0;
  for (const auto& d : kDirs) {
    const int16_t nx = x0 + d[0], ny = y0 + d[1];
    if (!WalkableAt(g, nx, ny)) continue;
    // The slime itself moves into the first open neighbour and leaves a breakable behind; every
    // further open neighbour gets a new slime. With three open sides that is one move and two
    // additions.
    if (n == 0) {
      MoveStat(g, statId, nx, ny);
      SetTile(g, x0, y0, {kBreakable, colour});
      Draw(g, x0, y0);
    } else {
      const int16_t before = g.world.board.statCount;
      AddStat(g, nx, ny, kSlime, colour, DefOf(g, kSlime).cycle, Stat{});
      // The count grows only if AddStat really added a stat. Without this test a full list would
      // have its last stat's p2 overwritten.
      if (g.world.board.statCount > before) StatAt(g, g.world.board.statCount).p2 = delay;
    }
    ++n;
  }
  // Hemmed in on all four sides, the slime gives up its stat and becomes a breakable.
  if (n == 0) {
    RemoveStat(g, statId);
    SetTile(g, x0, y0, {kBreakable, colour});
    Draw(g, x0, y0);
  }
}

void TouchSlime(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  const uint8_t colour = TileAt(g, x, y).colour;
  const int16_t id = StatIndexAt(g, x, y);
  // The test also keeps the player's index 0 from being damaged. The cell turns into a breakable
  // whether or not a stat was found.
  if (id > 0) DamageStat(g, id);
  SetTile(g, x, y, {kBreakable, colour});
  Draw(g, x, y);
  PlaySound(g, 2, Tune({0x20, 0x01, 0x7B, 0x01}));
}

void TickHead(Game& g, int16_t statId) {
  Stat& s = StatAt(g, statId);
  const Stat& player = StatAt(g, 0);
  // Lining up with the player turns the head with chance p1 / 10, column before row. Failing that,
  // it picks a random direction when p2 beats the draw times 4: with p2 at 8, draws 0 and 1, or 2
  // in 10.
  if (s.x == player.x && s.p1 > Rnd(g, 10)) {
    s.stepX = 0;
    s.stepY = Signum(player.y - s.y);
  } else if (s.y == player.y && s.p1 > Rnd(g, 10)) {
    s.stepX = Signum(player.x - s.x);
    s.stepY = 0;
  } else if (s.p2 > Rnd(g, 10) * 4 || (s.stepX == 0 && s.stepY == 0)) {
    RandomStep(g, s.stepX, s.stepY);
  }

  if (HeadBlocked(g, s.x + s.stepX, s.y + s.stepY)) {
    const int16_t ox = s.stepX, oy = s.stepY;
    const int signX = Rnd(g, 2) * 2 - 1;
    const int signY = Rnd(g, 2) * 2 - 1;
    // Swapping the two parts turns the step by a right angle: (1, 0) becomes (0, 1) or (0, -1) by
    // the random sign. If that side is blocked the other is tried, then straight back.
    s.stepX = static_cast<int16_t>(oy * signX);
    s.stepY = static_cast<int16_t>(ox * signY);
    if (HeadBlocked(g, s.x + s.stepX, s.y + s.stepY)) {
      s.stepX = static_cast<int16_t>(-s.stepX);
      s.stepY = static_cast<int16_t>(-s.stepY);
      if (HeadBlocked(g, s.x + s.stepX, s.y + s.stepY)) {
        if (!HeadBlocked(g, s.x - ox, s.y - oy)) {
          s.stepX = static_cast<int16_t>(-ox);
          s.stepY = static_cast<int16_t>(-oy);
        } else {
          s.stepX = s.stepY = 0;
        }
      }
    }
  }

  // A zero step here means that no way was open. The chain reverses and does not move in this
  // tick.
  if (s.stepX == 0 && s.stepY == 0) {
    ReverseCentipede(g, statId);
    return;
  }

  const int16_t tx = s.x + s.stepX, ty = s.y + s.stepY;
  if (ElementAt(g, tx, ty) == kPlayer) {
    // The follower takes over as head with the same step before Attack runs, while the stat
    // numbers still hold.
    if (s.follower > 0 && ValidStat(g, s.follower)) {
      Stat& f = StatAt(g, s.follower);
      SetElement(g, f.x, f.y, kHead);
      f.stepX = s.stepX;
      f.stepY = s.stepY;
      Draw(g, f.x, f.y);
    }
    Attack(g, statId, tx, ty);
    return;
  }
  MoveStat(g, statId, tx, ty);
  // Must follow MoveStat: PullChain works out the vacated cell from the head's new position and
  // its step.
  PullChain(g, statId);
}

void TickSegment(Game& g, int16_t statId) {
  Stat& s = StatAt(g, statId);
  if (s.leader >= 0) return;
  // A segment that loses its leader has -1, goes to -2 on its next tick and becomes a head on the
  // one after. Until then a passing chain can adopt it through LooseSegmentAt.
  if (s.leader < -1) {
    SetElement(g, s.x, s.y, kHead);
  } else {
    --s.leader;
  }
}

void TouchDamaging(Game& g, int16_t x, int16_t y, int16_t sourceStatId, int16_t&, int16_t&) {
  // The stat that did the touching is passed as the attacker, and the touched cell as the target.
  Attack(g, sourceStatId, x, y);
}

}  // namespace game
