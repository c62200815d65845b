#pragma once
// What every element is when nothing runs: its name, the glyph its tile shows, its colour, the
// rules that apply to it, the cycle and score its stats get, and how an editor's menus offer it.
// The game adds the operations (tick, touch, draw) in its element table; the world editor draws
// its board with these glyphs and marks of its own; ovvworld names elements after these names.
//
// Rows 0..45 are the elements, 46 names none, 47..53 are the text elements (their tile's colour
// byte is the character shown); every row past the named ones keeps the defaults, so any element
// byte read from a file indexes the table safely.
#include <array>
#include <cstdint>

#include "common/element_ids.h"

namespace format {

// Rules an element is under.
enum ElementFlag : unsigned {
  kDestructible = 1u << 0,    // shots and bombs destroy it; scored when the player does
  kPushable = 1u << 1,        // pushers, boulders and conveyors may move it
  kVisibleInDark = 1u << 2,   // drawn on a dark board outside the torch's light
  kPlaceableOnTop = 1u << 3,  // a stat placed on it keeps it as the tile under
  kWalkable = 1u << 4,        // stats may move onto it
  kDrawsItself = 1u << 5,     // its glyph comes from its own drawing, not from `glyph`
};

// The menus of an editor an element is offered in.
enum EditorCategory : int16_t {
  kNotOffered = 0,
  kItems = 1,      // F1
  kCreatures = 2,  // F2
  kTerrains = 3,   // F3
};

// Colours from this one up are chosen when the element is placed (the editor's colour, or the
// one an object program names); 255 is the chosen colour itself.
constexpr uint8_t kChosenColours = 240;
constexpr uint8_t kChosenColour = 255;

struct ElementData {
  const char* name = "";  // also the kind word of the object language
  uint8_t glyph = ' ';
  uint8_t colour = kChosenColour;
  unsigned flags = 0;
  int16_t cycle = -1;  // -1: a plain tile that never gets a stat
  int16_t score = 0;   // added when the player destroys it
  // How an editor offers it: the menu, the key that picks it there, a heading printed above it,
  // and the prompts for the stat's settings (empty: not asked). A prompt ending in ";" and two
  // letters names the ends of its 0..8 slider.
  int16_t editorCategory = kNotOffered;
  char editorKey = 0;
  const char* categoryHeading = "";
  const char* param1Prompt = "";
  const char* param2Prompt = "";
  const char* bulletTypePrompt = "";
  const char* boardPrompt = "";
  const char* stepPrompt = "";
  const char* textLabel = "";  // not empty: the stat carries a text the editor lets one edit
};

namespace detail {

using namespace common;

struct Look {
  uint8_t id;
  const char* name;
  uint8_t glyph;
  uint8_t colour;
  unsigned flags;
  int16_t cycle;
  int16_t score;
};

struct Offer {
  uint8_t id;
  int16_t category;
  char key;
  const char* heading;
  const char* param1;
  const char* param2;
  const char* bulletType;
  const char* board;
  const char* step;
  const char* textLabel;
};

constexpr unsigned D = kDestructible, P = kPushable, V = kVisibleInDark, O = kPlaceableOnTop,
                   W = kWalkable, R = kDrawsItself;

constexpr Look kLooks[] = {
    {kEmpty, "Empty", 32, 0x70, P | W, -1, 0},
    {kBoardEdge, "", 32, 255, 0, -1, 0},
    {kMessenger, "", 32, 255, 0, -1, 0},
    {kMonitor, "Monitor", 32, 0x07, 0, 1, 0},
    {kPlayer, "Player", 2, 0x1F, D | P | V, 1, 0},
    {kAmmo, "Ammo", 132, 0x03, P, -1, 0},
    {kTorch, "Torch", 157, 0x06, V, -1, 0},
    {kGem, "Gem", 4, 255, D | P, -1, 0},
    {kKey, "Key", 12, 255, P, -1, 0},
    {kDoor, "Door", 10, 254, 0, -1, 0},
    {kScroll, "Scroll", 232, 0x0F, P, 1, 0},
    {kPassage, "Passage", 240, 254, V, 0, 0},
    {kDuplicator, "Duplicator", 250, 0x0F, R, 2, 0},
    {kBomb, "Bomb", 11, 255, P | R, 6, 0},
    {kEnergizer, "Energizer", 127, 0x05, 0, -1, 0},
    {kStar, "Star", 83, 0x0F, R, 1, 0},
    {kClockwise, "Clockwise", 47, 255, R, 3, 0},
    {kCounterClockwise, "Counter", 92, 255, R, 2, 0},
    {kBullet, "Bullet", 248, 0x0F, D, 1, 0},
    {kWater, "Water", 176, 0xF9, O, -1, 0},
    {kForest, "Forest", 176, 0x20, 0, -1, 0},
    {kSolid, "Solid", 219, 255, 0, -1, 0},
    {kNormal, "Normal", 178, 255, 0, -1, 0},
    {kBreakable, "Breakable", 177, 255, 0, -1, 0},
    {kBoulder, "Boulder", 254, 255, P, -1, 0},
    {kSliderNS, "Slider (NS)", 18, 255, 0, -1, 0},
    {kSliderEW, "Slider (EW)", 29, 255, 0, -1, 0},
    {kFake, "Fake", 178, 255, O | W, -1, 0},
    {kInvisible, "Invisible", 32, 255, 0, -1, 0},
    {kBlinkWall, "Blink Wall", 206, 255, R, 1, 0},
    {kTransporter, "Transporter", 197, 255, R, 2, 0},
    {kLine, "Line", 206, 255, R, -1, 0},
    {kRicochet, "Ricochet", 42, 0x0A, 0, -1, 0},
    {kBlinkRayHorizontal, "", 205, 255, 0, -1, 0},
    {kBear, "Bear", 153, 0x06, D | P, 3, 1},
    {kRuffian, "Ruffian", 5, 0x0D, D | P, 1, 2},
    {kObject, "Object", 2, 255, R, 3, 0},
    {kSlime, "Slime", 42, 255, 0, 3, 0},
    {kShark, "Shark", 94, 0x07, 0, 3, 0},
    {kSpinningGun, "Spinning Gun", 24, 255, R, 2, 0},
    {kPusher, "Pusher", 16, 255, R, 4, 0},
    {kLion, "Lion", 234, 0x0C, D | P, 2, 1},
    {kTiger, "Tiger", 227, 0x0B, D | P, 2, 2},
    {kBlinkRayVertical, "", 186, 255, 0, -1, 0},
    {kHead, "Head", 233, 255, D, 2, 1},
    {kSegment, "Segment", 79, 255, D, 2, 3},
};

constexpr Offer kOffers[] = {
    {kPlayer, kItems, 'Z', "Items:", "", "", "", "", "", ""},
    {kAmmo, kItems, 'A', "", "", "", "", "", "", ""},
    {kTorch, kItems, 'T', "", "", "", "", "", "", ""},
    {kGem, kItems, 'G', "", "", "", "", "", "", ""},
    {kKey, kItems, 'K', "", "", "", "", "", "", ""},
    {kDoor, kItems, 'D', "", "", "", "", "", "", ""},
    {kScroll, kItems, 'S', "", "", "", "", "", "", "Edit Text of Scroll"},
    {kPassage, kItems, 'P', "", "", "", "", "Destination Board?", "", ""},
    {kDuplicator, kItems, 'U', "", "", "Duplication Rate?;SF", "", "", "Source Direction?", ""},
    {kBomb, kItems, 'B', "", "", "", "", "", "", ""},
    {kEnergizer, kItems, 'E', "", "", "", "", "", "", ""},
    {kClockwise, kItems, '1', "Conveyors:", "", "", "", "", "", ""},
    {kCounterClockwise, kItems, '2', "", "", "", "", "", "", ""},
    {kWater, kTerrains, 'W', "Terrains:", "", "", "", "", "", ""},
    {kForest, kTerrains, 'F', "", "", "", "", "", "", ""},
    {kSolid, kTerrains, 'S', "Walls:", "", "", "", "", "", ""},
    {kNormal, kTerrains, 'N', "", "", "", "", "", "", ""},
    {kBreakable, kTerrains, 'B', "", "", "", "", "", "", ""},
    {kBoulder, kTerrains, 'O', "", "", "", "", "", "", ""},
    {kSliderNS, kTerrains, '1', "", "", "", "", "", "", ""},
    {kSliderEW, kTerrains, '2', "", "", "", "", "", "", ""},
    {kFake, kTerrains, 'A', "", "", "", "", "", "", ""},
    {kInvisible, kTerrains, 'I', "", "", "", "", "", "", ""},
    {kBlinkWall, kTerrains, 'L', "", "Starting Time", "Period", "", "", "Wall Direction", ""},
    {kTransporter, kTerrains, 'T', "", "", "", "", "", "Direction?", ""},
    {kRicochet, kTerrains, 'R', "", "", "", "", "", "", ""},
    {kBear, kCreatures, 'B', "Creatures:", "Sensitivity?", "", "", "", "", ""},
    {kRuffian, kCreatures, 'R', "", "Intelligence?", "Resting Time?", "", "", "", ""},
    {kObject, kCreatures, 'O', "", "Character?", "", "", "", "", "Edit Program"},
    {kSlime, kCreatures, 'V', "", "", "Movement Speed?;FS", "", "", "", ""},
    {kShark, kCreatures, 'Y', "", "Intelligence?", "", "", "", "", ""},
    {kSpinningGun, kCreatures, 'G', "", "Intelligence?", "Firing Rate?", "Firing Type?", "", "",
     ""},
    {kPusher, kCreatures, 'P', "", "", "", "", "", "Push direction?", ""},
    {kLion, kCreatures, 'L', "Beasts:", "Intelligence?", "", "", "", "", ""},
    {kTiger, kCreatures, 'T', "", "Intelligence?", "Firing Rate?", "Firing Type?", "", "", ""},
    {kHead, kCreatures, 'H', "Centipedes", "Intelligence?", "Deviance?", "", "", "", ""},
    {kSegment, kCreatures, 'S', "", "", "", "", "", "", ""},
};

constexpr std::array<ElementData, 256> BuildElements() {
  std::array<ElementData, 256> rows{};
  for (const Look& l : kLooks) {
    ElementData& e = rows[l.id];
    e.name = l.name;
    e.glyph = l.glyph;
    e.colour = l.colour;
    e.flags = l.flags;
    e.cycle = l.cycle;
    e.score = l.score;
  }
  for (const Offer& o : kOffers) {
    ElementData& e = rows[o.id];
    e.editorCategory = o.category;
    e.editorKey = o.key;
    e.categoryHeading = o.heading;
    e.param1Prompt = o.param1;
    e.param2Prompt = o.param2;
    e.bulletTypePrompt = o.bulletType;
    e.boardPrompt = o.board;
    e.stepPrompt = o.step;
    e.textLabel = o.textLabel;
  }
  return rows;
}

}  // namespace detail

inline constexpr std::array<ElementData, 256> kElements = detail::BuildElements();

constexpr const ElementData& ElementOf(uint8_t id) { return kElements[id]; }

}  // namespace format
