/*
 * Builds the element table the rest of the game looks up by element byte. Each row comes from two
 * sources: the static data in the world format and the operations listed here, laid over the
 * defaults of ElementDef. The whole table is reset first, so it can be rebuilt when switching
 * between play and the editor, and the editor's changes go in last because they replace values
 * from the static rows.
 */
#include "game/elements/element_table.h"

#include "format/elements.h"
#include "game/elements/elements.h"
#include "game/game.h"
#include "game/oop/oop.h"

namespace game {

// The three defaults are real functions, so a row without an operation of its own still holds
// something that can be called.
void TickNone(Game&, int16_t) {}

void TouchNone(Game&, int16_t, int16_t, int16_t, int16_t&, int16_t&) {}

uint8_t DrawUnknown(Game&, int16_t, int16_t) { return '?'; }

namespace {

// The operations of each element; the rest of its row is the static element data of the world
// format (format/elements.h). nullptr keeps the default.
struct Operations {
  // Picks the row to fill, so the order of the list does not matter.
  uint8_t id;
  TickProc tick;
  TouchProc touch;
  DrawProc draw;
};

// An element missing here keeps all three defaults. A behaviour shared by several elements, such
// as TouchDamaging, is simply named in each row.
constexpr Operations kOperations[] = {
    {kBoardEdge, nullptr, TouchBoardEdge, nullptr},
    {kMessenger, TickMessenger, nullptr, nullptr},
    {kMonitor, TickMonitor, nullptr, nullptr},
    {kPlayer, TickPlayer, nullptr, nullptr},
    {kAmmo, nullptr, TouchAmmo, nullptr},
    {kTorch, nullptr, TouchTorch, nullptr},
    {kGem, nullptr, TouchGem, nullptr},
    {kKey, nullptr, TouchKey, nullptr},
    {kDoor, nullptr, TouchDoor, nullptr},
    {kScroll, TickScroll, TouchScroll, nullptr},
    {kPassage, nullptr, TouchPassage, nullptr},
    {kDuplicator, TickDuplicator, nullptr, DrawDuplicator},
    {kBomb, TickBomb, TouchBomb, DrawBomb},
    {kEnergizer, nullptr, TouchEnergizer, nullptr},
    {kStar, TickStar, TouchDamaging, DrawStar},
    {kClockwise, TickClockwise, nullptr, DrawClockwise},
    {kCounterClockwise, TickCounterClockwise, nullptr, DrawCounterClockwise},
    {kBullet, TickBullet, TouchDamaging, nullptr},
    {kWater, nullptr, TouchWater, nullptr},
    {kForest, nullptr, TouchForest, nullptr},
    {kBoulder, nullptr, TouchPushable, nullptr},
    {kSliderNS, nullptr, TouchPushable, nullptr},
    {kSliderEW, nullptr, TouchPushable, nullptr},
    {kFake, nullptr, TouchFake, nullptr},
    {kInvisible, nullptr, TouchInvisible, nullptr},
    {kBlinkWall, TickBlinkWall, nullptr, DrawBlinkWall},
    {kTransporter, TickTransporter, TouchTransporter, DrawTransporter},
    {kLine, nullptr, nullptr, DrawLine},
    {kBear, TickBear, TouchDamaging, nullptr},
    {kRuffian, TickRuffian, TouchDamaging, nullptr},
    {kObject, TickObject, TouchObject, DrawObject},
    {kSlime, TickSlime, TouchSlime, nullptr},
    {kShark, TickShark, nullptr, nullptr},
    {kSpinningGun, TickSpinningGun, nullptr, DrawSpinningGun},
    {kPusher, TickPusher, nullptr, DrawPusher},
    {kLion, TickLion, TouchDamaging, nullptr},
    {kTiger, TickTiger, TouchDamaging, nullptr},
    {kHead, TickHead, TouchDamaging, nullptr},
    {kSegment, TickSegment, TouchDamaging, nullptr},
};

constexpr std::array<uint8_t, kEditorPatternCount> kEditorPatternList = {kSolid, kNormal,
                                                                         kBreakable, kEmpty, kLine};

constexpr uint8_t kInvisibleEditorGlyph = 176;

// Copies the data columns only and leaves tick, touch and draw alone. Each masked flag becomes
// true for any nonzero result, whatever the position of its bit.
void FillRow(ElementDef& def, const format::ElementData& row) {
  def.name = row.name;
  def.glyph = row.glyph;
  def.colour = row.colour;
  def.destructible = row.flags & format::kDestructible;
  def.pushable = row.flags & format::kPushable;
  def.visibleInDark = row.flags & format::kVisibleInDark;
  def.placeableOnTop = row.flags & format::kPlaceableOnTop;
  def.walkable = row.flags & format::kWalkable;
  def.hasDrawProc = row.flags & format::kDrawsItself;
  def.cycle = row.cycle;
  def.scoreValue = row.score;
  def.editorCategory = row.editorCategory;
  def.editorKey = static_cast<uint8_t>(row.editorKey);
  def.categoryHeading = row.categoryHeading;
  def.param1Prompt = row.param1Prompt;
  def.param2Prompt = row.param2Prompt;
  def.bulletTypePrompt = row.bulletTypePrompt;
  def.boardPrompt = row.boardPrompt;
  def.stepPrompt = row.stepPrompt;
  def.textLabel = row.textLabel;
}

// A null entry is skipped rather than copied, which keeps the default set by the reset.
void FillOperations(ElementDef& def, const Operations& row) {
  if (row.tick) def.tick = row.tick;
  if (row.touch) def.touch = row.touch;
  if (row.draw) def.draw = row.draw;
}

}  // namespace

void BuildElementTable(Game& g, bool editorVariant) {
  ElementTable& table = g.elements;
  // Clears all 256 rows, including those beyond kElementCount, so no operation or editor look
  // survives from an earlier build.
  table.defs.fill(ElementDef{});
  for (size_t id = 0; id < kElementCount; ++id) FillRow(table.defs[id], format::kElements[id]);
  for (const Operations& row : kOperations) FillOperations(table[row.id], row);
  table.editorPatterns = kEditorPatternList;

  // Has to follow FillRow, which would otherwise put back the ordinary glyph and colour.
  if (editorVariant) {
    table[kInvisible].glyph = kInvisibleEditorGlyph;
    table[kInvisible].colour = format::kChosenColour;
  }
  // Assigned in both variants, so building the play table also switches off what the editor build
  // switched on.
  g.boardOps.forceVisible = editorVariant;
}

}  // namespace game
