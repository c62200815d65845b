/*
 * Checks the object library from the bytes of its file to the object a person picks. ParseLibrary
 * turns the bytes into objects, LibraryStat turns one object into a stat record followed by its
 * program, and PickFromLibrary shows the list and returns such a record, or an empty one when
 * nothing was chosen. The picker tests write a library file, queue all the input and only then
 * call the picker, since the call returns only once the dialog is done. They tell objects apart by
 * the record's first parameter, which holds the object's character.
 */
#include "editor/dialogs/object_library.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "tests/editor/support/editor_fixture.h"

namespace editor {
namespace {

std::vector<uint8_t> Text(const std::string &s) { return {s.begin(), s.end()}; }

// Keeps the order of the file, so a comparison of names also checks the order of the objects.
std::vector<std::string> Names(const std::vector<LibraryObject> &objects) {
  std::vector<std::string> names;
  for (const auto &o : objects) names.push_back(o.name);
  return names;
}

TEST(ParseLibrary, LayoutsOfTheFile) {
  struct Case {
    const char *what;
    std::string file;
    std::vector<std::string> names;
    std::vector<size_t> programLines;
  };
  // Star lines are remarks only directly after the description; behind an object the same line is
  // a name. The first number of a data line says how many lines to pass as program, so a wrong
  // count would shift every name after it.
  const Case cases[] = {
      {"remarks after the description",
       "My lib\r\n*one\r\n*two\r\nGuard\r\n2,2,15,1,0,0,3\r\n@guard\r\n#end\r\n"
       "Door\r\n0,10,14,0,0,0,1\r\n",
       {"Guard", "Door"},
       {2, 0}},
      {"no remarks: the second line is a name",
       "Lib\nA\n1,65,15,1,0,0,1\n#end\nB\n0,66,15,1,0,0,1\n",
       {"A", "B"},
       {1, 0}},
      {"a star line after an object is a name",
       "Lib\nA\n0,65,15,1,0,0,1\n*B\n0,66,15,1,0,0,1\n",
       {"A", "*B"},
       {0, 0}},
      {"the file ends inside a program", "Lib\nA\n5,65,15,1,0,0,1\nx\ny", {"A"}, {2}},
      {"a name without a data line is left out", "Lib\nA\n0,65,15,1,0,0,1\nLonely\n", {"A"}, {0}},
      {"a negative line count reads no lines",
       "Lib\nA\n-3,65,15,1,0,0,1\nB\n0,66,15,1,0,0,1\n",
       {"A", "B"},
       {0, 0}},
      {"nothing but the description", "Lib\r\n", {}, {}},
      {"an empty file", "", {}, {}},
  };
  for (const Case &c : cases) {
    const auto objects = ParseLibrary(Text(c.file));
    EXPECT_EQ(Names(objects), c.names) << c.what;
    std::vector<size_t> lines;
    for (const auto &o : objects) lines.push_back(o.program.size());
    EXPECT_EQ(lines, c.programLines) << c.what;
  }
}

TEST(ParseLibrary, NumbersOfTheDataLine) {
  struct Case {
    const char *data;
    uint8_t character;
    int fore, back;
    int16_t stepX, stepY, cycle;
  };
  // Values out of range are clamped, not wrapped: character 300 becomes 255, colours 40 and 9
  // become 31 and 7, and 99999 becomes 32767. Blanks around a number do not matter, and a missing
  // or unreadable number counts as 0.
  const Case cases[] = {
      {"0,2,20,1,1,-1,3", 2, 20, 1, 1, -1, 3},
      {"0, 65 , 15, 1, 0, 0, 1", 65, 15, 1, 0, 0, 1},
      {"0,300,40,9,99999,-99999,70000", 255, 31, 7, 32767, -32768, 32767},
      {"0,66", 66, 0, 0, 0, 0, 0},
      {"0,x,y,z", 0, 0, 0, 0, 0, 0},
      {"", 0, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    const auto objects = ParseLibrary(Text("Lib\nThing\n" + std::string(c.data) + "\n"));
    ASSERT_EQ(objects.size(), 1u) << c.data;
    const LibraryObject &o = objects[0];
    EXPECT_EQ(o.character, c.character) << c.data;
    EXPECT_EQ(o.attr, ComposeColour(c.fore, c.back)) << c.data;
    EXPECT_EQ(o.stepX, c.stepX) << c.data;
    EXPECT_EQ(o.stepY, c.stepY) << c.data;
    EXPECT_EQ(o.cycle, c.cycle) << c.data;
  }
}

TEST(ParseLibrary, LimitsOfCountAndProgramSize) {
  std::string file = "Lib\n";
  // Of 300 objects the first 256 are kept.
  for (int i = 0; i < 300; ++i) file += "O" + std::to_string(i) + "\n0,1,15,1,0,0,1\n";
  EXPECT_EQ(ParseLibrary(Text(file)).size(), 256u);

  // 400 lines of 99 characters: 40000 bytes, more than a program can hold.
  std::string big = "Lib\nBig\n400,1,15,1,0,0,1\n";
  for (int i = 0; i < 400; ++i) big += std::string(99, 'x') + "\n";
  big += "After\n0,2,15,1,0,0,1\n";
  const auto objects = ParseLibrary(Text(big));
  ASSERT_EQ(objects.size(), 2u);
  // Each line takes 99 characters and a carriage return, 100 bytes. 327 lines make 32700 bytes,
  // and one more would pass the limit of 32767.
  EXPECT_EQ(objects[0].program.size(), 327u);
  EXPECT_EQ(objects[1].name, "After") << "the rest of the program is passed";
  EXPECT_LE(LibraryStat(objects[0]).size() - 33, 32767u);
}

TEST(LibraryStat, RecordThenProgram) {
  const auto objects =
      ParseLibrary(Text("Lib\nGuard\n2,2,20,1,1,-1,3\n@guard\n#end\nEmpty\n0,9,15,0,0,0,1\n"));
  ASSERT_EQ(objects.size(), 2u);
  const StatBytes s = LibraryStat(objects[0]);
  // Numbers are stored low byte first, so a step of -1 fills bytes 4 and 5 with 0xFF. The program
  // length starts at byte 23: "@guard" and "#end" with a carriage return each make 7 + 5 = 12.
  StatBytes want(33, 0);
  want[0] = ComposeColour(20, 1);
  want[2] = 1;
  want[4] = 0xFF;
  want[5] = 0xFF;
  want[6] = 3;
  want[8] = 2;
  want[23] = 12;
  const std::string program = "@guard\r#end\r";
  want.insert(want.end(), program.begin(), program.end());
  EXPECT_EQ(s, want);
  EXPECT_EQ(s[0], 0x94) << "20 on 1: a blinking red on blue";

  const StatBytes empty = LibraryStat(objects[1]);
  EXPECT_EQ(empty.size(), 33u);
  // Without a program the record ends after its 33 bytes and the length in it is 0.
  EXPECT_EQ(StatWord(empty, stat::ProgramLength), 0);
  EXPECT_EQ(empty[stat::P1], 9);
}

class ObjectLibraryTest : public editor_test::EditorTest {
 protected:
  // Object number i, counted from 0, gets character i + 1, so the character in a returned record
  // is the 1-based place in the list and 0 stays free for "none".
  void Library(int objects) {
    std::string file = "Test library\r\n";
    for (int i = 0; i < objects; ++i)
      file += "Thing " + std::to_string(i) + "\r\n0," + std::to_string(i + 1) + ",15,1,0,0,1\r\n";
    Write("LIB.OVL", Text(file));
  }
  // The character (first parameter) of the chosen object, 0 for none.
  int Choose(const std::vector<uint8_t> &scans, char last = 13) {
    for (uint8_t s : scans) m.Extended(s);
    m.Key(last);
    // The name is asked for in small letters although the file was written as LIB.OVL, so these
    // tests also rely on the lookup ignoring case.
    const StatBytes s = PickFromLibrary(e, "lib.ovl");
    return s.empty() ? 0 : s[stat::P1];
  }
};

TEST_F(ObjectLibraryTest, KeysMoveTheSelectionWithinTheList) {
  using namespace pc::scan;
  struct Case {
    const char *what;
    std::vector<uint8_t> keys;
    int chosen;  // 1-based object
  };
  // PgDn from 1 goes to 15; a second one would reach 29 and stops at 20. PgUp from 20 goes to 6.
  const Case cases[] = {
      {"Enter takes the first", {}, 1},
      {"Down", {Down, Down}, 3},
      {"Up at the first stays", {Up}, 1},
      {"PgUp at the first stays", {PgUp}, 1},
      {"PgDn moves 14", {PgDn}, 15},
      {"PgDn stops at the last", {PgDn, PgDn}, 20},
      {"Down at the last stays", {End, Down}, 20},
      {"End at the last stays", {End, End}, 20},
      {"PgDn at the last stays", {End, PgDn}, 20},
      {"Home", {PgDn, Home}, 1},
      {"PgUp moves 14", {End, PgUp}, 6},
      {"other keys do nothing", {F1, Left}, 1},
  };
  Library(20);
  for (const Case &c : cases) EXPECT_EQ(Choose(c.keys), c.chosen) << c.what;
}

// A click on an entry's row chooses it; outside the window it leaves as Esc
// does; elsewhere, or with the other button, it does nothing.
TEST_F(ObjectLibraryTest, AClickChoosesTheEntryOnItsRow) {
  struct Case {
    const char *what;
    std::vector<uint8_t> keys;  // moved there first
    int col, row, button;
    int chosen;  // 0: left without one; -1: still open (Enter then)
  };
  // The selected entry is on row 13, so a click chooses the selection plus the row minus 13. After
  // PgDn the selection is 15, and row 8 gives 15 - 5 = 10. After End, row 15 would be entry 22 of
  // 20, so nothing happens.
  const Case cases[] = {
      {"the selected row", {}, 20, 13, 1, 1},
      {"three rows below", {}, 30, 16, 1, 4},
      {"above the selection", {pc::scan::PgDn}, 12, 8, 1, 10},
      {"the last row shown", {}, 12, 20, 1, 8},
      {"a row past the last entry", {pc::scan::End}, 20, 15, 1, -1},
      {"a row before the first entry", {}, 20, 10, 1, -1},
      {"the frame", {}, 7, 13, 1, -1},
      {"the title", {}, 30, 4, 1, -1},
      {"the right button", {}, 20, 15, 2, -1},
      {"outside the window", {}, 70, 13, 1, 0},
  };
  Library(20);
  m->mouse.reportEvents = true;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    for (uint8_t s : c.keys) m.Extended(s);
    pc::MouseEvent ev;
    ev.col = c.col - 1;
    // The cases count cells from 1, the mouse event from 0.
    ev.row = c.row - 1;
    ev.button = c.button;
    m.Pointer(ev);
    ev.kind = pc::MouseEvent::Kind::Release;
    m.Pointer(ev);
    // A click that does nothing leaves the list open. Enter then closes it and shows which entry
    // is still selected.
    if (c.chosen < 0) m.Key(13);
    const StatBytes s = PickFromLibrary(e, "lib.ovl");
    const int got = s.empty() ? 0 : s[stat::P1];
    if (c.chosen < 0) {
      // The one case here that moves first goes to the end, so the selection is either 1 or 20.
      const int selected = c.keys.empty() ? 1 : 20;
      EXPECT_EQ(got, selected);
    } else {
      EXPECT_EQ(got, c.chosen);
    }
    // Input the picker left unread would otherwise reach the next case.
    m.frontend->keys.clear();
    m.frontend->pointer.clear();
  }
}

TEST_F(ObjectLibraryTest, EscapeAnEmptyLibraryAndAMissingFileGiveNothing) {
  Library(3);
  EXPECT_EQ(Choose({pc::scan::Down}, 27), 0);
  Library(0);
  EXPECT_EQ(Choose({}), 0);
  // With the queue emptied, a missing file has to give its empty result with no key to read.
  m.frontend->keys.clear();
  EXPECT_TRUE(PickFromLibrary(e, "NONE.OVL").empty());
}

TEST_F(ObjectLibraryTest, ListShowsNamesAndLooksAroundTheSelection) {
  Library(20);
  // This text lies under the list, so finding it again at the end shows that the picker restored
  // what it covered.
  PutText(e, 13, 10, "the board", 0x4E);
  std::vector<std::string> rows;
  std::vector<uint8_t> looks;
  m.frontend->beforeKey = [&](pc::Machine &) {
    // Only the screen before the first key is kept; the two Downs would move the list.
    if (!rows.empty()) return;
    for (int r = 6; r <= 20; ++r) {
      rows.push_back(Row(r).substr(9, 10));
      looks.push_back(CharAt(r, 51));
    }
  };
  EXPECT_EQ(Choose({pc::scan::Down, pc::scan::Down}), 3);
  // Seen before the first key: the first object on row 13, nothing above.
  ASSERT_EQ(rows.size(), 15u);
  // rows[0] is screen row 6, so index 7 is row 13 with the selection and index 14 is row 20, seven
  // entries further on.
  EXPECT_EQ(rows[6], std::string(10, ' '));
  EXPECT_EQ(rows[7], "Thing 0   ");
  EXPECT_EQ(rows[14], "Thing 7   ");
  EXPECT_EQ(looks[7], 1);
  EXPECT_EQ(looks[14], 8);
  EXPECT_EQ(Row(13).substr(9, 9), "the board") << "the screen comes back";
}

TEST_F(ObjectLibraryTest, HostileFilesNeitherCrashNorHang) {
  // The fixed seed gives the same files on each run, so the round number in a failure message is
  // enough to find the file again.
  std::mt19937 random(11);
  for (int round = 0; round < 60; ++round) {
    std::vector<uint8_t> bytes(static_cast<size_t>(random() % 300));
    const char pieces[] = {',', '\r', '\n', '*', '-', '9', '0', '1'};
    // About two bytes in three come from the characters that structure a library, so that many
    // files get past the first line.
    for (uint8_t &b : bytes)
      b = random() % 3 ? static_cast<uint8_t>(pieces[random() % 8])
                       : static_cast<uint8_t>(random());
    Write("LIB.OVL", bytes);
    const auto objects = ParseLibrary(bytes);
    for (const auto &o : objects) {
      const StatBytes s = LibraryStat(o);
      EXPECT_EQ(StatWord(s, stat::ProgramLength), static_cast<int16_t>(s.size() - 33));
    }
    for (int k = 0; k < 6; ++k) m.Extended(random() % 2 ? pc::scan::PgDn : pc::scan::Up);
    m.Key(random() % 2 ? 13 : 27);
    PickFromLibrary(e, "LIB.OVL");
    // Whatever the list holds, the picker must read all six moves and the Enter or Esc that ends
    // it.
    EXPECT_TRUE(m.frontend->keys.empty()) << round;
  }
}

}  // namespace
}  // namespace editor

namespace editor {
namespace {

// The sample library the editor ships: every object whole, its program its own.
TEST(ShippedLibrary, EveryObjectReadsWhole) {
  // Binary mode hands the parser the line ends just as they are in the file.
  std::ifstream in(std::string(OVV_BINARY_DIR) + "/share/vekto/STARTER.OVL", std::ios::binary);
  ASSERT_TRUE(in) << "built with the editor";
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  const auto objects = ParseLibrary(bytes);
  EXPECT_EQ(Names(objects),
            (std::vector<std::string>{"Greeter", "Guard", "Shopkeeper", "Musician", "Chaser", "Key",
                                      "Door", "Switch", "Gate", "Sign", "Patrol", "Chest", "Toll",
                                      "Turret", "Crate", "Ogre"}));
  for (const LibraryObject &o : objects) {
    // An empty program stops the test here, since front() below needs a first line.
    ASSERT_FALSE(o.program.empty()) << o.name;
    std::string lower = o.name;
    for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The program's first line is its object's name in small letters, as "@guard" for Guard. A
    // wrong line count in the file would break this for the objects that follow.
    EXPECT_EQ(o.program.front(), "@" + lower);
    for (const std::string &line : o.program) EXPECT_LE(line.size(), 42u) << o.name << ": " << line;
  }
}

}  // namespace
}  // namespace editor
