/*
 * Checks the editor's colours, drawing helpers, text field, yes/no question and pickers by what
 * they return and by what stands on the screen. A test queues its keys first and then calls the
 * dialog, which reads them and returns when one of them ends it, so the ending key must be in the
 * queue before the call. The fixture's hook copies the visible page before each key: shot 0 is the
 * dialog as it opens, and shot n shows the effect of the first n keys. Tests that also need the
 * cursor put their own hook in its place. Where the work page is filled beforehand, it must be the
 * same after the dialog has closed.
 */
#include "editor/dialogs/widgets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/dialogs/screen.h"
#include "pc/font.h"
#include "tests/editor/dialogs/dialog_fixture.h"

namespace {

using editor_test::Ch;
using editor_test::DialogTest;
using editor_test::Ext;
using editor_test::kBackspaceKey;
using editor_test::kEnterKey;
using editor_test::kEscKey;
using editor_test::kSpaceKey;
namespace scan = pc::scan;

// ---- colours ----

TEST(Colours, ComposeAndSplitAreInverse) {
  struct Case {
    int f, b;
    uint8_t attr;
  };
  // Foregrounds 16 to 31 are 0 to 15 with the blinking bit. 30 on 0 gives 14 + 0x80 = 0x8E, and 31
  // on 7 gives 0x0F + 0x70 + 0x80 = 0xFF.
  const Case cases[] = {
      {15, 1, 0x1F}, {0, 0, 0x00},  {14, 0, 0x0E}, {30, 0, 0x8E},  // blinking yellow on black
      {16, 7, 0xF0}, {31, 7, 0xFF}, {9, 4, 0x49},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(editor::ComposeColour(c.f, c.b), c.attr) << c.f << " on " << c.b;
    // No colour splits into -1, so a part that SplitColour failed to set would show.
    int f = -1, b = -1;
    editor::SplitColour(c.attr, f, b);
    EXPECT_EQ(f, c.f) << int(c.attr);
    EXPECT_EQ(b, c.b) << int(c.attr);
  }
}

// ---- boxes, centred text, menu entries ----

class Drawing : public DialogTest {};

TEST_F(Drawing, BoxFrameTakesItsThreeColours) {
  // The box runs from row 3, column 5 to row 6, column 9. Colour 9 is for the top and left edges
  // and the inside, 8 for the two corners where light meets dark, 0 for the bottom and right
  // edges, all on background 1.
  editor::DrawBox(e, 3, 5, 6, 9, 9, 8, 0, 1);
  struct Cell {
    int row, col;
    uint8_t ch, attr;
  };
  const Cell cells[] = {
      {3, 5, 218, 0x19}, {3, 6, 196, 0x19}, {3, 8, 196, 0x19}, {3, 9, 191, 0x18},
      {4, 5, 179, 0x19}, {4, 6, ' ', 0x19}, {5, 8, ' ', 0x19}, {5, 9, 179, 0x10},
      {6, 5, 192, 0x18}, {6, 6, 196, 0x10}, {6, 8, 196, 0x10}, {6, 9, 217, 0x10},
  };
  for (const Cell &c : cells) {
    EXPECT_EQ(CharAt(c.row, c.col), c.ch) << c.row << "," << c.col;
    EXPECT_EQ(AttrAt(c.row, c.col), c.attr) << c.row << "," << c.col;
  }
  // Nothing outside the frame.
  EXPECT_EQ(CharAt(3, 10), 0);
  // Cells that were never drawn hold 0, not a blank, so even a stray blank outside the box would
  // be noticed.
  EXPECT_EQ(CharAt(7, 5), 0);
}

TEST_F(Drawing, PlainBoxIsOneColourWithBlankInside) {
  editor::DrawPlainBox(e, 2, 2, 4, 5, 0x4E);
  // The bytes are the single-line frame characters of the PC character set; 0xDA is the 218 of the
  // test above.
  EXPECT_EQ(Row(2).substr(1, 4), "\xDA\xC4\xC4\xBF");
  EXPECT_EQ(Row(3).substr(1, 4), "\xB3  \xB3");
  EXPECT_EQ(Row(4).substr(1, 4), "\xC0\xC4\xC4\xD9");
  for (int r = 2; r <= 4; ++r)
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(AttrAt(r, c), 0x4E);
}

TEST_F(Drawing, CentredTextStartsAtHalfItsLengthBeforeColumn31) {
  struct Case {
    std::string text;
    int startCol;
  };
  // An odd length leaves half a column, which goes to the even column.
  const Case cases[] = {
      {"A", 30},
      {"AB", 30},
      {"ABC", 30},
      {"Boards: 1", 26},
      {"Are you sure? (Y/N)", 22},
      {"Select a board:", 24},
      {"Board Info", 26},
  };
  // The start is 31 minus half the length. "Boards: 1" has 9 characters, 31 - 4.5 = 26.5, which
  // goes to 26; "Select a board:" has 15, 31 - 7.5 = 23.5, which goes to 24. Plain truncation
  // would get one of the two wrong.
  for (const Case &c : cases) {
    // Blanks replace the zeros of the fresh page; find_first_not_of would otherwise stop at column
    // 1.
    for (int col = 1; col <= 80; ++col) editor::PutChar(e, 5, col, ' ', 0);
    editor::CentreText(e, 5, c.text, 0x1B);
    EXPECT_EQ(Row(5).find_first_not_of(' '), static_cast<size_t>(c.startCol - 1)) << c.text;
    EXPECT_EQ(AttrAt(5, c.startCol), 0x1B);
  }
}

TEST_F(Drawing, MenuEntryCapColourAlternatesByRow) {
  editor::MenuEntry(e, 5, "N", "New");
  editor::MenuEntry(e, 14, "Tab", "Draw");
  EXPECT_EQ(Row(5).substr(61, 7), " N  New");
  EXPECT_EQ(Row(14).substr(61, 10), " Tab  Draw");
  // The cap is the key's name with a blank on either side, so "N" covers columns 62 to 64 and
  // "Tab" 62 to 66. Row 5 is odd and gets 0x70, row 14 is even and gets 0x30. The label follows in
  // 0x1F.
  for (int c = 62; c <= 64; ++c) EXPECT_EQ(AttrAt(5, c), 0x70);
  for (int c = 62; c <= 66; ++c) EXPECT_EQ(AttrAt(14, c), 0x30);
  for (int c = 65; c <= 68; ++c) EXPECT_EQ(AttrAt(5, c), 0x1F);
  EXPECT_EQ(AttrAt(14, 67), 0x1F);
}

// ---- text field ----

class TextFieldTest : public DialogTest {};

TEST_F(TextFieldTest, KeysEditTheText) {
  struct Case {
    const char *what;
    int maxLength;
    std::string preset, allowed;
    std::vector<pc::Key> keys;
    std::string result;
  };
  // An empty list of allowed characters takes everything but control characters. The maximum
  // length limits typing, not the preset: a preset that is too long stays whole until it is
  // edited. In the overwrite case "abcdef" becomes "Xbcdef", and Backspace at the end leaves
  // "Xbcde". Esc returns the single character 27, which differs from an emptied field.
  const Case cases[] = {
      {"digits only, at most three",
       3,
       "",
       "0123456789",
       {Ch('1'), Ch('x'), Ch('2'), Ch('3'), Ch('4'), kEnterKey},
       "123"},
      {"Esc gives character 27", 5, "abc", "", {Ch('x'), kEscKey}, "\x1b"},
      {"Enter keeps the preset", 10, "Town", "", {kEnterKey}, "Town"},
      {"insertion starts at the first character", 10, "own", "", {Ch('T'), kEnterKey}, "Town"},
      {"End then type appends", 10, "Tow", "", {Ext(scan::End), Ch('n'), kEnterKey}, "Town"},
      {"insert mode refuses a full field",
       4,
       "abcd",
       "",
       {Ext(scan::End), Ch('e'), Ext(scan::Home), Ch('z'), kEnterKey},
       "abcd"},
      {"overwrite replaces", 10, "cat", "", {Ext(scan::Ins), Ch('b'), Ch('u'), kEnterKey}, "but"},
      {"overwrite appends behind the text",
       4,
       "ab",
       "",
       {Ext(scan::Ins), Ext(scan::End), Ch('c'), Ch('d'), Ch('e'), kEnterKey},
       "abcd"},
      {"overwrite at the end of a full field does nothing",
       3,
       "abc",
       "",
       {Ext(scan::Ins), Ext(scan::End), Ch('x'), kEnterKey},
       "abc"},
      {"Del removes at the point",
       10,
       "abc",
       "",
       {Ext(scan::Right), Ext(scan::Del), kEnterKey},
       "ac"},
      {"Del behind the text does nothing",
       10,
       "abc",
       "",
       {Ext(scan::End), Ext(scan::Del), kEnterKey},
       "abc"},
      {"Backspace removes before the point",
       10,
       "abc",
       "",
       {Ext(scan::End), kBackspaceKey, kBackspaceKey, Ch('X'), kEnterKey},
       "aX"},
      {"Backspace at the start does nothing", 10, "abc", "", {kBackspaceKey, kEnterKey}, "abc"},
      {"Left stops at the start", 10, "bc", "", {Ext(scan::Left), Ch('a'), kEnterKey}, "abc"},
      {"Right stops at the end of the text",
       10,
       "ab",
       "",
       {Ext(scan::Right), Ext(scan::Right), Ext(scan::Right), Ch('c'), kEnterKey},
       "abc"},
      {"control characters are not typed",
       10,
       "",
       "",
       {Ch('\x01'), Ch('\t'), Ch('a'), kEnterKey},
       "a"},
      {"high characters are allowed by default", 10, "", "", {Ch('\xDB'), kEnterKey}, "\xDB"},
      {"numbers with a sign", 6, "", "1234567890-", {Ch('-'), Ch('5'), Ch('+'), kEnterKey}, "-5"},
      {"a preset longer than the field comes back whole", 3, "abcdef", "", {kEnterKey}, "abcdef"},
      {"a preset longer than the field takes no insertion",
       3,
       "abcdef",
       "",
       {Ch('x'), Ext(scan::End), Ch('y'), kEnterKey},
       "abcdef"},
      {"a preset longer than the field can be overwritten and shortened",
       3,
       "abcdef",
       "",
       {Ext(scan::Ins), Ch('X'), Ext(scan::End), kBackspaceKey, kEnterKey},
       "Xbcde"},
      {"unknown extended keys are ignored",
       10,
       "a",
       "",
       {Ext(scan::F1), Ext(scan::Up), kEnterKey},
       "a"},
  };
  for (const Case &c : cases) {
    Keys(c.keys);
    EXPECT_EQ(editor::TextField(e, 5, 10, c.maxLength, c.preset, c.allowed, 0x1F), c.result)
        << c.what;
    // A key left over means that the field ended too early. The queue is cleared next, so that one
    // failing case does not spoil those after it.
    EXPECT_TRUE(m.frontend->keys.empty()) << c.what;
    m.frontend->keys.clear();
  }
}

// A paste is typed into the field as far as it takes it: allowed characters
// only, up to its length.
TEST_F(TextFieldTest, APasteIsTypedAsFarAsTheFieldTakesIt) {
  m->clipboard.takesPastes = true;
  m.Paste("my castle/v2.ovv\nmore");
  Keys({kEnterKey});
  // The blank and the slash are dropped, which leaves "mycastlev2.ovv"; its first 12 characters
  // are "mycastlev2.o". Dropped characters do not count towards the length.
  EXPECT_EQ(editor::TextField(e, 5, 10, 12, "", editor::kFileNameCharacters, 0x1F), "mycastlev2.o");
}

TEST_F(TextFieldTest, ShowsTextPaddedToTheFieldWithTheCursorAtThePoint) {
  std::vector<std::pair<int, int>> cursors;
  // This replaces the fixture's hook, so it has to take the shots itself. A failed ASSERT in here
  // leaves only the hook, before anything is recorded; the check on the number of shots then stops
  // the test.
  m.frontend->beforeKey = [&](pc::Machine &mm) {
    ASSERT_TRUE(mm.screen.cursorVisible);
    cursors.push_back({mm.screen.cursorCol, mm.screen.cursorRow});
    const uint8_t *p = mm.screen.Page(editor::kVisiblePage);
    shots.emplace_back(p, p + pc::TextScreen::kPageBytes);
  };
  // The marks show where the field ends: its six cells cover columns 20 to 25, and the # from
  // column 26 on must stay, in their old colour.
  editor::PutText(e, 7, 20, "##########", 0x07);
  Keys({Ext(scan::End), kBackspaceKey, kEnterKey});
  EXPECT_EQ(editor::TextField(e, 7, 20, 6, "abc", "", 0x1E), "ab");
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(ShotText(0, 7, 20, 8), "abc   ##");
  EXPECT_EQ(ShotText(2, 7, 20, 8), "ab    ##");
  for (int c = 20; c < 26; ++c) EXPECT_EQ(ShotAttr(0, 7, c), 0x1E);
  EXPECT_EQ(ShotAttr(0, 7, 26), 0x07);
  // Screen cursor cells are 0-based.
  EXPECT_EQ(cursors[0], std::make_pair(19, 6));
  // After End the point is behind "abc", at column 23 or cell 22. Backspace then takes it one cell
  // back.
  EXPECT_EQ(cursors[1], std::make_pair(22, 6));
  EXPECT_EQ(cursors[2], std::make_pair(21, 6));
  EXPECT_FALSE(m->screen.cursorVisible);  // hidden again, as it was
}

// A name longer than the field (one of the folder's long file names) is shown
// in the field, never over the box around it: the part around the point, with
// a mark where it is cut; it still comes back whole.
TEST_F(TextFieldTest, APresetLongerThanTheFieldIsShownInTheField) {
  std::vector<int> cursors;
  m.frontend->beforeKey = [&](pc::Machine &mm) {
    cursors.push_back(mm.screen.cursorCol);
    const uint8_t *p = mm.screen.Page(editor::kVisiblePage);
    shots.emplace_back(p, p + pc::TextScreen::kPageBytes);
  };
  editor::PutText(e, 7, 20, "##########", 0x07);
  // Shot 1 follows End, shot 2 Home, and shots 3 to 8 one Right each, so shot 7 has the point on
  // "f" and shot 8 on "g".
  Keys({Ext(scan::End), Ext(scan::Home), Ext(scan::Right), Ext(scan::Right), Ext(scan::Right),
        Ext(scan::Right), Ext(scan::Right), Ext(scan::Right), kEnterKey});
  EXPECT_EQ(editor::TextField(e, 7, 20, 6, "abcdefghij", "", 0x1E), "abcdefghij");
  ASSERT_EQ(shots.size(), 9u);
  const struct {
    int shot;
    const char *shown;  // the field and the two cells after it
    int cursor;         // 0-based column
  } seen[] = {
      // (The marks are characters 174 and 175, written in octal.)
      {0, "abcde\257##", 19},  // at the start: cut at the end
      {1, "\256ghij ##", 24},  // at the end: cut at the start
      {2, "abcde\257##", 19},  // Home
      {7, "abcdef##", 24},     // the point on the last cell shows its character
      {8, "\256cdefg##", 24},  // one more: the text moves
  };
  for (const auto &s : seen) {
    SCOPED_TRACE(s.shot);
    // In shot 8 the view begins at "b", whose cell carries the mark. The field then ends with "g"
    // under the cursor, although more text follows: a mark there would hide the character at the
    // point.
    EXPECT_EQ(ShotText(s.shot, 7, 20, 8), s.shown);
    EXPECT_EQ(cursors[static_cast<size_t>(s.shot)], s.cursor);
  }
}

// The cursor is an underline while typing inserts and a block while it
// overwrites, as Ins switches; on leaving, the shape is what it was before.
TEST_F(TextFieldTest, CursorShapeFollowsTheInsertMode) {
  struct Shape {
    int start, end;
    bool operator==(const Shape &) const = default;
  };
  const Shape underline{12, 13}, block{0, 13}, before{3, 9};
  std::vector<Shape> shapes;
  m.frontend->beforeKey = [&](pc::Machine &mm) {
    shapes.push_back({mm.screen.cursorStart, mm.screen.cursorEnd});
  };
  // This shape is neither the underline nor the block, so getting it back shows a real restore and
  // not a default.
  m->screen.cursorStart = before.start;
  m->screen.cursorEnd = before.end;
  Keys({Ch('a'), Ext(scan::Ins), Ch('b'), Ext(scan::Left), Ext(scan::Ins), kEnterKey});
  EXPECT_EQ(editor::TextField(e, 5, 10, 8, "xyz", "", 0x1F), "abyz");
  // A shape is noted before its key is read, so each Ins shows up one entry later. The text goes
  // from "xyz" to "axyz" by insertion, then "b" replaces the "x".
  const std::vector<Shape> expected = {underline, underline, block, block, block, underline};
  EXPECT_EQ(shapes, expected);
  EXPECT_EQ(m->screen.cursorStart, before.start);
  EXPECT_EQ(m->screen.cursorEnd, before.end);
  // Each field starts inserting, whatever the last one ended in.
  shapes.clear();
  // Ins and Esc end the first field while it overwrites; Enter is left for the second field, which
  // must begin with the underline again.
  Keys({Ext(scan::Ins), kEscKey, kEnterKey});
  editor::TextField(e, 5, 10, 8, "", "", 0x1F);
  editor::TextField(e, 5, 10, 8, "", "", 0x1F);
  EXPECT_EQ(shapes, (std::vector<Shape>{underline, block, underline}));
}

// ---- yes / no ----

class YesNo : public DialogTest {};

TEST_F(YesNo, AnswersAndIgnoresOtherKeys) {
  struct Case {
    std::vector<pc::Key> keys;
    char answer;
  };
  // Enter and Space count as yes, Esc as no, and letters work in both cases. The last case queues
  // four keys that mean nothing here; the question has to read past them to reach the N.
  const Case cases[] = {
      {{Ch('y')}, 'Y'},
      {{Ch('Y')}, 'Y'},
      {{kSpaceKey}, 'Y'},
      {{kEnterKey}, 'Y'},
      {{Ch('n')}, 'N'},
      {{kEscKey}, 'N'},
      {{Ch('x'), Ext(scan::F1), Ext(0x15), Ch('1'), Ch('N')}, 'N'},
  };
  for (const Case &c : cases) {
    Keys(c.keys);
    EXPECT_EQ(editor::AskYesNo(e), c.answer);
    EXPECT_TRUE(m.frontend->keys.empty());
  }
}

TEST_F(YesNo, ShowsTheBoxAndPutsTheScreenBack) {
  FillWorkPage();
  Keys({Ch('n')});
  EXPECT_EQ(editor::AskYesNo(e), 'N');
  ASSERT_EQ(shots.size(), 1u);
  // The box spans rows 12 to 14 and columns 15 to 46. The question has 19 characters, so centring
  // starts it at 31 - 9.5 = 21.5, rounded to the even column 22.
  EXPECT_EQ(ShotChar(0, 12, 15), 218);
  EXPECT_EQ(ShotChar(0, 14, 46), 217);
  EXPECT_EQ(ShotText(0, 13, 22, 19), "Are you sure? (Y/N)");
  EXPECT_EQ(ShotAttr(0, 13, 22), 0x1B);
  EXPECT_EQ(ShotAttr(0, 13, 16), 0x19);  // inside the box, blue
  EXPECT_TRUE(WorkPageUnchanged());
}

// ---- board picker ----

class BoardPickerTest : public DialogTest {
 protected:
  // Sets the editor's own tables directly, with no world loaded. Calling it again replaces the
  // titles and sizes that an earlier case left for these boards.
  void Boards(int total) {
    e.boardTotal = total;
    for (int k = 0; k < total; ++k) {
      e.boardTitles[k] = "Board " + std::to_string(k);
      e.boardSizes[k] = 1000;
    }
  }
};

TEST_F(BoardPickerTest, KeysChooseABoard) {
  struct Case {
    const char *what;
    int total, start, mode;
    std::vector<pc::Key> keys;
    int result;
  };
  // Mode 0 is the plain list, mode 1 adds a last row for a new board, mode 2 is for choosing an
  // exit. A result of -1 means Esc and -2 the add row, so callers must test for both before they
  // use the result as an index. With 101 boards there is no add row, and End gives board 100. A
  // start of 150 among 5 boards becomes 4.
  const Case cases[] = {
      {"Enter returns the start", 5, 2, 0, {kEnterKey}, 2},
      {"Space chooses too", 5, 2, 0, {kSpaceKey}, 2},
      {"Esc", 5, 2, 0, {Ext(scan::Down), kEscKey}, -1},
      {"Down and Up", 5, 0, 0, {Ext(scan::Down), Ext(scan::Down), Ext(scan::Up), kEnterKey}, 1},
      {"Up stops at 0", 5, 0, 0, {Ext(scan::Up), kEnterKey}, 0},
      {"PgDn by 14", 40, 3, 0, {Ext(scan::PgDn), kEnterKey}, 17},
      {"PgUp by 14", 40, 20, 0, {Ext(scan::PgUp), kEnterKey}, 6},
      {"PgDn stops at the last board", 10, 3, 0, {Ext(scan::PgDn), kEnterKey}, 9},
      {"Home", 10, 7, 0, {Ext(scan::Home), kEnterKey}, 0},
      {"End in plain mode is the last board", 3, 0, 0, {Ext(scan::End), kEnterKey}, 2},
      {"End in exit mode is the last board", 3, 0, 2, {Ext(scan::End), kEnterKey}, 2},
      {"End in switch mode is the add row", 3, 0, 1, {Ext(scan::End), kEnterKey}, -2},
      {"Down reaches the add row", 3, 2, 1, {Ext(scan::Down), kEnterKey}, -2},
      {"no add row with 101 boards", 101, 0, 1, {Ext(scan::End), kEnterKey}, 100},
      {"other keys are ignored", 5, 1, 0, {Ch('x'), Ext(scan::F1), kEnterKey}, 1},
      {"a start out of range is brought inside", 5, 150, 2, {kEnterKey}, 4},
  };
  for (const Case &c : cases) {
    Boards(c.total);
    Keys(c.keys);
    EXPECT_EQ(editor::BoardPicker(e, c.start, c.mode), c.result) << c.what;
    EXPECT_TRUE(m.frontend->keys.empty()) << c.what;
    m.frontend->keys.clear();
  }
}

TEST_F(BoardPickerTest, ListKeepsTheSelectionOnTheMiddleRow) {
  Boards(20);
  e.boardTitles[9] = "The Cave";
  FillWorkPage();
  Keys({kEnterKey});
  EXPECT_EQ(editor::BoardPicker(e, 9, 0), 9);
  EXPECT_TRUE(WorkPageUnchanged());
  EXPECT_EQ(ShotText(0, 4, 24, 15), "Select a board:");
  EXPECT_EQ(ShotAttr(0, 4, 24), 0x1B);
  // Row 13 holds the selection and the others follow from it: row 6 is 9 - 7 = 2, row 20 is 9 + 7
  // = 16. The number takes three right-aligned cells in 0x13, and the title starts at column 14 in
  // 0x1B.
  EXPECT_EQ(ShotText(0, 13, 10, 12), "  9 The Cave");
  EXPECT_EQ(ShotAttr(0, 13, 10), 0x13);
  EXPECT_EQ(ShotAttr(0, 13, 14), 0x1B);
  EXPECT_EQ(ShotText(0, 6, 10, 11), "  2 Board 2");
  EXPECT_EQ(ShotText(0, 20, 10, 12), " 16 Board 16");
  // 1000 bytes are 0.98 kilobytes and round to 1.
  EXPECT_EQ(ShotText(0, 13, 49, 4), " 1kb");
  // Characters 16 and 17 are the arrows that point at the selected row from both sides.
  EXPECT_EQ(ShotChar(0, 13, 7), 16);
  EXPECT_EQ(ShotChar(0, 13, 55), 17);
  EXPECT_EQ(ShotAttr(0, 13, 7), 27);
  EXPECT_EQ(ShotAttr(0, 13, 55), 27);
  EXPECT_EQ(ShotChar(0, 3, 6), 218);
  EXPECT_EQ(ShotChar(0, 5, 8), 218);
  EXPECT_EQ(ShotAttr(0, 5, 8), 0x10);  // the sunken inner box
}

TEST_F(BoardPickerTest, RowsBeyondTheListAreBlank) {
  Boards(3);
  Keys({kEnterKey});
  editor::BoardPicker(e, 0, 0);
  // With board 0 selected, row 12 would be board -1 and row 16 board 3. Neither exists, so both
  // must be blank over the full width, size included.
  EXPECT_EQ(ShotText(0, 12, 9, 45), std::string(45, ' '));
  EXPECT_EQ(ShotText(0, 13, 10, 11), "  0 Board 0");
  EXPECT_EQ(ShotText(0, 15, 10, 11), "  2 Board 2");
  EXPECT_EQ(ShotText(0, 16, 9, 45), std::string(45, ' '));
}

TEST_F(BoardPickerTest, SizesInKilobytesWarnAbove20) {
  struct Case {
    int32_t size;
    const char *shown;
    uint8_t attr;
  };
  // The warning colour does not follow the rounded figure: 21000 bytes are 20.5 kilobytes, shown
  // as 21kb in the normal colour, while 21504 bytes are exactly 21 and turn 0x1C. Halves go to the
  // even number, so 1.5 and 2.5 both show as 2.
  const Case cases[] = {
      {21504, "21kb", 0x1C},
      {20480, "20kb", 0x19},
      {21000, "21kb", 0x19},
      {500, " 0kb", 0x19},
      {600, " 1kb", 0x19},
      // Exactly half a kilobyte over goes to the even number.
      {512, " 0kb", 0x19},
      {1536, " 2kb", 0x19},
      {2560, " 2kb", 0x19},
  };
  for (const Case &c : cases) {
    Boards(1);
    e.boardSizes[0] = c.size;
    // Without this, shot 0 would still be the list of the first size.
    shots.clear();
    Keys({kEnterKey});
    editor::BoardPicker(e, 0, 0);
    EXPECT_EQ(ShotText(0, 13, 49, 4), c.shown) << c.size;
    EXPECT_EQ(ShotAttr(0, 13, 49), c.attr) << c.size;
  }
}

TEST_F(BoardPickerTest, ModesShowTheirSpecialRows) {
  Boards(3);
  Keys({kEnterKey});
  editor::BoardPicker(e, 0, 2);
  // As an exit, board 0 stands for no exit at all, so its own title is not shown. Board 1 keeps
  // its number and title.
  EXPECT_EQ(ShotText(0, 13, 10, 15), "    (No board) ");
  EXPECT_EQ(ShotText(0, 14, 10, 11), "  1 Board 1");

  shots.clear();
  Keys({kEnterKey});
  editor::BoardPicker(e, 2, 1);
  EXPECT_EQ(ShotText(0, 13, 10, 11), "  2 Board 2");
  // With the last board selected, the add row comes directly below it, without a number and in the
  // dimmer 0x13.
  EXPECT_EQ(ShotText(0, 14, 10, 15), "    (Add board)");
  EXPECT_EQ(ShotAttr(0, 14, 14), 0x13);

  Boards(101);
  shots.clear();
  Keys({kEnterKey});
  editor::BoardPicker(e, 100, 1);
  EXPECT_EQ(ShotText(0, 14, 9, 45), std::string(45, ' '));
}

// ---- file picker ----

class FilePickerTest : public DialogTest {
 protected:
  void File(const std::string &name, size_t size) { Write(name, std::vector<uint8_t>(size, 'x')); }
  // A world file's first bytes with its name at offset 29.
  void World(const std::string &file, const std::string &name) {
    // The name is stored behind its length: 29 bytes of zero, the length at offset 29, then the
    // characters. Zeros fill the rest up to 512 bytes. The length byte holds the full size, even
    // when the name is longer than the list can show.
    std::vector<uint8_t> bytes(29, 0);
    bytes.push_back(static_cast<uint8_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.resize(512, 0);
    Write(file, bytes);
  }
  // The names shown, top to bottom, with the selection on row 13.
  std::vector<std::string> Listed(int shot) const {
    std::vector<std::string> names;
    // Rows 6 to 20 are the whole list, and a name's slot is columns 10 to 21. Blank slots are
    // skipped, so the result has only real entries but no longer tells which row each was on.
    for (int row = 6; row <= 20; ++row) {
      const std::string slot = ShotText(shot, row, 10, 12);
      if (slot != std::string(12, ' ')) names.push_back(slot);
    }
    return names;
  }
};

TEST_F(FilePickerTest, FontProgramsMustHaveTheirExactSize) {
  constexpr size_t kProgram = pc::Font::kProgramBytes;
  // One byte more or less is enough to keep a .COM file off the list, and the right size does not
  // help a file whose extension is not asked for.
  File("GOOD.COM", kProgram);
  File("LONG.COM", kProgram + 1);
  File("SHORT.COM", kProgram - 1);
  File("OTHER.OVV", kProgram);
  Keys({kEnterKey});
  // Short names come back filled with blanks to 12 characters, just as they are listed.
  EXPECT_EQ(editor::FilePicker(e, "*.COM"), "GOOD.COM    ");
  EXPECT_EQ(Listed(0), std::vector<std::string>{"GOOD.COM    "});
}

TEST_F(FilePickerTest, NamesAreSortedAndJumpedToByTheirFirstLetter) {
  // Written out of order on purpose, so that a sorted list cannot come from the order of creation.
  for (const char *name : {"TOWN.OVB", "CAVES.OVB", "ARENA.OVB", "CASTLE.OVB", "BEACH.OVB"})
    File(name, 10);
  struct Case {
    const char *what;
    std::vector<pc::Key> keys;
    std::string result;
  };
  // The order is ARENA, BEACH, CASTLE, CAVES, TOWN. A letter goes to the first name it begins, so
  // "c" finds CASTLE and not CAVES, and a letter without a match leaves the selection alone.
  // Unlike in the board picker, Space does not choose; the Down after it would otherwise stay
  // unread. Esc returns an empty string.
  const Case cases[] = {
      {"first entry", {kEnterKey}, "ARENA.OVB   "},
      {"Down", {Ext(scan::Down), kEnterKey}, "BEACH.OVB   "},
      {"End", {Ext(scan::End), kEnterKey}, "TOWN.OVB    "},
      {"PgDn clamps to the last", {Ext(scan::PgDn), kEnterKey}, "TOWN.OVB    "},
      {"Home", {Ext(scan::End), Ext(scan::Home), kEnterKey}, "ARENA.OVB   "},
      {"Up stops at the first", {Ext(scan::Up), kEnterKey}, "ARENA.OVB   "},
      {"a letter, typed small", {Ch('c'), kEnterKey}, "CASTLE.OVB  "},
      {"a letter nothing starts with", {Ch('t'), Ch('z'), kEnterKey}, "TOWN.OVB    "},
      {"Space does not choose", {kSpaceKey, Ext(scan::Down), kEnterKey}, "BEACH.OVB   "},
      {"Esc", {Ext(scan::Down), kEscKey}, ""},
  };
  for (const Case &c : cases) {
    Keys(c.keys);
    EXPECT_EQ(editor::FilePicker(e, "*.OVB"), c.result) << c.what;
    EXPECT_TRUE(m.frontend->keys.empty()) << c.what;
    m.frontend->keys.clear();
  }
  shots.clear();
  Keys({Ext(scan::Down), Ext(scan::Down), kEnterKey});
  editor::FilePicker(e, "*.OVB");
  // The selection stays on row 13 and the list moves.
  EXPECT_EQ(ShotText(0, 13, 10, 12), "ARENA.OVB   ");
  EXPECT_EQ(ShotText(2, 13, 10, 12), "CASTLE.OVB  ");
  EXPECT_EQ(ShotText(2, 11, 10, 12), "ARENA.OVB   ");
  // TOWN is the fifth name and CASTLE the third, so TOWN is two rows below row 13.
  EXPECT_EQ(ShotText(2, 15, 10, 12), "TOWN.OVB    ");
  EXPECT_EQ(ShotAttr(2, 13, 10), 0x1B);
}

TEST_F(FilePickerTest, AnEmptyListReturnsNothing) {
  FillWorkPage();
  // The dialog still opens and waits for keys when it has nothing to list. Down must not move into
  // the empty list, and Enter returns the same empty string as Esc.
  Keys({Ext(scan::Down), kEnterKey});
  EXPECT_EQ(editor::FilePicker(e, "*.OVV"), "");
  EXPECT_TRUE(WorkPageUnchanged());
  EXPECT_EQ(ShotText(0, 4, 24, 14), "Select A File:");
  EXPECT_EQ(ShotChar(0, 13, 7), 16);
  EXPECT_EQ(ShotChar(0, 13, 54), 17);
  EXPECT_EQ(ShotChar(0, 3, 55), 191);
  EXPECT_EQ(ShotChar(0, 5, 53), 191);
}

TEST_F(FilePickerTest, DescriptionsComeFromTheFiles) {
  World("TOWN.OVV", "The Town");
  World("LONGNAME.OVV", std::string(40, 'n'));  // length byte says 40
  Write("TINY.OVV", {1, 2, 3});                 // too short to hold a name
  // The length byte promises 20 characters but only two follow, so the description must stop at
  // the end of the file and show "Ab".
  std::vector<uint8_t> cut(29, 0);
  cut.push_back(20);
  cut.push_back('A');
  cut.push_back('b');
  Write("CUT.OVV", cut);  // the name runs past the end of the file
  Keys({kEnterKey});
  editor::FilePicker(e, "*.OVV");
  // CUT, LONGNAME, TINY, TOWN
  EXPECT_EQ(ShotText(0, 13, 10, 16), "CUT.OVV      Ab ");
  // The name says 40 characters; 30 are shown, so the text stays inside the box.
  EXPECT_EQ(ShotText(0, 14, 10, 43), "LONGNAME.OVV " + std::string(30, 'n'));
  EXPECT_EQ(ShotText(0, 15, 10, 14), "TINY.OVV      ");
  EXPECT_EQ(ShotText(0, 16, 10, 21), "TOWN.OVV     The Town");
  // The name's slot and one blank fill columns 10 to 22, so the description starts at column 23.
  // It has 0x13, the name 0x1B.
  EXPECT_EQ(ShotAttr(0, 16, 23), 0x13);
  EXPECT_EQ(ShotAttr(0, 16, 21), 0x1B);

  // In a board file the length of the title is the third byte and the title follows it.
  std::vector<uint8_t> board = {0x10, 0x00, 5};
  for (char c : std::string("Arena")) board.push_back(static_cast<uint8_t>(c));
  Write("ARENA.OVB", board);
  const std::string lib = "Monsters and traps\r\n#end\r\n";
  Write("MONSTERS.OVL", std::vector<uint8_t>(lib.begin(), lib.end()));
  File("PLAIN.TXT", 50);
  shots.clear();
  // Each of the three pickers below takes one Enter, so shots 0, 1 and 2 are their opening
  // screens. A library shows its first line, and a text file has no description.
  Keys({kEnterKey, kEnterKey, kEnterKey});
  editor::FilePicker(e, "*.OVB");
  editor::FilePicker(e, "*.OVL");
  editor::FilePicker(e, "*.TXT");
  EXPECT_EQ(ShotText(0, 13, 10, 19), "ARENA.OVB    Arena ");
  EXPECT_EQ(ShotText(1, 13, 10, 32), "MONSTERS.OVL Monsters and traps ");
  EXPECT_EQ(ShotText(2, 13, 10, 14), "PLAIN.TXT     ");
}

// The description is read from the start of the file alone: a world far
// larger than any file the editor reads whole is still described.
TEST_F(FilePickerTest, ADescriptionNeedsOnlyTheStartOfTheFile) {
  World("HUGE.OVV", "A huge world");
  // The first 512 bytes stay as written and the added part reads as zeros, so the name is still at
  // offset 29.
  std::filesystem::resize_file(Path("HUGE.OVV"), std::uintmax_t{100} << 20);  // sparse
  Keys({kEnterKey});
  editor::FilePicker(e, "*.OVV");
  EXPECT_EQ(ShotText(0, 13, 10, 25), "HUGE.OVV     A huge world");
}

// A name longer than the 12-character slot is listed cut, with a mark where
// it is cut, and chosen by its whole name; only a name ending in a blank
// (which the callers strip) is left out.
TEST_F(FilePickerTest, LongNamesAreListedCutAndChosenWhole) {
  File("ABCDEFGH.OVB", 10);  // 12 characters: fits
  File("ABCDEFGHIJ.OVB", 10);
  File("castle_of_doom.ovb", 10);
  File("TRAILING.OVB ", 10);
  struct Case {
    std::vector<pc::Key> keys;
    std::string chosen;
  };
  // Both the mask and the jump by letter ignore case: "*.OVB" finds castle_of_doom.ovb and "c"
  // goes to it. The result keeps the spelling of the file, whatever the list shows.
  const Case cases[] = {
      {{kEnterKey}, "ABCDEFGH.OVB"},
      {{Ext(scan::Down), kEnterKey}, "ABCDEFGHIJ.OVB"},
      {{Ext(scan::End), kEnterKey}, "castle_of_doom.ovb"},
      {{Ch('c'), kEnterKey}, "castle_of_doom.ovb"},
  };
  for (const Case &c : cases) {
    shots.clear();
    Keys(c.keys);
    EXPECT_EQ(editor::FilePicker(e, "*.OVB"), c.chosen);
    // A name over 12 characters shows its first 11 and then the mark, so "ABCDEFGHIJ.OVB" is cut
    // right after its dot. TRAILING.OVB with its blank is missing.
    EXPECT_EQ(Listed(0),
              (std::vector<std::string>{"ABCDEFGH.OVB", "ABCDEFGHIJ.\xAF", "castle_of_d\xAF"}));
  }
  // A long world's name shows after its cut name as after any other.
  World("the_long_road_home.ovv", "The Long Road");
  shots.clear();
  Keys({kEnterKey});
  EXPECT_EQ(editor::FilePicker(e, "*.OVV"), "the_long_road_home.ovv");
  EXPECT_EQ(ShotText(0, 13, 10, 26), "the_long_ro\xAF The Long Road");
}

TEST(NameWithExtension, ANameWithoutOneGetsTheExtensionOfWhatIsSaved) {
  struct Case {
    const char *typed, *extension, *name;
  };
  // The extension follows the case of the typed name: it is small only when the name has no
  // capital, so "font2" gets .com but "Castle" gets .OVV. A bare dot at the end is not doubled,
  // and a dot in a folder's name does not count as an extension. Blanks at the end go first, and a
  // name with nothing left stays empty instead of becoming a bare extension.
  const Case cases[] = {
      {"CASTLE", ".OVV", "CASTLE.OVV"},
      {"castle", ".OVV", "castle.ovv"},
      {"Castle", ".OVV", "Castle.OVV"},
      {"CASTLE.", ".OVV", "CASTLE.OVV"},
      {"CASTLE.OVV", ".OVV", "CASTLE.OVV"},
      {"NOTES.TXT", ".OVB", "NOTES.TXT"},
      {"ARENA", ".OVB", "ARENA.OVB"},
      {"font2", ".COM", "font2.com"},
      {"~$TEST", ".OVV", "~$TEST.OVV"},
      {"EXPORT  ", ".TXT", "EXPORT.TXT"},
      {"MAPS.V2/TOWN", ".OVV", "MAPS.V2/TOWN.OVV"},
      {"", ".OVV", ""},
      {"  ", ".OVV", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(editor::NameWithExtension(c.typed, c.extension), c.name) << c.typed;
}

// ---- character picker ----

class CharacterPickerTest : public DialogTest {};

TEST_F(CharacterPickerTest, KeysSelectACode) {
  struct Case {
    const char *what;
    uint8_t start;
    std::vector<pc::Key> keys;
    uint8_t result;
  };
  // The grid has 8 rows of 32 codes, so 64 is row 2, column 0, and Left wraps to 64 + 31 = 95. Up
  // from 5 goes to row 7: 7 * 32 + 5 = 229. Typed characters select themselves, but Space chooses
  // as Enter does. Esc returns the start even after the selection has moved.
  const Case cases[] = {
      {"Enter returns the start", 65, {kEnterKey}, 65},
      {"a typed key selects its own code", 0, {Ch('a'), kEnterKey}, 97},
      {"typed codes are not upper-cased", 0, {Ch('A'), kSpaceKey}, 65},
      {"Left from column 0 wraps on the row", 64, {Ext(scan::Left), kEnterKey}, 95},
      {"Right from column 31 wraps on the row", 95, {Ext(scan::Right), kEnterKey}, 64},
      {"Up from row 0 wraps to row 7", 5, {Ext(scan::Up), kEnterKey}, 229},
      {"Down from row 7 wraps to row 0", 229, {Ext(scan::Down), kEnterKey}, 5},
      {"Home", 100, {Ext(scan::Home), kEnterKey}, 0},
      {"End", 100, {Ext(scan::End), kEnterKey}, 255},
      {"Esc gives back the start", 100, {Ext(scan::End), kEscKey}, 100},
      {"a control character", 0, {Ch('\x01'), kEnterKey}, 1},
      {"other extended keys are ignored", 7, {Ext(scan::F2), kEnterKey}, 7},
  };
  for (const Case &c : cases) {
    Keys(c.keys);
    EXPECT_EQ(editor::CharacterPicker(e, c.start), c.result) << c.what;
    EXPECT_TRUE(m.frontend->keys.empty()) << c.what;
    m.frontend->keys.clear();
  }
}

TEST_F(CharacterPickerTest, GridCodeAndSelectionFrame) {
  FillWorkPage();
  Keys({Ch('B'), kEnterKey});  // 66: row 2, column 2
  EXPECT_EQ(editor::CharacterPicker(e, 0), 66);
  EXPECT_TRUE(WorkPageUnchanged());
  EXPECT_EQ(ShotText(0, 8, 14, 19), "Select a character:");
  EXPECT_EQ(ShotAttr(0, 8, 14), 0x1B);
  // Shot 0 still has the start, 0; shot 1 follows the typed B. The code is right-aligned in three
  // cells, so a shorter number leaves no old digits behind.
  EXPECT_EQ(ShotText(0, 8, 45, 3), "  0");
  EXPECT_EQ(ShotText(1, 8, 45, 3), " 66");
  EXPECT_EQ(ShotAttr(1, 8, 45), 0x19);
  // Cells away from the frame show their codes in attribute 11.
  EXPECT_EQ(ShotChar(1, 15, 25), 5 * 32 + 10);
  EXPECT_EQ(ShotAttr(1, 15, 25), 11);
  EXPECT_EQ(ShotChar(1, 17, 46), 255);
  // The frame around 66 (row 12, column 17).
  struct Cell {
    int row, col;
    uint8_t ch, attr;
  };
  // The frame covers the eight codes around the selected one, with the three colours of DrawBox.
  // The cell in the middle keeps its own character and attribute.
  const Cell frame[] = {
      {11, 16, 218, 0x19}, {11, 17, 196, 0x19}, {12, 16, 179, 0x19},
      {11, 18, 191, 0x18}, {13, 16, 192, 0x18}, {12, 18, 179, 0x10},
      {13, 17, 196, 0x10}, {13, 18, 217, 0x10}, {12, 17, 66, 11},
  };
  for (const Cell &c : frame) {
    EXPECT_EQ(ShotChar(1, c.row, c.col), c.ch) << c.row << "," << c.col;
    EXPECT_EQ(ShotAttr(1, c.row, c.col), c.attr) << c.row << "," << c.col;
  }
  // The first frame (around 0) did not stay behind.
  EXPECT_EQ(ShotChar(1, 10, 14), 179);
  // The bottom edge of the first frame lay over this cell. It belongs to code 32 and must show
  // that code again.
  EXPECT_EQ(ShotChar(1, 11, 15), 32);
}

// ---- colour picker ----

class ColourPickerTest : public DialogTest {};

TEST_F(ColourPickerTest, KeysSelectAColour) {
  struct Case {
    const char *what;
    uint8_t start;
    std::vector<pc::Key> keys;
    uint8_t result;
  };
  // The foreground runs from 0 to 31 along a row and the background from 0 to 7 down the rows.
  // Each wraps by itself: Right from 0x8F, 31 on 0, gives 0 on 0, and Left from 0x20, 0 on 2,
  // gives 31 on 2 = 0xAF. Right from 15 on 1 goes to 16 on 1, which is 0x90. Space chooses here
  // too, while other typed keys do nothing.
  const Case cases[] = {
      {"a blinking start is found again", 0x8E, {kEnterKey}, 0x8E},
      {"Right moves the foreground", 0x1E, {Ext(scan::Right), kEnterKey}, 0x1F},
      {"Right from 15 reaches the blinking half", 0x1F, {Ext(scan::Right), kSpaceKey}, 0x90},
      {"Right from 31 wraps", 0x8F, {Ext(scan::Right), kEnterKey}, 0x00},
      {"Left from 0 wraps", 0x20, {Ext(scan::Left), kEnterKey}, 0xAF},
      {"Down moves the background", 0x0E, {Ext(scan::Down), kEnterKey}, 0x1E},
      {"Up from 0 wraps", 0x0E, {Ext(scan::Up), kEnterKey}, 0x7E},
      {"Home", 0x4E, {Ext(scan::Home), kEnterKey}, 0x00},
      {"End", 0x4E, {Ext(scan::End), kEnterKey}, 0xFF},
      {"Esc gives back the start", 0x4E, {Ext(scan::End), kEscKey}, 0x4E},
      {"typed keys are ignored", 0x4E, {Ch('a'), Ext(scan::F1), kEnterKey}, 0x4E},
  };
  for (const Case &c : cases) {
    Keys(c.keys);
    EXPECT_EQ(editor::ColourPicker(e, c.start), c.result) << c.what;
    EXPECT_TRUE(m.frontend->keys.empty()) << c.what;
    m.frontend->keys.clear();
  }
}

TEST_F(ColourPickerTest, GridShowsEveryColour) {
  FillWorkPage();
  Keys({kEnterKey});
  editor::ColourPicker(e, 0x8E);  // foreground 30 on background 0
  EXPECT_TRUE(WorkPageUnchanged());
  EXPECT_EQ(ShotText(0, 8, 24, 15), "Select a color:");
  EXPECT_EQ(ShotChar(0, 14, 20), 254);
  // A colour stands at row 10 + background and column 15 + foreground. Row 14, column 20 is 5 on 4
  // = 0x45, and the last cell, row 17, column 46, is 31 on 7 = 0xFF.
  EXPECT_EQ(ShotAttr(0, 14, 20), 0x45);
  EXPECT_EQ(ShotAttr(0, 17, 46), 0xFF);
  EXPECT_EQ(ShotAttr(0, 15, 40), 0xD9);  // 25 on 5
  // The frame sits around (30, 0): row 10, column 45.
  EXPECT_EQ(ShotChar(0, 9, 44), 218);
  EXPECT_EQ(ShotChar(0, 11, 46), 217);
  // The cell inside the frame keeps its own colour, blinking included.
  EXPECT_EQ(ShotAttr(0, 10, 45), 0x8E);
}

}  // namespace
