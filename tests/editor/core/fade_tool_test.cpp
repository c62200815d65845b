// The Fade tool: reading FADES.DAT, marking the rectangle, the dialog, and what
// the speckle and the pictures put on the board.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/fade_tool.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "tests/editor/support/editor_fixture.h"
#include "tests/support/test_machine.h"

namespace {

using editor::CellIndex;
using editor::FadePattern;
using editor::FadesNote;
using editor_test::EditorTest;
using namespace common;

// The full block and the light shade, drawn on the board as kSolid and kWater. Two characters that
// give different walls let a test tell which part of a picture reached a cell.
constexpr uint8_t kFull = 219, kLight = 176;

std::vector<uint8_t> Bytes(const std::string &s) { return {s.begin(), s.end()}; }

// A FADES.DAT record: the name, then ten rows of the same text.
std::string Record(const std::string &name, const std::string &row) {
  std::string r = name + "\r\n";
  for (int i = 0; i < 10; ++i) r += row + "\r\n";
  return r;
}

std::string Lines(const std::string &line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

std::string Repeat(uint8_t ch, int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(ch));
}

// ---- Reading FADES.DAT
// -------------------------------------------------------

struct ParseCase {
  const char *what;
  std::string text;
  std::vector<std::string> names;
  FadesNote note;
};

TEST(FadesFile, RecordsCommentsAndDamagedEnds) {
  const std::string ten = Repeat(kFull, 10);
  // A line starting with '*' is a comment only where a name is expected. The longest name here has
  // 21 characters and loses its final 's'. "Half" has two of its ten rows, so it is dropped and
  // reported, while the blank lines after "Only" are not taken for a record that was cut short.
  const ParseCase cases[] = {
      {"comment line then one record",
       "* my fades\r\n" + Record("One", ten),
       {"One"},
       FadesNote::None},
      {"comments only where a name is expected",
       Record("A", ten) + "*note\r\n" + Record("B", ten),
       {"A", "B"},
       FadesNote::None},
      {"a name is cut to twenty characters",
       Record("Twenty-one characters", ten),
       {"Twenty-one character"},
       FadesNote::None},
      {"line feeds alone and carriage returns alone end lines",
       "A\n" + Lines(ten + "\r", 5) + Lines(ten + "\n", 5) + "B\r" + Lines(ten + "\r\n", 10),
       {"A", "B"},
       FadesNote::None},
      {"a record cut short is left out and said",
       Record("Whole", ten) + "Half\r\n" + ten + "\r\n" + ten + "\r\n",
       {"Whole"},
       FadesNote::Cut},
      {"blank lines after the last record are no record",
       Record("Only", ten) + "\r\n\r\n",
       {"Only"},
       FadesNote::None},
      {"byte 26 ends the text",
       Record("Kept", ten) + "\x1A" + "Dropped\r\n",
       {"Kept"},
       FadesNote::None},
      {"an empty file holds no record", "", {}, FadesNote::None},
  };
  for (const ParseCase &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<FadePattern> out;
    EXPECT_EQ(editor::ParseFades(Bytes(c.text), out), c.note);
    std::vector<std::string> names;
    for (const FadePattern &p : out) names.push_back(p.name);
    EXPECT_EQ(names, c.names);
  }
}

TEST(FadesFile, RowsArePaddedOrCutToTenAndACommentAmongRowsIsARow) {
  // Three rows of text, six blank ones and "last" make exactly ten. The row starting with '*' has
  // to be counted, or the record would come up one short.
  std::string text = "Rows\r\n*star\r\nshort\r\n" + std::string("0123456789abc") + "\r\n";
  text += Lines("\r\n", 6) + "last\r\n";
  std::vector<FadePattern> out;
  ASSERT_EQ(editor::ParseFades(Bytes(text), out), FadesNote::None);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].rows[0], "*star     ");
  EXPECT_EQ(out[0].rows[1], "short     ");
  EXPECT_EQ(out[0].rows[2], "0123456789");
  EXPECT_EQ(out[0].rows[3], "          ");
  EXPECT_EQ(out[0].rows[9], "last      ");
}

TEST(FadesFile, HugeFilesStopAtTheRecordLimit) {
  std::string text;
  const std::string record = Record("r", "x");
  // Five records more than the limit: reading stops at kMaxFades and reports TooMany, but the
  // records read so far are kept.
  for (int i = 0; i < editor::kMaxFades + 5; ++i) text += record;
  std::vector<FadePattern> out;
  EXPECT_EQ(editor::ParseFades(Bytes(text), out), FadesNote::TooMany);
  EXPECT_EQ(out.size(), static_cast<size_t>(editor::kMaxFades));
}

class FadeFilesTest : public EditorTest {};

TEST_F(FadeFilesTest, SpeckleAlwaysComesFirstAndAMissingFileIsSaid) {
  FadesNote note = FadesNote::None;
  auto patterns = editor::ReadFadePatterns(e, note);
  // The speckle is built in, so the list is never empty here and its first entry does not come
  // from the file.
  ASSERT_EQ(patterns.size(), 1u);
  EXPECT_EQ(patterns[0].name, "Speckle");
  EXPECT_EQ(patterns[0].rows[0], "   \xB2   \xB2  ");
  EXPECT_EQ(patterns[0].rows[1], " \xB2   \xB2   \xB2");
  EXPECT_EQ(note, FadesNote::Missing);
  EXPECT_FALSE(editor::FadesNoteText(note).empty());

  // The lower-case name is found as well, since the note changes from Missing to Empty. A file
  // holding just a comment adds no pattern but is still told apart from no file.
  Write("fades.dat", Bytes("* nothing but a comment\r\n"));
  patterns = editor::ReadFadePatterns(e, note);
  EXPECT_EQ(patterns.size(), 1u);
  EXPECT_EQ(note, FadesNote::Empty);
}

TEST_F(FadeFilesTest, TheCurrentDirectoryComesBeforeTheInstalledData) {
  std::filesystem::create_directories(Path("share"));
  e.session.dataDir = Path("share");
  // The stream is a temporary, so the file is closed at the end of this statement and complete
  // before it is read.
  std::ofstream(Path("share/FADES.DAT"), std::ios::binary)
      << Record("Installed", Repeat(kFull, 10));
  // Starts from a value other than the expected one, so that None has to come from the call.
  FadesNote note = FadesNote::Missing;
  auto patterns = editor::ReadFadePatterns(e, note);
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(patterns[1].name, "Installed");
  EXPECT_EQ(note, FadesNote::None);

  // The installed file is still there. The list keeps the size 2, so the file in the current
  // directory replaces it and the two are not merged.
  Write("FADES.DAT", Bytes(Record("Here", Repeat(kLight, 10))));
  patterns = editor::ReadFadePatterns(e, note);
  ASSERT_EQ(patterns.size(), 2u);
  EXPECT_EQ(patterns[1].name, "Here");
}

TEST_F(FadeFilesTest, TheShippedFileReadsWholeWithOnlyMeaningfulShades) {
  // Reads the file from the build's own output, so a damaged or badly copied data file fails here.
  e.session.dataDir = std::string(OVV_BINARY_DIR) + "/share/ovvek";
  FadesNote note = FadesNote::Missing;
  const auto patterns = editor::ReadFadePatterns(e, note);
  EXPECT_EQ(note, FadesNote::None);
  ASSERT_GT(patterns.size(), 1u);
  // Entry 0 is the built-in speckle, so the patterns read from the file start at 1.
  for (size_t i = 1; i < patterns.size(); ++i) {
    SCOPED_TRACE(patterns[i].name);
    // The full block, the three shades and the space are the characters that change a cell. Any
    // other would quietly leave holes in a shipped fade.
    for (const std::string &row : patterns[i].rows)
      EXPECT_EQ(row.find_first_not_of("\xDB\xB2\xB1\xB0 "), std::string::npos);
  }
}

// ---- The tool on the board
// ------------------------------------------------------

class FadeToolTest : public EditorTest {
 protected:
  // Yellow on blue, two different halves, so a test can tell the ink from the background when it
  // checks colours.
  FadeToolTest() { e.editing.currentColour = 0x1E; }

  void Fades(const std::string &text) { Write("FADES.DAT", Bytes(text)); }
  void Keys(std::initializer_list<pc::Key> keys) {
    for (const pc::Key &k : keys) m.frontend->keys.push_back(k);
  }
  uint8_t Element(int x, int y) const {
    return e.board.elementMap[static_cast<size_t>(CellIndex(x, y))];
  }
  uint8_t Colour(int x, int y) const {
    return e.board.colourMap[static_cast<size_t>(CellIndex(x, y))];
  }
  // Sets the tiles and colours alone; the stat map and the stat slots stay as they are.
  void Fill(uint8_t element, uint8_t colour) {
    e.board.elementMap.fill(element);
    e.board.colourMap.fill(colour);
  }
  // Marks the rectangle (x1, y1)-(x2, y2) from a cursor at (1, 1).
  void MarkKeys(int x1, int y1, int x2, int y2) {
    // The key counts below are right only from (1, 1), so the cursor is put there first. To mark
    // (5, 3)-(14, 8) they come to four Rights, two Downs and Enter, then nine Rights, five Downs
    // and Enter, which opens the dialog.
    e.editing.cursorX = 1;
    e.editing.cursorY = 1;
    for (int i = 1; i < x1; ++i) Keys({kRight});
    for (int i = 1; i < y1; ++i) Keys({kDown});
    Keys({kEnter});
    for (int i = x1; i < x2; ++i) Keys({kRight});
    for (int i = y1; i < y2; ++i) Keys({kDown});
    Keys({kEnter});
  }

  static constexpr pc::Key kEnter{13, 0}, kEsc{27, 0}, kSpace{' ', 0};
  static constexpr pc::Key kLeft{0, pc::scan::Left}, kRight{0, pc::scan::Right},
      kUp{0, pc::scan::Up}, kDown{0, pc::scan::Down}, kHome{0, pc::scan::Home},
      kEnd{0, pc::scan::End}, kAltLeft{0, editor::scan::AltLeft},
      kAltRight{0, editor::scan::AltRight}, kAltUp{0, editor::scan::AltUp},
      kAltDown{0, editor::scan::AltDown};
};

// The cells of the area (left, top, width, height) whose element is `element`.
int CountIn(const editor::EditBoard &b, int left, int top, int w, int h, uint8_t element) {
  int n = 0;
  for (int x = left; x < left + w; ++x)
    for (int y = top; y < top + h; ++y)
      n += b.elementMap[static_cast<size_t>(CellIndex(x, y))] == element;
  return n;
}

TEST_F(FadeToolTest, SolidPictureFillsTheMarkedRectangleWhateverTheFactor) {
  // The factor shifts which character of the picture a cell takes. In a picture made of one
  // character that cannot show, so 0, 4 and 9 must give the same board.
  for (int factor : {0, 4, 9}) {
    SCOPED_TRACE(factor);
    Fill(kEmpty, 0);
    Fades(Record("Solid", Repeat(kFull, 10)));
    MarkKeys(5, 3, 14, 8);
    // The dialog opens on the first picture of the file with factor 0, so the number of Ups is the
    // factor.
    for (int i = 0; i < factor; ++i) Keys({kUp});
    Keys({kEnter});
    editor::FadeTool(e);
    // Columns 5 to 14 and rows 3 to 8 make 10 x 6 = 60 cells. The same count over the whole board
    // below shows that nothing outside was touched.
    EXPECT_EQ(CountIn(e.board, 5, 3, 10, 6, kSolid), 60);
    EXPECT_EQ(Colour(5, 3), 0x1E);
    EXPECT_EQ(Colour(14, 8), 0x1E);
    EXPECT_EQ(CountIn(e.board, 1, 1, 60, 25, kSolid), 60);  // nothing outside
    EXPECT_EQ(e.editing.cursorX, 1);  // the cursor is back where the tool began
    EXPECT_EQ(e.editing.cursorY, 1);
  }
}

TEST_F(FadeToolTest, HalfAndHalfSplitsTheAreaInTwoWithoutJitter) {
  const std::string half = Repeat(kFull, 5) + Repeat(kLight, 5);
  // Widths that are and are not multiples of the picture's ten columns, since the picture is
  // scaled to the area.
  for (int width : {10, 20, 60, 7}) {
    SCOPED_TRACE(width);
    Fill(kEmpty, 0);
    Fades(Record("Half", half));
    MarkKeys(1, 1, width, 4);
    Keys({kEnter});
    editor::FadeTool(e);
    // The division rounds down: a width of 7 gives 35 / 10 = 3 solid columns and leaves 4 of
    // water, while 60 splits into 30 and 30.
    const int left = (width * 5) / 10;  // cells whose band is 1..5
    EXPECT_EQ(CountIn(e.board, 1, 1, left, 4, kSolid), left * 4);
    EXPECT_EQ(CountIn(e.board, left + 1, 1, width - left, 4, kWater), (width - left) * 4);
  }
}

TEST_F(FadeToolTest, TenByTenAreaShowsEveryCharacterOfThePicture) {
  // Row r, column c of the picture is full wall only where c == r.
  std::string text = "Diagonal\r\n";
  for (int r = 0; r < 10; ++r) {
    std::string row = Repeat(kLight, 10);
    row[static_cast<size_t>(r)] = static_cast<char>(kFull);
    text += row + "\r\n";
  }
  Fades(text);
  // Ten by ten cells, the size of the picture, so each character covers exactly one cell. The
  // diagonal starts at the top left, and a picture flipped left to right or upside down would
  // fail.
  MarkKeys(21, 11, 30, 20);
  Keys({kEnter});
  editor::FadeTool(e);
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      EXPECT_EQ(Element(21 + i, 11 + j), i == j ? kSolid : kWater) << i << "," << j;
}

TEST_F(FadeToolTest, ShadesGiveTheirWallsAndOtherCharactersLeaveTheCell) {
  struct Shade {
    char ch;
    uint8_t element, colour;
  };
  // Each shade gives its own wall in the current colour. A space gives a solid wall in the
  // background colour: 0xCE without its blink bit has background 4, hence 0x04. A character that
  // is no shade, such as 'x', leaves the forest and its colour.
  const Shade shades[] = {
      {'\xDB', kSolid, 0xCE}, {'\xB2', kNormal, 0xCE}, {'\xB1', kBreakable, 0xCE},
      {'\xB0', kWater, 0xCE}, {' ', kSolid, 0x04},     {'x', kForest, 0x22},
  };
  e.editing.currentColour = 0xCE;  // yellow on blinking red: the floor shows red
  for (const Shade &s : shades) {
    // Goes through uint8_t because a plain char may be signed, and 0xDB would then be printed as a
    // negative number.
    SCOPED_TRACE(static_cast<int>(static_cast<uint8_t>(s.ch)));
    Fill(kForest, 0x22);
    Fades(Record("Shade", std::string(10, s.ch)));
    MarkKeys(2, 2, 3, 3);
    Keys({kEnter});
    editor::FadeTool(e);
    EXPECT_EQ(Element(2, 2), s.element);
    EXPECT_EQ(Colour(3, 3), s.colour);
  }
}

TEST_F(FadeToolTest, ThePlayerStaysAndOtherStatsGo) {
  // The two stats are written into the maps by hand, the player as 1 and the scroll as 2, and
  // statTotal has to agree with them.
  const int player = CellIndex(4, 4), scroll = CellIndex(5, 4);
  e.board.elementMap[static_cast<size_t>(player)] = kPlayer;
  e.board.statMap[static_cast<size_t>(player)] = 1;
  e.board.statSlots[1] = editor::StatBytes(33, 0);
  e.board.elementMap[static_cast<size_t>(scroll)] = kScroll;
  e.board.statMap[static_cast<size_t>(scroll)] = 2;
  e.board.statSlots[2] = editor::StatBytes(33, 0);
  e.board.statTotal = 2;
  Fades(Record("Solid", Repeat(kFull, 10)));
  MarkKeys(3, 3, 6, 6);
  Keys({kEnter});
  editor::FadeTool(e);
  EXPECT_EQ(Element(4, 4), kPlayer);
  EXPECT_EQ(e.board.statMap[static_cast<size_t>(player)], 1);
  EXPECT_EQ(Element(5, 4), kSolid);
  EXPECT_EQ(e.board.statMap[static_cast<size_t>(scroll)], 0);
  // Removing a stat has three parts: the map entry goes to 0, the slot is emptied and the total
  // drops. The player's entry stays at 1 throughout.
  EXPECT_TRUE(e.board.statSlots[2].empty());
  EXPECT_EQ(e.board.statTotal, 1);
}

TEST_F(FadeToolTest, SpeckleDensityDecidesHowManyCellsArePlotted) {
  struct Case {
    int density;
    int plotted;
  };
  // The marked area has 10 x 5 = 50 cells. A density of 64 plots them all and 0 plots none; values
  // between leave it to chance.
  for (const Case c : {Case{64, 50}, Case{0, 0}}) {
    SCOPED_TRACE(c.density);
    Fill(kEmpty, 0);
    e.editing.pattern = 2;  // breakable wall
    Fades(Record("Solid", Repeat(kFull, 10)));
    MarkKeys(11, 11, 20, 15);
    // The dialog opens on the picture "Solid", and the speckle comes before it in the list. Space
    // then accepts the choice just as Enter does.
    Keys({kLeft});
    for (int i = 0; i < c.density; ++i) Keys({kUp});
    Keys({kSpace});
    editor::FadeTool(e);
    // The same number inside the area and on the whole board means that nothing was plotted
    // outside it.
    EXPECT_EQ(CountIn(e.board, 11, 11, 10, 5, kBreakable), c.plotted);
    EXPECT_EQ(CountIn(e.board, 1, 1, 60, 25, kBreakable), c.plotted);
    EXPECT_FALSE(e.editing.drawMode);  // forced on only while plotting
  }
}

TEST_F(FadeToolTest, SpeckleWithAHalfDensityPlotsWhereTheDrawIsBelowIt) {
  Fill(kEmpty, 0);
  // An empty file leaves the speckle as the one choice, so the dialog opens on it and no Left is
  // needed.
  Fades("");
  MarkKeys(1, 1, 1, 4);
  // Sets the density to 32, half of the 64 at which all cells are plotted.
  for (int i = 0; i < 32; ++i) Keys({kUp});
  Keys({kEnter});
  // One draw per cell, column by column: 31 and 0 are below 32; 32 and 63 not.
  for (int v : {31, 32, 0, 63}) m->random.Script(v);
  editor::FadeTool(e);
  EXPECT_EQ(Element(1, 1), kSolid);
  EXPECT_EQ(Element(1, 2), kEmpty);
  EXPECT_EQ(Element(1, 3), kSolid);
  EXPECT_EQ(Element(1, 4), kEmpty);
}

TEST_F(FadeToolTest, EscapeLeavesTheBoardAsItWas) {
  struct Case {
    const char *what;
    std::vector<pc::Key> keys;
  };
  // One case for each place where the tool waits for keys: the first corner, the second corner and
  // the dialog.
  const Case cases[] = {
      {"at the first corner", {kRight, kEsc}},
      {"at the second corner", {kEnter, kRight, kEsc}},
      {"in the dialog", {kEnter, kRight, kEnter, kEsc}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fill(kForest, 0x22);
    Fades(Record("Solid", Repeat(kFull, 10)));
    e.editing.cursorX = 9;
    e.editing.cursorY = 9;
    for (const pc::Key &k : c.keys) m.frontend->keys.push_back(k);
    editor::FadeTool(e);
    // All 60 x 25 cells are still forest, so even an accepted rectangle changes nothing until the
    // dialog is confirmed.
    EXPECT_EQ(CountIn(e.board, 1, 1, 60, 25, kForest), 1500);
    // Each case moves the cursor right before leaving, so 9 shows that it was put back.
    EXPECT_EQ(e.editing.cursorX, 9);
    // No key is left over, so the tool ended on Esc and not at an earlier key.
    EXPECT_TRUE(m.frontend->keys.empty());
  }
}

TEST_F(FadeToolTest, MarkingMovesStayOnTheBoardAndBelowTheFirstCorner) {
  struct Case {
    const char *what;
    std::vector<pc::Key> first, second;
    int left, top, width, height;
  };
  // In the second case the first corner goes from (1, 1) to (11, 6). The second corner then moves
  // two jumps right to column 31 and down, up and down again to row 11, which gives 21 x 6 cells.
  // In the third case each move would go above or left of the first corner, so the area stays a
  // single cell.
  const Case cases[] = {
      {"home and end", {kHome}, {kEnd}, 1, 1, 60, 25},
      {"jumps of five rows and ten columns",
       {kAltRight, kAltDown},
       {kAltRight, kAltRight, kAltDown, kAltUp, kAltDown},
       11,
       6,
       21,
       6},
      {"the second corner cannot pass the first",
       {kAltRight, kAltDown},
       {kLeft, kUp, kHome, kAltLeft, kAltUp},
       11,
       6,
       1,
       1},
      {"moves are clamped to the board",
       {kLeft, kUp, kAltLeft},
       {kEnd, kRight, kDown, kAltRight, kAltDown},
       1,
       1,
       60,
       25},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Fill(kEmpty, 0);
    Fades(Record("Solid", Repeat(kFull, 10)));
    e.editing.cursorX = 1;
    e.editing.cursorY = 1;
    for (const pc::Key &k : c.first) m.frontend->keys.push_back(k);
    Keys({kEnter});
    for (const pc::Key &k : c.second) m.frontend->keys.push_back(k);
    // Space sets the second corner and Enter accepts the picture offered in the dialog.
    Keys({kSpace, kEnter});
    editor::FadeTool(e);
    // Both counts are needed: the first fixes how many cells changed, the second that they all lie
    // in the expected area.
    EXPECT_EQ(CountIn(e.board, 1, 1, 60, 25, kSolid), c.width * c.height);
    EXPECT_EQ(CountIn(e.board, c.left, c.top, c.width, c.height, kSolid), c.width * c.height);
  }
}

TEST_F(FadeToolTest, LShapedRegionChangesOnlyItsOwnCells) {
  Fill(kForest, 0x22);
  // An L: column 10 rows 5..9, and row 9 columns 10..16.
  std::vector<std::pair<int, int>> region;
  for (int y = 5; y <= 9; ++y) region.push_back({10, y});
  for (int x = 11; x <= 16; ++x) region.push_back({x, 9});
  Fades(Record("Solid", Repeat(kFull, 10)));
  // FadeCells is given its region and goes straight to the dialog, so one Enter is enough.
  Keys({kEnter});
  editor::FadeCells(e, region);
  EXPECT_EQ(CountIn(e.board, 1, 1, 60, 25, kSolid), static_cast<int>(region.size()));
  for (const auto &[x, y] : region) EXPECT_EQ(Element(x, y), kSolid);
  // This cell and the next lie inside the rectangle around the L but not in the region, so they
  // must stay forest.
  EXPECT_EQ(Element(11, 5), kForest);
  EXPECT_EQ(Element(16, 8), kForest);
}

TEST_F(FadeToolTest, RegionTakesThePictureOverItsBoundingRectangle) {
  // Two cells at the far ends of a row: the left gets the left band of the
  // picture, the right one the right band.
  Fill(kEmpty, 0);
  Fades(Record("Half", Repeat(kFull, 5) + Repeat(kLight, 5)));
  Keys({kEnter});
  // The last two cells are off the board and have to be dropped before the rectangle is measured.
  // Without them it spans columns 20 to 29, one column to each band. With them it would span 0 to
  // 61, and both real cells would fall in the solid half.
  editor::FadeCells(e, {{20, 7}, {29, 7}, {0, 0}, {61, 3}});
  EXPECT_EQ(Element(20, 7), kSolid);
  EXPECT_EQ(Element(29, 7), kWater);
  // Two of the 1500 cells changed, so the off-board entries did not land anywhere else.
  EXPECT_EQ(CountIn(e.board, 1, 1, 60, 25, kEmpty), 1498);
}

// ---- What the tool shows
// --------------------------------------------------------

TEST_F(FadeToolTest, SidebarGuidesTheMarkingAndCornersAreShown) {
  std::vector<std::vector<std::string>> seen;
  std::vector<std::pair<uint8_t, uint8_t>> firstCorner;
  // Takes a picture of the screen before each key is read, so seen[n] is what the user sees after
  // n keys.
  m.frontend->beforeKey = [&](pc::Machine &) {
    seen.push_back({Row(6).substr(61, 9), Row(8).substr(62, 16), Row(9).substr(62, 16),
                    Row(10).substr(62, 16)});
    // Row 3, column 5 of the screen is the cell (5, 3) where the cursor starts and the first
    // corner is set.
    firstCorner.push_back({CharAt(3, 5), AttrAt(3, 5)});
  };
  Fades(Record("Solid", Repeat(kFull, 10)));
  e.editing.cursorX = 5;
  e.editing.cursorY = 3;
  Keys({kEnter, kRight, kEnter, kEsc});
  editor::FadeTool(e);
  // Four keys, so four snapshots: at the first corner, at the second, after the move to the right,
  // and in the dialog.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (std::vector<std::string>{"Fade tool", "Select upperleft", "corner and press",
                                               "[ENTER].        "}));
  EXPECT_EQ(seen[2][1], "Select size and ");
  EXPECT_EQ(seen[2][2], "press [ENTER].  ");
  // The first prompt had a third line here. The shorter one must blank it, or the old "[ENTER]."
  // would remain.
  EXPECT_EQ(seen[2][3], std::string(16, ' '));
  // In the dialog the sidebar reads "Select fade and press [ENTER].".
  EXPECT_EQ(seen[3][1], "Select fade and ");
  // After two keys the corner has been set and the cursor has moved on, and the cell shows 218, an
  // upper left corner.
  EXPECT_EQ(firstCorner[2], (std::pair<uint8_t, uint8_t>{218, 0x0F}));
}

TEST_F(FadeToolTest, DialogShowsTheChosenFadeAndKeepsTheValueInItsRange) {
  // What the dialog shows at one moment: the label and value of the number, the name of the fade,
  // and the first row of its picture with its attribute.
  struct Look {
    std::string label, value, name, firstRow;
    uint8_t rowAttr;
  };
  std::vector<Look> looks;
  m.frontend->beforeKey = [&](pc::Machine &) {
    looks.push_back({Row(14).substr(12, 13), Row(14).substr(29, 3), Row(17).substr(13, 20),
                     Row(8).substr(37, 10), AttrAt(8, 38)});
  };
  Fades("*first line a comment\r\n" + Record("Fire", Repeat(kFull, 10)));
  Keys({kRight});  // no second fade: stays on Fire
  // More Ups than the range allows, twelve here and seventy below, so that the value runs into its
  // limit both times.
  for (int i = 0; i < 12; ++i) Keys({kUp});
  Keys({kLeft});
  for (int i = 0; i < 70; ++i) Keys({kUp});
  Keys({kRight, kEsc});
  editor::FadeCells(e, {{3, 3}});
  // One snapshot is taken before each key, Esc included, so looks[n] is the dialog after n keys:
  // 13 is after the twelve Ups, 14 after Left, 84 after the seventy Ups and 85 after the last
  // Right.
  ASSERT_EQ(looks.size(), 1u + 12 + 1 + 70 + 1 + 1);
  const Look &open = looks[0];
  EXPECT_EQ(open.label, "Rand. factor:");
  EXPECT_EQ(open.value, "  0");
  EXPECT_EQ(open.name, "Fire" + std::string(16, ' '));
  EXPECT_EQ(open.firstRow, Repeat(kFull, 10));
  // A picture is shown in the current colour, 0x1E, so the user sees it as it will be placed. The
  // speckle's sample has an attribute of its own.
  EXPECT_EQ(open.rowAttr, 0x1E);
  EXPECT_EQ(looks[13].value, "  9");  // the factor stops at 9
  const Look &speckle = looks[14];
  EXPECT_EQ(speckle.label, "Density:     ");
  EXPECT_EQ(speckle.name, "Speckle" + std::string(13, ' '));
  EXPECT_EQ(speckle.firstRow, "   \xB2   \xB2  ");
  EXPECT_EQ(speckle.rowAttr, 0x09);
  EXPECT_EQ(looks[84].value, " 64");  // the density stops at 64
  // One value serves both modes. The 64 reached as a density is too large for a factor and is cut
  // to 9 when the picture comes back.
  EXPECT_EQ(looks[85].value, "  9");  // back on a picture: within its range
}

TEST_F(FadeToolTest, WithoutFadesFileOnlyTheSpeckleIsOfferedAndSaid) {
  std::string name, note;
  m.frontend->beforeKey = [&](pc::Machine &) {
    name = Row(17).substr(13, 7);
    note = Row(12).substr(12, 20);
  };
  // The callback overwrites its strings at each key, so what is checked is the screen after Right:
  // with nothing to move on to, it still shows the speckle.
  Keys({kRight, kEsc});
  editor::FadeCells(e, {{3, 3}});
  EXPECT_EQ(name, "Speckle");
  EXPECT_EQ(note, "FADES.DAT not found.");
}

}  // namespace

// ---- The pointer
// -------------------------------------------------------------

namespace pointer {

using Input = std::variant<pc::Key, pc::MouseEvent>;

// Takes screen columns and rows counted from 1, as the tests read them, and turns them into the
// 0-based cells of a mouse event. A click is a press and a release at the same place.
std::vector<Input> ClickAt(int col, int row, int button = 1) {
  pc::MouseEvent press;
  press.col = col - 1;
  press.row = row - 1;
  press.button = button;
  pc::MouseEvent release = press;
  release.kind = pc::MouseEvent::Kind::Release;
  return {press, release};
}
// A negative turn is the wheel going up and acts as the Up key in the dialog; a positive one acts
// as Down.
std::vector<Input> Wheel(int turn) {
  pc::MouseEvent ev;
  ev.kind = pc::MouseEvent::Kind::Wheel;
  ev.wheel = turn;
  return {ev};
}
// Joins two inputs in order. The first is taken by value, so it can be extended without changing
// the caller's list.
std::vector<Input> Then(std::vector<Input> a, const std::vector<Input> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The keys that mark (x1, y1)-(x2, y2) from a cursor at (1, 1).
std::vector<Input> MarkByKeys(int x1, int y1, int x2, int y2) {
  const pc::Key right{0, pc::scan::Right}, down{0, pc::scan::Down};
  std::vector<Input> in;
  for (int i = 1; i < x1; ++i) in.push_back(right);
  for (int i = 1; i < y1; ++i) in.push_back(down);
  in.push_back(pc::Key{13, 0});
  for (int i = x1; i < x2; ++i) in.push_back(right);
  for (int i = y1; i < y2; ++i) in.push_back(down);
  in.push_back(pc::Key{13, 0});
  return in;
}

// The board after the fade tool was given these inputs from a cursor at
// (1, 1) on an empty board, with a solid picture and a half one.
std::vector<uint8_t> FadeWith(const std::vector<Input> &inputs) {
  // A new machine for each call, so two runs start from the same state. The speckle cases depend
  // on it: the mouse run and the key run can match only if both get the same random draws.
  testing_support::TestMachine m;
  const std::string dir = editor_test::ScratchDir();
  m->dos.root = dir;
  m->mouse.reportEvents = true;
  std::filesystem::create_directories(dir);
  const std::string fades =
      Record("Solid", Repeat(kFull, 10)) + Record("Half", Repeat(kFull, 5) + Repeat(kLight, 5));
  // Binary mode, so that the line ends are written exactly as the record has them.
  FILE *f = std::fopen((dir + "/FADES.DAT").c_str(), "wb");
  std::fwrite(fades.data(), 1, fades.size(), f);
  std::fclose(f);
  editor::Editor e(*m);
  editor::NewEditorWorld(e);
  e.board.elementMap.fill(kEmpty);
  e.board.colourMap.fill(0);
  e.editing.currentColour = 0x1E;
  e.editing.cursorX = 1;
  e.editing.cursorY = 1;
  // Keys and pointer events are handed over in the order given and all before the tool starts,
  // since it reads them while it runs.
  for (const Input &in : inputs) {
    if (const auto *k = std::get_if<pc::Key>(&in))
      m.frontend->keys.push_back(*k);
    else
      m.Pointer(std::get<pc::MouseEvent>(in));
  }
  editor::FadeTool(e);
  std::filesystem::remove_all(dir);
  // The elements followed by the colours in one vector, so that two boards can be compared with a
  // single ==.
  std::vector<uint8_t> board;
  board.reserve(e.board.elementMap.size() + e.board.colourMap.size());
  for (const uint8_t v : e.board.elementMap) board.push_back(v);
  for (const uint8_t v : e.board.colourMap) board.push_back(v);
  return board;
}

// A click on the board is the cursor moved there and Enter; in the dialog a
// click chooses what the keys would, and the wheel is Up and Down.
TEST(FadeToolPointer, ClicksAreTheKeysThatChooseTheSame) {
  const pc::Key enter{13, 0}, esc{27, 0}, up{0, pc::scan::Up}, left{0, pc::scan::Left},
      right{0, pc::scan::Right};
  // A cell inside the picture shown in the dialog, where a click takes the fade as Enter would.
  const std::vector<Input> picture = ClickAt(40, 10);
  struct Case {
    const char *what;
    std::vector<Input> mouse, keys;
    // False for the case that leaves the dialog, where the board must end up as it was.
    bool changes = true;  // the keys put something on the board
  };
  // Each case pairs pointer input with the keys that should do the same. In the up arrow case two
  // clicks raise the density to 2 and the wheel lowers it to 1, which matches a single Up. The
  // speckle cases mark 30 x 10 cells because at density 1 about one cell in 64 is plotted, and a
  // small area could stay empty.
  const Case cases[] = {
      {"corners clicked", Then(Then(ClickAt(5, 3), ClickAt(14, 8)), {enter}),
       Then(MarkByKeys(5, 3, 14, 8), {enter})},
      {"a second corner above the first is no corner",
       Then(Then(Then(ClickAt(10, 10), ClickAt(4, 4)), ClickAt(12, 12)), {enter}),
       Then(MarkByKeys(10, 10, 12, 12), {enter})},
      {"the sidebar and the right button are no corner",
       Then(Then(Then(ClickAt(70, 5), ClickAt(3, 3, 2)), ClickAt(2, 2)),
            Then(ClickAt(3, 3), {enter})),
       Then(MarkByKeys(2, 2, 3, 3), {enter})},
      {"the picture clicked takes it", Then(MarkByKeys(2, 2, 9, 4), picture),
       Then(MarkByKeys(2, 2, 9, 4), {enter})},
      {"the name clicked takes it", Then(MarkByKeys(2, 2, 9, 4), ClickAt(20, 17)),
       Then(MarkByKeys(2, 2, 9, 4), {enter})},
      {"the right arrow shown: the next picture",
       Then(Then(MarkByKeys(1, 1, 20, 2), ClickAt(22, 10)), picture),
       Then(MarkByKeys(1, 1, 20, 2), {right, enter})},
      {"the left arrow and the wheel: speckle of density 3",
       Then(Then(Then(MarkByKeys(1, 1, 30, 10), ClickAt(14, 10)),
                 Then(Wheel(-1), Then(Wheel(-1), Wheel(-1)))),
            picture),
       Then(MarkByKeys(1, 1, 30, 10), {left, up, up, up, enter})},
      {"the up arrow shown, then the wheel down",
       Then(Then(MarkByKeys(1, 1, 30, 10), {left}),
            Then(Then(ClickAt(14, 8), ClickAt(14, 8)), Then(Wheel(1), picture))),
       Then(MarkByKeys(1, 1, 30, 10), {left, up, enter})},
      {"the right button and the dialog's text do nothing",
       Then(Then(MarkByKeys(2, 2, 9, 4), ClickAt(40, 10, 2)), Then(ClickAt(30, 9), {enter})),
       Then(MarkByKeys(2, 2, 9, 4), {enter})},
      {"a click outside the dialog leaves", Then(MarkByKeys(2, 2, 9, 4), ClickAt(58, 22)),
       Then(MarkByKeys(2, 2, 9, 4), {esc}), false},
  };
  // Esc at the first corner gives the board with nothing placed, for comparison.
  const std::vector<uint8_t> untouched = FadeWith({esc});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> byKeys = FadeWith(c.keys);
    EXPECT_EQ(FadeWith(c.mouse), byKeys);
    // Equal boards alone would prove little if neither run had placed anything, so the key run is
    // also compared with the untouched board.
    EXPECT_EQ(byKeys != untouched, c.changes);
  }
}

}  // namespace pointer
