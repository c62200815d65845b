// Stand-ins for the Object's operations, still being written with the object language, so the
// element table links; each gives way to the real operation as soon as it exists.
#include "game/oop/oop.h"

#define OVV_WEAK __attribute__((weak))

namespace game {

OVV_WEAK void TickObject(Game&, int16_t) {}
OVV_WEAK void TouchObject(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}
OVV_WEAK uint8_t DrawObject(Game&, int16_t, int16_t) { return '?'; }

}  // namespace game
