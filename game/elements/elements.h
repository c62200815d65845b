#pragma once
// The element operations named in the element table.
#include <array>
#include <cstdint>

namespace game {

struct Game;

// Per-world element state: the one-time hints.
constexpr int kHintCount = 11;
struct ElementsState {
  std::array<bool, kHintCount> hintFlags{};
};

#define OVV_TICK(name) void name(Game& g, int16_t statId);
#define OVV_TOUCH(name) void name(Game& g, int16_t x, int16_t y, int16_t sourceStatId, int16_t& stepX, int16_t& stepY);
#define OVV_DRAW(name) uint8_t name(Game& g, int16_t x, int16_t y);

// creatures.cpp
OVV_TICK(TickLion) OVV_TICK(TickTiger) OVV_TICK(TickRuffian) OVV_TICK(TickBear) OVV_TICK(TickHead)
OVV_TICK(TickSegment) OVV_TICK(TickSlime) OVV_TICK(TickShark) OVV_TICK(TickSpinningGun)
OVV_TOUCH(TouchSlime) OVV_TOUCH(TouchDamaging) OVV_DRAW(DrawSpinningGun)

// items.cpp
OVV_TOUCH(TouchAmmo) OVV_TOUCH(TouchTorch) OVV_TOUCH(TouchGem) OVV_TOUCH(TouchKey) OVV_TOUCH(TouchDoor)
OVV_TICK(TickScroll) OVV_TOUCH(TouchScroll) OVV_TOUCH(TouchPassage) OVV_TOUCH(TouchEnergizer)
OVV_TOUCH(TouchWater) OVV_TOUCH(TouchForest) OVV_TOUCH(TouchPushable) OVV_TOUCH(TouchFake)
OVV_TOUCH(TouchInvisible) OVV_TOUCH(TouchBoardEdge) OVV_DRAW(DrawLine)

// projectiles.cpp and mechanisms.cpp
OVV_TICK(TickBullet) OVV_TICK(TickStar) OVV_DRAW(DrawStar)
OVV_TICK(TickBomb) OVV_TOUCH(TouchBomb) OVV_DRAW(DrawBomb)
OVV_TICK(TickDuplicator) OVV_DRAW(DrawDuplicator)
OVV_TICK(TickTransporter) OVV_TOUCH(TouchTransporter) OVV_DRAW(DrawTransporter)
OVV_TICK(TickClockwise) OVV_DRAW(DrawClockwise) OVV_TICK(TickCounterClockwise) OVV_DRAW(DrawCounterClockwise)
OVV_TICK(TickPusher) OVV_DRAW(DrawPusher)
OVV_TICK(TickBlinkWall) OVV_DRAW(DrawBlinkWall)
OVV_TICK(TickMessenger) OVV_TICK(TickMonitor)

// player.cpp
OVV_TICK(TickPlayer)

#undef OVV_TICK
#undef OVV_TOUCH
#undef OVV_DRAW

// Shared by the mechanisms and the object language.
// Pushes the tile at (x, y) one step (dx, dy), making room; the push routine of the pushers.
void Push(Game& g, int16_t x, int16_t y, int16_t dx, int16_t dy);
void BlastEffect(Game& g, int16_t x, int16_t y, bool clear);

}  // namespace game
