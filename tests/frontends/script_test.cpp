/*
 * Feeds short scripts to ParseScript and checks the two things it returns: a list of steps, or an
 * error naming the offending line. Keys and typed text must come out as BIOS ascii and scan codes,
 * pointer commands as mouse events in screen cells, and wait, sleep, screen and paste as steps
 * with their argument. The tests are tables of input and expected result, share no state and can
 * run in any order. Nothing is played back: only the parsed steps are examined.
 */
#include "frontends/none/script.h"

#include <gtest/gtest.h>

#include "pc/bios_keys.h"

namespace {

using frontends::ParseScript;
using frontends::ScriptStep;
using Kind = ScriptStep::Kind;

// A single character carries no modifiers even where a keyboard would need Shift for it ('A', '?',
// '+'); they come only from names written before a plus. A # straight after "key " is the key
// itself, whereas the one after "Del" starts a comment. With Alt, T loses its ascii and keeps only
// scan 0x14; with Ctrl, Y becomes 25, its place in the alphabet.
TEST(Script, KeyLinesGiveBiosCodes) {
  namespace m = pc::mods;
  struct Case {
    const char* line;
    uint8_t ascii, scan, mods;
  } cases[] = {
      {"key a", 'a', 0x1E, 0},
      {"key A", 'A', 0x1E, 0},
      {"key ?", '?', 0x35, 0},
      {"key #", '#', 0x04, 0},
      {"key +", '+', 0x0D, 0},
      {"key Up", 0, 0x48, 0},
      {"key Shift+Right", 0, 0x4D, m::Shift},
      {"key Alt+T", 0, 0x14, m::Alt},
      {"key Ctrl+Y", 25, 0x15, m::Ctrl},
      {"key Shift+Tab", 0, 0x0F, m::Shift},
      {"key Enter", 13, 0x1C, 0},
      {"key Esc", 27, 0x01, 0},
      {"key Space", ' ', 0x39, 0},
      {"key Backspace", 8, 0x0E, 0},
      {"key F10", 0, 0x44, 0},
      {"key Shift+F1", 0, 0x54, m::Shift},
      {"key PgDn", 0, 0x51, 0},
      {"  key Del   # trailing comment", 0, 0x53, 0},
      {"key Ctrl+Alt+Del", 0, 0xA3, m::Ctrl | m::Alt},
      {"key \xC3\xA9", 0x82, 0, 0},  // é is character 130 of the code page
  };
  for (const Case& c : cases) {
    auto s = ParseScript(c.line);
    // The ASSERT lines leave the test at once, so steps[0] below is not read from an empty list.
    ASSERT_TRUE(s.ok()) << c.line << ": " << s.error;
    ASSERT_EQ(s.steps.size(), 1u) << c.line;
    EXPECT_EQ(s.steps[0].kind, Kind::Key);
    EXPECT_EQ(s.steps[0].key.ascii, c.ascii) << c.line;
    EXPECT_EQ(s.steps[0].key.scan, c.scan) << c.line;
    EXPECT_EQ(s.steps[0].modifiers, c.mods) << c.line;
  }
}

TEST(Script, BadLinesNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"key a\njump 3\n", "line 2: unknown command \"jump\""},
      {"key Up\n\nkey Banana\n", "line 3: unknown key \"Banana\""},
      {"key\n", "line 1: key needs an argument"},
      {"wait\n", "line 1: wait needs an argument"},
      {"wait -3\n", "line 1: wait needs a number of ticks (0 to 1555200)"},
      {"wait 3x\n", "line 1: wait needs a number of ticks (0 to 1555200)"},
      {"wait 99999999999999999999\n", "line 1: wait needs a number of ticks (0 to 1555200)"},
      {"wait 3 4\n", "line 1: unexpected text after the argument: \"4\""},
      {"screen a b\n", "line 1: unexpected text after the argument: \"b\""},
      {"key Alt+.\n", "line 1: the keyboard gives no code for that key with those modifiers"},
      {"key Hyper+a\n", "line 1: unknown key \"Hyper+a\""},
      {"type \xFF\n", "line 1: the text is not UTF-8"},
      {"type \xE2\x82\xAC\n", "line 1: the text has a character no key types"},  // the euro sign
      {"Key a\n", "line 1: unknown command \"Key\""},
  };
  for (const Case& c : cases) {
    auto s = ParseScript(c.text);
    EXPECT_EQ(s.error, c.error) << c.text;
    // One bad line voids the whole script: "key a" before "jump 3" is valid, yet its step is not
    // returned either.
    EXPECT_TRUE(s.steps.empty());
  }
}

// After "type " a # is text, while the one after the screen's file name starts a comment that is
// cut off together with the blanks before it. The first line ends in CR LF, which must parse like
// a plain newline.
TEST(Script, TypeWaitScreenAndComments) {
  auto s = ParseScript(
      "# a comment\r\n"
      "type Hi there #1\n"
      "   \n"
      "wait 18\n"
      "wait 0\n"
      "screen out/title.txt   # after the title\n");
  ASSERT_TRUE(s.ok()) << s.error;
  const std::string typed = "Hi there #1";
  // The typed text gives one Key step for each of its 11 characters; two waits and a screen make
  // 14, so the steps after the text sit at indexes 11, 12 and 13.
  ASSERT_EQ(s.steps.size(), typed.size() + 3);
  for (size_t i = 0; i < typed.size(); ++i) {
    EXPECT_EQ(s.steps[i].kind, Kind::Key);
    EXPECT_EQ(s.steps[i].key.ascii, static_cast<uint8_t>(typed[i]));
    EXPECT_EQ(s.steps[i].line, 2);
  }
  EXPECT_EQ(s.steps[typed.size()].kind, Kind::Wait);
  EXPECT_EQ(s.steps[typed.size()].ticks, 18u);
  EXPECT_EQ(s.steps[typed.size() + 1].ticks, 0u);
  EXPECT_EQ(s.steps[typed.size() + 2].kind, Kind::Screen);
  EXPECT_EQ(s.steps[typed.size() + 2].file, "out/title.txt");
  // Comment and blank lines give no step but are still counted, which puts the sixth step line of
  // the text at 6.
  EXPECT_EQ(s.steps[typed.size() + 2].line, 6);
}

}  // namespace

namespace {

using MouseKind = pc::MouseEvent::Kind;

TEST(Script, PointerLinesGiveEventsInScreenCells) {
  struct Event {
    MouseKind kind;
    int col, row, button, wheel;
  };
  struct Case {
    const char* line;
    std::vector<Event> events;
  } cases[] = {
      {"click 1 1", {{MouseKind::Press, 0, 0, 1, 0}, {MouseKind::Release, 0, 0, 1, 0}}},
      {"rclick 80 25  # grab",
       {{MouseKind::Press, 79, 24, 2, 0}, {MouseKind::Release, 79, 24, 2, 0}}},
      {"drag 5 5 8 3",
       {{MouseKind::Press, 4, 4, 1, 0},
        {MouseKind::Move, 5, 3, 1, 0},
        {MouseKind::Move, 6, 2, 1, 0},
        {MouseKind::Move, 7, 2, 1, 0},
        {MouseKind::Release, 7, 2, 1, 0}}},
      {"drag 3 3 3 3", {{MouseKind::Press, 2, 2, 1, 0}, {MouseKind::Release, 2, 2, 1, 0}}},
      {"wheel up", {{MouseKind::Wheel, 0, 0, 0, -1}}},
      {"wheel down", {{MouseKind::Wheel, 0, 0, 0, 1}}},
  };
  for (const Case& c : cases) {
    auto s = ParseScript(c.line);
    ASSERT_TRUE(s.ok()) << c.line << ": " << s.error;
    ASSERT_EQ(s.steps.size(), c.events.size()) << c.line;
    for (size_t i = 0; i < c.events.size(); ++i) {
      const pc::MouseEvent& got = s.steps[i].mouse;
      const Event& want = c.events[i];
      EXPECT_EQ(s.steps[i].kind, Kind::Mouse);
      EXPECT_EQ(got.kind, want.kind) << c.line << " #" << i;
      EXPECT_EQ(got.col, want.col) << c.line << " #" << i;
      EXPECT_EQ(got.row, want.row) << c.line << " #" << i;
      // The button of a wheel event is left unchecked, so the 0 in the table promises nothing
      // about it.
      if (want.kind != MouseKind::Wheel) {
        EXPECT_EQ(got.button, want.button) << c.line << " #" << i;
      }
      EXPECT_EQ(got.wheel, want.wheel) << c.line << " #" << i;
    }
  }
  auto s = ParseScript("sleep 250\n");
  ASSERT_TRUE(s.ok()) << s.error;
  EXPECT_EQ(s.steps[0].kind, Kind::Sleep);
  // Sleep shares the ticks field with wait, but its number is in milliseconds; the step's kind
  // tells which unit applies.
  EXPECT_EQ(s.steps[0].ticks, 250u);
}

// Both ends of the ranges are closed to the next value: column 0, column 81 and row 26 fail. A
// surplus number after a cell gets the command's own message, not the "unexpected text" one that
// wait gives.
TEST(Script, BadPointerLines) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"click 0 5\n", "line 1: click needs a cell: a column 1..80 and a row 1..25"},
      {"click 81 5\n", "line 1: click needs a cell: a column 1..80 and a row 1..25"},
      {"click 5 26\n", "line 1: click needs a cell: a column 1..80 and a row 1..25"},
      {"click 5\n", "line 1: click needs a cell: a column 1..80 and a row 1..25"},
      {"rclick 5 5 5\n", "line 1: rclick needs a cell: a column 1..80 and a row 1..25"},
      {"drag 1 1 2\n", "line 1: drag needs two cells: a column 1..80 and a row 1..25 each"},
      {"wheel left\n", "line 1: wheel needs up or down"},
      {"sleep soon\n", "line 1: sleep needs a number of milliseconds (0 to 3600000)"},
  };
  for (const Case& c : cases) {
    auto s = ParseScript(c.text);
    EXPECT_EQ(s.error, c.error) << c.text;
    EXPECT_TRUE(s.steps.empty());
  }
}

}  // namespace

namespace {

// Only the one blank after "paste" is removed, so a second blank and a leading # belong to the
// text. Backslash n becomes a newline and a doubled backslash a single one; an unknown pair such
// as \x stays as both characters. UTF-8 is kept as it is, not turned into code page bytes as for
// key.
TEST(Script, PasteLinesKeepTheirTextWhole) {
  struct Case {
    const char* line;
    const char* text;
    bool ok;
  } cases[] = {
      {"paste #play cdefgab", "#play cdefgab", true},
      {"paste one\\ntwo\\\\three", "one\ntwo\\three", true},
      {"paste  two blanks", " two blanks", true},
      {"paste caf\xC3\xA9", "caf\xC3\xA9", true},
      {"paste \\x", "\\x", true},
      {"paste \xFF", "", false},
  };
  for (const Case& c : cases) {
    auto s = ParseScript(c.line);
    ASSERT_EQ(s.ok(), c.ok) << c.line << ": " << s.error;
    if (!c.ok) continue;
    ASSERT_EQ(s.steps.size(), 1u) << c.line;
    EXPECT_EQ(s.steps[0].kind, Kind::Paste) << c.line;
    // The pasted text travels in the file field, which a screen step uses for its path.
    EXPECT_EQ(s.steps[0].file, c.text) << c.line;
  }
}

}  // namespace
