// The tick scheduler: one stat's turn per pass, ticks spaced by the game speed, and the pause
// that waits for the player's first move.
#include "game/engine/game_loop.h"

#include <string>

#include "game/elements/elements.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/high_scores.h"
#include "game/engine/sidebar.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/video.h"
#include "game/world/file_format.h"
#include "game/world/shared.h"

namespace game {

namespace {

// Runs a board by giving the stats their turns in index order, one turn per pass, and opens the
// next tick once the tick timer has elapsed. currentStat is the cursor: a value above statCount
// means the tick is over, and StepOutOfPause and the pass limit use that to end one early. While
// paused is set no turns are taken, and PausePass reads the input until a step succeeds. Setting
// endPlay ends the loop, after which the player's tile is put back on the board.
constexpr int16_t kTickWrap = 420;
constexpr int16_t kBlinkInterval = 25;
// No board needs this many turns in one tick; stats that keep pulling the turn back (removing
// stats below themselves and adding new ones) would otherwise hold the tick open for ever.
constexpr int kMaxPassesPerTick = 64 * kStatSlots;

// Only the tile changes, not the stat. RunTurn picks the tick proc by the tile, so stat 0 then
// acts as this element.
void PutElementOnPlayer(Game& g, ElementId element) {
  const Stat& p = g.world.board.stats[0];
  TileAt(g, p.x, p.y) = Tile{element, g.elements[element].colour};
}

void TitleStartUp(Game& g) {
  ShowAbout(g);
  const std::string& world = g.settings.startWorld;
  if (!world.empty()) {
    ClearSidebarLine(g, 8);
    WriteSidebarWorldName(g, world);
    if (!LoadWorld(g, world, ".OVV", true)) NewWorld(g);
  }
  // Noted before the switch to board 0, which overwrites currentBoard.
  g.state.startBoard = g.world.info.currentBoard;
  ChangeBoard(g, 0);
}

void StepOutOfPause(Game& g, int16_t targetX, int16_t targetY) {
  Board& b = g.world.board;
  Stat& p = b.stats[0];
  // With the player's tile in place an ordinary move will do. Otherwise the cell holds something
  // else that must stay, so the stat is moved without touching the old tile and the player's tile
  // is written at the target by hand.
  if (TileAt(g, p.x, p.y).element == kPlayer) {
    MoveStat(g, 0, targetX, targetY);
  } else {
    const int16_t oldX = p.x, oldY = p.y;
    DrawTile(g, oldX, oldY);
    SetStatPos(g, 0, static_cast<uint8_t>(targetX), static_cast<uint8_t>(targetY));
    TileAt(g, targetX, targetY) = Tile{kPlayer, g.elements[kPlayer].colour};
    DrawTile(g, targetX, targetY);
    BlastEffect(g, targetX, targetY, BlastMode::Redraw);
    BlastEffect(g, oldX, oldY, BlastMode::Redraw);
  }
  g.state.paused = false;
  ClearSidebarLine(g, 5);
  g.state.tickCounter = static_cast<int16_t>(g.pc.random.Next(100));
  // Past the last stat, so play resumes with a fresh tick rather than in the middle of an old one.
  g.state.currentStat = static_cast<int16_t>(b.statCount + 1);
  g.world.info.playedFlag = 1;
}

void PausePass(Game& g) {
  GameState& st = g.state;
  const Stat& p = g.world.board.stats[0];
  if (TimerElapsed(g, st.tickStamp, kBlinkInterval)) st.pauseBlinkOn = !st.pauseBlinkOn;
  if (OnPlayfield(p.x, p.y)) {
    const int16_t column = static_cast<int16_t>(p.x - 1), row = static_cast<int16_t>(p.y - 1);
    // In the off phase a player tile is blanked, while any other tile under stat 0 is shown as
    // itself, so the two alternate.
    if (st.pauseBlinkOn)
      WriteAt(g, column, row, g.elements[kPlayer].colour,
              std::string(1, static_cast<char>(g.elements[kPlayer].glyph)));
    else if (TileAt(g, p.x, p.y).element == kPlayer)
      WriteAt(g, column, row, 0x0F, " ");
    else
      DrawTile(g, p.x, p.y);
  }
  WriteAt(g, 64, 5, 0x1F, "Pausing...");
  ReadInput(g);
  if (g.input.inputKey == keys::Escape) EndGamePrompt(g);
  int16_t dx = g.input.inputDX, dy = g.input.inputDY;
  if (dx == 0 && dy == 0) {
    if (g.input.inputKey == 0) g.pc.Idle();
    return;
  }
  const int16_t tx = static_cast<int16_t>(p.x + dx), ty = static_cast<int16_t>(p.y + dy);
  const TouchProc touch = g.elements[TileAt(g, tx, ty).element].touch;
  if (touch) touch(g, tx, ty, 0, dx, dy);
  if (dx == 0 && dy == 0) return;
  // p is a reference, so this target follows stat 0 if touch moved it; tx and ty may be out of
  // date by now.
  const int16_t nx = static_cast<int16_t>(p.x + dx), ny = static_cast<int16_t>(p.y + dy);
  // A blocked step leaves the game paused, though touch has already had its effect.
  if (!OnPlayfield(nx, ny) || !g.elements[TileAt(g, nx, ny).element].walkable) return;
  StepOutOfPause(g, nx, ny);
}

void StartTick(Game& g) {
  GameState& st = g.state;
  // The counter runs from 1 to 420. Since 420 divides by 3, a stat of cycle 3 keeps its rhythm
  // over the wrap; one of cycle 8 does not, as 420 % 8 is 4 and the next value is 1.
  if (++st.tickCounter > kTickWrap) st.tickCounter = 1;
  st.currentStat = 0;
  // Back-to-back ticks still look at the outside world each time; without a wall clock (headless
  // runs) they also let time pass, or nothing outside could ever happen.
  g.pc.Poll();
  if (st.tickInterval <= 0 && !g.pc.clock.RealTime()) g.pc.Idle();
  ReadInput(g);
}

void RunTurn(Game& g) {
  GameState& st = g.state;
  Board& b = g.world.board;
  if (st.currentStat < 0) st.currentStat = 0;
  const Stat& s = b.stats[st.currentStat];
  // The stat's index shifts its phase, which spreads stats of equal cycle over different ticks:
  // with cycle 3, stat 4 acts on ticks 1, 4, 7 and so on. Cycle 0 never acts, and testing it first
  // avoids a division by zero.
  if (s.cycle != 0 && st.currentStat % s.cycle == st.tickCounter % s.cycle) {
    const TickProc tick = g.elements[TileAt(g, s.x, s.y).element].tick;
    if (tick) tick(g, st.currentStat);
  }
  ++st.currentStat;
}

}  // namespace

void GameLoop(Game& g, bool transition) {
  GameState& st = g.state;
  Board& b = g.world.board;
  DrawSidebarFrame(g);
  UpdateSidebar(g);
  if (st.firstEntry) {
    TitleStartUp(g);
    st.firstEntry = false;
  }
  // Done after the start-up, whose board switch would put the player's tile back.
  PutElementOnPlayer(g, st.playElement);
  if (st.playElement == kMonitor) {
    DisplayMessage(g, 0, "");
    WriteAt(g, 62, 5, 0x1B, "Pick A Command:");
  }
  if (transition) TransitionRedraw(g);

  st.tickInterval = static_cast<int16_t>(st.gameSpeed * 2);
  st.endPlay = false;
  st.tickCounter = static_cast<int16_t>(g.pc.random.Next(100));
  // Starts past the last stat, so the loop first waits for the timer and opens a tick.
  st.currentStat = static_cast<int16_t>(b.statCount + 1);
  int passes = 0;
  while (!st.endPlay) {
    if (st.paused) {
      PausePass(g);
      continue;
    }
    if (st.currentStat <= b.statCount && st.currentStat < kStatSlots) {
      RunTurn(g);
      if (++passes > kMaxPassesPerTick) st.currentStat = static_cast<int16_t>(b.statCount + 1);
    }
    // Tested again after the turn, as that turn may have been the tick's last or have ended play.
    if (st.currentStat > b.statCount && !st.endPlay) {
      if (TimerElapsed(g, st.tickStamp, st.tickInterval)) {
        StartTick(g);
        passes = 0;
      } else {
        g.pc.Idle();
      }
    }
  }

  StopSound(g);
  if (st.playElement == kPlayer) {
    if (g.world.info.health <= 0) NewHighScore(g, g.world.info.score);
  } else {
    ClearSidebarLine(g, 5);
  }
  PutElementOnPlayer(g, kPlayer);
  g.sound.soundBlocked = false;
}

}  // namespace game
