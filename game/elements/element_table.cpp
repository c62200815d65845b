#include "game/elements/element_table.h"

#include "game/elements/elements.h"
#include "game/game.h"
#include "game/oop/oop.h"

namespace game {

void TickNone(Game&, int16_t) {}

void TouchNone(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}

uint8_t DrawUnknown(Game&, int16_t, int16_t) { return '?'; }

namespace {

// Flag letters of a row: D destructible, P pushable, V visible in the dark, O placeable on
// top, W walkable, R has its own drawing.
enum Flag : unsigned {
  D = 1u << 0,
  P = 1u << 1,
  V = 1u << 2,
  O = 1u << 3,
  W = 1u << 4,
  R = 1u << 5,
};

struct Row {
  uint8_t id;
  const char* name;
  uint8_t glyph;
  uint8_t colour;
  unsigned flags;
  int16_t cycle;
  TickProc tick;
  TouchProc touch;
  DrawProc draw;
  int16_t score;
};

// nullptr in an operation column keeps the default.
constexpr Row kRows[] = {
    {kEmpty, "Empty", 32, 0x70, P | W, -1, nullptr, nullptr, nullptr, 0},
    {kBoardEdge, "", 32, 255, 0, -1, nullptr, TouchBoardEdge, nullptr, 0},
    {kMessenger, "", 32, 255, 0, -1, TickMessenger, nullptr, nullptr, 0},
    {kMonitor, "Monitor", 32, 0x07, 0, 1, TickMonitor, nullptr, nullptr, 0},
    {kPlayer, "Player", 2, 0x1F, D | P | V, 1, TickPlayer, nullptr, nullptr, 0},
    {kAmmo, "Ammo", 132, 0x03, P, -1, nullptr, TouchAmmo, nullptr, 0},
    {kTorch, "Torch", 157, 0x06, V, -1, nullptr, TouchTorch, nullptr, 0},
    {kGem, "Gem", 4, 255, D | P, -1, nullptr, TouchGem, nullptr, 0},
    {kKey, "Key", 12, 255, P, -1, nullptr, TouchKey, nullptr, 0},
    {kDoor, "Door", 10, 254, 0, -1, nullptr, TouchDoor, nullptr, 0},
    {kScroll, "Scroll", 232, 0x0F, P, 1, TickScroll, TouchScroll, nullptr, 0},
    {kPassage, "Passage", 240, 254, V, 0, nullptr, TouchPassage, nullptr, 0},
    {kDuplicator, "Duplicator", 250, 0x0F, R, 2, TickDuplicator, nullptr, DrawDuplicator, 0},
    {kBomb, "Bomb", 11, 255, P | R, 6, TickBomb, TouchBomb, DrawBomb, 0},
    {kEnergizer, "Energizer", 127, 0x05, 0, -1, nullptr, TouchEnergizer, nullptr, 0},
    {kStar, "Star", 83, 0x0F, R, 1, TickStar, TouchDamaging, DrawStar, 0},
    {kClockwise, "Clockwise", 47, 255, R, 3, TickClockwise, nullptr, DrawClockwise, 0},
    {kCounterClockwise, "Counter", 92, 255, R, 2, TickCounterClockwise, nullptr,
     DrawCounterClockwise, 0},
    {kBullet, "Bullet", 248, 0x0F, D, 1, TickBullet, TouchDamaging, nullptr, 0},
    {kWater, "Water", 176, 0xF9, O, -1, nullptr, TouchWater, nullptr, 0},
    {kForest, "Forest", 176, 0x20, 0, -1, nullptr, TouchForest, nullptr, 0},
    {kSolid, "Solid", 219, 255, 0, -1, nullptr, nullptr, nullptr, 0},
    {kNormal, "Normal", 178, 255, 0, -1, nullptr, nullptr, nullptr, 0},
    {kBreakable, "Breakable", 177, 255, 0, -1, nullptr, nullptr, nullptr, 0},
    {kBoulder, "Boulder", 254, 255, P, -1, nullptr, TouchPushable, nullptr, 0},
    {kSliderNS, "Slider (NS)", 18, 255, 0, -1, nullptr, TouchPushable, nullptr, 0},
    {kSliderEW, "Slider (EW)", 29, 255, 0, -1, nullptr, TouchPushable, nullptr, 0},
    {kFake, "Fake", 178, 255, O | W, -1, nullptr, TouchFake, nullptr, 0},
    {kInvisible, "Invisible", 32, 255, 0, -1, nullptr, TouchInvisible, nullptr, 0},
    {kBlinkWall, "Blink Wall", 206, 255, R, 1, TickBlinkWall, nullptr, DrawBlinkWall, 0},
    {kTransporter, "Transporter", 197, 255, R, 2, TickTransporter, TouchTransporter,
     DrawTransporter, 0},
    {kLine, "Line", 206, 255, R, -1, nullptr, nullptr, DrawLine, 0},
    {kRicochet, "Ricochet", 42, 0x0A, 0, -1, nullptr, nullptr, nullptr, 0},
    {kBlinkRayHorizontal, "", 205, 255, 0, -1, nullptr, nullptr, nullptr, 0},
    {kBear, "Bear", 153, 0x06, D | P, 3, TickBear, TouchDamaging, nullptr, 1},
    {kRuffian, "Ruffian", 5, 0x0D, D | P, 1, TickRuffian, TouchDamaging, nullptr, 2},
    {kObject, "Object", 2, 255, R, 3, TickObject, TouchObject, DrawObject, 0},
    {kSlime, "Slime", 42, 255, 0, 3, TickSlime, TouchSlime, nullptr, 0},
    {kShark, "Shark", 94, 0x07, 0, 3, TickShark, nullptr, nullptr, 0},
    {kSpinningGun, "Spinning Gun", 24, 255, R, 2, TickSpinningGun, nullptr, DrawSpinningGun, 0},
    {kPusher, "Pusher", 16, 255, R, 4, TickPusher, nullptr, DrawPusher, 0},
    {kLion, "Lion", 234, 0x0C, D | P, 2, TickLion, TouchDamaging, nullptr, 1},
    {kTiger, "Tiger", 227, 0x0B, D | P, 2, TickTiger, TouchDamaging, nullptr, 2},
    {kBlinkRayVertical, "", 186, 255, 0, -1, nullptr, nullptr, nullptr, 0},
    {kHead, "Head", 233, 255, D, 2, TickHead, TouchDamaging, nullptr, 1},
    {kSegment, "Segment", 79, 255, D, 2, TickSegment, TouchDamaging, nullptr, 3},
};

struct EditorRow {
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

constexpr int16_t kItem = 1, kCreature = 2, kTerrain = 3;

constexpr EditorRow kEditorRows[] = {
    {kPlayer, kItem, 'Z', "Items:", "", "", "", "", "", ""},
    {kAmmo, kItem, 'A', "", "", "", "", "", "", ""},
    {kTorch, kItem, 'T', "", "", "", "", "", "", ""},
    {kGem, kItem, 'G', "", "", "", "", "", "", ""},
    {kKey, kItem, 'K', "", "", "", "", "", "", ""},
    {kDoor, kItem, 'D', "", "", "", "", "", "", ""},
    {kScroll, kItem, 'S', "", "", "", "", "", "", "Edit Text of Scroll"},
    {kPassage, kItem, 'P', "", "", "", "", "Destination Board?", "", ""},
    {kDuplicator, kItem, 'U', "", "", "Duplication Rate?;SF", "", "", "Source Direction?", ""},
    {kBomb, kItem, 'B', "", "", "", "", "", "", ""},
    {kEnergizer, kItem, 'E', "", "", "", "", "", "", ""},
    {kClockwise, kItem, '1', "Conveyors:", "", "", "", "", "", ""},
    {kCounterClockwise, kItem, '2', "", "", "", "", "", "", ""},
    {kWater, kTerrain, 'W', "Terrains:", "", "", "", "", "", ""},
    {kForest, kTerrain, 'F', "", "", "", "", "", "", ""},
    {kSolid, kTerrain, 'S', "Walls:", "", "", "", "", "", ""},
    {kNormal, kTerrain, 'N', "", "", "", "", "", "", ""},
    {kBreakable, kTerrain, 'B', "", "", "", "", "", "", ""},
    {kBoulder, kTerrain, 'O', "", "", "", "", "", "", ""},
    {kSliderNS, kTerrain, '1', "", "", "", "", "", "", ""},
    {kSliderEW, kTerrain, '2', "", "", "", "", "", "", ""},
    {kFake, kTerrain, 'A', "", "", "", "", "", "", ""},
    {kInvisible, kTerrain, 'I', "", "", "", "", "", "", ""},
    {kBlinkWall, kTerrain, 'L', "", "Starting Time", "Period", "", "", "Wall Direction", ""},
    {kTransporter, kTerrain, 'T', "", "", "", "", "", "Direction?", ""},
    {kRicochet, kTerrain, 'R', "", "", "", "", "", "", ""},
    {kBear, kCreature, 'B', "Creatures:", "Sensitivity?", "", "", "", "", ""},
    {kRuffian, kCreature, 'R', "", "Intelligence?", "Resting Time?", "", "", "", ""},
    {kObject, kCreature, 'O', "", "Character?", "", "", "", "", "Edit Program"},
    {kSlime, kCreature, 'V', "", "", "Movement Speed?;FS", "", "", "", ""},
    {kShark, kCreature, 'Y', "", "Intelligence?", "", "", "", "", ""},
    {kSpinningGun, kCreature, 'G', "", "Intelligence?", "Firing Rate?", "Firing Type?", "", "", ""},
    {kPusher, kCreature, 'P', "", "", "", "", "", "Push direction?", ""},
    {kLion, kCreature, 'L', "Beasts:", "Intelligence?", "", "", "", "", ""},
    {kTiger, kCreature, 'T', "", "Intelligence?", "Firing Rate?", "Firing Type?", "", "", ""},
    {kHead, kCreature, 'H', "Centipedes", "Intelligence?", "Deviance?", "", "", "", ""},
    {kSegment, kCreature, 'S', "", "", "", "", "", "", ""},
};

constexpr std::array<uint8_t, kEditorPatternCount> kEditorPatternList = {kSolid, kNormal,
                                                                         kBreakable, kEmpty, kLine};

constexpr uint8_t kInvisibleEditorGlyph = 176;
constexpr uint8_t kColourChosenInEditor = 255;

void FillRow(ElementDef& def, const Row& row) {
  def.name = row.name;
  def.glyph = row.glyph;
  def.colour = row.colour;
  def.destructible = row.flags & D;
  def.pushable = row.flags & P;
  def.visibleInDark = row.flags & V;
  def.placeableOnTop = row.flags & O;
  def.walkable = row.flags & W;
  def.hasDrawProc = row.flags & R;
  def.cycle = row.cycle;
  if (row.tick) def.tick = row.tick;
  if (row.touch) def.touch = row.touch;
  if (row.draw) def.draw = row.draw;
  def.scoreValue = row.score;
}

void FillEditorColumns(ElementDef& def, const EditorRow& row) {
  def.editorCategory = row.category;
  def.editorKey = static_cast<uint8_t>(row.key);
  def.categoryHeading = row.heading;
  def.param1Prompt = row.param1;
  def.param2Prompt = row.param2;
  def.bulletTypePrompt = row.bulletType;
  def.boardPrompt = row.board;
  def.stepPrompt = row.step;
  def.textLabel = row.textLabel;
}

}  // namespace

void BuildElementTable(Game& g, bool editorVariant) {
  ElementTable& table = g.elements;
  table.defs.fill(ElementDef{});
  for (const Row& row : kRows) FillRow(table[row.id], row);
  for (const EditorRow& row : kEditorRows) FillEditorColumns(table[row.id], row);
  table.editorPatterns = kEditorPatternList;

  if (editorVariant) {
    table[kInvisible].glyph = kInvisibleEditorGlyph;
    table[kInvisible].colour = kColourChosenInEditor;
  }
  g.boardOps.forceVisible = editorVariant;
}

}  // namespace game
