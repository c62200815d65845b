#include <string>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/stat_editor.h"
#include "editor/dialogs/screen.h"
#include "tests/editor/core/board_cases.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using namespace common;
using editor_test::EditorTest;

constexpr int kX = 12, kY = 8;

class StatEditorTest : public EditorTest {
 protected:
  StatEditorTest() { editor_test::ResetBoard(e); }

  // Puts a stat of this element at (12, 8); returns its slot.
  int Place(uint8_t element, uint8_t p1 = 0, uint8_t p2 = 0, uint8_t p3 = 0,
            const std::string &program = "") {
    editor::StatBytes s = editor_test::MakeStat(kX, kY, 1, program);
    s[editor::stat::P1] = p1;
    s[editor::stat::P2] = p2;
    s[editor::stat::P3] = p3;
    return slot_ = editor_test::PutStat(e, kX, kY, element, 0x0E, s);
  }
  const editor::StatBytes &Stat() const { return e.board.statSlots[slot_]; }

  // Runs the dialog with these keys and then Esc; returns the visible rows
  // of the given dialog row each time a key was about to be read.
  std::vector<std::string> Run(const std::vector<pc::Key> &keys, int row = 7) {
    std::vector<std::string> seen;
    m.frontend->beforeKey = [&, row](pc::Machine &) {
      seen.push_back(Trimmed(Row(row, editor::kVisiblePage).substr(14, 35)));
    };
    for (const pc::Key &k : keys) m.frontend->keys.push_back(k);
    m.Key(27);
    editor::StatEditor(e, kX, kY);
    m.frontend->beforeKey = nullptr;
    return seen;
  }
  static std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
    return s;
  }
  static std::vector<pc::Key> Repeat(pc::Key k, int n) { return std::vector<pc::Key>(n, k); }
  static constexpr pc::Key kEnter{13, 0};
  static constexpr pc::Key kDown{0, pc::scan::Down};
  int slot_ = 0;
};

TEST_F(StatEditorTest, CellWithoutAStatOpensNothing) {
  e.board.elementMap[editor::CellIndex(kX, kY)] = kNormal;
  editor::StatEditor(e, kX, kY);  // would wait for a key that never comes
  SUCCEED();
}

TEST_F(StatEditorTest, CountsOfNineShowOneToNineAndWrap) {
  Place(kRuffian);
  const auto seen = Run(Repeat(kEnter, 9));
  ASSERT_EQ(seen.size(), 10u);
  EXPECT_EQ(seen[0], "Intelligence: 1");
  EXPECT_EQ(seen[8], "Intelligence: 9");
  EXPECT_EQ(seen[9], "Intelligence: 1");
  EXPECT_EQ(Stat()[editor::stat::P1], 0);
  Run(Repeat(kEnter, 8));
  EXPECT_EQ(Stat()[editor::stat::P1], 8);
}

TEST_F(StatEditorTest, BombFuseRunsZeroToNine) {
  Place(kBomb);
  const auto seen = Run(Repeat(kEnter, 10));
  EXPECT_EQ(seen[0], "Fuse length (0 = Normal bomb): 0");
  EXPECT_EQ(seen[9], "Fuse length (0 = Normal bomb): 9");
  EXPECT_EQ(seen[10], "Fuse length (0 = Normal bomb): 0");
}

// The firing type lives in p2's top bit when stored, apart while open.
TEST_F(StatEditorTest, FiringTypeIsKeptApartWhileOpen) {
  Place(kSpinningGun, 2, 131, 0);
  EXPECT_EQ(Run({}, 8), std::vector<std::string>{"Firing Rate: 4"});
  EXPECT_EQ(Stat()[editor::stat::P2], 131);
  EXPECT_EQ(Stat()[editor::stat::P3], 0);
  EXPECT_EQ(Run({}, 9), std::vector<std::string>{"Firing Type:Stars"});
  const auto seen = Run({kDown, kDown, kEnter}, 9);
  EXPECT_EQ(seen.back(), "Firing Type:Bullets");
  EXPECT_EQ(Stat()[editor::stat::P2], 3);
  EXPECT_EQ(Stat()[editor::stat::P3], 0);
  Run({kDown, kDown, kEnter});
  EXPECT_EQ(Stat()[editor::stat::P2], 131);
}

TEST_F(StatEditorTest, PassageShowsItsDestinationsTitle) {
  e.boardTotal = 3;
  e.boardTitles[2] = "Caves";
  Place(kPassage, 0, 0, 2);
  EXPECT_EQ(Run({}, 9), std::vector<std::string>{"Destination:Caves"});
  e.boardTitles[2] = std::string(34, 'x');
  const std::string shown = Run({}, 9).front();
  EXPECT_EQ(shown.size(), 48u - 14);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
}

TEST_F(StatEditorTest, ThingUnderCyclesEmptyWaterFakeOnly) {
  Place(kBear);
  const pc::Key toUnder[] = {kDown, kDown};  // p1, cycle, under
  std::vector<pc::Key> keys(std::begin(toUnder), std::end(toUnder));
  keys.insert(keys.end(), {kEnter, kEnter, kEnter});
  const auto seen = Run(keys, 11);
  EXPECT_EQ(seen[2], "Thing Under Object: Empty");
  EXPECT_EQ(seen[3], "Thing Under Object: Water");
  EXPECT_EQ(seen[4], "Thing Under Object: Fake Wall");
  EXPECT_EQ(seen[5], "Thing Under Object: Empty");
  e.board.statSlots[slot_][editor::stat::UnderElement] = kPassage;
  Run({kDown, kDown, kEnter});
  EXPECT_EQ(Stat()[editor::stat::UnderElement], kPassage);
}

TEST_F(StatEditorTest, DirectionStepsThroughItsCycle) {
  Place(kPusher);
  // Pusher rows: cycle, under, under colour, direction.
  std::vector<pc::Key> keys = {kDown, kDown, kDown};
  for (int i = 0; i < 9; ++i) keys.push_back(kEnter);
  const auto seen = Run(keys, 13);
  const std::vector<std::string> names = {"Idle",       "North",      "South",      "West",
                                          "East",       "North-West", "South-East", "North-East",
                                          "South-West", "Idle"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(seen[3 + i], "Direction: " + names[i]);
  editor::SetStatWord(e.board.statSlots[slot_], editor::stat::StepX, 2);
  EXPECT_EQ(Run({}, 13).front(), "Direction: Alternate");
  Run({kDown, kDown, kDown, kEnter});
  EXPECT_EQ(editor::StatWord(Stat(), editor::stat::StepX), 0);
  EXPECT_EQ(editor::StatWord(Stat(), editor::stat::StepY), 0);
}

TEST_F(StatEditorTest, RowsFollowTheElement) {
  Place(kObject, 'A', 0, 0, "@a\r");
  EXPECT_EQ(Run({}, 6).front(), "Edit Program");
  EXPECT_EQ(Run({}, 21).front(), "Position In Program: 0");
  EXPECT_EQ(Run({}, 13).front(), "Direction: Idle");
  editor_test::ResetBoard(e);
  Place(kLion);
  EXPECT_EQ(Run({}, 6).front(), "");
  EXPECT_EQ(Run({}, 13).front(), "");
  EXPECT_EQ(Run({}, 15).front(), "Advanced:");
  // An element without a layout of its own, carrying a program.
  editor_test::ResetBoard(e);
  Place(kNormal, 1, 2, 3, "@w\r");
  EXPECT_EQ(Run({}, 6).front(), "Edit Program");
  EXPECT_EQ(Run({}, 20).front(), "Parameter 3: 3");
}

// Every value stands one space after its label, a negative one included.
TEST_F(StatEditorTest, ValuesStandOneSpaceAfterTheirLabels) {
  const struct {
    int offset;
    int16_t value;
    int row;
    const char *shown;
  } cases[] = {
      {editor::stat::StepX, -1, 16, "X-Step: -1"},
      {editor::stat::StepY, 1, 17, "Y-Step: 1"},
      {editor::stat::Cycle, -3, 10, "Cycle: -3"},
      {editor::stat::ProgramPos, -1, 21, "Position In Program: -1"},
      {editor::stat::ProgramPos, 12, 21, "Position In Program: 12"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    editor_test::ResetBoard(e);
    Place(kObject, 'A', 0, 0, "@a\r");
    editor::SetStatWord(e.board.statSlots[slot_], c.offset, c.value);
    EXPECT_EQ(Run({}, c.row).front(), c.shown);
  }
}

// A character, a word or a board title follows the colon directly.
TEST_F(StatEditorTest, OtherValuesFollowTheirColons) {
  e.boardTotal = 2;
  e.boardTitles[1] = "Caves";
  const struct {
    uint8_t element, p1, p3;
    int row;
    const char *shown;
  } cases[] = {
      {kObject, 'A', 0, 7, "Character:A"},      {kNormal, 'B', 0, 7, "P1:B"},
      {kBullet, 0, 0, 7, "Fired By:Player"},    {kStar, 1, 0, 7, "Fired By:Enemy"},
      {kPassage, 0, 1, 9, "Destination:Caves"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    editor_test::ResetBoard(e);
    Place(c.element, c.p1, 0, c.p3);
    EXPECT_EQ(Run({}, c.row).front(), c.shown);
  }
}

// The marker stops at the first and last rows.
TEST_F(StatEditorTest, SelectionStopsAtBothEnds) {
  Place(kLion);
  std::vector<int> marked;
  m.frontend->beforeKey = [&](pc::Machine &) {
    for (int row = 6; row <= 21; ++row)
      if (CharAt(row, 13, editor::kVisiblePage) == 16) marked.push_back(row);
  };
  for (pc::Key k :
       std::vector<pc::Key>{{0, pc::scan::Up}, {0, pc::scan::End}, kDown, {0, pc::scan::Home}})
    m.frontend->keys.push_back(k);
  m.Key(27);
  editor::StatEditor(e, kX, kY);
  EXPECT_EQ(marked, (std::vector<int>{7, 7, 20, 20, 7}));
}

// The program editor edits the copy; once it is left the dialog closes with
// that copy, with no Esc of its own.
TEST_F(StatEditorTest, EditProgramClosesTheDialog) {
  Place(kScroll, 0, 0, 0, "Hi\r");
  m.Key(13);  // on "Edit Program"
  m.Type("Oh");
  m.Key(27);   // leaves the program editor
  m.Key('x');  // never read
  editor::StatEditor(e, kX, kY);
  EXPECT_EQ(m.frontend->keys.size(), 1u);
  const editor::StatBytes &s = Stat();
  EXPECT_EQ(std::string(s.begin() + editor::kStatRecordBytes, s.end()), "OhHi\r");
  EXPECT_EQ(editor::StatWord(s, editor::stat::ProgramLength), 5);
}

struct FieldCase {
  const char *what;
  uint8_t element;
  int downs;  // from the first row to the field's row
  std::string typed;
  int offset;
  bool word;
  int stored;
};

// Text fields: the typed number, clamped to what the field holds; Esc and
// a zero cycle keep the old value.
TEST_F(StatEditorTest, NumberFieldsClampWhatIsTyped) {
  // Lion rows: p1, cycle, under, colour, step x, step y, param 1..3.
  const FieldCase cases[] = {
      {"x-step too large", kLion, 4, "70000", editor::stat::StepX, true, 32767},
      {"x-step too small", kLion, 4, "-40000", editor::stat::StepX, true, -32768},
      {"y-step", kLion, 5, "-1", editor::stat::StepY, true, -1},
      {"parameter above a byte", kLion, 7, "999", editor::stat::P2, false, 255},
      {"cycle of zero is ignored", kLion, 1, "0", editor::stat::Cycle, true, 1},
      {"cycle", kLion, 1, "20", editor::stat::Cycle, true, 20},
      {"cycle too large", kLion, 1, "99999", editor::stat::Cycle, true, 32767},
  };
  for (const FieldCase &c : cases) {
    SCOPED_TRACE(c.what);
    editor_test::ResetBoard(e);
    Place(c.element);
    std::vector<pc::Key> keys = Repeat(kDown, c.downs);
    keys.push_back(kEnter);
    // Clear the preset, then type.
    keys.push_back({0, pc::scan::End});
    for (int i = 0; i < 6; ++i) keys.push_back({8, 0});
    for (char ch : c.typed) keys.push_back({static_cast<uint8_t>(ch), 0});
    keys.push_back(kEnter);
    Run(keys);
    const int stored = c.word ? editor::StatWord(Stat(), c.offset) : Stat()[c.offset];
    EXPECT_EQ(stored, c.stored);
  }
  editor_test::ResetBoard(e);
  Place(kLion);
  Run({kDown, kDown, kDown, kDown, kEnter, {'5', 0}, {27, 0}});
  EXPECT_EQ(editor::StatWord(Stat(), editor::stat::StepX), 0);
}

}  // namespace
