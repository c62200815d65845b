// Items, terrain and walls: what happens when something walks into them; scrolls; lines; hints.
#include <string>

#include "game/elements/element_support.h"
#include "game/elements/elements.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/platform/sound.h"

namespace game {

using namespace elements_detail;

namespace elements_detail {

// Decides what happens when something runs into an item, a piece of terrain or a wall. Pickups
// change the world counters and empty their cell; passages and board edges move the player to
// another board and then zero the step, which is passed by reference, so that the caller has no
// movement left to apply. Several handlers change the tile during the touch, so a caller has to
// test the cell again afterwards. Hints are marked as used before they are shown and stay silent
// until ResetHints; a hint number out of range is ignored.
void ShowHint(Game& g, int hint, int16_t duration, const std::string& text) {
  auto& flags = g.elementsState.hintFlags;
  if (hint < 0 || hint >= kHintCount || !flags[static_cast<size_t>(hint)]) return;
  flags[static_cast<size_t>(hint)] = false;
  DisplayMessage(g, duration, text);
}

}  // namespace elements_detail

namespace {

constexpr int16_t kMessageTime = 200;

// The mask keeps the index within 0..7, the range that keys and doors work with.
std::string ColourName(int k) { return std::string(ColourNames[static_cast<size_t>(k & 7)]); }

// Changes the element only: the colour byte stays and nothing is drawn, so callers that need the
// cell repainted call Draw themselves.
void Clear(Game& g, int16_t x, int16_t y) { SetElement(g, x, y, kEmpty); }

}  // namespace

void ResetHints(Game& g) {
  g.elementsState.hintFlags.fill(true);
  g.elementsState.lastShotX = 0;
  g.elementsState.lastShotY = 0;
}

void TouchAmmo(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  g.world.info.ammo = static_cast<int16_t>(g.world.info.ammo + 5);
  Clear(g, x, y);
  UpdateSidebar(g);
  PlaySound(g, 2, Tune({0x30, 0x01, 0x31, 0x01, 0x32, 0x01}));
  ShowHint(g, kHintAmmo, kMessageTime, "Ammunition - 5 shots per container.");
}

void TouchTorch(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  g.world.info.torches = static_cast<int16_t>(g.world.info.torches + 1);
  Clear(g, x, y);
  Draw(g, x, y);
  UpdateSidebar(g);
  ShowHint(g, kHintTorch, kMessageTime, "");
  PlaySound(g, 3, Tune({0x30, 0x01, 0x39, 0x01, 0x34, 0x02}));
}

// One gem counts three times: one gem, one health and ten points, all before the sidebar is
// refreshed.
void TouchGem(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  WorldInfo& w = g.world.info;
  w.gems = static_cast<int16_t>(w.gems + 1);
  w.health = static_cast<int16_t>(w.health + 1);
  w.score = static_cast<int16_t>(w.score + 10);
  Clear(g, x, y);
  UpdateSidebar(g);
  PlaySound(g, 2, Tune({0x40, 0x01, 0x37, 0x01, 0x34, 0x01, 0x30, 0x01}));
  ShowHint(g, kHintGem, kMessageTime, "Gems give you Health!");
}

// A key whose colour is black names none of the seven keys: it cannot be taken and changes
// nothing, so it stands like a wall.
void TouchKey(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  // The remainder drops the bright bit and the background, so colours 4 and 12 are the same key:
  // both give k = 4, held in slot 3.
  const int k = TileAt(g, x, y).colour % 8;
  if (k == 0) return;
  uint8_t& held = g.world.info.keys[static_cast<size_t>(k - 1)];
  // The player holds at most one key of each colour. Returning before Clear leaves the second key
  // on the board for later.
  if (held) {
    DisplayMessage(g, kMessageTime, "You already have a " + ColourName(k) + " key!");
    PlaySound(g, 2, Tune({0x30, 0x02, 0x20, 0x02}));
    return;
  }
  held = 1;
  Clear(g, x, y);
  UpdateSidebar(g);
  DisplayMessage(g, kMessageTime, "You now have the " + ColourName(k) + " key.");
  PlaySound(g, 2, Tune({0x40, 0x01, 0x44, 0x01, 0x47, 0x01, 0x40, 0x01, 0x44, 0x01,
                        0x47, 0x01, 0x40, 0x01, 0x44, 0x01, 0x47, 0x01, 0x50, 0x02}));
}

// A door on a black background has no key that fits: it is always locked.
void TouchDoor(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  // The key colour of a door is its background: colour 79 gives 79 / 16 = 4, so it takes the key
  // in slot 3. The remainder drops the top bit of the colour byte.
  const int k = (TileAt(g, x, y).colour / 16) % 8;
  // The test for 0 must come first, since k - 1 would otherwise be an index of -1.
  if (k != 0 && g.world.info.keys[static_cast<size_t>(k - 1)]) {
    Clear(g, x, y);
    Draw(g, x, y);
    // Opening uses up the key, so a second door of the same colour needs another one.
    g.world.info.keys[static_cast<size_t>(k - 1)] = 0;
    UpdateSidebar(g);
    DisplayMessage(g, kMessageTime, "The " + ColourName(k) + " door is now open.");
    PlaySound(
        g, 3,
        Tune({0x30, 0x01, 0x37, 0x01, 0x3B, 0x01, 0x30, 0x01, 0x37, 0x01, 0x3B, 0x01, 0x40, 0x04}));
    return;
  }
  DisplayMessage(g, kMessageTime, "The " + ColourName(k) + " door is locked!");
  PlaySound(g, 3, Tune({0x17, 0x01, 0x10, 0x01}));
}

// Steps the colour by one each tick; after 15 it goes back to 9, so a scroll settles into the
// range 9..15.
void TickScroll(Game& g, int16_t statId) {
  const Stat& s = StatAt(g, statId);
  uint8_t colour = static_cast<uint8_t>(TileAt(g, s.x, s.y).colour + 1);
  if (colour > 15) colour = 9;
  SetColour(g, s.x, s.y, colour);
  Draw(g, s.x, s.y);
}

// A scroll tile without a stat has no text: it is read as an empty scroll (the tune plays and
// the scroll vanishes).
void TouchScroll(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  const int16_t id = StatIndexAt(g, x, y);
  PlaySound(g, 2, CompileTune("c-c+d-d+e-e+f-f+g-g"));
  // Stat 0 is the player and must never be run or removed as a scroll, so that case ends after the
  // tune.
  if (id <= 0) {
    if (id < 0) {
      Clear(g, x, y);
      Draw(g, x, y);
    }
    return;
  }
  Stat& s = StatAt(g, id);
  // Reading starts from the beginning of the text, wherever the position stood before.
  s.programPos = 0;
  RunObject(g, id, s.programPos, "Scroll");
  // Running the text may have removed or renumbered stats, so the scroll is looked up again by its
  // cell before removal.
  const int16_t after = StatIndexAt(g, x, y);
  if (after > 0) RemoveStat(g, after);
}

// A passage tile without a stat leads nowhere: touching it does nothing and the mover stays.
void TouchPassage(Game& g, int16_t x, int16_t y, int16_t, int16_t& stepX, int16_t& stepY) {
  if (StatIndexAt(g, x, y) < 0) return;
  EnterPassage(g, x, y);
  // EnterPassage has already dealt with the move; a step left over would be applied on top of it.
  stepX = stepY = 0;
}

void TouchEnergizer(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  std::string tune = Tune({0x20, 0x03});
  static constexpr uint8_t kRun[8] = {0x23, 0x24, 0x25, 0x35, 0x25, 0x23, 0x20, 0x30};
  for (int i = 0; i < 6; ++i)
    for (uint8_t note : kRun) tune += Tune({note, 0x03});
  // The last run stops one note short. In all the tune has 1 + 6 * 8 + 7 = 56 notes, each of
  // duration 3.
  for (int i = 0; i < 7; ++i) tune += Tune({kRun[i], 0x03});
  PlaySound(g, 9, tune);
  Clear(g, x, y);
  Draw(g, x, y);
  // Set, not added: a second energizer restarts the count at 75 instead of extending it.
  g.world.info.energizerTicks = 75;
  UpdateSidebar(g);
  ShowHint(g, kHintEnergizer, kMessageTime, "Energizer - You are invincible");
  // Sent last, when the cell is already empty and the count is running, so objects that react find
  // the finished state.
  SendMessage(g, 0, "ALL:ENERGIZE", false);
}

void TouchWater(Game& g, int16_t, int16_t, int16_t, int16_t&, int16_t&) {
  PlaySound(g, 3, "");
  DisplayMessage(g, 100, "");
}

// The forest is gone before the touch returns, so a mover that checks the cell again finds it
// empty.
void TouchForest(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  Clear(g, x, y);
  Draw(g, x, y);
  PlaySound(g, 3, Tune({0x39, 0x01}));
  ShowHint(g, kHintForest, kMessageTime, "");
}

// The step stays as it is: if the push freed the cell, the mover can follow into it. The sound
// plays whether or not anything moved.
void TouchPushable(Game& g, int16_t x, int16_t y, int16_t, int16_t& stepX, int16_t& stepY) {
  Push(g, x, y, stepX, stepY);
  PlaySound(g, 2, Tune({0x15, 0x01}));
}

void TouchFake(Game& g, int16_t, int16_t, int16_t, int16_t&, int16_t&) {
  ShowHint(g, kHintFake, 150, "");
}

// Turns the wall into a normal one of the same colour, so this handler runs once for a given wall.
void TouchInvisible(Game& g, int16_t x, int16_t y, int16_t, int16_t&, int16_t&) {
  SetElement(g, x, y, kNormal);
  Draw(g, x, y);
  PlaySound(g, 3, Tune({0x12, 0x01, 0x10, 0x01}));
  DisplayMessage(g, 100, "");
}

// Leads the player onto the neighbouring board. The vertical step is tested first, and anything
// that is neither up, down nor left counts as right. The entry cell lies on the opposite side:
// going up uses exit 0 and arrives at the player's column in row kBoardHeight.
void TouchBoardEdge(Game& g, int16_t, int16_t, int16_t sourceStatId, int16_t& stepX,
                    int16_t& stepY) {
  const Stat& player = StatAt(g, 0);
  int exit = 3;
  // Held as plain values because player refers to a stat of the current board, which ChangeBoard
  // replaces.
  int16_t ex = 1, ey = player.y;
  if (stepY == -1) {
    exit = 0;
    ex = player.x;
    ey = kBoardHeight;
  } else if (stepY == 1) {
    exit = 1;
    ex = player.x;
    ey = 1;
  } else if (stepX == -1) {
    exit = 2;
    ex = kBoardWidth;
    ey = player.y;
  }
  const int16_t destination = g.world.board.info.exits[static_cast<size_t>(exit)];
  // A 0 means there is no exit this way, so board 0 cannot be reached over an edge.
  if (destination == 0 || destination > g.world.boardCount) return;

  const int16_t from = g.world.info.currentBoard;
  ChangeBoard(g, destination);
  // An entry cell off the playfield, or one that is itself a board edge, cannot be entered (the
  // latter would hand the player on from board to board without end).
  const bool enterable = OnPlayfield(ex, ey) && ElementAt(g, ex, ey) != kBoardEdge;
  // When the player's tile already stands at the entry cell there is nothing to touch and nothing
  // to move.
  if (enterable && ElementAt(g, ex, ey) != kPlayer) {
    const ElementDef& def = DefAt(g, ex, ey);
    // The touch may pick up an item or open a door and so clear the cell; that is why walkability
    // is tested only afterwards.
    if (def.touch) def.touch(g, ex, ey, sourceStatId, g.input.inputDX, g.input.inputDY);
    // A passage at the entry has already taken the player on to a board of its own.
    if (g.world.info.currentBoard != destination) {
      stepX = stepY = 0;
      return;
    }
  }
  if (enterable && (WalkableAt(g, ex, ey) || ElementAt(g, ex, ey) == kPlayer)) {
    if (ElementAt(g, ex, ey) != kPlayer) MoveStat(g, 0, ex, ey);
    TransitionRedraw(g);
    stepX = stepY = 0;
    EnterBoard(g);
    return;
  }
  // The entry is blocked: go back to the board the player came from, with the step unchanged.
  ChangeBoard(g, from);
}

// Builds a four-bit mask from the neighbours: up 1, down 2, left 4, right 8. A line with
// neighbours below and to the right gives 2 + 8 = 10, glyph 218. Board edges count as lines, so a
// line joins up with the border.
uint8_t DrawLine(Game& g, int16_t x, int16_t y) {
  static constexpr uint8_t kGlyphs[16] = {249, 179, 179, 179, 196, 217, 191, 180,
                                          196, 192, 218, 195, 196, 193, 194, 197};
  static constexpr int16_t kDirs[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  int mask = 0;
  for (int i = 0; i < 4; ++i) {
    const uint8_t e = ElementAt(g, x + kDirs[i][0], y + kDirs[i][1]);
    if (e == kLine || e == kBoardEdge) mask |= 1 << i;
  }
  return kGlyphs[mask];
}

}  // namespace game
