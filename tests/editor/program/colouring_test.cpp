/*
 * Checks how a line of an object's program is split into coloured runs, which argument shape its
 * command is recognised as, and how the colours reach the screen. Most tests are tables:
 * ColourRuns is compared with expected runs as text, and RecognisedCommand with a shape number.
 * The drawing tests look at single cells around the edges of what ColourLine may write, and the
 * last one gives ColourCells a very long line.
 */
#include "editor/program/colouring.h"

#include <gtest/gtest.h>

#include "tests/editor/support/editor_fixture.h"

namespace {

using editor::ColourRun;
using editor::ColourRuns;
namespace ink = editor::ink;

// Writes each run as [text|attribute in two hex digits]. Comparing these strings makes a failure
// readable and also checks where one run ends and the next begins, even when both have the same
// colour.
std::string Show(const std::vector<ColourRun> &runs) {
  std::string s;
  for (const ColourRun &r : runs) {
    char attr[8];
    std::snprintf(attr, sizeof attr, "%02X", r.attr);
    s += "[" + r.text + "|" + attr + "]";
  }
  return s;
}

struct RunCase {
  const char *line;
  // Counted from 0. It matters because an @ line is a name only at index 0 and plain text
  // elsewhere.
  int lineIndex;
  std::vector<ColourRun> runs;
};

// Fills a label with blanks up to kLineWidth, as its black bar is drawn. The text must not be
// longer than that, since the unsigned subtraction would wrap round.
std::string Pad(const std::string &text) {
  return text + std::string(editor::kLineWidth - text.size(), ' ');
}

class LineColours : public ::testing::TestWithParam<RunCase> {};

TEST_P(LineColours, RunsShowHowTheLineReads) {
  const RunCase &c = GetParam();
  EXPECT_EQ(Show(ColourRuns(c.line, c.lineIndex)), Show(c.runs)) << c.line;
}

// The first character picks the kind of line, but only if the rest fits: "!a" without a semicolon
// and "/cw" without a direction after it fall back to plain cyan. Built-in label names match in
// any case but must match whole, so ":touched" and ":touch " with its blank are other labels.
// After a direction the rest is read afresh, which is how "/n/n#end" gets three marks.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LineColours,
    ::testing::Values(
        // Plain lines, comments, messages, choices.
        RunCase{"Hello there", 3, {{"Hello there", ink::Cyan}}},
        RunCase{"'a remark", 0, {{"'a remark", ink::LightGreen}}},
        RunCase{"$Centred", 1, {{"$", ink::Yellow}, {"Centred", ink::Grey}}},
        RunCase{"!a;Take it",
                2,
                {{"!", ink::Yellow},
                 {"a", ink::LightCyan},
                 {";", ink::Yellow},
                 {"Take it", ink::Grey}}},
        RunCase{"!a", 2, {{"!a", ink::Cyan}}},
        // The object's name only on the first line.
        RunCase{"@guard", 0, {{"@", ink::Yellow}, {"guard", ink::LightMagenta}}},
        RunCase{"@guard", 1, {{"@guard", ink::Cyan}}},
        // Labels: black bars to the line width, built-in names lit.
        RunCase{":touch", 4, {{":", ink::LabelMark}, {Pad(":touch").substr(1), ink::LabelKnown}}},
        RunCase{
            ":ENERGIZE", 4, {{":", ink::LabelMark}, {Pad(":ENERGIZE").substr(1), ink::LabelKnown}}},
        RunCase{
            ":touched", 4, {{":", ink::LabelMark}, {Pad(":touched").substr(1), ink::LabelOther}}},
        RunCase{":touch ", 4, {{":", ink::LabelMark}, {Pad(":touch ").substr(1), ink::LabelOther}}},
        // Movements.
        RunCase{"/jump", 1, {{"/", ink::Yellow}, {"jump", ink::Cyan}}},
        RunCase{"/n", 1, {{"/", ink::Yellow}, {"n", ink::LightCyan}}},
        RunCase{"/", 1, {{"/", ink::Yellow}}},
        RunCase{"/n/n#end",
                1,
                {{"/", ink::Yellow},
                 {"n", ink::LightCyan},
                 {"/", ink::Yellow},
                 {"n", ink::LightCyan},
                 {"#", ink::Yellow},
                 {"end", ink::LightCyan}}},
        RunCase{"?cw seek'hunt",
                1,
                {{"?", ink::Yellow}, {"cw seek", ink::LightCyan}, {"'hunt", ink::LightGreen}}},
        RunCase{"/cw#end", 1, {{"/", ink::Yellow}, {"cw#end", ink::Cyan}}},
        RunCase{"/cw", 1, {{"/", ink::Yellow}, {"cw", ink::Cyan}}}));

// A known shape colours each argument by its role, with the blank before a word belonging to that
// word's run. Words must be one blank apart and numbers written plainly: "-12" passes, "05" and
// "five" do not, and the whole command then turns cyan. In "#if not any red gem #give ammo 3" the
// condition ends after "gem ", and "#give ammo 3" is coloured as if it stood alone. Blanks at the
// end are split off as Unwritten only where the command was recognised.
INSTANTIATE_TEST_SUITE_P(
    Commands, LineColours,
    ::testing::Values(
        RunCase{"#give gems 5",
                1,
                {{"#", ink::Yellow},
                 {"give", ink::LightCyan},
                 {" gems", ink::Grey},
                 {" 5", ink::White}}},
        RunCase{"#GIVE Gems -12",
                1,
                {{"#", ink::Yellow},
                 {"GIVE", ink::LightCyan},
                 {" Gems", ink::Grey},
                 {" -12", ink::White}}},
        // Shapes the editor does not know are one plain colour.
        RunCase{"#give gems five", 1, {{"#", ink::Yellow}, {"give gems five", ink::Cyan}}},
        RunCase{"#give gems 05", 1, {{"#", ink::Yellow}, {"give gems 05", ink::Cyan}}},
        RunCase{"#give  gems 5", 1, {{"#", ink::Yellow}, {"give  gems 5", ink::Cyan}}},
        RunCase{"#change ammo gem", 1, {{"#", ink::Yellow}, {"change ammo gem", ink::Cyan}}},
        RunCase{"#go cw n", 1, {{"#", ink::Yellow}, {"go cw n", ink::Cyan}}},
        RunCase{"#put n red red gem", 1, {{"#", ink::Yellow}, {"put n red red gem", ink::Cyan}}},
        RunCase{"#change red gem blue torch",
                1,
                {{"#", ink::Yellow},
                 {"change", ink::LightCyan},
                 {" red", ink::LightBlue},
                 {" gem", ink::LightMagenta},
                 {" blue", ink::LightBlue},
                 {" torch", ink::LightMagenta}}},
        // Blanks after the last word are not drawn.
        RunCase{"#end  ", 1, {{"#", ink::Yellow}, {"end", ink::LightCyan}, {"  ", ink::Unwritten}}},
        RunCase{"#give gems 5 ",
                1,
                {{"#", ink::Yellow},
                 {"give", ink::LightCyan},
                 {" gems", ink::Grey},
                 {" 5", ink::White},
                 {" ", ink::Unwritten}}},
        RunCase{"#if alarm then die ",
                1,
                {{"#", ink::Yellow},
                 {"if", ink::LightCyan},
                 {" alarm then ", ink::Cyan},
                 {"die", ink::LightCyan},
                 {" ", ink::Unwritten}}},
        RunCase{"#give gems five ", 1, {{"#", ink::Yellow}, {"give gems five ", ink::Cyan}}},
        // Conditions: the command after them is read again on its own.
        RunCase{
            "#if alarm", 1, {{"#", ink::Yellow}, {"if", ink::LightCyan}, {" alarm", ink::Cyan}}},
        RunCase{"#if alarm then die",
                1,
                {{"#", ink::Yellow},
                 {"if", ink::LightCyan},
                 {" alarm then ", ink::Cyan},
                 {"die", ink::LightCyan}}},
        RunCase{"#if not any red gem #give ammo 3",
                1,
                {{"#", ink::Yellow},
                 {"if not any", ink::LightCyan},
                 {" red", ink::LightBlue},
                 {" gem ", ink::LightMagenta},
                 {"#", ink::Yellow},
                 {"give", ink::LightCyan},
                 {" ammo", ink::Grey},
                 {" 3", ink::White}}},
        RunCase{"#if blocked n /s",
                1,
                {{"#", ink::Yellow},
                 {"if blocked n ", ink::LightCyan},
                 {"/", ink::Yellow},
                 {"s", ink::LightCyan}}},
        RunCase{"#take gems 5 sulk",
                1,
                {{"#", ink::Yellow},
                 {"take", ink::LightCyan},
                 {" gems", ink::Grey},
                 {" 5 ", ink::White},
                 {"sulk", ink::Cyan}}},
        RunCase{"#if a if b go n",
                1,
                {{"#", ink::Yellow},
                 {"if", ink::LightCyan},
                 {" a ", ink::Cyan},
                 {"if", ink::LightCyan},
                 {" b ", ink::Cyan},
                 {"go n", ink::LightCyan}}}));

// Which argument shape a command has (1 based in the order tried), 0 for
// none.
struct ShapeCase {
  // Given with its leading #, which must be followed directly by the command word: "# die" has no
  // shape.
  const char *command;
  int shape;
};

class CommandShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(CommandShapes, FirstMatchingShapeIsFound) {
  // The number is a place in the order of trying, so moving or inserting a shape changes the
  // numbers expected below.
  EXPECT_EQ(editor::RecognisedCommand(GetParam().command), GetParam().shape) << GetParam().command;
}

// Where several shapes could fit, the earlier one wins: "#if alarm then" stops at 17 and "#if
// alarm" goes on to 18. "#send 7" is passed over by 35 and found at 48, while "-0" is not taken
// for a number and stays at 35. "#zap 99999999999" gets the shape of "#zap touch", so digits too
// many for a number are treated as a word.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandShapes,
    ::testing::Values(
        ShapeCase{"#become red lion", 1}, ShapeCase{"#become lion", 2},
        ShapeCase{"#change red gem blue torch", 4},
        // Only a first "gem" is a kind.
        ShapeCase{"#change red gem blue gem", 0}, ShapeCase{"#change gem red torch", 5},
        ShapeCase{"#change ammo ammo", 0}, ShapeCase{"#change torch gem", 7},
        ShapeCase{"#char 2", 8}, ShapeCase{"#die", 11}, ShapeCase{"#die now", 0},
        ShapeCase{"#if alarm", 18}, ShapeCase{"#if alarm then", 17}, ShapeCase{"#if any gem", 22},
        ShapeCase{"#if not any red gem", 26}, ShapeCase{"#if blocked", 0},
        ShapeCase{"#if blocked seek", 51}, ShapeCase{"#if not blocked e then go w", 52},
        ShapeCase{"#play cde", 30}, ShapeCase{"#play 5", 49}, ShapeCase{"#put n red gem", 31},
        ShapeCase{"#send 7", 48}, ShapeCase{"#send -0", 35},
        // A condition with nothing after it is found before the plain shape.
        ShapeCase{"#take time 10", 38}, ShapeCase{"#take time 10 die", 38},
        ShapeCase{"#try rndne", 41}, ShapeCase{"#zap touch", 45}, ShapeCase{"#zap 99999999999", 45},
        ShapeCase{"#send then", 0}, ShapeCase{"# die", 0}, ShapeCase{"#", 0}));

// Drawing: only the row asked for, the label bar up to the line width, and
// never more cells than allowed.
class ColourLineDrawing : public editor_test::EditorTest {};

TEST_F(ColourLineDrawing, LabelBarAndWidthLimit) {
  // Taken before anything is drawn, as the colour that cells outside the line must keep.
  const uint8_t blank = AttrAt(13, 52);
  // Row 13, from column 10, at most 43 cells. The label bar is 42 wide and ends at column 51, one
  // short of that limit.
  editor::ColourLine(e, 13, 10, ":shot", 5, 43);
  EXPECT_EQ(CharAt(13, 10), ':');
  EXPECT_EQ(AttrAt(13, 10), ink::LabelMark);
  EXPECT_EQ(AttrAt(13, 11), ink::LabelKnown);
  EXPECT_EQ(AttrAt(13, 51), ink::LabelKnown);  // blank on black
  EXPECT_EQ(CharAt(13, 51), ' ');
  EXPECT_EQ(AttrAt(13, 52), blank);  // untouched
  EXPECT_EQ(AttrAt(12, 10), blank);

  // Of the 60 characters 43 may be drawn, columns 10 to 52, so the limit cuts the line and not its
  // own length.
  const std::string longLine(60, 'x');
  editor::ColourLine(e, 14, 10, longLine, 5, 43);
  EXPECT_EQ(CharAt(14, 52), 'x');
  EXPECT_NE(CharAt(14, 53), 'x');
}

// Lines far longer than any the editor makes are still drawn whole, quickly.
TEST(ColourCells, HostileLongConditionChain) {
  // Becomes 5000 conditions of 6 characters, each the command of the one before. Since what
  // follows a condition is read again, work or stack use that grows badly with the nesting shows
  // up here.
  std::string line;
  while (line.size() < 30000) line += "#if a ";
  const auto cells = editor::ColourCells(line, 1);
  // One cell for each character, with nothing cut off. It has to hold before the cells are indexed
  // below.
  ASSERT_EQ(cells.size(), line.size());
  EXPECT_EQ(cells[0].attr, ink::Yellow);
  // Light cyan on the "i" shows the first condition was recognised, as an unknown command would be
  // plain cyan.
  EXPECT_EQ(cells[1].attr, ink::LightCyan);
}

}  // namespace
