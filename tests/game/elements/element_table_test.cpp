#include "game/elements/element_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "game/elements/elements.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "tests/support/test_machine.h"

namespace game {
namespace {

class ElementTableTest : public ::testing::Test {
 protected:
  testing_support::TestMachine tm;
  Game g{*tm};
};

struct RowCase {
  uint8_t id;
  std::string name;
  uint8_t glyph;
  uint8_t colour;
  std::string flags;  // letters D P V O W R
  int16_t cycle;
  int16_t score;
};

std::string FlagLetters(const ElementDef& d) {
  std::string s;
  if (d.destructible) s += 'D';
  if (d.pushable) s += 'P';
  if (d.visibleInDark) s += 'V';
  if (d.placeableOnTop) s += 'O';
  if (d.walkable) s += 'W';
  if (d.hasDrawProc) s += 'R';
  return s;
}

TEST_F(ElementTableTest, RowsCarryTheirLookRulesAndCycles) {
  const RowCase cases[] = {
      {kEmpty, "Empty", 32, 0x70, "PW", -1, 0},  {kBoardEdge, "", 32, 255, "", -1, 0},
      {kMessenger, "", 32, 255, "", -1, 0},      {kMonitor, "Monitor", 32, 0x07, "", 1, 0},
      {kPlayer, "Player", 2, 0x1F, "DPV", 1, 0}, {kDoor, "Door", 10, 254, "", -1, 0},
      {kScroll, "Scroll", 232, 0x0F, "P", 1, 0}, {kPassage, "Passage", 240, 254, "V", 0, 0},
      {kBomb, "Bomb", 11, 255, "PR", 6, 0},      {kCounterClockwise, "Counter", 92, 255, "R", 2, 0},
      {kBullet, "Bullet", 248, 0x0F, "D", 1, 0}, {kWater, "Water", 176, 0xF9, "O", -1, 0},
      {kFake, "Fake", 178, 255, "OW", -1, 0},    {kInvisible, "Invisible", 32, 255, "", -1, 0},
      {kLine, "Line", 206, 255, "R", -1, 0},     {kBlinkRayHorizontal, "", 205, 255, "", -1, 0},
      {kBear, "Bear", 153, 0x06, "DP", 3, 1},    {kRuffian, "Ruffian", 5, 0x0D, "DP", 1, 2},
      {kObject, "Object", 2, 255, "R", 3, 0},    {kSpinningGun, "Spinning Gun", 24, 255, "R", 2, 0},
      {kTiger, "Tiger", 227, 0x0B, "DP", 2, 2},  {kBlinkRayVertical, "", 186, 255, "", -1, 0},
      {kHead, "Head", 233, 255, "D", 2, 1},      {kSegment, "Segment", 79, 255, "D", 2, 3},
  };
  BuildElementTable(g, false);
  for (const RowCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    const ElementDef& d = g.elements[c.id];
    EXPECT_EQ(d.name.str(), c.name);
    EXPECT_EQ(d.glyph, c.glyph);
    EXPECT_EQ(d.colour, c.colour);
    EXPECT_EQ(FlagLetters(d), c.flags);
    EXPECT_EQ(d.cycle, c.cycle);
    EXPECT_EQ(d.scoreValue, c.score);
  }
}

TEST_F(ElementTableTest, OperationSlotsPointAtTheNamedOperations) {
  BuildElementTable(g, false);
  EXPECT_EQ(g.elements[kPlayer].tick, &TickPlayer);
  EXPECT_EQ(g.elements[kPlayer].touch, &TouchNone);
  EXPECT_EQ(g.elements[kBoardEdge].touch, &TouchBoardEdge);
  EXPECT_EQ(g.elements[kScroll].tick, &TickScroll);
  EXPECT_EQ(g.elements[kScroll].touch, &TouchScroll);
  EXPECT_EQ(g.elements[kObject].tick, &TickObject);
  EXPECT_EQ(g.elements[kObject].touch, &TouchObject);
  EXPECT_EQ(g.elements[kObject].draw, &DrawObject);
  EXPECT_EQ(g.elements[kStar].touch, &TouchDamaging);
  EXPECT_EQ(g.elements[kTransporter].draw, &DrawTransporter);
  EXPECT_EQ(g.elements[kSliderEW].touch, &TouchPushable);
  // A row without a drawing of its own keeps the "?" default.
  EXPECT_EQ(g.elements[kSolid].draw, &DrawUnknown);
  EXPECT_EQ(g.elements[kSolid].tick, &TickNone);
  EXPECT_EQ(DrawUnknown(g, 1, 1), '?');
}

TEST_F(ElementTableTest, UnnamedAndTextRowsKeepTheDefaults) {
  BuildElementTable(g, false);
  for (int id : {46, 47, 48, 49, 50, 51, 52, 53, 54, 200, 255}) {
    SCOPED_TRACE(id);
    const ElementDef& d = g.elements[static_cast<uint8_t>(id)];
    EXPECT_TRUE(d.name.empty());
    EXPECT_EQ(d.glyph, 32);
    EXPECT_EQ(d.colour, 255);
    EXPECT_EQ(FlagLetters(d), "");
    EXPECT_EQ(d.cycle, -1);
    EXPECT_EQ(d.tick, &TickNone);
    EXPECT_EQ(d.touch, &TouchNone);
    EXPECT_EQ(d.draw, &DrawUnknown);
    EXPECT_EQ(d.editorCategory, 0);
  }
}

TEST_F(ElementTableTest, EditorColumns) {
  struct EditorCase {
    uint8_t id;
    int16_t category;
    char key;
    std::string heading, param1, param2, bulletType, board, step, textLabel;
  };
  const EditorCase cases[] = {
      {kPlayer, 1, 'Z', "Items:", "", "", "", "", "", ""},
      {kScroll, 1, 'S', "", "", "", "", "", "", "Edit Text of Scroll"},
      {kPassage, 1, 'P', "", "", "", "", "Destination Board?", "", ""},
      {kDuplicator, 1, 'U', "", "", "Duplication Rate?;SF", "", "", "Source Direction?", ""},
      {kClockwise, 1, '1', "Conveyors:", "", "", "", "", "", ""},
      {kWater, 3, 'W', "Terrains:", "", "", "", "", "", ""},
      {kSolid, 3, 'S', "Walls:", "", "", "", "", "", ""},
      {kBlinkWall, 3, 'L', "", "Starting Time", "Period", "", "", "Wall Direction", ""},
      {kBear, 2, 'B', "Creatures:", "Sensitivity?", "", "", "", "", ""},
      {kObject, 2, 'O', "", "Character?", "", "", "", "", "Edit Program"},
      {kSlime, 2, 'V', "", "", "Movement Speed?;FS", "", "", "", ""},
      {kSpinningGun, 2, 'G', "", "Intelligence?", "Firing Rate?", "Firing Type?", "", "", ""},
      {kPusher, 2, 'P', "", "", "", "", "", "Push direction?", ""},
      {kLion, 2, 'L', "Beasts:", "Intelligence?", "", "", "", "", ""},
      {kHead, 2, 'H', "Centipedes", "Intelligence?", "Deviance?", "", "", "", ""},
      {kStar, 0, 0, "", "", "", "", "", "", ""},
      {kBullet, 0, 0, "", "", "", "", "", "", ""},
  };
  BuildElementTable(g, false);
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    const ElementDef& d = g.elements[c.id];
    EXPECT_EQ(d.editorCategory, c.category);
    EXPECT_EQ(d.editorKey, static_cast<uint8_t>(c.key));
    EXPECT_EQ(d.categoryHeading.str(), c.heading);
    EXPECT_EQ(d.param1Prompt.str(), c.param1);
    EXPECT_EQ(d.param2Prompt.str(), c.param2);
    EXPECT_EQ(d.bulletTypePrompt.str(), c.bulletType);
    EXPECT_EQ(d.boardPrompt.str(), c.board);
    EXPECT_EQ(d.stepPrompt.str(), c.step);
    EXPECT_EQ(d.textLabel.str(), c.textLabel);
  }
}

TEST_F(ElementTableTest, EditorKeysAreUniqueWithinACategoryAndEveryOfferedRowHasAName) {
  BuildElementTable(g, false);
  std::set<std::pair<int, uint8_t>> seen;
  int offered = 0;
  for (int id = 0; id < 256; ++id) {
    const ElementDef& d = g.elements[static_cast<uint8_t>(id)];
    if (d.editorCategory == 0) continue;
    ++offered;
    EXPECT_FALSE(d.name.empty()) << id;
    EXPECT_TRUE(seen.insert({d.editorCategory, d.editorKey}).second) << id;
  }
  EXPECT_EQ(offered, 37);
}

TEST_F(ElementTableTest, EditorVariantShowsInvisibleWallsAndEverything) {
  BuildElementTable(g, true);
  EXPECT_EQ(g.elements[kInvisible].glyph, 176);
  EXPECT_EQ(g.elements[kInvisible].colour, 255);
  EXPECT_TRUE(g.boardOps.forceVisible);

  BuildElementTable(g, false);
  EXPECT_EQ(g.elements[kInvisible].glyph, 32);
  EXPECT_FALSE(g.boardOps.forceVisible);
}

TEST_F(ElementTableTest, PatternListAndRebuildRestoresChangedRows) {
  BuildElementTable(g, false);
  g.elements[kSolid].glyph = 1;
  g.elements[46].name = "junk";
  BuildElementTable(g, false);
  EXPECT_EQ(g.elements[kSolid].glyph, 219);
  EXPECT_TRUE(g.elements[46].name.empty());
  const std::array<uint8_t, kEditorPatternCount> patterns = {kSolid, kNormal, kBreakable, kEmpty,
                                                             kLine};
  EXPECT_EQ(g.elements.editorPatterns, patterns);
}

}  // namespace
}  // namespace game
