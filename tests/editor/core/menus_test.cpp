#include <functional>
#include <optional>
#include <string>

#include "common/element_ids.h"
#include "editor/core/menus.h"
#include "editor/dialogs/screen.h"
#include "tests/editor/core/board_cases.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using namespace common;
using editor_test::EditorTest;

using MenuFn = void (*)(editor::Editor &);

struct Params {
  int cycle, p1, p2, p3;
};

struct PlaceCase {
  const char *what;
  MenuFn menu;
  char key;
  bool defaultColours;
  uint8_t currentColour;
  uint8_t element;
  uint8_t colour;
  std::optional<Params> stat;
};

class MenuTest : public EditorTest {
 protected:
  MenuTest() {
    editor_test::ResetBoard(e);
    e.editing.cursorX = 5;
    e.editing.cursorY = 6;
  }
  int Cell() const { return editor::CellIndex(e.editing.cursorX, e.editing.cursorY); }
  // The key of the menu, then Esc for a stat editor that may open.
  void Choose(MenuFn menu, char key) {
    m.Key(key);
    m.Key(27);
    menu(e);
    m.frontend->keys.clear();
  }
};

TEST_F(MenuTest, EntriesPlaceTheirElementColourAndStat) {
  const PlaceCase cases[] = {
      {"ammo", editor::ItemMenu, 'a', true, 0x1E, kAmmo, 0x03, {}},
      {"gem always current", editor::ItemMenu, 'G', true, 0x1E, kGem, 0x1E, {}},
      {"door on the current foreground", editor::ItemMenu, 'D', true, 0x1E, kDoor, 0x6F, {}},
      {"door on a blinking foreground", editor::ItemMenu, 'D', true, 0x9C, kDoor, 0x4F, {}},
      {"scroll", editor::ItemMenu, 'S', true, 0x1E, kScroll, 0x0F, Params{1, 0, 0, 0}},
      {"passage", editor::ItemMenu, 'P', true, 0x03, kPassage, 0x3F, Params{0, 0, 0, 0}},
      {"duplicator", editor::ItemMenu, 'U', true, 0x1E, kDuplicator, 0x0F, Params{1, 0, 4, 0}},
      {"bomb", editor::ItemMenu, 'B', true, 0x1E, kBomb, 0x1E, Params{6, 0, 0, 0}},
      {"counter-clockwise", editor::ItemMenu, '2', true, 0x1E, kCounterClockwise, 0x1E,
       Params{1, 0, 0, 0}},
      {"board edge on the current background",
       editor::ItemMenu,
       'X',
       true,
       0x2E,
       kBoardEdge,
       0x2F,
       {}},
      {"board edge on a blinking background",
       editor::ItemMenu,
       'X',
       true,
       0xAE,
       kBoardEdge,
       0x2F,
       {}},
      {"bear", editor::CreatureMenu, 'B', true, 14, kBear, 6, Params{3, 4, 0, 0}},
      {"bear without default colours", editor::CreatureMenu, 'b', false, 14, kBear, 14,
       Params{3, 4, 0, 0}},
      {"ruffian", editor::CreatureMenu, 'R', true, 14, kRuffian, 5, Params{3, 4, 4, 0}},
      {"object", editor::CreatureMenu, 'O', true, 14, kObject, 14, Params{1, 2, 0, 0}},
      {"slime", editor::CreatureMenu, 'V', true, 14, kSlime, 14, Params{3, 0, 4, 0}},
      {"shark", editor::CreatureMenu, 'Y', true, 14, kShark, 0x17, Params{3, 4, 0, 0}},
      {"tiger", editor::CreatureMenu, 'T', true, 14, kTiger, 11, Params{2, 4, 4, 0}},
      {"segment", editor::CreatureMenu, 'S', true, 14, kSegment, 14, Params{2, 0, 0, 0}},
      {"star", editor::CreatureMenu, 'A', true, 14, kStar, 15, Params{1, 1, 0, 0}},
      {"water", editor::TerrainMenu, 'W', true, 14, kWater, 249, {}},
      {"forest", editor::TerrainMenu, 'F', true, 14, kForest, 0x20, {}},
      {"water without default colours", editor::TerrainMenu, 'W', false, 14, kWater, 14, {}},
      {"invisible", editor::TerrainMenu, 'I', true, 14, kInvisible, 14, {}},
      {"blink wall", editor::TerrainMenu, 'L', true, 14, kBlinkWall, 14, Params{1, 4, 4, 0}},
      {"transporter", editor::TerrainMenu, 'T', true, 14, kTransporter, 14, Params{2, 0, 0, 0}},
      {"ricochet", editor::TerrainMenu, 'R', true, 14, kRicochet, 10, {}},
      {"monitor", editor::TerrainMenu, 'M', true, 0x4E, kMonitor, 0x4F, Params{1, 0, 0, 0}},
      {"horizontal ray", editor::TerrainMenu, 'H', true, 14, kBlinkRayHorizontal, 14, {}},
  };
  for (const PlaceCase &c : cases) {
    SCOPED_TRACE(c.what);
    editor_test::ResetBoard(e);
    e.editing.defaultColours = c.defaultColours;
    e.editing.currentColour = c.currentColour;
    Choose(c.menu, c.key);
    EXPECT_EQ(e.board.elementMap[Cell()], c.element);
    EXPECT_EQ(e.board.colourMap[Cell()], c.colour);
    const int slot = e.board.statMap[Cell()];
    if (!c.stat) {
      EXPECT_EQ(slot, 0);
      EXPECT_EQ(e.board.statTotal, 1);
      continue;
    }
    ASSERT_EQ(slot, 2);
    EXPECT_EQ(e.board.statTotal, 2);
    editor::StatBytes want(editor::kStatRecordBytes, 0);
    want[editor::stat::X] = 5;
    want[editor::stat::Y] = 6;
    want[editor::stat::Cycle] = static_cast<uint8_t>(c.stat->cycle);
    want[editor::stat::P1] = static_cast<uint8_t>(c.stat->p1);
    want[editor::stat::P2] = static_cast<uint8_t>(c.stat->p2);
    want[editor::stat::P3] = static_cast<uint8_t>(c.stat->p3);
    EXPECT_EQ(e.board.statSlots[slot], want);
  }
}

// A new tile takes the place of the old one and of its stat.
TEST_F(MenuTest, PlacingReplacesTheCellsStat) {
  editor_test::PutStat(e, 5, 6, kObject, 0x0E, editor_test::MakeStat(5, 6, 1, "@old\r"));
  Choose(editor::TerrainMenu, 'N');
  EXPECT_EQ(e.board.elementMap[Cell()], kNormal);
  EXPECT_EQ(e.board.statMap[Cell()], 0);
  EXPECT_TRUE(e.board.statSlots[2].empty());
  EXPECT_EQ(e.board.statTotal, 1);
}

TEST_F(MenuTest, AFullBoardTakesOnlyTilesWithoutStats) {
  editor_test::FillStats(e);
  Choose(editor::TerrainMenu, 'N');
  EXPECT_EQ(e.board.elementMap[Cell()], kNormal);
  Choose(editor::TerrainMenu, 'L');
  EXPECT_EQ(e.board.elementMap[Cell()], kNormal);
  EXPECT_EQ(e.board.statTotal, editor::kMaxStats);
  // On a cell that holds a stat, the new stat takes the freed slot.
  e.editing.cursorX = 1;
  e.editing.cursorY = 1;
  const int slot = e.board.statMap[Cell()];
  Choose(editor::TerrainMenu, 'L');
  EXPECT_EQ(e.board.elementMap[Cell()], kBlinkWall);
  EXPECT_EQ(e.board.statMap[Cell()], slot);
  EXPECT_EQ(e.board.statSlots[slot][editor::stat::P1], 4);
  EXPECT_EQ(e.board.statTotal, editor::kMaxStats);
}

TEST_F(MenuTest, KeysOfNoEntryAndThePlayersCellChangeNothing) {
  const editor::EditBoard before = e.board;
  for (MenuFn menu : {editor::ItemMenu, editor::CreatureMenu, editor::TerrainMenu}) {
    m.Key('Q');
    menu(e);
    m.Extended(pc::scan::F1);
    menu(e);
  }
  e.editing.cursorX = editor_test::kPlayerX;
  e.editing.cursorY = editor_test::kPlayerY;
  Choose(editor::CreatureMenu, 'B');
  Choose(editor::ItemMenu, 'Z');
  EXPECT_EQ(e.board.elementMap, before.elementMap);
  EXPECT_EQ(e.board.colourMap, before.colourMap);
  EXPECT_EQ(e.board.statMap, before.statMap);
  EXPECT_EQ(e.board.statTotal, before.statTotal);
}

TEST_F(MenuTest, PlayerMovesToTheCursorKeepingSlotOne) {
  editor_test::PutStat(e, 5, 6, kBear, 6, editor_test::MakeStat(5, 6));
  e.editing.defaultColours = false;  // the player keeps its colour all the same
  e.editing.currentColour = 0x1E;
  const int old = editor::CellIndex(editor_test::kPlayerX, editor_test::kPlayerY);
  Choose(editor::ItemMenu, 'z');
  EXPECT_EQ(e.board.elementMap[old], kEmpty);
  EXPECT_EQ(e.board.colourMap[old], 0);
  EXPECT_EQ(e.board.statMap[old], 0);
  EXPECT_EQ(e.board.elementMap[Cell()], kPlayer);
  EXPECT_EQ(e.board.colourMap[Cell()], 31);
  EXPECT_EQ(e.board.statMap[Cell()], 1);
  EXPECT_EQ(e.board.statSlots[1][editor::stat::X], 5);
  EXPECT_EQ(e.board.statSlots[1][editor::stat::Y], 6);
  EXPECT_EQ(e.board.statTotal, 1);  // the bear's stat went with it
  EXPECT_TRUE(e.board.statSlots[2].empty());
}

// A hole is an empty tile with a stat; it opens no stat editor (with no key
// left to give, an editor waiting for one would end the test).
TEST_F(MenuTest, HolePlacesAStatWithoutOpeningTheEditor) {
  m.Key('E');
  editor::TerrainMenu(e);
  EXPECT_EQ(e.board.elementMap[Cell()], kEmpty);
  EXPECT_EQ(e.board.colourMap[Cell()], 0);
  ASSERT_EQ(e.board.statMap[Cell()], 2);
  EXPECT_EQ(editor::StatWord(e.board.statSlots[2], editor::stat::Cycle), 1);
}

struct PreviewCase {
  MenuFn menu;
  int row;
  uint8_t ch;
  uint8_t attr;
  bool defaultColours = true;
};

TEST_F(MenuTest, MenusShowHeadingsAndPreviews) {
  e.editing.currentColour = 0x1E;
  const PreviewCase cases[] = {
      {editor::ItemMenu, 6, 2, 31},
      {editor::ItemMenu, 11, 10, 0x6F},
      {editor::ItemMenu, 18, '/', 0x1E},
      {editor::CreatureMenu, 8, 2, 0x1E},
      {editor::CreatureMenu, 6, 153, 6},
      {editor::TerrainMenu, 16, 0, 0x1E},
      {editor::TerrainMenu, 18, '<', 0x1E},
      {editor::TerrainMenu, 19, '*', 10},
      {editor::TerrainMenu, 21, 0, 0},
      {editor::TerrainMenu, 6, 176, 249},
      // In the current colour, except the player, which keeps its own.
      {editor::ItemMenu, 6, 2, 31, false},
      {editor::ItemMenu, 11, 10, 0x1E, false},
      {editor::CreatureMenu, 6, 153, 0x1E, false},
  };
  for (const PreviewCase &c : cases) {
    SCOPED_TRACE(c.row);
    e.editing.defaultColours = c.defaultColours;
    m.Key('Q');
    c.menu(e);
    EXPECT_EQ(CharAt(c.row, 79), c.ch);
    EXPECT_EQ(AttrAt(c.row, 79), c.attr);
  }
  e.editing.defaultColours = true;
  m.Key('Q');
  editor::CreatureMenu(e);
  EXPECT_EQ(Row(16).substr(65, 11), "Centipedes:");
  EXPECT_EQ(AttrAt(16, 66), 0x1B);
  EXPECT_EQ(CharAt(9, 61), ' ');
  EXPECT_EQ(AttrAt(9, 61), 0x1F);
}

}  // namespace
