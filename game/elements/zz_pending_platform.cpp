// Stand-ins for element operations still being written elsewhere, so the table links; each
// gives way to the real operation as soon as it exists.
#include "game/elements/elements.h"
#include "game/oop/oop.h"

#define OVV_WEAK __attribute__((weak))

namespace game {

OVV_WEAK void TickLion(Game&, int16_t) {}
OVV_WEAK void TickTiger(Game&, int16_t) {}
OVV_WEAK void TickRuffian(Game&, int16_t) {}
OVV_WEAK void TickBear(Game&, int16_t) {}
OVV_WEAK void TickHead(Game&, int16_t) {}
OVV_WEAK void TickSegment(Game&, int16_t) {}
OVV_WEAK void TickSlime(Game&, int16_t) {}
OVV_WEAK void TickShark(Game&, int16_t) {}
OVV_WEAK void TickSpinningGun(Game&, int16_t) {}
OVV_WEAK void TickScroll(Game&, int16_t) {}
OVV_WEAK void TickBullet(Game&, int16_t) {}
OVV_WEAK void TickStar(Game&, int16_t) {}
OVV_WEAK void TickBomb(Game&, int16_t) {}
OVV_WEAK void TickDuplicator(Game&, int16_t) {}
OVV_WEAK void TickTransporter(Game&, int16_t) {}
OVV_WEAK void TickClockwise(Game&, int16_t) {}
OVV_WEAK void TickCounterClockwise(Game&, int16_t) {}
OVV_WEAK void TickPusher(Game&, int16_t) {}
OVV_WEAK void TickBlinkWall(Game&, int16_t) {}
OVV_WEAK void TickMessenger(Game&, int16_t) {}
OVV_WEAK void TickMonitor(Game&, int16_t) {}
OVV_WEAK void TickPlayer(Game&, int16_t) {}
OVV_WEAK void TickObject(Game&, int16_t) {}
OVV_WEAK void TouchSlime(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchDamaging(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchAmmo(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchTorch(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchGem(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchKey(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchDoor(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchScroll(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchPassage(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchEnergizer(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchWater(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchForest(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchPushable(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchFake(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchInvisible(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchBoardEdge(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchBomb(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchTransporter(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK void TouchObject(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK uint8_t DrawSpinningGun(Game&, int16_t, int16_t) { return '?'; }
OVV_WEAK uint8_t DrawLine(Game&, int16_t, int16_t) { return '?'; }
OVV_WEAK uint8_t DrawStar(Game&, int16_t, int16_t) { return '?'; }
OVV_WEAK uint8_t DrawBomb(Game&, int16_t, int16_t) { return '?'; }
OVV_WEAK uint8_t DrawDuplicator(Game&, int16_t, int16_t) { return '?'; }
OVV_WEAK uint8_t DrawTransporter(Game&, int16_t, int16_t) { return '?'; }
OVV_WEAK uint8_t DrawClockwise(Game&, int16_t, int16_t) { return '?'; }
OVV_WEAK uint8_t DrawCounterClockwise(Game&, int16_t, int16_t) { return '?'; }
OVV_WEAK uint8_t DrawPusher(Game&, int16_t, int16_t) { return '?'; }
OVV_WEAK uint8_t DrawBlinkWall(Game&, int16_t, int16_t) { return '?'; }
OVV_WEAK uint8_t DrawObject(Game&, int16_t, int16_t) { return '?'; }

}  // namespace game
