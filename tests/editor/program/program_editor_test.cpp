/*
 * Types keys into the program editor and compares the stat's text, the screen and the clipboard
 * with what they should be. Key strings are turned into a queue, an Escape is added, and the
 * editor runs until it has read that Escape; only then can a test look at the stat and at the last
 * frame, which stays on the visible page. Each such run also checks that the stat's record bytes
 * are untouched and that its length word matches the text. Import and export are tested on the
 * program text itself, without the editor's screen.
 */
#include "editor/program/program_editor.h"

#include <gtest/gtest.h>

#include <map>

#include "editor/dialogs/widgets.h"
#include "editor/program/colouring.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using editor::StatBytes;
namespace ink = editor::ink;
namespace stat = editor::stat;

// Keys written as text: plain characters, and {Name} for the others.
std::vector<pc::Key> Keys(const std::string &text) {
  // Extended keys carry character 0 and a scan code. Keys such as Enter or Ctrl+Z carry both.
  static const std::map<std::string, pc::Key> named = {
      {"Up", {0, pc::scan::Up}},
      {"Down", {0, pc::scan::Down}},
      {"Left", {0, pc::scan::Left}},
      {"Right", {0, pc::scan::Right}},
      {"Home", {0, pc::scan::Home}},
      {"End", {0, pc::scan::End}},
      {"PgUp", {0, pc::scan::PgUp}},
      {"PgDn", {0, pc::scan::PgDn}},
      {"Del", {0, pc::scan::Del}},
      {"Ins", {0, pc::scan::Ins}},
      {"F4", {0, pc::scan::F4}},
      {"F5", {0, pc::scan::F5}},
      {"F6", {0, pc::scan::F6}},
      {"F7", {0, pc::scan::F7}},
      {"F8", {0, pc::scan::F8}},
      {"F9", {0, pc::scan::F9}},
      {"F10", {0, pc::scan::F10}},
      {"F11", {0, 0x85}},
      {"AltX", {0, 45}},
      {"AltT", {0, 20}},
      {"Enter", {13, 0x1C}},
      {"Esc", {27, 0x01}},
      {"LBrace", {'{', 0}},
      {"RBrace", {'}', 0}},
      {"Bs", {8, 0x0E}},
      {"CtrlY", {25, 0x15}},
      {"Tab", {9, 0x0F}},
      {"CtrlA", {1, 0x1E}},
      {"CtrlZ", {26, 0x2C}},
      {"CtrlR", {18, 0x13}},
      {"E9", {0xE9, 0}},
      {"Paste", {0, pc::scan::Paste}},
      {"CtrlC", {3, 0x2E}},
      {"CtrlIns", {0, 0x92}},
  };
  std::vector<pc::Key> keys;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      // The cast keeps characters above 127 from turning negative.
      keys.push_back({static_cast<uint8_t>(text[i]), 0});
      continue;
    }
    const size_t close = text.find('}', i);
    std::string name = text.substr(i + 1, close - i - 1);
    int times = 1;
    // "{Del*10}" is split at the star into the name Del and the count 10.
    if (const size_t star = name.find('*'); star != std::string::npos) {
      times = std::stoi(name.substr(star + 1));
      name.resize(star);
    }
    // at() throws on a name that is not in the table, so a misspelt key fails the test instead of
    // being dropped.
    for (int n = 0; n < times; ++n) keys.push_back(named.at(name));
    // Leaves i on the closing brace, and the loop steps over it.
    i = close;
  }
  return keys;
}

// A stat whose record bytes are all distinct, so that a change to any of them
// shows.
StatBytes Stat(const std::string &program) {
  StatBytes s(editor::kStatRecordBytes);
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint8_t>(0xA0 + i);
  s.insert(s.end(), program.begin(), program.end());
  // The length is a signed 16-bit word, so a program here may have at most 32767 bytes.
  editor::SetStatWord(s, stat::ProgramLength, static_cast<int16_t>(program.size()));
  return s;
}

std::string Program(const StatBytes &s) {
  return std::string(s.begin() + editor::kStatRecordBytes, s.end());
}

// Gives n * (length + 1) bytes, as each line brings its own carriage return.
std::string Lines(int n, const std::string &line) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line + "\r";
  return s;
}

class ProgramEditorTest : public editor_test::EditorTest {
 protected:
  // Runs the editor on the keys and Escape; the stat text afterwards.
  StatBytes Edit(const std::string &program, const std::string &keys, bool *changed = nullptr) {
    StatBytes s = Stat(program);
    // Appended behind whatever is queued already, so a test can put keys or a pointer event in
    // front before it calls Edit.
    for (pc::Key k : Keys(keys)) m.frontend->keys.push_back(k);
    m.Key(27);
    const bool c = editor::EditProgram(e, s);
    if (changed) *changed = c;
    // The record is never touched but for the program length.
    const StatBytes before = Stat(program);
    for (int i = 0; i < editor::kStatRecordBytes; ++i) {
      // The program length is a word of two bytes, the only ones in the record that may change.
      if (i != stat::ProgramLength && i != stat::ProgramLength + 1) {
        EXPECT_EQ(s[size_t(i)], before[size_t(i)]) << "record byte " << i;
      }
    }
    // Holds for every run, so a test that wants a length without text behind it has to call the
    // editor directly.
    EXPECT_EQ(editor::StatWord(s, stat::ProgramLength), int(s.size()) - editor::kStatRecordBytes);
    return s;
  }
  // The last frame shown before Escape.
  std::string Shown(int row) const { return Row(row, editor::kVisiblePage); }
  uint8_t ShownAttr(int row, int col) const { return AttrAt(row, col, editor::kVisiblePage); }
  // Finds the cursor by its colour on row 13 and gives its column in the line, counted from 1:
  // screen column 10 is 1. Zero means that no cursor cell is shown.
  int CursorColumn() const {
    for (int col = 10; col <= 52; ++col)
      if (ShownAttr(13, col) == 0x30) return col - 9;
    return 0;
  }
};

struct EditCase {
  const char *name;
  std::string program;
  std::string keys;
  std::string expected;
};

// Sized around the line width of 42. k30 and k20 are too long together, so a join keeps 12
// characters of k20. k37 with a blank and four letters fills a line exactly, and k42 does so
// alone.
const std::string k30(30, 'a'), k20(20, 'b'), k37(37, 'q'), k42(42, 'w');

// Where the cursor ends up is shown by typing a letter after the keys. In UndoPutsTheCursorBack
// the undo moves the cursor from the line's start back to the end, so Y follows "abc". In
// WrapMovesLastWordAndTypesAfterIt the Z makes 43 characters, so "bbbb" moves to a new line and
// the Z goes in behind it.
const std::vector<EditCase> kEditCases = {
    {"NoProgramStaysEmpty", "", "", ""},
    {"OneReturnIsStoredEmpty", "\r", "", ""},
    {"UneditedKeepsMissingFinalReturn", "a\rb", "{Down}{End}{Home}", "a\rb"},
    {"EditAddsFinalReturn", "a\rb", "c", "ca\rb\r"},
    {"TypingIntoEmptyProgram", "", "#end", "#end\r"},
    {"InsertInMiddle", "abc\r", "{Right}XY", "aXYbc\r"},
    {"HighCharactersGoInWhole", "", "{E9}", "\xE9\r"},
    {"F6TypesThePickedCharacter", "abc\r", "{Right}{F6}#{Enter}", "a#bc\r"},
    {"F6ThenEscTypesNothing", "abc\r", "{Right}{F6}{Esc}", "abc\r"},
    {"UnusedKeysAreIgnored", "abc\r", "{F11}{AltX}{Tab}{CtrlA}", "abc\r"},
    {"CtrlYKeepsTheOnlyLine", "hello\r", "{CtrlY}", "hello\r"},
    {"CtrlYDeletesLine", "a\rb\rc\r", "{Down}{CtrlY}X", "a\rXc\r"},
    {"CtrlYOnLastLine", "a\rb\r", "{Down}{CtrlY}X", "Xa\r"},
    {"EnterSplits", "abcd\r", "{Right}{Right}{Enter}", "ab\rcd\r"},
    {"EnterAtEndOpensEmptyLine", "ab\r", "{End}{Enter}z", "ab\rz\r"},
    {"DelRemovesCharacter", "abc\r", "{Del}", "bc\r"},
    {"DelOnLastLineEnd", "abc\r", "{End}{Del}", "abc\r"},
    {"DelJoinsAndCuts", k30 + "\r" + k20 + "\r", "{End}{Del}", k30 + k20.substr(0, 12) + "\r"},
    {"BackspaceRemovesBefore", "abc\r", "{End}{Bs}", "ab\r"},
    {"BackspaceAtStartDoesNothing", "abc\r", "{Bs}", "abc\r"},
    {"BackspaceJoinsWithPrevious", "ab\rcd\r", "{Down}{Bs}X", "abXcd\r"},
    {"BackspaceJoinCuts", k30 + "\r" + k20 + "\r", "{Down}{Bs}", k30 + k20.substr(0, 12) + "\r"},
    {"WrapMovesLastWordAndTypesAfterIt", k37 + " bbbb\r", "{Right}{Right}Z", k37 + "\rbbbbZ\r"},
    {"WrapWithoutBlankOpensEmptyLine", k42 + "\r", "{End}Z", k42 + "\rZ\r"},
    {"NoWrapTypesOnNewLine", k42 + "\r", "{F4}{Right}Z", k42 + "\rZ\r"},
    {"WrapAtOne", "", "{F4}{F4}ab", "a\rb\r"},
    {"OverwriteReplacesAndAppends", "abc\r", "{Ins}XY{End}Z", "XYcZ\r"},
    {"OverwriteMidFullLineDoesNotWrap", k42 + "\r", "{Ins}Z", "Z" + k42.substr(1) + "\r"},
    {"MarkedBlockLocksTheLines", "abc\rdef\r", "{F7}x{Enter}{Del}{Bs}{CtrlY}{Down}y", "abc\rdef\r"},
    {"UnmarkUnlocks", "abc\r", "{F8}x{F9}y", "yabc\r"},
    {"UpDownKeepColumnWithinLine", "abcdef\rab\r", "{End}{Down}X{Up}Y", "abcYdef\rabX\r"},
    {"HomeTwiceGoesToFirstLine", "abc\rdef\r", "{Down}{End}{Home}{Home}X", "Xabc\rdef\r"},
    {"HomeOnceStaysOnLine", "abc\rdef\r", "{Down}{End}{Home}X", "abc\rXdef\r"},
    {"EndTwiceGoesToLastLine", "abc\rdef\rg\r", "{End}{End}X", "abc\rdef\rgX\r"},
    {"PageKeysStayInProgram", "a\rb\rc\r", "{PgDn}X{PgUp}Y", "aY\rb\rXc\r"},
    {"LeftRightStayOnLine", "ab\rcd\r", "{Down}{Left}X{Right}{Right}{Right}Y", "ab\rXcdY\r"},
    // Ctrl+Z takes back one edit at a time, the cursor with it; Ctrl+R
    // brings it again; a new edit forgets what was undone.
    {"UndoTypedCharacters", "abc\r", "XY{CtrlZ}{CtrlZ}", "abc\r"},
    {"UndoPutsTheCursorBack", "abc\r", "{End}X{Home}{CtrlZ}Y", "abcY\r"},
    {"UndoDeletedLine", "a\rb\rc\r", "{Down}{CtrlY}{CtrlZ}X", "a\rXb\rc\r"},
    {"UndoSplitAndJoin", "abcd\r", "{Right}{Right}{Enter}{Bs}{CtrlZ}{CtrlZ}", "abcd\r"},
    {"RedoAgain", "abc\r", "XY{CtrlZ}{CtrlZ}{CtrlR}", "Xabc\r"},
    {"RedoPastTheEndDoesNothing", "abc\r", "X{CtrlZ}{CtrlR}{CtrlR}{CtrlR}", "Xabc\r"},
    {"NewEditDropsRedo", "abc\r", "XY{CtrlZ}Z{CtrlR}", "XZabc\r"},
    {"UndoPastTheStartDoesNothing", "abc\r", "{CtrlZ}{CtrlZ}X", "Xabc\r"},
    {"CursorMovesAreNoEdits", "abc\r", "X{Right}{Right}{CtrlZ}", "abc\r"},
    {"NoUndoUnderAMark", "abc\r", "X{F7}{CtrlZ}{F9}", "Xabc\r"},
    {"UndoWrap", k42 + "\r", "{End}Z{CtrlZ}", k42 + "\r"},
};

class ProgramEdits : public ProgramEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ProgramEdits, KeysGiveProgram) {
  const EditCase &c = GetParam();
  EXPECT_EQ(Program(Edit(c.program, c.keys)), c.expected);
}

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique,
// which is why the names in the table have no blanks.
INSTANTIATE_TEST_SUITE_P(Keys, ProgramEdits, ::testing::ValuesIn(kEditCases),
                         [](const auto &info) { return info.param.name; });

// A click on a line puts the cursor on the cell clicked, the wheel moves three
// lines a notch; an X typed afterwards shows where the cursor went.
TEST_F(ProgramEditorTest, PointerPutsTheCursorWhereClicked) {
  using Kind = pc::MouseEvent::Kind;
  struct Case {
    const char *what;
    std::string before;  // keys before the pointer
    Kind kind;
    int col, row, button, wheel;
    // The line counts from 0 and the column from 1.
    int line, column;  // where the X goes
  };
  const Case cases[] = {
      {"the cursor row's first cell", "", Kind::Press, 10, 13, 1, 0, 0, 1},
      {"two lines down, third cell", "", Kind::Press, 12, 15, 1, 0, 2, 3},
      {"past the line's end", "", Kind::Press, 40, 14, 1, 0, 1, 6},
      {"the inside's left edge", "{Down}", Kind::Press, 9, 13, 1, 0, 1, 1},
      {"above, from further down", "{Down}{Down}{Down}{Down}{Down}", Kind::Press, 11, 8, 1, 0, 0,
       2},
      {"the end marker above the first line", "", Kind::Press, 10, 12, 1, 0, 0, 1},
      {"rows above the program", "{Down}", Kind::Press, 10, 6, 1, 0, 1, 1},
      {"the frame", "", Kind::Press, 8, 15, 1, 0, 0, 1},
      {"the right button", "", Kind::Press, 12, 15, 2, 0, 0, 1},
      {"the wheel down", "", Kind::Wheel, 0, 0, 1, 1, 3, 1},
      {"the wheel up", "{PgDn}", Kind::Wheel, 0, 0, 1, -1, 11, 1},
      {"the wheel up at the top", "", Kind::Wheel, 0, 0, 1, -1, 0, 1},
      {"the wheel down at the end", "{PgDn}{PgDn}", Kind::Wheel, 0, 0, 1, 1, 19, 1},
  };
  std::string program;
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) {
    lines.push_back("line" + std::to_string(i));
    program += lines.back() + "\r";
  }
  m->mouse.reportEvents = true;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (pc::Key k : Keys(c.before)) m.frontend->keys.push_back(k);
    pc::MouseEvent ev;
    ev.kind = c.kind;
    ev.col = c.col - 1;
    ev.row = c.row - 1;
    ev.button = c.button;
    ev.wheel = c.wheel;
    // Comes after the keys of the case and before the X and the Escape, which Edit adds.
    m.Pointer(ev);
    std::vector<std::string> want = lines;
    // The expected text is the untouched lines with an X put in at the place named by the case.
    want[size_t(c.line)].insert(size_t(c.column) - 1, "X");
    std::string expected;
    for (const std::string &l : want) expected += l + "\r";
    EXPECT_EQ(Program(Edit(program, "X")), expected);
  }
}

TEST_F(ProgramEditorTest, ChangedOnlyWhenTheStatTextChanged) {
  // Starts as true so that the first check fails if the editor does not report false.
  bool changed = true;
  Edit("abc\r", "{Down}{End}{F5}", &changed);
  EXPECT_FALSE(changed);
  // The text is compared, not the number of edits: an x typed and taken out again is no change.
  Edit("abc\r", "x{Bs}", &changed);
  EXPECT_FALSE(changed);
  Edit("abc\r", "x", &changed);
  EXPECT_TRUE(changed);
}

// A stat that shares another stat's program has no text of its own: looking
// at it must not cut it loose from that program.
TEST_F(ProgramEditorTest, SharedProgramSurvivesAVisit) {
  StatBytes s = Stat("");
  // A negative length marks the shared program, and no text follows the record. Edit cannot be
  // used here, since it expects the length to match the bytes.
  editor::SetStatWord(s, stat::ProgramLength, -3);
  const StatBytes before = s;
  m.Key(27);
  EXPECT_FALSE(editor::EditProgram(e, s));
  EXPECT_EQ(s, before);

  m.Type("#end");
  m.Key(27);
  EXPECT_TRUE(editor::EditProgram(e, s));
  EXPECT_EQ(Program(s), "#end\r");
  // Once text is typed the stat has a program of its own, and the length is that of "#end" with
  // its carriage return.
  EXPECT_EQ(editor::StatWord(s, stat::ProgramLength), 5);
}

TEST_F(ProgramEditorTest, WrapColumnCyclesThroughNoWrap) {
  // The cycle has 43 steps, No Wrap and the columns 1 to 42, so 43 presses lead back to the 42 it
  // starts with.
  Edit("", "{F4*43}");
  EXPECT_EQ(Shown(8).substr(66, 12), "Wrap At: 42 ");
  Edit("", "{F4}");
  EXPECT_EQ(Shown(8).substr(66, 12), "No Wrap     ");
  EXPECT_EQ(ShownAttr(8, 67), 0x17);
  // Two presses give 1 only because each visit starts at 42 again; going on from the No Wrap of
  // the run before, they would give 2.
  Edit("", "{F4*2}");
  EXPECT_EQ(Shown(8).substr(66, 12), "Wrap At: 1  ");
  EXPECT_EQ(ShownAttr(8, 67), 0x1F);
}

TEST_F(ProgramEditorTest, StatusLights) {
  Edit("", "");
  EXPECT_EQ(Shown(9).substr(66, 6), "Syntax");
  // Both lights are bright, 0x1F, when the editor opens. F5 and Ins each turn one to 0x17.
  EXPECT_EQ(ShownAttr(9, 67), 0x1F);
  EXPECT_EQ(Shown(15).substr(67, 6), "Insert");
  EXPECT_EQ(ShownAttr(15, 68), 0x1F);
  Edit("", "{F5}{Ins}");
  EXPECT_EQ(ShownAttr(9, 67), 0x17);
  EXPECT_EQ(ShownAttr(15, 68), 0x17);
}

TEST_F(ProgramEditorTest, RowsAroundTheCurrentLine) {
  Edit("@guard\r#end\r:touch\r", "{Down}{Right}");
  // Line 1 on the cursor row, line 0 above, the end marker below line 2.
  EXPECT_EQ(Shown(12).substr(9, 6), "@guard");
  EXPECT_EQ(ShownAttr(12, 10), ink::Yellow);
  EXPECT_EQ(ShownAttr(12, 11), ink::LightMagenta);
  EXPECT_EQ(Shown(13).substr(9, 4), "#end");
  // Column 11 holds the cursor after the Right, with its own colour, so the next letter is
  // checked.
  EXPECT_EQ(ShownAttr(13, 12), ink::LightCyan);
  EXPECT_EQ(ShownAttr(14, 51), ink::LabelKnown);  // the label bar
  EXPECT_EQ(Shown(15).substr(9, 42),
            " \xFA \xC4 \xC4\xC4 \xC4\xC4\xC4 \xC4\xC4\xC4\xC4 "
            "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 \xC4\xC4\xC4\xC4 \xC4\xC4\xC4 "
            "\xC4\xC4 \xC4 \xFA ");
  EXPECT_EQ(ShownAttr(15, 10), ink::LightBlue);
  // The same marker closes the program above its first line, and the rows beyond both markers are
  // blank.
  EXPECT_EQ(Shown(11).substr(9, 42), Shown(15).substr(9, 42));
  EXPECT_EQ(Shown(16).substr(9, 42), std::string(42, ' '));
  EXPECT_EQ(Shown(10).substr(9, 42), std::string(42, ' '));
  // The cursor cell, the pointers and the counters.
  EXPECT_EQ(CursorColumn(), 2);
  // Characters 16 and 17 are arrowheads that point inwards at the cursor row from both sides.
  EXPECT_EQ(CharAt(13, 7, editor::kVisiblePage), 16);
  EXPECT_EQ(CharAt(13, 54, editor::kVisiblePage), 17);
  EXPECT_EQ(Shown(22).substr(7, 9), "Line: 2/3");
  // Carriage returns count: 7 + 5 + 7 = 19.
  EXPECT_EQ(Shown(22).substr(44, 9), "Bytes: 19");
  EXPECT_EQ(ShownAttr(22, 8), ink::LightBlue);
  // The blanks around them are the raised frame's inside.
  EXPECT_EQ(ShownAttr(22, 7), 0x19);
  EXPECT_EQ(ShownAttr(22, 30), 0x19);
  EXPECT_EQ(ShownAttr(22, 54), 0x19);
}

TEST_F(ProgramEditorTest, PlainAndBlockRows) {
  Edit("#end\rabc\r", "{F5}");
  EXPECT_EQ(ShownAttr(13, 11), ink::Cyan);
  Edit("#end\rabc\r", "{F7}");
  EXPECT_EQ(ShownAttr(13, 10), 0x30);  // the cursor cell
  EXPECT_EQ(ShownAttr(13, 11), 0x70);
  // The block's colour covers all 42 cells of the line, columns 10 to 51, and not only its three
  // or four letters.
  EXPECT_EQ(ShownAttr(13, 51), 0x70);  // padded to the line width
  EXPECT_EQ(ShownAttr(13, 52), 0x10);
  EXPECT_NE(ShownAttr(14, 10), 0x70);
}

// Marks set in either order cover the lines between them.
TEST_F(ProgramEditorTest, BlockMarksInEitherOrder) {
  for (const char *keys : {"{Down}{Down}{F7}{Up}{Up}{F8}{Down}", "{F8}{Down}{Down}{F7}{Up}"}) {
    Edit("a\rb\rc\rd\r", keys);
    EXPECT_EQ(ShownAttr(12, 11), 0x70) << keys;
    EXPECT_EQ(ShownAttr(13, 11), 0x70) << keys;
    EXPECT_EQ(ShownAttr(14, 11), 0x70) << keys;
    EXPECT_NE(ShownAttr(15, 11), 0x70) << keys;
  }
}

TEST_F(ProgramEditorTest, LongLinesStayInsideTheFrame) {
  const std::string line(60, 'x');
  // End would put the cursor far to the right of the frame; it is shown in the last cell inside,
  // column 52.
  Edit(line + "\r", "{End}");
  EXPECT_EQ(CharAt(13, 52, editor::kVisiblePage), 'x');
  EXPECT_NE(CharAt(13, 53, editor::kVisiblePage), 'x');
  EXPECT_EQ(ShownAttr(13, 52), 0x30);  // the cursor, held at the edge
  EXPECT_EQ(CharAt(13, 54, editor::kVisiblePage), 17);
}

// Test Music draws the frame once for every line it walks, as if that line were
// the current one: no block, no cursor cell, the counters of that line.
TEST_F(ProgramEditorTest, MusicWalkShowsEachLineOnTheCursorRow) {
  struct Seen {
    std::string counters, row12, row13;
    uint8_t attr12, attr13, noteAttr;
  };
  std::vector<Seen> seen;
  m.frontend->beforeKey = [this, &seen](pc::Machine &) {
    // Row 5 names the octave only while the music walk runs, so the editor's own frames are left
    // out.
    if (Shown(5).find("Octave:") == std::string::npos) return;  // not walking
    const std::string counters = Shown(22).substr(7, 46);
    seen.push_back({counters, Shown(12).substr(9, 12), Shown(13).substr(9, 12), ShownAttr(12, 10),
                    ShownAttr(13, 10), ShownAttr(13, 18)});
  };
  // Unedited, without a final carriage return: 35 bytes.
  Edit("' intro\r#play cde\r/n#play fga\rhello", "{Down}{F7}{F8}{AltT}" + std::string(400, 'z'));
  ASSERT_FALSE(seen.empty());
  bool second = false, third = false;
  for (const Seen &s : seen) {
    SCOPED_TRACE(s.counters);
    EXPECT_NE(s.counters.find("Bytes: 35"), std::string::npos);
    EXPECT_NE(s.attr12, 0x70) << "no block";
    EXPECT_NE(s.attr13, 0x70) << "no block";
    EXPECT_NE(s.attr13, 0x30) << "no cursor cell";
    if (s.counters.find("Line: 2/4") != std::string::npos) {
      second = true;
      EXPECT_EQ(s.row12, "' intro     ");
      EXPECT_EQ(s.row13, "#play cde   ");
      EXPECT_EQ(s.attr13, ink::Yellow);
    } else {
      third = true;
      EXPECT_EQ(s.row12, "#play cde   ");
      EXPECT_EQ(s.attr12, ink::Yellow);
      EXPECT_EQ(s.row13, "/n#play fga ");
      EXPECT_EQ(s.noteAttr, 0x13) << "the notation lies over the line";
    }
  }
  EXPECT_TRUE(second);
  EXPECT_TRUE(third);
  // Afterwards the editor is back on the line it was on.
  EXPECT_EQ(Shown(22).substr(7, 9), "Line: 2/4");
  EXPECT_EQ(ShownAttr(13, 10), 0x30);
}

TEST_F(ProgramEditorTest, ClosingGivesBackTheCallingScreen) {
  // Put counts cells from 0 and CharAt from 1, so both mean the top left corner.
  m->screen.Put(0, 0, 'Q', 0x4F, editor::kCleanPage);
  Edit("", "x");
  EXPECT_EQ(CharAt(1, 1), 'Q');
  EXPECT_EQ(AttrAt(1, 1), 0x4F);
}

TEST_F(ProgramEditorTest, LineLimitRefusesNewLines) {
  const std::string full = Lines(editor::kMaxProgramLines, "a");
  // The key after each refused edit only closes the message.
  EXPECT_EQ(Program(Edit(full, "{Enter}k")), full);
  // Without wrapping, "a" and 41 z fill the first line to 42. The next z needs a new line, which
  // is refused, and k closes the message. substr(2) leaves out the first "a" and its carriage
  // return.
  EXPECT_EQ(Program(Edit(full, "{F4}{End}" + std::string(41, 'z') + "zk")),
            "a" + std::string(41, 'z') + "\r" + full.substr(2));
}

TEST_F(ProgramEditorTest, ProgramBeyondTheLineLimitKeepsItsTail) {
  // The last piece has no carriage return, and none may be added to it even when the first line is
  // edited.
  std::string program = Lines(editor::kMaxProgramLines + 6, "t");
  program += "end";
  EXPECT_EQ(Program(Edit(program, "")), program);
  EXPECT_EQ(Program(Edit(program, "x")), "x" + program);
  // Only the lines up to the limit are counted, though the tail is written back.
  EXPECT_EQ(Shown(22).substr(7, 12), "Line: 1/1024");
}

TEST_F(ProgramEditorTest, SizeLimitHoldsTheProgramLengthPositive) {
  // 780 lines of 41 characters and one of 5: 32766 bytes.
  const std::string program = Lines(780, std::string(41, 'q')) + "abcde\r";
  ASSERT_EQ(program.size(), 32766u);
  // The a brings the size to 32767, the most the length word can hold. The b is refused and k
  // closes the message; Enter would add a byte too, so it is refused in the same way.
  const StatBytes s = Edit(program,
                           "a"
                           "b"
                           "k"
                           "{End}{Enter}k");
  EXPECT_EQ(Program(s), "a" + program);
  EXPECT_EQ(editor::StatWord(s, stat::ProgramLength), 32767);
}

// A paste goes in whole, as if typed (its line ends as Enter), however long;
// one Ctrl+Z takes it back; under a mark, or past the line limit, none of it.
TEST_F(ProgramEditorTest, PasteGoesInWhole) {
  m->clipboard.takesPastes = true;
  const std::string longLine = "#play " + std::string(30, 'c') + " and some words to wrap";
  struct Case {
    const char *what;
    std::string program, keys, pasted, expected;
  };
  // The long line has 40 characters up to "and", and "some" would make it 45, so it breaks there.
  // CR LF counts as one Enter. The last case has room for two more lines but needs three, so
  // nothing goes in. The string with \x01 is written in two parts because the escape would
  // otherwise take in the c as a further digit.
  const Case cases[] = {
      {"more than the key queue holds", "", "{Paste}", "#play cdefgab\n#end",
       "#play cdefgab\r#end\r"},
      {"at the cursor, the line split by its line end", "abc\r", "{Right}{Paste}X", "1\r\n2",
       "a1\r2Xbc\r"},
      {"wrapped as typing wraps", "", "{Paste}", longLine,
       "#play " + std::string(30, 'c') + " and\rsome words to wrap\r"},
      {"tabs as blanks, other control characters left out", "", "{Paste}",
       "a\tb\x01"
       "c",
       "a bc\r"},
      {"taken back by one undo", "abc\r", "{Paste}{CtrlZ}", "many characters here", "abc\r"},
      {"not under a mark", "abc\r", "{F7}{Paste}{F9}", "xyz", "abc\r"},
      {"none of it past the line limit (a key closes the box)",
       Lines(editor::kMaxProgramLines - 2, "a"), "{Paste}k", "1\r2\r3\r",
       Lines(editor::kMaxProgramLines - 2, "a")},
  };
  for (const Case &c : cases) {
    m.frontend->pastes.push_back(c.pasted);
    EXPECT_EQ(Program(Edit(c.program, c.keys)), c.expected) << c.what;
    // A paste that was not fetched must not reach the next case.
    m.frontend->pastes.clear();
  }
}

// Ctrl+C and Ctrl+Ins hand the marked lines to the clipboard; without a
// mark there is nothing to copy.
TEST_F(ProgramEditorTest, CopyHandsTheMarkedLinesOn) {
  struct Case {
    std::string keys;
    std::string copied;
  };
  // One mark alone, F8 in the second case, stands for the current line. The text is handed over
  // with the carriage returns it is stored with.
  const Case cases[] = {
      {"{Down}{F7}{Down}{F8}{CtrlC}", "two\rthree\r"},
      {"{F8}{CtrlIns}", "one\r"},
      {"{CtrlC}{CtrlIns}", ""},
  };
  for (const Case &c : cases) {
    // Clears the text and the waiting flag of the case before, so that the last case can show that
    // nothing was copied.
    m->clipboard = {};
    EXPECT_EQ(Program(Edit("one\rtwo\rthree\r", c.keys)), "one\rtwo\rthree\r") << c.keys;
    EXPECT_EQ(m->clipboard.copied, c.copied) << c.keys;
    EXPECT_EQ(m->clipboard.copyWaiting, !c.copied.empty()) << c.keys;
  }
}

TEST_F(ProgramEditorTest, PromptFileNameAnswers) {
  struct Case {
    const char *keys;
    std::string answer;
  };
  // Ten Dels empty "EXPORT.TXT", as the cursor starts on its first letter; Enter on the empty
  // field then gives the same answer as Esc. Characters such as * and ? are not taken in, and the
  // field holds 12. The added extension follows the case of the name, "abcdef.txt" but
  // "NOTES.TXT", and does not count towards the 12.
  const Case cases[] = {
      {"{Enter}", "EXPORT.TXT"},
      {"{Esc}", ""},
      {"{Del*10}{Enter}", ""},
      {"{Del*10}a\\b.txt{Enter}", "a\\b.txt"},
      // A name without an extension is given the one of what is written.
      {"{Del*10}a*b?c d/e:f{Enter}", "abcdef.txt"},
      {"{Del*10}~!@#$%^&{LBrace}{RBrace}-_{Enter}", "~!@#$%^&{}-_.TXT"},
      {"{Del*10}ABCDEFGHIJKLMN{Enter}", "ABCDEFGHIJKL.TXT"},
      {"{Del*10}NOTES.{Enter}", "NOTES.TXT"},
  };
  for (const Case &c : cases) {
    for (pc::Key k : Keys(c.keys)) m.frontend->keys.push_back(k);
    EXPECT_EQ(editor::PromptFileName(e, "EXPORT.TXT", ".TXT"), c.answer) << c.keys;
  }
}

TEST_F(ProgramEditorTest, PromptFileNameFrame) {
  m.Key(13);
  editor::PromptFileName(e, "EXPORT.TXT", ".TXT");
  // The outer frame is light at the top left and dark at the bottom right, which makes it look
  // raised. The inner one has the colours the other way round and looks sunken.
  EXPECT_EQ(CharAt(10, 21), 0xDA);
  EXPECT_EQ(AttrAt(10, 21), 0x19);
  EXPECT_EQ(AttrAt(15, 40), 0x10);
  EXPECT_EQ(CharAt(12, 23), 0xDA);
  EXPECT_EQ(AttrAt(12, 23), 0x10);
  EXPECT_EQ(AttrAt(14, 38), 0x19);
  EXPECT_EQ(Row(11).substr(23, 14), "Type filename:");
  EXPECT_EQ(AttrAt(11, 24), 0x1F);
  EXPECT_EQ(Row(13).substr(24, 12), "EXPORT.TXT  ");
  EXPECT_EQ(AttrAt(13, 25), 0x1B);
  // Column 36 is the last of the 12 cells of the field and is coloured even though the name is
  // shorter.
  EXPECT_EQ(AttrAt(13, 36), 0x1B);
}

TEST(TypeableCharacter, ControlCodesThatBreakLinesBecomeX) {
  struct Case {
    uint8_t in, out;
  };
  // The codes 8 and 27 stay as they are while their neighbours 7, 9, 26 and 28 turn into x, so the
  // rule is not a plain range.
  for (Case c : {Case{0, 0}, Case{7, 'x'}, Case{8, 8}, Case{9, 'x'}, Case{13, 'x'}, Case{26, 'x'},
                 Case{27, 27}, Case{28, 'x'}, Case{31, 'x'}, Case{32, 32}, Case{255, 255}})
    EXPECT_EQ(editor::TypeableCharacter(c.in), c.out) << int(c.in);
}

// Import and export work on the text directly: the pickers that name the file
// are tested with the dialogs.
class ProgramFilesTest : public ProgramEditorTest {
 protected:
  editor::ProgramText Text(const std::string &program) {
    return editor::ProgramText::FromStat(Stat(program));
  }
  // Starts from an empty stat, so the text that comes back can only be what WriteInto put there.
  std::string Written(const editor::ProgramText &p) {
    StatBytes s = Stat("");
    p.WriteInto(s);
    return Program(s);
  }
  void WriteText(const std::string &name, const std::string &text) {
    Write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
};

TEST_F(ProgramFilesTest, ImportGoesBeforeTheCurrentLine) {
  std::string program;
  for (int i = 0; i < 12; ++i) program += "line" + std::to_string(i) + "\r";
  editor::ProgramText p = Text(program);
  // Lines count from 0 here, so the import goes in between "line9" and "line10".
  p.currentLine = 10;
  p.cursorColumn = 3;
  WriteText("FIVE.TXT", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
  // Asked for in lower case though it was written in upper case; the name must match either way.
  ASSERT_TRUE(editor::ImportProgramFile(e, p, "five.txt"));
  // The five new lines push the current one from 10 to 15, so it is still "line10", now with the
  // cursor in column 1.
  EXPECT_EQ(p.currentLine, 15);
  EXPECT_EQ(p.cursorColumn, 1);
  EXPECT_EQ(p.lines[10], "one");
  EXPECT_EQ(p.lines[14], "five");
  EXPECT_EQ(p.lines[15], "line10");
  EXPECT_EQ(p.LastLine(), 16);
}

TEST(TextFileLines, LineEndsAndEndOfFile) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A line end at the end of the file opens no further line, but a second one gives an empty line.
  // Byte 0x1A is the DOS end-of-file mark, and what follows it is dropped.
  const std::vector<Case> cases = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r\r", {"a", "b", ""}},
      {"a\r\n\x1A"
       "b\r\n",
       {"a"}},
      {"", {}},
      {"\r\n", {""}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(editor::TextFileLines(std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()), 100),
              c.lines)
        << c.bytes;
  // The second argument limits the number of lines: two of the three are returned.
  EXPECT_EQ(editor::TextFileLines({'a', '\n', 'b', '\n', 'c'}, 2).size(), 2u);
}

TEST_F(ProgramFilesTest, ImportCutsLinesAndStopsAtTheLineLimit) {
  // Leaves room for four lines below the limit of 1024, while the file has ten. The first of them
  // is also longer than 42 characters and has to be cut.
  editor::ProgramText p = Text(Lines(1020, "x"));
  WriteText("MANY.TXT", std::string(50, 'L') + "\r\n" + Lines(9, "m"));
  m.Key(' ');  // closes the message
  // A file that fits only in part still counts as imported; the message tells the user.
  ASSERT_TRUE(editor::ImportProgramFile(e, p, "MANY.TXT"));
  // Four lines fitted.
  EXPECT_TRUE(m.frontend->keys.empty());
  EXPECT_EQ(p.LastLine(), editor::kMaxProgramLines - 1);
  EXPECT_EQ(p.lines[0], std::string(42, 'L'));
  EXPECT_EQ(p.lines[3], "m");
  EXPECT_EQ(p.lines[4], "x");
  EXPECT_EQ(p.currentLine, 4);
}

TEST_F(ProgramFilesTest, ImportOfAMissingFileChangesNothing) {
  editor::ProgramText p = Text("abc\r");
  m.Key(' ');  // closes the message
  EXPECT_FALSE(editor::ImportProgramFile(e, p, "NONE.TXT"));
  EXPECT_EQ(Written(p), "abc\r");
  // The blank has been read, so a message was shown and waited for a key.
  EXPECT_TRUE(m.frontend->keys.empty());
}

TEST_F(ProgramFilesTest, ExportWholeProgramOrBlock) {
  // The last line has no carriage return in the stat, yet it gets a CR LF in the file like the
  // others.
  editor::ProgramText p = Text("a\rbb\rccc\rd");
  ASSERT_TRUE(editor::ExportProgramFile(e, p, "EXPORT.TXT", false));
  const std::string whole = "a\r\nbb\r\nccc\r\nd\r\n";
  EXPECT_EQ(Read("EXPORT.TXT"), std::vector<uint8_t>(whole.begin(), whole.end()));
  p.blockStart = 1;
  p.blockEnd = 2;
  ASSERT_TRUE(editor::ExportProgramFile(e, p, "EXPORT.TXT", true));
  const std::string block = "bb\r\nccc\r\n";
  EXPECT_EQ(Read("EXPORT.TXT"), std::vector<uint8_t>(block.begin(), block.end()));
}

TEST_F(ProgramFilesTest, ExportKeepsTheLinesPastTheLimit) {
  editor::ProgramText p = Text(Lines(editor::kMaxProgramLines + 2, "z"));
  ASSERT_TRUE(editor::ExportProgramFile(e, p, "ALL.TXT", false));
  // Each line is a z with CR LF, three bytes, also for the two lines past the limit.
  EXPECT_EQ(Read("ALL.TXT").size(), size_t(editor::kMaxProgramLines + 2) * 3);
}

TEST_F(ProgramFilesTest, FailedExportIsReported) {
  // Only the write operation fails, as on a full disk, while the other file operations go on
  // working.
  m->dos.fault = [](const std::string &op, const std::string &) {
    return op == "write" ? pc::doserr::DiskFull : 0;
  };
  m.Key(' ');
  EXPECT_FALSE(editor::ExportProgramFile(e, Text("a\r"), "EXPORT.TXT", false));
  // A failed export must leave no half-written file behind.
  EXPECT_FALSE(Exists("EXPORT.TXT"));
  EXPECT_TRUE(m.frontend->keys.empty());
}

}  // namespace
