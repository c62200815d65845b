// The player's tick: moving, shooting, torches, the keys of play, and the clocks it runs.
#include <string>

#include "game/elements/element_support.h"
#include "game/elements/elements.h"
#include "game/engine/board_ops.h"
#include "game/engine/sidebar.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/world/file_format.h"

namespace game {

using namespace elements_detail;

namespace {

constexpr uint16_t kStepClickHz = 110;
constexpr int16_t kHintTime = 200;

// Codes other than 'a' to 'z' pass through unchanged, so Escape and '?' still match their cases in
// CommandKey.
uint8_t Upper(uint8_t key) {
  return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 'a' + 'A') : key;
}

// Flashes the player while energized; otherwise makes sure it looks itself again.
void EnergizerLook(Game& g, int16_t statId) {
  const Stat& p = StatAt(g, statId);
  ElementDef& def = g.elements[kPlayer];
  const int16_t tick = g.state.tickCounter;
  if (g.world.info.energizerTicks > 0) {
    if (statId == 0)
      def.glyph = def.glyph == 2 ? 1 : 2;  // the glyph is shared: turn it once a tick
    // Odd ticks give 0x0F; even ticks cycle the background through 1 to 7. The double modulo keeps
    // the remainder in 0 to 6 for a negative tick too: tick 10 gives 3, then (3 + 1) * 16 + 15 =
    // 0x4F.
    const uint8_t colour =
        (tick % 2 != 0) ? 0x0F : static_cast<uint8_t>((((tick % 7) + 7) % 7 + 1) * 16 + 15);
    SetColour(g, p.x, p.y, colour);
    Draw(g, p.x, p.y);
  } else if (TileAt(g, p.x, p.y).colour != 0x1F || def.glyph != 2) {
    SetColour(g, p.x, p.y, 0x1F);
    def.glyph = 2;
    Draw(g, p.x, p.y);
  }
}

// Clears the input before TickPlayer tests it, so a held direction or fire button no longer moves
// the player or shoots.
void DeadPlayer(Game& g) {
  g.input.inputDX = g.input.inputDY = 0;
  g.input.inputFire = false;
  // A message stands as a stat at (0, 0), so this adds one only when none is there instead of
  // rebuilding it every tick.
  if (StatIndexAt(g, 0, 0) < 0) DisplayMessage(g, 32000, " Game over  -  Press ESCAPE");
  g.state.tickInterval = 0;
  g.sound.soundBlocked = true;
}

// Counts bullets whose p1 is 0, the owner that Fire hands to Shoot. The kStatSlots bound keeps the
// loop inside the array even if statCount is larger.
int PlayerBulletsFlying(Game& g) {
  int count = 0;
  for (int i = 0; i <= g.world.board.statCount && i < kStatSlots; ++i) {
    const Stat& s = StatAt(g, i);
    if (ElementAt(g, s.x, s.y) == kBullet && s.p1 == 0) ++count;
  }
  return count;
}

// Aiming and shooting are separate: a direction given with fire is remembered, while Space alone
// reuses the last one, which Walk also sets. A player who has just walked right therefore shoots
// right. With no direction remembered yet, nothing happens.
void Fire(Game& g, int16_t statId) {
  InputState& in = g.input;
  ElementsState& es = g.elementsState;
  if (in.inputFire && (in.inputDX != 0 || in.inputDY != 0)) {
    es.lastShotX = in.inputDX;
    es.lastShotY = in.inputDY;
  }
  if (es.lastShotX == 0 && es.lastShotY == 0) return;
  WorldInfo& w = g.world.info;
  const uint8_t maxShots = g.world.board.info.maxShots;
  if (maxShots == 0) {
    ShowHint(g, kHintNoShooting, kHintTime, "");
    return;
  }
  // A counter read from a file may be negative: that is no ammo either.
  if (w.ammo <= 0) {
    ShowHint(g, kHintNoAmmo, kHintTime, "You don't have any ammo!");
    return;
  }
  // The limit counts bullets in flight: with maxShots 3 and three still flying, the key does
  // nothing and costs no ammo.
  if (maxShots <= PlayerBulletsFlying(g)) return;
  const Stat& p = StatAt(g, statId);
  // Ammo is taken only after Shoot reports success, so a blocked shot is free.
  if (!Shoot(g, kBullet, p.x, p.y, es.lastShotX, es.lastShotY, 0)) return;
  w.ammo = static_cast<int16_t>(w.ammo - 1);
  UpdateSidebar(g);
  PlaySound(g, 2, Tune({0x40, 0x01, 0x30, 0x01, 0x20, 0x01}));
  in.inputDX = in.inputDY = 0;
}

// Touches the target cell first and moves second. The touch gets the step by reference and may
// zero it, which cancels the move.
void Walk(Game& g, int16_t statId) {
  InputState& in = g.input;
  g.elementsState.lastShotX = in.inputDX;
  g.elementsState.lastShotY = in.inputDY;
  {
    const Stat& p = StatAt(g, statId);
    const int16_t tx = p.x + in.inputDX, ty = p.y + in.inputDY;
    const ElementDef& def = DefAt(g, tx, ty);
    if (def.touch) def.touch(g, tx, ty, 0, in.inputDX, in.inputDY);
  }
  if (in.inputDX == 0 && in.inputDY == 0) return;
  // The touch may have changed the board (and with it the stat list): look at the player afresh.
  if (!ValidStat(g, statId) || ElementAt(g, StatAt(g, statId).x, StatAt(g, statId).y) != kPlayer)
    statId = 0;
  const Stat& p = StatAt(g, statId);
  if (g.sound.soundEnabled && !g.sound.isPlaying) g.pc.speaker.Tone(kStepClickHz);
  // Worked out again because the touch may have altered the step or the player's position.
  const int16_t tx = p.x + in.inputDX, ty = p.y + in.inputDY;
  const bool walkable = WalkableAt(g, tx, ty);
  g.pc.speaker.Off();
  if (walkable) MoveStat(g, statId, tx, ty);
}

// The hints are tested in order: having no torches is reported even on a lit board, and a torch
// that still burns makes the key do nothing.
void LightTorch(Game& g) {
  WorldInfo& w = g.world.info;
  if (w.torchTicks > 0) return;
  if (w.torches <= 0) {
    ShowHint(g, kHintNoTorches, kHintTime, "You don't have any torches!");
    return;
  }
  if (!g.world.board.info.isDark) {
    ShowHint(g, kHintNotDark, kHintTime, "Don't need torch - room is not dark!");
    return;
  }
  w.torches = static_cast<int16_t>(w.torches - 1);
  // Must be set before the redraw below, since DrawTile lights cells only while torchTicks is
  // above zero.
  w.torchTicks = 200;
  const Stat& p = StatAt(g, 0);
  BlastEffect(g, p.x, p.y, BlastMode::Redraw);
  UpdateSidebar(g);
}

void CommandKey(Game& g) {
  switch (Upper(g.input.inputKey)) {
    case 'T': LightTorch(g); break;
    case keys::Escape:
    case 'Q': EndGamePrompt(g); break;
    case 'S': SaveWorldAs(g, "Save game:", g.settings.savedGameName, ".OVS"); break;
    case 'P':
      if (g.world.info.health > 0) g.state.paused = true;
      break;
    case 'B':
      g.sound.soundEnabled = !g.sound.soundEnabled;
      StopSound(g);
      UpdateSidebar(g);
      g.input.inputKey = keys::Space;
      break;
    case 'H': ShowHelpFile(g, "GAME.HLP", "Playing VEK"); break;
    case 'F': ShowHelpFile(g, "ORDER.HLP", "Order form"); break;
    case '?':
      DebugCommand(g);
      g.input.inputKey = 0;
      break;
    default: break;
  }
}

void RunClocks(Game& g) {
  WorldInfo& w = g.world.info;
  if (w.torchTicks > 0) {
    --w.torchTicks;
    // The count has already reached zero here, so the redraw shows the area around the player dark
    // again.
    if (w.torchTicks <= 0) {
      const Stat& p = StatAt(g, 0);
      BlastEffect(g, p.x, p.y, BlastMode::Redraw);
      PlaySound(g, 3, Tune({0x30, 0x01, 0x20, 0x01, 0x10, 0x01}));
    }
    // Starting from 200, the sidebar is refreshed at 160, 120, 80, 40 and 0.
    if (w.torchTicks % 40 == 0) UpdateSidebar(g);
  }
  if (w.energizerTicks > 0) {
    --w.energizerTicks;
    if (w.energizerTicks == 10) {
      PlaySound(g, 9,
                Tune({0x20, 0x03, 0x1A, 0x03, 0x17, 0x03, 0x16, 0x03, 0x15, 0x03, 0x13, 0x03, 0x10,
                      0x03}));
    } else if (w.energizerTicks <= 0) {
      const Stat& p = StatAt(g, 0);
      SetColour(g, p.x, p.y, DefOf(g, kPlayer).colour);
      Draw(g, p.x, p.y);
    }
  }
  const int16_t limit = g.world.board.info.timeLimit;
  // A limit of 0 means no limit. With a limit of 60 the warning comes at 50 and the damage at 61;
  // DamageStat then sets boardTime back to 0 if the player survives, so the count starts over.
  if (limit > 0 && w.health > 0 && TimerElapsed(g, w.boardTimeStamp, 100)) {
    w.boardTime = static_cast<int16_t>(w.boardTime + 1);
    if (w.boardTime == limit - 10) {
      DisplayMessage(g, 200, "");
      PlaySound(g, 3,
                Tune({0x40, 0x06, 0x45, 0x06, 0x40, 0x06, 0x35, 0x06, 0x40, 0x06, 0x45, 0x06, 0x40,
                      0x0A}));
    } else if (w.boardTime > limit) {
      DamageStat(g, 0);
    }
    UpdateSidebar(g);
  }
}

}  // namespace

// A player tile with a stat of its own besides stat 0 (a copy of the player) moves and shoots
// with the player; the command keys and the clocks belong to stat 0 alone, so that one key is
// acted on once and the clocks run once a tick.
void TickPlayer(Game& g, int16_t statId) {
  if (!ValidStat(g, statId)) return;
  EnergizerLook(g, statId);
  // Has to come before the input is read below, because it clears that input.
  if (g.world.info.health <= 0) DeadPlayer(g);
  const InputState& in = g.input;
  if (in.inputFire || in.inputKey == keys::Space) {
    Fire(g, statId);
  } else if (in.inputDX != 0 || in.inputDY != 0) {
    Walk(g, statId);
  }
  if (statId != 0) return;
  CommandKey(g);
  RunClocks(g);
}

// A dead player leaves at once; a living one is asked first. The key is cleared either way so that
// it is not acted on again.
void EndGamePrompt(Game& g) {
  if (g.world.info.health <= 0) {
    g.state.endPlay = true;
    DrawBoardEdges(g);
  } else {
    g.state.endPlay = AskYesNo(g, "End this game? ");
  }
  g.input.inputKey = 0;
}

}  // namespace game
