// Bullets, stars, bombs and the blast ellipse that bombs and torches share.
#include "game/elements/element_support.h"
#include "game/elements/elements.h"
#include "game/engine/board_ops.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/platform/sound.h"

namespace game {

using namespace elements_detail;

namespace {

// Moves bullets and stars, burns down bomb fuses and applies blasts to the board. Bullets and
// stars end in Attack when they meet something they may hurt, while a bomb's fuse in p1 leads
// TickBomb to call BlastEffect twice, once to explode and once to clear up. Attacks, pushes and
// blasts can remove stats and renumber the list, so positions are copied out beforehand and stat
// ids looked up again where they are still needed.
void RicochetSound(Game& g) { PlaySound(g, 1, Tune({0xF9, 0x01})); }

// Tells the scripted stat at (x, y), if any, that something happened to it.
void TellFromOutside(Game& g, int16_t x, int16_t y, const char* message) {
  const int16_t id = StatIndexAt(g, x, y);
  if (id > 0) SendMessage(g, static_cast<int16_t>(-id), message, false);
}

}  // namespace

void TickBullet(Game& g, int16_t statId) {
  bool first = true;
  // At most one ricochet per tick, so this runs at most twice.
  for (;;) {
    Stat& s = StatAt(g, statId);
    const int16_t tx = s.x + s.stepX, ty = s.y + s.stepY;
    const uint8_t e = ElementAt(g, tx, ty);
    const ElementDef& def = DefOf(g, e);
    // Water stops walkers but not bullets, hence the extra test beside walkable.
    if (def.walkable || e == kWater) {
      MoveStat(g, statId, tx, ty);
      return;
    }
    if (e == kRicochet && first) {
      // A ricochet straight ahead sends the bullet back the way it came, and the loop tries the
      // new direction at once.
      s.stepX = static_cast<int16_t>(-s.stepX);
      s.stepY = static_cast<int16_t>(-s.stepY);
      RicochetSound(g);
      first = false;
      continue;
    }
    // A bullet with p1 0 hurts anything destructible; with another owner it hurts only the player.
    // Breakables give way to both.
    if (e == kBreakable || (def.destructible && (e == kPlayer || s.p1 == 0))) {
      if (def.scoreValue != 0) {
        g.world.info.score = static_cast<int16_t>(g.world.info.score + def.scoreValue);
        UpdateSidebar(g);
      }
      Attack(g, statId, tx, ty);
      return;
    }
    // Looks at the cell to one side of the path. With step (1, 0) that is the cell below, and a
    // ricochet there turns the bullet to (0, -1), away from it. The next test covers the opposite
    // side.
    if (first && ElementAt(g, s.x + s.stepY, s.y + s.stepX) == kRicochet) {
      const int16_t sx = s.stepX;
      s.stepX = static_cast<int16_t>(-s.stepY);
      s.stepY = static_cast<int16_t>(-sx);
      RicochetSound(g);
      first = false;
      continue;
    }
    if (first && ElementAt(g, s.x - s.stepY, s.y - s.stepX) == kRicochet) {
      const int16_t sx = s.stepX;
      s.stepX = s.stepY;
      s.stepY = sx;
      RicochetSound(g);
      first = false;
      continue;
    }
    RemoveStat(g, statId);
    // RemoveStat lowers currentStat only for stats below it. The bullet removes itself during its
    // own turn, and the next stat has slid into its slot, so the step back is made here.
    --g.state.currentStat;
    // Sent after the bullet is gone; the target is looked up by position, so the renumbering does
    // not matter.
    if (e == kObject || e == kScroll) TellFromOutside(g, tx, ty, "SHOT");
    return;
  }
}

void TickStar(Game& g, int16_t statId) {
  Stat& s = StatAt(g, statId);
  --s.p2;
  if (s.p2 == 0) {
    RemoveStat(g, statId);
    return;
  }
  // A star moves every second tick. Starting from p2 100, the first tick leaves 99 and only
  // redraws, the second leaves 98 and steps, and the hundredth removes it.
  if (s.p2 % 2 == 1) {
    Draw(g, s.x, s.y);
    return;
  }
  SeekStep(g, s.x, s.y, s.stepX, s.stepY);
  // Copied because Push and Attack may shift the stat list, after which s could name another stat.
  const int16_t x = s.x, y = s.y, dx = s.stepX, dy = s.stepY;
  const int16_t tx = x + dx, ty = y + dy;
  const uint8_t e = ElementAt(g, tx, ty);
  if (e == kPlayer || e == kBreakable) {
    Attack(g, statId, tx, ty);
    return;
  }
  if (!DefOf(g, e).walkable) {
    Push(g, tx, ty, dx, dy);
    // Pushing may crush stats below this one and renumber the list.
    statId = StatIndexAt(g, x, y);
    if (statId < 0) return;
  }
  // Tested again because the push may or may not have freed the cell.
  if (WalkableAt(g, tx, ty) || ElementAt(g, tx, ty) == kWater) MoveStat(g, statId, tx, ty);
}

uint8_t DrawStar(Game& g, int16_t x, int16_t y) {
  static constexpr uint8_t kGlyphs[4] = {179, 47, 196, 92};
  // Drawing also advances the stored colour, which runs from 9 to 15 and then starts over at 9.
  uint8_t colour = static_cast<uint8_t>(TileAt(g, x, y).colour + 1);
  if (colour > 15) colour = 9;
  SetColour(g, x, y, colour);
  return kGlyphs[((g.state.tickCounter % 4) + 4) % 4];
}

uint8_t DrawBomb(Game& g, int16_t x, int16_t y) {
  const int16_t id = StatIndexAt(g, x, y);
  if (id < 0) return 11;
  const uint8_t fuse = StatAt(g, id).p1;
  // Shows the fuse as a digit from 9 down to 2; an unlit bomb and one at 1 use the plain glyph.
  return fuse > 1 ? static_cast<uint8_t>('0' + fuse) : 11;
}

// A bomb tile without a stat has no fuse and cannot be lit.
void TouchBomb(Game& g, int16_t x, int16_t y, int16_t, int16_t& stepX, int16_t& stepY) {
  const int16_t id = StatIndexAt(g, x, y);
  if (id < 0) return;
  Stat& s = StatAt(g, id);
  // The first touch lights the fuse; once it burns, touching pushes the bomb instead.
  if (s.p1 != 0) {
    Push(g, x, y, stepX, stepY);
    return;
  }
  s.p1 = 9;
  Draw(g, x, y);
  DisplayMessage(g, 200, "Bomb activated!");
  PlaySound(g, 4, Tune({0x30, 0x01, 0x35, 0x01, 0x40, 0x01, 0x45, 0x01, 0x50, 0x01}));
}

void TickBomb(Game& g, int16_t statId) {
  Stat& s = StatAt(g, statId);
  if (s.p1 == 0) return;
  --s.p1;
  const int16_t x = s.x, y = s.y;
  Draw(g, x, y);
  // A fuse lit at 9 explodes on the eighth tick, when it reaches 1, and is cleared up on the
  // ninth. The bomb's stat lives on between the two to trigger the clean-up.
  if (s.p1 == 1) {
    PlaySound(g, 1, Tune({0x60, 0x01, 0x50, 0x01, 0x40, 0x01, 0x30, 0x01, 0x20, 0x01, 0x10, 0x01}));
    BlastEffect(g, x, y, BlastMode::Explode);
  } else if (s.p1 == 0) {
    RemoveStat(g, statId);
    BlastEffect(g, x, y, BlastMode::CleanUp);
  } else {
    PlaySound(g, 1, s.p1 % 2 == 0 ? Tune({0xF8, 0x01}) : Tune({0xF5, 0x01}));
  }
}

void BlastEffect(Game& g, int16_t cx, int16_t cy, BlastMode mode) {
  for (int x = cx - 9; x <= cx + 9; ++x) {
    if (x < 1 || x > kBoardWidth) continue;
    for (int y = cy - 6; y <= cy + 6; ++y) {
      if (y < 1 || y > kBoardHeight) continue;
      const int16_t tx = static_cast<int16_t>(x), ty = static_cast<int16_t>(y);
      // The ellipse reaches 7 columns (49 < 50) and 4 rows (2 * 16 = 32 < 50) from the centre. The
      // box scanned is wider, and its remaining cells are only redrawn.
      const bool inside = (y - cy) * (y - cy) * 2 + (x - cx) * (x - cx) < 50;
      if (mode == BlastMode::Explode && inside) {
        if (!DefAt(g, x, y).textLabel.empty()) TellFromOutside(g, tx, ty, "BOMBED");
        const uint8_t e = ElementAt(g, x, y);
        if (DefOf(g, e).destructible || e == kStar) DestroyAt(g, tx, ty);
        // Read again because destroying a stat brings back the tile beneath it, which need not be
        // empty. Only empty or breakable cells become debris, in a colour from 9 to 15.
        const uint8_t now = ElementAt(g, x, y);
        if (now == kEmpty || now == kBreakable) {
          SetTile(g, x, y, {kBreakable, static_cast<uint8_t>(9 + g.pc.random.Next(7))});
          Draw(g, x, y);
        }
      } else if (mode == BlastMode::CleanUp && inside) {
        // Removes every breakable inside the ellipse, including any that stood there before the
        // blast.
        if (ElementAt(g, x, y) == kBreakable) SetElement(g, x, y, kEmpty);
      }
      Draw(g, x, y);
    }
  }
}

void BlastEffect(Game& g, int16_t x, int16_t y, bool clear) {
  BlastEffect(g, x, y, clear ? BlastMode::CleanUp : BlastMode::Redraw);
}

}  // namespace game
