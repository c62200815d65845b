/*
 * Names the byte values that stand for kinds of tile. The enum is unscoped with uint8_t beneath,
 * so a name goes into a tile's byte or compares with one without a cast. The values are written
 * out, so adding or moving a name leaves the others unchanged.
 */
#pragma once
#include <cstdint>

namespace common {

// Element ids of the element table.
enum : uint8_t {
  kEmpty = 0,
  kBoardEdge = 1,
  kMessenger = 2,
  kMonitor = 3,
  kPlayer = 4,
  kAmmo = 5,
  kTorch = 6,
  kGem = 7,
  kKey = 8,
  kDoor = 9,
  kScroll = 10,
  kPassage = 11,
  kDuplicator = 12,
  kBomb = 13,
  kEnergizer = 14,
  kStar = 15,
  kClockwise = 16,
  kCounterClockwise = 17,
  kBullet = 18,
  kWater = 19,
  kForest = 20,
  kSolid = 21,
  kNormal = 22,
  kBreakable = 23,
  kBoulder = 24,
  kSliderNS = 25,
  kSliderEW = 26,
  kFake = 27,
  kInvisible = 28,
  kBlinkWall = 29,
  kTransporter = 30,
  kLine = 31,
  kRicochet = 32,
  kBlinkRayHorizontal = 33,
  kBear = 34,
  kRuffian = 35,
  kObject = 36,
  kSlime = 37,
  kShark = 38,
  kSpinningGun = 39,
  kPusher = 40,
  kLion = 41,
  kTiger = 42,
  kBlinkRayVertical = 43,
  kHead = 44,
  kSegment = 45,
  // Id 46 has no name here: the text ids start at 47.
  kTextBlue = 47,
  kTextGreen = 48,
  kTextCyan = 49,
  kTextRed = 50,
  kTextPurple = 51,
  kTextBrown = 52,
  kTextWhite = 53,
};

constexpr int kElementCount =
    54;  // ids 0..53 have rows; the table has 256 so any byte indexes safely

}  // namespace common
