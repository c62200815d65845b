// What the element table decides, seen where it shows: on the screen, in the object language's
// words, in a shot's score and in the built-in editor's menus and prompts.
#include "game/elements/element_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/editor/editor.h"
#include "game/oop/oop.h"
#include "tests/game/elements/elements_fixture.h"

namespace elements_test {
namespace {

class ElementTableTest : public ElementsTest {
 protected:
  std::string SidebarText(int row, int column, size_t length) {
    return testing_support::ScreenRow(m->screen, row).substr(static_cast<size_t>(column), length);
  }
  // An object at (10, 10) runs "#put e" and the kind's words: the tile east of it is what it put.
  Tile& PutEastOf(const std::string& words) {
    Board()
        .Legend('O', kObject, 0x0F, StatInit().Program("#put e " + words + "\r").P1(2))
        .Picture({"O"}, 10, 10)
        .PlayerAt(40, 20)
        .Build();
    RunObjectTracked(g, 1, stat(1).programPos, "Test");
    return tile(11, 10);
  }
};

// Joins the six flags into one string in a fixed letter order, so expected strings must keep that
// order too: a tile that is placeable on top and walkable gives "OW", and "WO" would fail. No flag
// set gives an empty string.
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

TEST_F(ElementTableTest, EachElementAsTheBoardShowsIt) {
  struct Case {
    const char* what;
    ElementId element;
    uint8_t tileColour;
    bool dark;
    uint8_t shown, attribute;
  };
  const Case cases[] = {
      {"empty floor", kEmpty, 0x00, false, ' ', 0x0F},
      {"the player", kPlayer, 0x1F, false, 2, 0x1F},
      {"a gem in its tile's colour", kGem, 0x0D, false, 4, 0x0D},
      {"a door", kDoor, 0x1E, false, 10, 0x1E},
      {"a passage", kPassage, 0x4F, false, 240, 0x4F},
      {"a scroll", kScroll, 0x0F, false, 232, 0x0F},
      {"water", kWater, 0xF9, false, 176, 0xF9},
      {"a fake wall looks like a normal one", kFake, 0x0E, false, 178, 0x0E},
      {"an invisible wall shows nothing in play", kInvisible, 0x0E, false, ' ', 0x0E},
      {"a bear", kBear, 0x06, false, 153, 0x06},
      {"a tiger", kTiger, 0x0B, false, 227, 0x0B},
      {"a segment", kSegment, 0x0E, false, 'O', 0x0E},
      {"a torch shows in the dark", kTorch, 0x06, true, 157, 0x06},
      {"so does a passage", kPassage, 0x4F, true, 240, 0x4F},
      {"and the player", kPlayer, 0x1F, true, 2, 0x1F},
      {"a gem does not", kGem, 0x0D, true, 176, 0x07},
      {"nor a wall", kSolid, 0x0E, true, 176, 0x07},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board().PlayerAt(40, 20).Build();
    board().info.isDark = c.dark ? 1 : 0;
    tile(10, 10) = Tile{c.element, c.tileColour};
    DrawTile(g, 10, 10);
    EXPECT_EQ(m->screen.Char(9, 9), c.shown);
    EXPECT_EQ(m->screen.Attr(9, 9), c.attribute);
  }
}

// An object's #PUT names the kinds by the elements' names, and what it puts has its kind's colour
// and pace: a fixed colour or the one asked for, and a stat with that cycle, or a plain tile for
// what never acts.
TEST_F(ElementTableTest, TheObjectLanguagePutsEachKindByNameInItsColourAtItsPace) {
  struct Case {
    const char* words;
    ElementId element;
    uint8_t colour;
    int16_t cycle;  // -1: no stat
  };
  const Case cases[] = {
      {"empty", kEmpty, 0x70, -1},
      {"monitor", kMonitor, 0x07, 1},
      {"scroll", kScroll, 0x0F, 1},
      {"passage", kPassage, 0x7F, 0},  // a chosen colour is its background: white by default
      {"blue door", kDoor, 0x1F, -1},
      {"gem", kGem, 0x0F, -1},  // any colour: white when neither the kind nor the cell has one
      {"red key", kKey, 0x0C, -1},
      {"bomb", kBomb, 0x0F, 6},
      {"counter", kCounterClockwise, 0x0F, 2},
      {"bullet", kBullet, 0x0F, 1},
      {"water", kWater, 0x0F, -1},  // 0xF9 is no fixed colour: those are below 240
      {"fake", kFake, 0x0F, -1},
      {"invisible", kInvisible, 0x0F, -1},
      {"line", kLine, 0x0F, -1},
      {"bear", kBear, 0x06, 3},
      {"ruffian", kRuffian, 0x0D, 1},
      {"green ruffian", kRuffian, 0x0D, 1},  // a fixed colour stays
      {"object", kObject, 0x0F, 3},
      {"spinninggun", kSpinningGun, 0x0F, 2},
      {"tiger", kTiger, 0x0B, 2},
      {"lion", kLion, 0x0C, 2},
      {"head", kHead, 0x0F, 2},
      {"segment", kSegment, 0x0F, 2},
      {"sliderns", kSliderNS, 0x0F, -1},
      {"blinkwall", kBlinkWall, 0x0F, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(PutEastOf(c.words), (Tile{c.element, c.colour}));
    const int16_t placed = StatIndexAt(g, 11, 10);
    if (c.cycle < 0) {
      EXPECT_LT(placed, 0);
    } else {
      ASSERT_GE(placed, 0);
      EXPECT_EQ(stat(placed).cycle, c.cycle);
    }
  }
}

// No two elements answer to one word: every named element can be put by its name.
TEST_F(ElementTableTest, EveryNamedElementIsAKindOfItsOwn) {
  for (int id = 0; id < kElementCount; ++id) {
    const ElementDef& def = g.elements[static_cast<uint8_t>(id)];
    if (def.name.empty() || id == kPlayer) continue;
    SCOPED_TRACE(def.name.str());
    EXPECT_EQ(PutEastOf(NormaliseName(def.name.str())).element, id);
  }
}

TEST_F(ElementTableTest, ThePlayersShotDestroysWhatCanBeDestroyedAndScoresItsWorth) {
  struct Case {
    ElementId element;
    bool destroyed;
    int16_t points;
  };
  const Case cases[] = {
      {kBear, true, 1},  {kRuffian, true, 2}, {kLion, true, 1},      {kTiger, true, 2},
      {kHead, true, 1},  {kSegment, true, 3}, {kGem, true, 0},       {kBoulder, false, 0},
      {kAmmo, false, 0}, {kScroll, false, 0}, {kSliderNS, false, 0}, {kForest, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.element));
    Board()
        .Legend('B', kBullet, 0x0F, StatInit().Step(1, 0).P1(0).P2(100))
        .Legend('X', c.element, 0x0F, StatInit())
        .Picture({"BX"}, 10, 10)
        .PlayerAt(40, 20)
        .Build();
    info().score = 0;
    Tick(StatIndexAt(g, 10, 10));
    EXPECT_EQ(tile(11, 10).element == c.element, !c.destroyed);
    EXPECT_EQ(info().score, c.points);
  }
}

// The built-in editor offers the elements in three menus, under their headings, each by its
// key; a stat placed shows its parameters under their prompts.
TEST_F(ElementTableTest, TheEditorsMenusOfferEachElementByItsKeyUnderItsHeading) {
  struct Case {
    int16_t category;
    const char* heading;  // the heading above the element ("": it has none of its own)
    char key;
    std::string name;
  };
  const Case cases[] = {
      {1, "Items:", 'Z', "Player"},        {1, "", 'S', "Scroll"},
      {1, "Conveyors:", '1', "Clockwise"}, {3, "Terrains:", 'W', "Water"},
      {3, "Walls:", 'S', "Solid"},         {3, "", 'L', "Blink Wall"},
      {2, "Creatures:", 'B', "Bear"},      {2, "", 'O', "Object"},
      {2, "Beasts:", 'L', "Lion"},         {2, "Centipedes", 'H', "Head"},
  };
  BuildElementTable(g, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Build();
    // The menu stands on the sidebar while it waits for its key.
    std::vector<std::string> menu;
    m.frontend->beforeKey = [&](pc::Machine& pc) {
      for (int r = 0; r < pc::TextScreen::kRows; ++r)
        menu.push_back(testing_support::ScreenRow(pc.screen, r).substr(60));
    };
    m.Key(27);  // chooses nothing
    ElementMenu(g, c.category);
    m.frontend->beforeKey = nullptr;
    ASSERT_EQ(menu.size(), static_cast<size_t>(pc::TextScreen::kRows));
    const auto text = [&](int row, int column, size_t length) {
      return menu[static_cast<size_t>(row)].substr(static_cast<size_t>(column - 60), length);
    };
    int row = 3;
    while (row <= 20 && text(row, 65, c.name.size() + 1) != c.name + " ") ++row;
    ASSERT_LE(row, 20) << "not in the menu";
    EXPECT_EQ(text(row, 61, 3), (std::string{' ', c.key, ' '}));
    const std::string heading = c.heading;
    if (!heading.empty())
      EXPECT_EQ(text(row - 1, 65, heading.size()), heading);
    else
      EXPECT_NE(text(row - 1, 61, 3), "   ") << "another entry stands above";
  }
}

TEST_F(ElementTableTest, AStatsParametersAreShownUnderTheirPrompts) {
  struct Case {
    ElementId element;
    std::vector<std::string> prompts;  // on rows 9, 13 and 17 of the sidebar
  };
  const Case cases[] = {
      {kBear, {"Sensitivity?"}},
      {kRuffian, {"Intelligence?", "Resting Time?"}},
      {kSpinningGun, {"Intelligence?", "Firing Rate?", "Firing Type?"}},
      {kSlime, {"Movement Speed?"}},
      {kDuplicator, {"Duplication Rate?", "Source Direction?"}},
      {kBlinkWall, {"Starting Time", "Period", "Wall Direction"}},
      {kPusher, {"Push direction?"}},
      {kHead, {"Intelligence?", "Deviance?"}},
      {kPassage, {"Room: None"}},  // shown, not asked: the board it leads to
      {kSegment, {}},
  };
  BuildElementTable(g, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.element));
    Board().Legend('X', c.element, 0x0F, StatInit()).Picture({"X"}, 10, 10).Build();
    for (int16_t row = 9; row <= 20; ++row) ClearSidebarLine(g, row);
    EditParameters(g, StatIndexAt(g, 10, 10), false);
    for (size_t i = 0; i < 3; ++i) {
      const std::string shown = SidebarText(9 + 4 * static_cast<int>(i), 63, 17);
      const std::string wanted = i < c.prompts.size() ? c.prompts[i] : "";
      EXPECT_EQ(shown, wanted + std::string(17 - wanted.size(), ' ')) << i;
    }
  }
}

// These ids have no row of their own, so the build must fill them with defaults. Code that looks
// up a tile by an odd id then still finds operations it can call.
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

// A key has to be unique only inside its category: 'S' is both the scroll in category 1 and the
// solid wall in category 3.
TEST_F(ElementTableTest, EditorKeysAreUniqueWithinACategoryAndEveryOfferedRowHasAName) {
  BuildElementTable(g, false);
  std::set<std::pair<int, uint8_t>> seen;
  int offered = 0;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int id = 0; id < 256; ++id) {
    const ElementDef& d = g.elements[static_cast<uint8_t>(id)];
    // Rows that are not offered share category 0 and would collide with each other in the set.
    if (d.editorCategory == 0) continue;
    ++offered;
    EXPECT_FALSE(d.name.empty()) << id;
    // insert gives false in second when the pair is already there, which marks a duplicate key.
    EXPECT_TRUE(seen.insert({d.editorCategory, d.editorKey}).second) << id;
  }
  // An exact count, so offering one more element, or one fewer, means changing this number.
  EXPECT_EQ(offered, 37);
}

TEST_F(ElementTableTest, EditorVariantShowsInvisibleWallsAndEverything) {
  BuildElementTable(g, true);
  EXPECT_EQ(g.elements[kInvisible].glyph, 176);
  EXPECT_EQ(g.elements[kInvisible].colour, 255);
  EXPECT_TRUE(g.boardOps.forceVisible);

  // Building the play variant over the editor variant must undo both the glyph and forceVisible,
  // not just leave them as they were.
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
}  // namespace elements_test
