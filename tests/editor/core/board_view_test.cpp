/*
 * Checks which character and attribute the editor shows for a tile, and which screen cells a
 * redraw touches. Most tests set up e.board, call a drawing function and read the result back from
 * the screen. Board positions are given as (x, y), while the screen helpers CharAt, AttrAt and
 * PutChar take the row first. A clean page kept beside the shown one is what partial redraws start
 * from, so the order of drawing, overlaying and redrawing matters in those tests.
 */
#include <optional>
#include <string>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/board_view.h"
#include "editor/dialogs/screen.h"
#include "tests/editor/core/board_cases.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using namespace common;
using editor_test::EditorTest;
using editor_test::Legend;

class BoardViewTest : public EditorTest {
 protected:
  BoardViewTest() { editor_test::ResetBoard(e); }
};

struct StepCase {
  int stepX, stepY;
};

// One tile and what it must look like. With step set, the tile is placed together with a stat
// carrying those steps and p1; without it, the tile stands alone, which gives transporters,
// pushers and objects a fallback glyph.
struct GlyphCase {
  const char *what;
  uint8_t element;
  uint8_t colour;
  std::optional<StepCase> step;  // a stat with these steps
  int p1;                        // with a stat: its p1
  uint8_t ch;
  uint8_t attr;
};

// A lone tile at (10, 10), so that no neighbour changes what it shows.
TEST_F(BoardViewTest, GlyphsOfLoneTiles) {
  // For text elements the colour byte is the character and the element decides the attribute: 72
  // on kTextBlue shows 'H' in 0x1F. For the other tiles the colour byte is the attribute, except
  // that an empty shown as 0 is drawn with attribute 0.
  const GlyphCase cases[] = {
      {"empty, shown as 0, is drawn black", kEmpty, 0x1E, {}, 0, 0, 0},
      {"board edge", kBoardEdge, 0x0F, {}, 0, 'E', 0x0F},
      {"no glyph of its own (2)", kMessenger, 0x0C, {}, 0, 'X', 0x0C},
      {"monitor", kMonitor, 0x0F, {}, 0, 'M', 0x0F},
      {"player", kPlayer, 0x1F, {}, 0, 2, 0x1F},
      {"ammo", kAmmo, 0x03, {}, 0, 132, 0x03},
      {"torch", kTorch, 0x06, {}, 0, 157, 0x06},
      {"key", kKey, 0x0E, {}, 0, 12, 0x0E},
      {"scroll", kScroll, 0x0F, {}, 0, 232, 0x0F},
      {"star", kStar, 0x0F, {}, 0, '|', 0x0F},
      {"clockwise", kClockwise, 0x0F, {}, 0, '/', 0x0F},
      {"counter-clockwise", kCounterClockwise, 0x0F, {}, 0, '\\', 0x0F},
      {"forest looks like water", kForest, 0x20, {}, 0, 176, 0x20},
      {"fake wall looks like a normal wall", kFake, 0x0E, {}, 0, 178, 0x0E},
      {"invisible wall", kInvisible, 0x0A, {}, 0, 176, 0x0A},
      {"horizontal ray", kBlinkRayHorizontal, 0x0E, {}, 0, 205, 0x0E},
      {"vertical ray", kBlinkRayVertical, 0x0E, {}, 0, 186, 0x0E},
      {"segment", kSegment, 0x0E, {}, 0, 'O', 0x0E},
      {"element 46 has no glyph", 46, 0x0E, {}, 0, 'X', 0x0E},
      {"past the table", 62, 0x0E, {}, 0, 'X', 0x0E},
      {"last byte", 255, 0x0E, {}, 0, 'X', 0x0E},
      {"transporter east", kTransporter, 0x0B, StepCase{1, 0}, 0, '>', 0x0B},
      {"transporter west", kTransporter, 0x0B, StepCase{-1, 0}, 0, '<', 0x0B},
      {"transporter north", kTransporter, 0x0B, StepCase{0, -1}, 0, '^', 0x0B},
      {"transporter south", kTransporter, 0x0B, StepCase{0, 1}, 0, 'v', 0x0B},
      {"transporter diagonal", kTransporter, 0x0B, StepCase{1, 1}, 0, '?', 0x0B},
      {"transporter without stat", kTransporter, 0x0B, {}, 0, '?', 0x0B},
      {"pusher north", kPusher, 0x0D, StepCase{0, -1}, 0, 30, 0x0D},
      {"pusher south", kPusher, 0x0D, StepCase{0, 1}, 0, 31, 0x0D},
      {"pusher west", kPusher, 0x0D, StepCase{-1, 0}, 0, 17, 0x0D},
      {"pusher east", kPusher, 0x0D, StepCase{1, 0}, 0, 16, 0x0D},
      {"pusher idle", kPusher, 0x0D, StepCase{0, 0}, 0, '?', 0x0D},
      {"pusher without stat", kPusher, 0x0D, {}, 0, 30, 0x0D},
      {"object shows its p1", kObject, 0x0E, StepCase{0, 0}, 65, 'A', 0x0E},
      {"object without stat", kObject, 0x0E, {}, 0, 0, 0x0E},
      {"white text is white on black", kTextWhite, 72, {}, 0, 'H', 0x0F},
      {"blue text is white on blue", kTextBlue, 72, {}, 0, 'H', 0x1F},
      {"brown text", kTextBrown, 'b', {}, 0, 'b', 0x6F},
      {"blinking text", 61, 'z', {}, 0, 'z', 0xFF},
  };
  for (const GlyphCase &c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the tile and stat of the previous case, so that a case without a stat really has none
    // at (10, 10).
    editor_test::ResetBoard(e);
    const int cell = editor::CellIndex(10, 10);
    if (c.step) {
      editor::StatBytes s = editor_test::MakeStat(10, 10);
      editor::SetStatWord(s, editor::stat::StepX, static_cast<int16_t>(c.step->stepX));
      editor::SetStatWord(s, editor::stat::StepY, static_cast<int16_t>(c.step->stepY));
      s[editor::stat::P1] = static_cast<uint8_t>(c.p1);
      editor_test::PutStat(e, 10, 10, c.element, c.colour, s);
    } else {
      e.board.elementMap[cell] = c.element;
      e.board.colourMap[cell] = c.colour;
    }
    // The glyph is checked twice, once as computed and once as drawn, so a failure tells whether
    // the choice or the drawing went wrong.
    EXPECT_EQ(editor::EditorGlyph(e, 10, 10), c.ch);
    editor::DrawCell(e, 10, 10);
    EXPECT_EQ(CharAt(10, 10), c.ch);
    EXPECT_EQ(AttrAt(10, 10), c.attr);
  }
}

TEST_F(BoardViewTest, EmptyAndInvisibleFollowTheConfiguration) {
  const int cell = editor::CellIndex(4, 4);
  // Any nonzero character makes empties visible, and then the cell's own colour 0x1E is used
  // instead of the black that goes with character 0.
  e.config.charForEmpty = 250;
  e.board.colourMap[cell] = 0x1E;
  editor::DrawCell(e, 4, 4);
  EXPECT_EQ(CharAt(4, 4), 250);
  EXPECT_EQ(AttrAt(4, 4), 0x1E);  // a visible empty character keeps its colour

  e.config.charForInvisible = '.';
  e.board.elementMap[cell] = kInvisible;
  EXPECT_EQ(editor::EditorGlyph(e, 4, 4), '.');
}

// A picture painted with its top left cell at (x, y), and the one cell whose glyph is checked.
struct LineCase {
  const char *what;
  int x, y;  // where the picture starts
  std::vector<std::string> picture;
  int probeX, probeY;
  uint8_t ch;
};

TEST_F(BoardViewTest, LineWallsJoinNeighboursAndTheRim) {
  const Legend legend{{'L', {kLine, 0x0F}}, {'#', {kSolid, 0x0F}}};
  // A neighbouring line wall or the rim counts as an arm. At (1, 1) the rim lies above and to the
  // left, which gives 217, the corner with arms up and left. A single arm is drawn as a full line,
  // so a wall on row 1 shows 179, and no arm at all gives 249.
  const LineCase cases[] = {
      {"alone in the middle", 10, 10, {"L"}, 10, 10, 249},
      {"alone on row 1 joins the rim above", 10, 1, {"L"}, 10, 1, 179},
      {"alone on row 25", 10, 25, {"L"}, 10, 25, 179},
      {"alone on column 1", 1, 10, {"L"}, 1, 10, 196},
      {"alone on column 60", 60, 10, {"L"}, 60, 10, 196},
      {"top left corner", 1, 1, {"L"}, 1, 1, 217},
      {"bottom right corner", 60, 25, {"L"}, 60, 25, 218},
      {"other walls do not join", 10, 10, {"#L#"}, 11, 10, 249},
      {"middle of a row", 10, 10, {"LLL"}, 11, 10, 196},
      {"middle of a column", 10, 10, {"L", "L", "L"}, 10, 11, 179},
      {"up and right", 10, 10, {"L ", "LL"}, 10, 11, 192},
      {"right and down", 10, 10, {"LL", "L "}, 10, 10, 218},
      {"down and left", 10, 10, {"LL", " L"}, 11, 10, 191},
      {"left and up", 10, 10, {" L", "LL"}, 11, 11, 217},
      {"tee open to the left", 10, 10, {"L ", "LL", "L "}, 10, 11, 195},
      {"tee open to the right", 10, 10, {" L", "LL", " L"}, 11, 11, 180},
      {"tee open below", 10, 10, {" L ", "LLL"}, 11, 11, 193},
      {"tee open above", 10, 10, {"LLL", " L "}, 11, 10, 194},
      {"cross", 10, 10, {" L ", "LLL", " L "}, 11, 11, 197},
      {"end of a row", 10, 10, {"LL"}, 10, 10, 196},
      {"end of a column", 10, 10, {"L", "L"}, 10, 10, 179},
  };
  for (const LineCase &c : cases) {
    SCOPED_TRACE(c.what);
    editor_test::ResetBoard(e);
    editor_test::Paint(e, c.x, c.y, c.picture, legend);
    EXPECT_EQ(editor::EditorGlyph(e, c.probeX, c.probeY), c.ch);
  }
}

// A partial redraw first brings back the clean page, so the cursor and any
// dialog drawn over the board vanish everywhere, not only in the redrawn
// cells; the result becomes the new clean page.
TEST_F(BoardViewTest, RedrawsRestoreTheCleanPageFirst) {
  editor::DrawBoardView(e);
  EXPECT_EQ(CharAt(editor_test::kPlayerY, editor_test::kPlayerX), 2);
  editor::PutChar(e, 20, 20, '#', 0x70);  // a dialog over the board
  editor::PutChar(e, 5, 70, '#', 0x70);   // and over the sidebar
  const int cell = editor::CellIndex(5, 5);
  e.board.elementMap[cell] = kGem;
  e.board.colourMap[cell] = 0x0C;
  // The block around (6, 6) reaches its neighbour (5, 5), where the gem was just put. The two '#'
  // lie far outside it, so they can vanish only through the restored clean page.
  editor::DrawBlock(e, 6, 6);
  EXPECT_EQ(CharAt(5, 5), 4);
  EXPECT_EQ(AttrAt(5, 5), 0x0C);
  EXPECT_EQ(CharAt(20, 20), 0);
  EXPECT_EQ(CharAt(5, 70), 0);
  EXPECT_EQ(CharAt(5, 5, editor::kCleanPage), 4);
}

// A block at the rim is clipped to the board and leaves the sidebar alone.
TEST_F(BoardViewTest, BlockAtTheRimStaysOnTheBoard) {
  editor::DrawBoardView(e);
  // The mark goes to the clean page alone, with 0-based column and row, so it is the cell read
  // below as row 1, column 61. The redraw brings it into view; a block that spilled past column 60
  // would overwrite it.
  e.machine.screen.Put(60, 0, 'S', 0x1F, editor::kCleanPage);  // sidebar cell
  editor::DrawBlock(e, 60, 1);
  EXPECT_EQ(CharAt(1, 61), 'S');
  editor::DrawBlock(e, 1, 25);
  EXPECT_EQ(CharAt(25, 1), 0);
}

// A region of four zeros means the slots, drawn over whatever is shown.
TEST_F(BoardViewTest, BufferSlotsShowTheirTiles) {
  e.editing.buffer[0] = {kLine, 0x0E, {}};
  // Slot tiles are not on the board, so their stats carry the position (0, 0). The glyph still
  // depends on the stat bytes: P1 for the object, the step for the transporter.
  editor::StatBytes object = editor_test::MakeStat(0, 0);
  object[editor::stat::P1] = 'Q';
  e.editing.buffer[1] = {kObject, 0x0B, object};
  editor::StatBytes transporter = editor_test::MakeStat(0, 0);
  editor::SetStatWord(transporter, editor::stat::StepY, -1);
  e.editing.buffer[2] = {kTransporter, 0x0A, transporter};
  e.editing.buffer[3] = {kTextRed, 'r', {}};
  // A visible empty character tells an empty slot from a screen cell that was never drawn, which
  // would read as 0.
  e.config.charForEmpty = '.';
  editor::DrawBoardView(e);
  editor::PutChar(e, 20, 20, '#', 0x70);  // a dialog over the board
  editor::DrawBoardRegion(e, 0, 0, 0, 0);
  // Unlike a partial redraw of the board, drawing the slots does not bring back the clean page, so
  // the dialog's '#' survives.
  EXPECT_EQ(CharAt(20, 20), '#');
  EXPECT_EQ(CharAt(24, 69), 206);  // a line wall shows as a blink wall
  EXPECT_EQ(AttrAt(24, 69), 0x0E);
  EXPECT_EQ(CharAt(24, 70), 'Q');
  EXPECT_EQ(CharAt(24, 71), '^');
  EXPECT_EQ(CharAt(24, 72), 'r');
  EXPECT_EQ(AttrAt(24, 72), 0x4F);
  // Slots 0 to 3 take columns 69 to 72; the slots after them are empty and show the configured
  // '.'.
  for (int col = 73; col <= 77; ++col) EXPECT_EQ(CharAt(24, col), '.');
}

}  // namespace
