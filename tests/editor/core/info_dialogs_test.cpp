/*
 * Drives the Board Info and World Info dialogs with queued keys and checks both the screens they
 * draw and the editor state they leave behind. A test sets up the editor `e`, queues keys with
 * Keys(), then calls the dialog, which runs until an Esc closes it. The screen is captured once
 * per key, before that key takes effect, so shot n shows the result of the first n keys and shot
 * -1 is the last screen before the closing Esc. Keys must therefore be queued before the call, and
 * adding a key to a sequence shifts the shot numbers after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "editor/core/info_dialogs.h"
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

const pc::Key kDown = Ext(scan::Down), kUp = Ext(scan::Up), kDel = Ext(scan::Del),
              kLeft = Ext(scan::Left), kRight = Ext(scan::Right);

// The parentheses pick the vector's count-and-value constructor, so Repeat(kDel, 3) is three Del
// keys. n must not be negative, as the cast would turn it into a huge size.
std::vector<pc::Key> Repeat(pc::Key k, int n) {
  return std::vector<pc::Key>(static_cast<size_t>(n), k);
}
// Makes one key per character and adds no Enter, so a test has to append the key that accepts or
// abandons the field.
std::vector<pc::Key> Typed(const std::string &s) {
  std::vector<pc::Key> keys;
  for (char c : s) keys.push_back(Ch(c));
  return keys;
}
// Concatenates the parts in order, which lets literal key lists be mixed with the results of
// Repeat and Typed in one expression.
std::vector<pc::Key> Join(std::initializer_list<std::vector<pc::Key>> parts) {
  std::vector<pc::Key> all;
  for (const auto &p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// GoogleTest builds a new fixture for each TEST_F, so changes to `e` don't reach other tests. They
// do carry over between the cases of a loop inside one test.
class InfoDialogTest : public DialogTest {
 protected:
  // Boards 0 to 4 exist and board 1 is current, which is why the Board Info tests look for the
  // edited title in boardTitles[1]. The pickers depend on these numbers too: End lands on board 4.
  InfoDialogTest() {
    e.boardTotal = 5;
    for (int k = 0; k < e.boardTotal; ++k) {
      e.boardTitles[k] = "Board " + std::to_string(k);
      e.boardSizes[k] = 2000;
    }
    e.currentBoardIndex = 1;
  }
};

// ---- Board Info ----

class BoardInfo : public InfoDialogTest {};

TEST_F(BoardInfo, RowsShowTheBoardsSettings) {
  e.boardTitles[1] = std::string(40, 't');
  e.boardTitles[3] = "The Cave";
  e.board.maxShots = 12;
  e.board.isDark = 1;
  // The order is north, south, west, east. Here 3 makes the south row show board 3's title, 2
  // makes the west row show "Board 2", and 0 means no exit rather than board 0.
  e.board.exits = {0, 3, 2, 0};
  e.board.reenterWhenZapped = 0;
  e.board.timeLimit = 300;
  // Puts known content on the work page beforehand, so the check after the dialog can tell whether
  // any of it was altered.
  FillWorkPage();
  Keys({kEscKey});
  editor::BoardInfoDialog(e);
  EXPECT_TRUE(WorkPageUnchanged());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(ShotText(0, 8, 26, 10), "Board Info");
  // Attributes hold the background in the high four bits and the foreground in the low four: 0x1F
  // is bright white on blue, and 0x1B, also written as 27 below, is light cyan on blue.
  EXPECT_EQ(ShotAttr(0, 8, 26), 0x1F);
  // 218 and 217 are the top left and bottom right corners of a single-line box, so these two
  // checks pin the frame to rows 7 to 19 and columns 3 to 57.
  EXPECT_EQ(ShotChar(0, 7, 3), 218);
  EXPECT_EQ(ShotChar(0, 19, 57), 217);
  // The first 28 characters, with "..." at column 53 inside the box.
  EXPECT_EQ(ShotText(0, 10, 7, 49), "Board Title:         " + std::string(25, 't') + "...");
  EXPECT_EQ(ShotText(0, 11, 7, 24), "Max Shots:           12 ");
  EXPECT_EQ(ShotText(0, 12, 7, 25), "Board Is Dark:       Yes ");
  EXPECT_EQ(ShotText(0, 13, 7, 32), "Board To North:      (No Board) ");
  EXPECT_EQ(ShotText(0, 14, 7, 30), "Board To South:      The Cave ");
  EXPECT_EQ(ShotText(0, 15, 7, 29), "Board To West:       Board 2 ");
  EXPECT_EQ(ShotText(0, 17, 7, 24), "ReEnter Upon Injury: No ");
  EXPECT_EQ(ShotText(0, 18, 7, 25), "Time Limit:          300 ");
  EXPECT_EQ(ShotAttr(0, 14, 7), 0x1B);
  EXPECT_EQ(ShotAttr(0, 14, 28), 0x1B);
  // Character 16 is the right-pointing arrow that marks the selected row; the dialog opens with it
  // on the first row.
  EXPECT_EQ(ShotChar(0, 10, 5), 16);
  EXPECT_EQ(ShotAttr(0, 10, 5), 27);
}

TEST_F(BoardInfo, ShortTitlesHaveNoEllipsis) {
  // 28 characters is the longest title shown whole. It fills columns 28 to 55, and the extra blank
  // expected at column 56 proves that nothing follows it.
  e.boardTitles[1] = std::string(28, 'a');
  Keys({kEscKey});
  editor::BoardInfoDialog(e);
  EXPECT_EQ(ShotText(0, 10, 28, 29), std::string(28, 'a') + " ");
}

TEST_F(BoardInfo, ArrowFollowsTheSelection) {
  struct Case {
    std::vector<pc::Key> keys;
    int row;
  };
  // The nine rows lie at screen rows 10 to 18. Up on the first and Down on the last stay put
  // instead of wrapping, and keys without a meaning here leave the selection alone.
  const Case cases[] = {
      {{kDown}, 11},
      {{kDown, kDown, kUp}, 11},
      {{kUp}, 10},
      {{Ext(scan::End)}, 18},
      {{Ext(scan::PgDn), kDown}, 18},
      {{Ext(scan::End), Ext(scan::Home)}, 10},
      {{Ext(scan::End), Ext(scan::PgUp)}, 10},
      {{Ch('x'), Ext(scan::F1)}, 10},
  };
  for (const Case &c : cases) {
    shots.clear();
    Keys(c.keys);
    Keys({kEscKey});
    editor::BoardInfoDialog(e);
    // Every row is checked, not just the expected one, so an arrow left behind at an earlier
    // position would fail as well.
    for (int row = 10; row <= 18; ++row)
      EXPECT_EQ(ShotChar(-1, row, 5), row == c.row ? 16 : ' ') << row;
  }
}

TEST_F(BoardInfo, ValuesAreChanged) {
  struct Case {
    const char *what;
    std::vector<pc::Key> keys;
    std::function<void(editor::Editor &)> before;
    std::function<void(const editor::Editor &)> check;
  };
  using E = editor::Editor;
  // Keys start from the top row, so the number of Downs selects the setting. A number field opens
  // with the cursor before the first digit and inserts: typing 12 into 500 gives 12500, and Del
  // removes digits from the front. Limits apply on Enter, so 999 is stored as 255. The yes/no rows
  // treat any nonzero value as yes, hence 7 toggles to 0.
  const Case cases[] = {
      {"Max Shots above 255 is 255",
       Join({{kDown, kEnterKey}, Repeat(kDel, 3), Typed("999"), {kEnterKey}}),
       [](E &e) { e.board.maxShots = 255; }, [](const E &e) { EXPECT_EQ(e.board.maxShots, 255); }},
      {"Max Shots takes digits only",
       Join({{kDown, kSpaceKey}, Repeat(kDel, 3), Typed("4x2"), {kEnterKey}}),
       [](E &e) { e.board.maxShots = 255; }, [](const E &e) { EXPECT_EQ(e.board.maxShots, 42); }},
      {"Max Shots keeps its value on Esc",
       Join({{kDown, kEnterKey}, Repeat(kDel, 3), Typed("7"), {kEscKey}}),
       [](E &e) { e.board.maxShots = 30; }, [](const E &e) { EXPECT_EQ(e.board.maxShots, 30); }},
      {"Max Shots emptied is 0", Join({{kDown, kEnterKey}, Repeat(kDel, 3), {kEnterKey}}),
       [](E &e) { e.board.maxShots = 30; }, [](const E &e) { EXPECT_EQ(e.board.maxShots, 0); }},
      {"Time Limit above 32767 is 32767",
       Join({{Ext(scan::End), kEnterKey, kDel}, Typed("99999"), {kEnterKey}}),
       [](E &e) { e.board.timeLimit = 0; },
       [](const E &e) { EXPECT_EQ(e.board.timeLimit, 32767); }},
      {"Time Limit at most 5 digits", Join({{Ext(scan::End), kEnterKey}, Typed("12"), {kEnterKey}}),
       [](E &e) { e.board.timeLimit = 500; },
       [](const E &e) { EXPECT_EQ(e.board.timeLimit, 12500); }},
      {"Time Limit keeps its value on Esc",
       Join({{Ext(scan::End), kEnterKey}, Typed("1"), {kEscKey}}),
       [](E &e) { e.board.timeLimit = 500; },
       [](const E &e) { EXPECT_EQ(e.board.timeLimit, 500); }},
      {"dark toggles",
       {kDown, kDown, kEnterKey},
       [](E &e) { e.board.isDark = 0; },
       [](const E &e) { EXPECT_EQ(e.board.isDark, 1); }},
      {"dark toggles back to 0",
       {kDown, kDown, kEnterKey},
       [](E &e) { e.board.isDark = 7; },
       [](const E &e) { EXPECT_EQ(e.board.isDark, 0); }},
      {"re-enter toggles twice",
       {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kEnterKey, kEnterKey},
       [](E &e) { e.board.reenterWhenZapped = 0; },
       [](const E &e) { EXPECT_EQ(e.board.reenterWhenZapped, 0); }},
      {"north exit from the picker",
       {kDown, kDown, kDown, kEnterKey, kDown, kDown, kDown, kEnterKey},
       [](E &e) {
         // Entry numbers in the picker equal board numbers, with entry 0 standing for no exit.
         // Three Downs from entry 0 therefore store 3.
         e.board.exits = {0, 0, 0, 0};
       },
       [](const E &e) { EXPECT_EQ(e.board.exits[0], 3); }},
      {"east exit back to none",
       Join({Repeat(kDown, 6), {kEnterKey}, {Ext(scan::Home), kEnterKey}}),
       [](E &e) {
         // Home goes to entry 0 wherever the picker opened, so the result does not depend on the
         // old exit 4.
         e.board.exits = {0, 0, 0, 4};
       },
       [](const E &e) { EXPECT_EQ(e.board.exits[3], 0); }},
      {"the picker left with Esc keeps the exit",
       Join({Repeat(kDown, 4), {kEnterKey, kDown, kEscKey}}),
       [](E &e) {
         // Four Downs reach the south row, which is exits[1]. Down moves off the current entry
         // before Esc, so a picker that stored its selection on Esc would be caught.
         e.board.exits = {0, 2, 0, 0};
       },
       [](const E &e) { EXPECT_EQ(e.board.exits[1], 2); }},
  };
  for (const Case &c : cases) {
    c.before(e);
    Keys(c.keys);
    // This Esc closes the dialog itself. Cases that end in Esc have already spent theirs on the
    // field or picker.
    Keys({kEscKey});
    editor::BoardInfoDialog(e);
    c.check(e);
    // An empty queue shows that the case used exactly the keys it was given. Leftovers are cleared
    // next so they can't be fed to the following case.
    EXPECT_TRUE(m.frontend->keys.empty()) << c.what;
    m.frontend->keys.clear();
  }
}

TEST_F(BoardInfo, ChosenExitShowsItsTitleWhenReopened) {
  e.boardTitles[3] = "The Cave";
  Keys({kDown, kDown, kDown, kEnterKey, kDown, kDown, kDown, kEnterKey, kEscKey});
  editor::BoardInfoDialog(e);
  // Shots: 0-3 the dialog, 4-7 the picker, 8 the dialog again.
  ASSERT_EQ(shots.size(), 9u);
  // The dialog writes "(No Board)" and the picker "(No board)", so the two expected strings differ
  // on purpose in the case of one letter.
  EXPECT_EQ(ShotText(3, 13, 28, 10), "(No Board)");
  EXPECT_EQ(ShotText(4, 13, 10, 14), "    (No board)");
  EXPECT_EQ(ShotText(8, 13, 28, 9), "The Cave ");
  EXPECT_EQ(ShotChar(8, 13, 5), 16);  // the selection stays on the row
}

TEST_F(BoardInfo, TitleFieldTakesAtMost34Characters) {
  e.boardTitles[1] = "Old";
  // Three Dels empty "Old", then only 34 of the 40 typed characters are kept. That is more than
  // the 28 the dialog's row can show, so an accepted title may still appear shortened.
  Keys(Join({{kEnterKey}, Repeat(kDel, 3), Typed(std::string(40, 'x')), {kEnterKey, kEscKey}}));
  editor::BoardInfoDialog(e);
  EXPECT_EQ(e.boardTitles[1], std::string(34, 'x'));
  // The title box with the field.
  EXPECT_EQ(ShotText(1, 11, 25, 12), "Board Title:");
  EXPECT_EQ(ShotChar(1, 10, 10), 218);
  EXPECT_EQ(ShotChar(1, 12, 12), 218);
  EXPECT_EQ(ShotText(1, 13, 14, 5), "Old  ");
  // Shot 4 follows Enter and three Dels, so the field must be blank before any typing.
  EXPECT_EQ(ShotText(4, 13, 14, 5), "     ");

  // The first Esc abandons the field and the second closes the dialog; the title from the run
  // above must survive.
  Keys(Join({{kEnterKey}, Typed("abc"), {kEscKey, kEscKey}}));
  editor::BoardInfoDialog(e);
  EXPECT_EQ(e.boardTitles[1], std::string(34, 'x'));
}

// ---- World Info ----

class WorldInfo : public InfoDialogTest {};

TEST_F(WorldInfo, RowsShowTheHeader) {
  editor::WorldHeader &h = e.header;
  h.worldName = "CASTLE";
  h.startBoard = 2;
  h.fontFileName = "";
  h.keys = {1, 0, 9, 0, 0, 0, 0};  // any nonzero byte is a key held
  h.flags[0] = "OPEN";
  h.flags[9] = "LAST";
  h.ammo = -5;
  h.gems = 0;
  h.health = 100;
  h.energizerTicks = 75;
  h.boardTime = 12;
  h.playedFlag = 1;
  FillWorkPage();
  Keys({kEscKey});
  editor::WorldInfoDialog(e);
  EXPECT_TRUE(WorkPageUnchanged());
  // 0xB4 and 0xC3 are the frame pieces on either side of the title. The space after \xB4 also ends
  // the hex escape, which would otherwise swallow a following hex digit.
  EXPECT_EQ(ShotText(0, 1, 24, 14), "\xB4 World Info \xC3");
  EXPECT_EQ(ShotAttr(0, 1, 24), 0x19);
  EXPECT_EQ(ShotAttr(0, 1, 26), 0x1F);
  EXPECT_EQ(ShotChar(0, 1, 1), 218);
  EXPECT_EQ(ShotChar(0, 25, 60), 217);
  // Labels start at column 5 and are padded to 17 characters, so values start at column 22. The
  // trailing blank in a string checks that the value ends there. "Keys" has only its label here,
  // since its glyphs are checked cell by cell below.
  const std::vector<std::string> rows = {
      "World Name:      CASTLE ", "Starting Board:  Board 2 ", "Font File:       (None) ",
      "Keys:            ",        "Flag 1:          OPEN ",    "Flag 2:           ",
      "Flag 10:         LAST ",   "Ammo:            -5 ",      "Gems:            0 ",
      "Health:          100 ",    "Torches:         0 ",       "Score:           0 ",
      "Torch Cycles:    0 ",      "Energize Cycles: 75 ",      "Time Passed:     12 ",
      "Savegame:        Yes ",
  };
  // Flag n is on row n + 5. Rows 8 to 14, flags 3 to 9, are left out, so the list jumps from 7 to
  // 15.
  const int rowNumbers[] = {2, 3, 4, 5, 6, 7, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(ShotText(0, rowNumbers[i], 5, static_cast<int>(rows[i].size())), rows[i]);
  EXPECT_EQ(ShotAttr(0, 16, 5), 0x1B);
  EXPECT_EQ(ShotAttr(0, 16, 22), 0x1B);
  // Keys 1 and 3: glyphs in colours 9 and 11.
  EXPECT_EQ(ShotChar(0, 5, 22), 12);
  EXPECT_EQ(ShotAttr(0, 5, 22), 0x19);
  EXPECT_EQ(ShotChar(0, 5, 23), ' ');
  EXPECT_EQ(ShotChar(0, 5, 24), 12);
  EXPECT_EQ(ShotAttr(0, 5, 24), 0x1B);
  EXPECT_EQ(ShotChar(0, 2, 3), 16);
  EXPECT_EQ(ShotAttr(0, 2, 3), 27);
}

TEST_F(WorldInfo, KeyCursorIsHighlightedOnTheKeysRow) {
  e.header.keys = {1, 1, 1, 1, 1, 1, 1};
  // Shot 4 is the first with the keys row selected. Its highlight is on key 1, so the Right
  // pressed on the first row did not move the key cursor. The next keys take it to 2, 3 and back
  // to 2.
  Keys({kRight, kDown, kDown, kDown, kRight, kRight, kLeft, kEscKey});
  editor::WorldInfoDialog(e);
  // Right on another row does nothing; on the keys row the cursor moves.
  EXPECT_EQ(ShotAttr(2, 5, 22), 0x19);  // row 2 selected: no highlight
  EXPECT_EQ(ShotAttr(4, 5, 22), 0x39);
  EXPECT_EQ(ShotAttr(5, 5, 23), 0x3A);
  EXPECT_EQ(ShotAttr(5, 5, 22), 0x19);
  EXPECT_EQ(ShotAttr(6, 5, 24), 0x3B);
  EXPECT_EQ(ShotAttr(7, 5, 23), 0x3A);
  // Key n is at column 21 + n with attribute 0x18 + n: column 22 gives 0x19 and column 28 gives
  // 0x1F. The cursor changes only the background, so key 2 turns from 0x1A to 0x3A.
  for (int col = 22; col <= 28; ++col)
    EXPECT_EQ(ShotAttr(7, 5, col), col == 23 ? 0x3A : 0x10 + 8 + col - 21);
}

TEST_F(WorldInfo, ValuesAreChanged) {
  using E = editor::Editor;
  struct Case {
    const char *what;
    std::vector<pc::Key> keys;
    std::function<void(E &)> before;
    std::function<void(const E &)> check;
  };
  // The rows start at screen row 2 and Ammo is on row 16, hence 14 Downs. A row inserted above it
  // changes this count and the other Repeat(kDown, n) counts below.
  const std::vector<pc::Key> toAmmo = Repeat(kDown, 14);
  // Numbers are signed and held to -32768 to 32767 on Enter, and reading stops at a minus that
  // isn't in front, so "12-3" gives 12. In the Health case End moves behind the last digit,
  // turning 100 into 1000. The starting board picker opens on the current board: two Downs from 1
  // give 3.
  const Case cases[] = {
      {"Ammo takes a minus", Join({toAmmo, {kEnterKey, kDel}, Typed("-5"), {kEnterKey}}),
       [](E &e) { e.header.ammo = 0; }, [](const E &e) { EXPECT_EQ(e.header.ammo, -5); }},
      {"Ammo above 32767 is 32767", Join({toAmmo, {kEnterKey, kDel}, Typed("40000"), {kEnterKey}}),
       [](E &e) { e.header.ammo = 0; }, [](const E &e) { EXPECT_EQ(e.header.ammo, 32767); }},
      {"Ammo below -32768 is -32768",
       Join({toAmmo, {kEnterKey, kDel}, Typed("-40000"), {kEnterKey}}),
       [](E &e) { e.header.ammo = 0; }, [](const E &e) { EXPECT_EQ(e.header.ammo, -32768); }},
      {"a number stops at a misplaced minus",
       Join({toAmmo, {kEnterKey, kDel}, Typed("12-3"), {kEnterKey}}),
       [](E &e) { e.header.ammo = 0; }, [](const E &e) { EXPECT_EQ(e.header.ammo, 12); }},
      {"Ammo keeps its value on Esc", Join({toAmmo, {kEnterKey, kDel}, Typed("9"), {kEscKey}}),
       [](E &e) { e.header.ammo = 44; }, [](const E &e) { EXPECT_EQ(e.header.ammo, 44); }},
      {"Time Passed is the last number",
       Join({Repeat(kDown, 21), {kEnterKey}, Repeat(kDel, 3), Typed("7"), {kEnterKey}}),
       [](E &e) { e.header.boardTime = 100; },
       [](const E &e) { EXPECT_EQ(e.header.boardTime, 7); }},
      {"Health", Join({Repeat(kDown, 16), {kEnterKey, Ext(scan::End)}, Typed("0"), {kEnterKey}}),
       [](E &e) { e.header.health = 100; }, [](const E &e) { EXPECT_EQ(e.header.health, 1000); }},
      {"Energize Cycles", Join({Repeat(kDown, 20), {kEnterKey, kDel}, Typed("-1"), {kEnterKey}}),
       [](E &e) { e.header.energizerTicks = 0; },
       [](const E &e) { EXPECT_EQ(e.header.energizerTicks, -1); }},
      {"world name at most 20 characters",
       Join({{kEnterKey}, Repeat(kDel, 8), Typed(std::string(25, 'w')), {kEnterKey}}),
       [](E &e) { e.header.worldName = "UNTITLED"; },
       [](const E &e) { EXPECT_EQ(e.header.worldName, std::string(20, 'w')); }},
      {"world name kept on Esc", Join({{kEnterKey}, Typed("X"), {kEscKey}}),
       [](E &e) { e.header.worldName = "UNTITLED"; },
       [](const E &e) { EXPECT_EQ(e.header.worldName, "UNTITLED"); }},
      {"flag 3", Join({Repeat(kDown, 6), {kEnterKey}, Typed("SECRET"), {kEnterKey}}),
       [](E &e) { e.header.flags[2] = ""; },
       [](const E &e) { EXPECT_EQ(e.header.flags[2], "SECRET"); }},
      {"flag 10 kept on Esc", Join({Repeat(kDown, 13), {kEnterKey}, Typed("X"), {kEscKey}}),
       [](E &e) { e.header.flags[9] = "DOOR"; },
       [](const E &e) { EXPECT_EQ(e.header.flags[9], "DOOR"); }},
      {"key 3 toggles on",
       {kDown, kDown, kDown, kRight, kRight, kEnterKey},
       [](E &e) { e.header.keys = {}; },
       [](const E &e) {
         // The parentheses around the array are required: the preprocessor would otherwise split
         // the macro's arguments at the commas inside the braces.
         EXPECT_EQ(e.header.keys, (std::array<uint8_t, 7>{0, 0, 1, 0, 0, 0, 0}));
       }},
      {"a held key of any value toggles off, the cursor stops at 7",
       Join({{kDown, kDown, kDown}, Repeat(kRight, 9), {kSpaceKey}}),
       [](E &e) { e.header.keys = {0, 0, 0, 0, 0, 0, 200}; },
       [](const E &e) { EXPECT_EQ(e.header.keys[6], 0); }},
      {"the key cursor stops at 1",
       {kDown, kDown, kDown, kLeft, kEnterKey},
       [](E &e) { e.header.keys = {}; },
       [](const E &e) { EXPECT_EQ(e.header.keys[0], 1); }},
      {"Right on another row leaves the key cursor",
       {kRight, kRight, kDown, kDown, kDown, kEnterKey},
       [](E &e) { e.header.keys = {}; },
       [](const E &e) { EXPECT_EQ(e.header.keys[0], 1); }},
      {"savegame toggles",
       {Ext(scan::End), kEnterKey},
       [](E &e) { e.header.playedFlag = 0; },
       [](const E &e) { EXPECT_EQ(e.header.playedFlag, 1); }},
      {"starting board from the picker",
       {kDown, kEnterKey, kDown, kDown, kEnterKey},
       [](E &e) { e.header.startBoard = 1; },
       [](const E &e) { EXPECT_EQ(e.header.startBoard, 3); }},
      {"starting board kept on Esc",
       {kDown, kEnterKey, kDown, kEscKey},
       [](E &e) { e.header.startBoard = 1; },
       [](const E &e) { EXPECT_EQ(e.header.startBoard, 1); }},
  };
  // Each call starts again on the first row with the key cursor on key 1. The "stops at 1" case
  // relies on this, as the case before it leaves the cursor on key 7.
  for (const Case &c : cases) {
    c.before(e);
    Keys(c.keys);
    Keys({kEscKey});
    editor::WorldInfoDialog(e);
    c.check(e);
    EXPECT_TRUE(m.frontend->keys.empty()) << c.what;
    m.frontend->keys.clear();
  }
}

TEST_F(WorldInfo, SelectionRunsOverAllRows) {
  struct Case {
    std::vector<pc::Key> keys;
    int row;
  };
  // World Info has 23 rows, on screen rows 2 to 24, and like Board Info it stops at both ends
  // instead of wrapping.
  const Case cases[] = {
      {{kUp}, 2},
      {{Ext(scan::End)}, 24},
      {{Ext(scan::PgDn), kDown}, 24},
      {{Ext(scan::End), kUp}, 23},
      {{Ext(scan::End), Ext(scan::PgUp)}, 2},
      {{Ext(scan::End), Ext(scan::Home)}, 2},
  };
  for (const Case &c : cases) {
    shots.clear();
    Keys(c.keys);
    Keys({kEscKey});
    editor::WorldInfoDialog(e);
    for (int row = 2; row <= 24; ++row)
      EXPECT_EQ(ShotChar(-1, row, 3), row == c.row ? 16 : ' ') << row;
  }
}

TEST_F(WorldInfo, StartingBoardTitleIsShownAfterTheChoice) {
  e.boardTitles[3] = "Dungeon";
  e.header.startBoard = 0;
  // End selects the last board, 4, and Up goes to 3, so the choice differs from both the old value
  // and the end of the list.
  Keys({kDown, kEnterKey, Ext(scan::End), kUp, kEnterKey, kEscKey});
  editor::WorldInfoDialog(e);
  EXPECT_EQ(e.header.startBoard, 3);
  EXPECT_EQ(ShotText(-1, 3, 22, 8), "Dungeon ");
  EXPECT_EQ(ShotChar(-1, 3, 3), 16);
}

TEST_F(WorldInfo, FontPickerLeftWithEscGoesBackToTheStandardFont) {
  Write("FANCY.COM", std::vector<uint8_t>(pc::Font::kProgramBytes, 1));
  e.header.fontFileName = "FANCY.COM";
  // The two fonts get different fill bytes, so the comparison at the end can only hold if the
  // standard font was really copied over the current one.
  e.standardFont.fill(0x55);
  e.font.fill(0x11);
  // The first Esc leaves the file picker and the second the dialog. Unlike the board pickers,
  // where Esc keeps the old value, Esc here clears the font name.
  Keys({kDown, kDown, kEnterKey, kEscKey, kEscKey});
  editor::WorldInfoDialog(e);
  EXPECT_EQ(e.header.fontFileName, "");
  EXPECT_EQ(e.font, e.standardFont);
  EXPECT_EQ(ShotText(2, 4, 22, 10), "FANCY.COM ");
  EXPECT_EQ(ShotText(3, 13, 10, 12), "FANCY.COM   ");  // the file picker
  EXPECT_EQ(ShotText(-1, 4, 22, 7), "(None) ");
}

TEST_F(WorldInfo, UnreadableFontProgramLeavesTheFontAlone) {
  Write("FANCY.COM", std::vector<uint8_t>(pc::Font::kProgramBytes, 1));
  // Only reads fail; 0 lets other operations go ahead, so the picker can still list the file and
  // the error comes when it is loaded.
  m->dos.fault = [](const std::string &op, const std::string &) {
    return op == "read" ? pc::doserr::AccessDenied : 0;
  };
  e.header.fontFileName = "OLD.COM";
  e.font.fill(0x11);
  // The picker, Enter on the file, a key for the message, Esc.
  Keys({kDown, kDown, kEnterKey, kEnterKey, kEnterKey, kEscKey});
  editor::WorldInfoDialog(e);
  // This also guards the message step. If no message took the third Enter, that key would reopen
  // the picker from the Font File row, and the Esc after it would clear the name.
  EXPECT_EQ(e.header.fontFileName, "OLD.COM");
  // ASSERT stops at the first wrong byte, where EXPECT would report every one of them.
  for (uint8_t b : e.font) ASSERT_EQ(b, 0x11);
  EXPECT_TRUE(m.frontend->keys.empty());
}

}  // namespace
