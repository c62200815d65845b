#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/element_ids.h"
#include "editor/core/board_view.h"
#include "editor/core/main_loop.h"
#include "editor/core/menus.h"
#include "editor/dialogs/screen.h"
#include "format/elements.h"
#include "tests/editor/core/board_cases.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using namespace common;
using editor_test::EditorTest;

using MenuFn = void (*)(editor::Editor &);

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

// An entry of a menu as the sidebar shows it: its key cap and its preview.
struct ShownEntry {
  int row;
  char key;
  std::string label;
  uint8_t ch, attr;
};

// What the three menus offer, and what placing each entry does, checked
// against what the menu shows: the key on the cap places the tile, in the
// colour of the preview and looking as the preview does (but for the previews
// that show a mark of their own), and with a stat where the element needs one.
TEST_F(MenuTest, EveryEntryShownPlacesWhatItsPreviewShows) {
  // Previews that show something else than the tile placed: invisible walls
  // and holes show as nothing, the transporter as an arrow west and the pusher,
  // which is given no direction yet, as one north.
  const std::map<std::string, uint8_t> marks = {
      {"Invisible", 0}, {"Hole", 0}, {"Transporter", '<'}, {"Pusher", 30}};
  const struct {
    const char *what;
    MenuFn menu;
    size_t entries;
  } menus[] = {{"items", editor::ItemMenu, 14},
               {"creatures", editor::CreatureMenu, 13},
               {"terrains", editor::TerrainMenu, 17}};
  for (bool defaults : {true, false})
    for (const auto &menu : menus) {
      SCOPED_TRACE(std::string(menu.what) + (defaults ? " in default colours" : ""));
      e.editing.defaultColours = defaults;
      e.editing.currentColour = 0x1E;
      std::vector<ShownEntry> shown;
      editor::DrawSidebar(e);
      m.Key('?');  // no entry's key: the menu is drawn and left
      menu.menu(e);
      for (int row = 5; row <= 25; ++row) {
        const uint8_t cap = AttrAt(row, 63);
        if (cap != 0x70 && cap != 0x30) continue;
        std::string label = Row(row).substr(65, 13);
        label.erase(label.find_last_not_of(' ') + 1);
        shown.push_back(
            {row, static_cast<char>(CharAt(row, 63)), label, CharAt(row, 79), AttrAt(row, 79)});
      }
      ASSERT_EQ(shown.size(), menu.entries);
      for (const ShownEntry &entry : shown) {
        SCOPED_TRACE(entry.label);
        editor_test::ResetBoard(e);
        Choose(menu.menu, static_cast<char>(std::tolower(entry.key)));
        const editor::Glyph look = editor::CellGlyph(e, 5, 6);
        EXPECT_EQ(e.board.colourMap[Cell()], entry.attr) << "placed in the colour shown";
        const auto mark = marks.find(entry.label);
        EXPECT_EQ(entry.ch, mark != marks.end() ? mark->second : look.ch);
        // A stat comes with exactly the elements the game runs as stats, and
        // with the hole, an empty cell that holds one.
        const uint8_t element = e.board.elementMap[Cell()];
        const bool runs = format::ElementOf(element).cycle >= 0 || entry.label == "Hole";
        EXPECT_EQ(e.board.statMap[Cell()] != 0, runs) << "element " << int(element);
        // The player entry moves the player, stat and all, to the cursor.
        if (entry.label == "Player") {
          EXPECT_EQ(e.board.statMap[Cell()], 1);
        }
      }
    }
}

// The colour of an entry follows one of its rules; with default colours off
// every entry but the player takes the current colour.
TEST_F(MenuTest, ColoursFollowTheirRules) {
  const struct {
    const char *what;
    MenuFn menu;
    char key;
    bool defaultColours;
    uint8_t currentColour;
    uint8_t colour;
  } cases[] = {
      {"fixed", editor::CreatureMenu, 'B', true, 14, 6},
      {"fixed, default colours off", editor::CreatureMenu, 'b', false, 14, 14},
      {"fixed on a light background", editor::TerrainMenu, 'W', true, 14, 249},
      {"current always", editor::ItemMenu, 'G', true, 0x1E, 0x1E},
      {"white on the current foreground", editor::ItemMenu, 'D', true, 0x1E, 0x6F},
      {"white on a blinking foreground", editor::ItemMenu, 'D', true, 0x9C, 0x4F},
      {"white on the current background", editor::ItemMenu, 'X', true, 0x2E, 0x2F},
      {"white on a blinking background", editor::TerrainMenu, 'M', true, 0xAE, 0x2F},
      {"the player's own", editor::ItemMenu, 'Z', false, 0x1E, 31},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    editor_test::ResetBoard(e);
    e.editing.defaultColours = c.defaultColours;
    e.editing.currentColour = c.currentColour;
    Choose(c.menu, c.key);
    EXPECT_EQ(e.board.colourMap[Cell()], c.colour);
  }
}

// A stat comes from the entry's template: zero but for its cycle and
// parameters, at the cell it was placed on.
TEST_F(MenuTest, PlacedStatsAreFreshAtTheirCell) {
  Choose(editor::CreatureMenu, 'R');
  ASSERT_EQ(e.board.statMap[Cell()], 2);
  EXPECT_EQ(e.board.statTotal, 2);
  editor::StatBytes want(editor::kStatRecordBytes, 0);
  want[editor::stat::X] = 5;
  want[editor::stat::Y] = 6;
  want[editor::stat::Cycle] = 3;
  want[editor::stat::P1] = 4;
  want[editor::stat::P2] = 4;
  EXPECT_EQ(e.board.statSlots[2], want);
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
  // Queued without Choose, whose extra Esc would close a wrongly opened stat editor and hide it.
  m.Key('E');
  editor::TerrainMenu(e);
  EXPECT_EQ(e.board.elementMap[Cell()], kEmpty);
  EXPECT_EQ(e.board.colourMap[Cell()], 0);
  ASSERT_EQ(e.board.statMap[Cell()], 2);
  EXPECT_EQ(editor::StatWord(e.board.statSlots[2], editor::stat::Cycle), 1);
}

TEST_F(MenuTest, MenusShowTheirHeadingsOnTheSidebar) {
  m.Key('Q');
  editor::CreatureMenu(e);
  EXPECT_EQ(Row(16).substr(65, 11), "Centipedes:");
  EXPECT_EQ(AttrAt(16, 66), 0x1B);
  EXPECT_EQ(CharAt(9, 61), ' ');
  EXPECT_EQ(AttrAt(9, 61), 0x1F);
}

}  // namespace
