#pragma once
// The element operations named in the element table.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/world/shared.h"

namespace game {

struct Game;

// The one-time hints, in storage order.
constexpr int kHintCount = 11;
enum Hint : int {
  kHintAmmo = 0,
  kHintNoAmmo = 1,
  kHintNoShooting = 2,
  kHintTorch = 3,
  kHintNoTorches = 4,
  kHintNotDark = 5,
  kHintDarkBoard = 6,
  kHintForest = 7,
  kHintFake = 8,
  kHintGem = 9,
  kHintEnergizer = 10,
};

// Per-world element state: the one-time hints and the player's last shot direction.
struct ElementsState {
  std::array<bool, kHintCount> hintFlags = [] {
    std::array<bool, kHintCount> a{};
    a.fill(true);
    return a;
  }();
  int16_t lastShotX = 0;
  int16_t lastShotY = 0;
};

// Every hint may be shown again; also forgets the last shot direction (both belong to a new world).
void ResetHints(Game& g);

// clang-format off
#define OVV_TICK(name) void name(Game& g, int16_t statId)
#define OVV_TOUCH(name) \
  void name(Game& g, int16_t x, int16_t y, int16_t sourceStatId, int16_t& stepX, int16_t& stepY)
#define OVV_DRAW(name) uint8_t name(Game& g, int16_t x, int16_t y)

// creatures.cpp
OVV_TICK(TickLion); OVV_TICK(TickTiger); OVV_TICK(TickRuffian); OVV_TICK(TickBear);
OVV_TICK(TickHead); OVV_TICK(TickSegment); OVV_TICK(TickSlime); OVV_TICK(TickShark);
OVV_TICK(TickSpinningGun);
OVV_TOUCH(TouchSlime); OVV_TOUCH(TouchDamaging); OVV_DRAW(DrawSpinningGun);

// items.cpp
OVV_TOUCH(TouchAmmo); OVV_TOUCH(TouchTorch); OVV_TOUCH(TouchGem); OVV_TOUCH(TouchKey);
OVV_TOUCH(TouchDoor); OVV_TICK(TickScroll); OVV_TOUCH(TouchScroll); OVV_TOUCH(TouchPassage);
OVV_TOUCH(TouchEnergizer); OVV_TOUCH(TouchWater); OVV_TOUCH(TouchForest);
OVV_TOUCH(TouchPushable); OVV_TOUCH(TouchFake); OVV_TOUCH(TouchInvisible);
OVV_TOUCH(TouchBoardEdge); OVV_DRAW(DrawLine);

// projectiles.cpp and mechanisms.cpp
OVV_TICK(TickBullet); OVV_TICK(TickStar); OVV_DRAW(DrawStar);
OVV_TICK(TickBomb); OVV_TOUCH(TouchBomb); OVV_DRAW(DrawBomb);
OVV_TICK(TickDuplicator); OVV_DRAW(DrawDuplicator);
OVV_TICK(TickTransporter); OVV_TOUCH(TouchTransporter); OVV_DRAW(DrawTransporter);
OVV_TICK(TickClockwise); OVV_DRAW(DrawClockwise);
OVV_TICK(TickCounterClockwise); OVV_DRAW(DrawCounterClockwise);
OVV_TICK(TickPusher); OVV_DRAW(DrawPusher);
OVV_TICK(TickBlinkWall); OVV_DRAW(DrawBlinkWall);
OVV_TICK(TickMessenger); OVV_TICK(TickMonitor);

// player.cpp
OVV_TICK(TickPlayer);

#undef OVV_TICK
#undef OVV_TOUCH
#undef OVV_DRAW
// clang-format on

// Shared by the mechanisms and the object language.
// Pushes the tile at (x, y) one step (dx, dy), making room; the push routine of the pushers.
void Push(Game& g, int16_t x, int16_t y, int16_t dx, int16_t dy);
// Moves the thing at (x, y) through the transporter at (x + dx, y + dy), if it faces that way.
void Transport(Game& g, int16_t x, int16_t y, int16_t dx, int16_t dy);
// Moves the stat at from, or else the bare tile, to to.
void MoveTileOrStat(Game& g, int16_t fromX, int16_t fromY, int16_t toX, int16_t toY);

// The ellipse around (x, y) that bombs and torches share: redraw only (torch light), explode
// (a bomb going off) or clean up (the debris vanishes).
enum class BlastMode : uint8_t { Redraw, Explode, CleanUp };
void BlastEffect(Game& g, int16_t x, int16_t y, BlastMode mode);
// Kept for callers that only redraw (clear = false) or clean up (clear = true).
void BlastEffect(Game& g, int16_t x, int16_t y, bool clear);

// Escape or Q in play, and Escape while paused: ends the game after asking (or at once when dead).
void EndGamePrompt(Game& g);

}  // namespace game
