/*
 * Checks the low-level readers of object programs, then the searches and messages built on them,
 * on small boards made for each case. The readers take a position by reference, move it on, and
 * leave their result in g.oop (oopChar, oopWord, oopValue), so the order of calls matters:
 * ParseDirection, for instance, works on the word a preceding ReadWord left there. Label and
 * target searches likewise carry on from the index and position they are given. The last tests
 * cover flags, element kinds, tile search and error reports, which act on the world and board.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "tests/game/oop/oop_fixture.h"

namespace oop_test {
namespace {

class ReaderTest : public OopTest {};

// Positions are offsets from 0 into the program text; start is where ReadWord is told to begin.
struct WordCase {
  std::string program;
  int16_t start;
  std::string word;
  int16_t end;  // position afterwards
};

// ReadWord has to read one character too many to know the word is over, then steps back. In "#go
// north" from 1 it reads g, o and the space, reaching 4, and returns to 3.
TEST_F(ReaderTest, ReadWordSkipsSpacesUpperCasesAndStepsBack) {
  const WordCase cases[] = {
      {"#go north\r", 1, "GO", 3},  // the space that ended it is read again
      {"   Walk\r", 0, "WALK", 7},
      {"a_b:c1 x", 0, "A_B:C1", 6},
      {"#3 coins\r", 1, "", 1},  // a word cannot start with a digit
      {"#!\r", 1, "", 1},
      {"abcdefghijklmnopqrstuvwxyz\r", 0, "ABCDEFGHIJKLMNOPQRST", 26},  // 20 kept, all read
      {"end", 0, "END", 2},  // at the very end it steps back onto the last character
      {"\tx", 0, "", 0},     // only spaces are skipped
  };
  for (const auto& c : cases) {
    OneObject(c.program);
    int16_t pos = c.start;
    ReadWord(g, 1, pos);
    EXPECT_EQ(g.oop.oopWord, c.word) << c.program;
    EXPECT_EQ(pos, c.end) << c.program;
  }
}

// The value is the expected oopValue: -1 stands for no number, and larger numbers stop at 32767,
// the top of int16_t.
struct NumberCase {
  std::string program;
  int16_t value;
};

TEST_F(ReaderTest, ReadNumberGivesMinusOneWithoutDigitsAndNeverWraps) {
  const NumberCase cases[] = {
      {" 42\r", 42},    {"007", 7},       {"x", -1},        {"\r", -1},
      {"32767", 32767}, {"32768", 32767}, {"99999", 32767}, {"123456789012345678901234", 32767},
      {"", -1},
  };
  for (const auto& c : cases) {
    OneObject(c.program.empty() ? std::string(" ") : c.program);
    // The builder gets one space so that the stat has a program block; cutting the length to 0
    // then makes the text empty.
    if (c.program.empty()) stat(1).programLength = 0;
    int16_t pos = 0;
    ReadNumber(g, 1, pos);
    EXPECT_EQ(g.oop.oopValue, c.value) << c.program;
  }
}

// The text has ten characters, with returns at 2 and 5. Each line read stops just after its
// return, so the positions go 1, 3, 6 and then 10, the end.
TEST_F(ReaderTest, CharactersLinesAndTheEndOfTheText) {
  OneObject("ab\rcd\rlast");
  int16_t pos = 0;
  ReadChar(g, 1, pos);
  EXPECT_EQ(g.oop.oopChar, 'a');
  EXPECT_EQ(pos, 1);
  SkipLine(g, 1, pos);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(ReadRestOfLine(g, 1, pos), "cd");
  EXPECT_EQ(ReadRestOfLine(g, 1, pos), "last");
  EXPECT_EQ(g.oop.oopChar, 0);
  EXPECT_EQ(pos, 10);
  ReadChar(g, 1, pos);
  EXPECT_EQ(g.oop.oopChar, 0);
  EXPECT_EQ(pos, 10);  // unchanged past the end
  // A halted object has position -1, so reading there must give 0 and leave the halt in place.
  pos = -1;
  ReadChar(g, 1, pos);
  EXPECT_EQ(g.oop.oopChar, 0);
  EXPECT_EQ(pos, -1);
}

// Only the returned text is cut at 255. The position still passes all 300 characters and the
// return, to 301, so the next read starts on the next line.
TEST_F(ReaderTest, ReadRestOfLineKeeps255Characters) {
  OneObject(std::string(300, 'x') + "\ry");
  int16_t pos = 0;
  EXPECT_EQ(ReadRestOfLine(g, 1, pos).size(), 255u);
  EXPECT_EQ(pos, 301);
}

TEST_F(ReaderTest, TheReaderNeverLeavesTheBlock) {
  // A length larger than the block (a damaged record) reads only the block; past 32767 nothing.
  OneObject("ab");
  // The block holds two bytes, so the usable length is the smaller of 500 and 2. A negative length
  // counts as 0.
  stat(1).programLength = 500;
  EXPECT_EQ(ProgramLength(g, 1), 2);
  int16_t pos = 2;
  ReadChar(g, 1, pos);
  EXPECT_EQ(g.oop.oopChar, 0);
  stat(1).programLength = -3;
  EXPECT_EQ(ProgramLength(g, 1), 0);
  EXPECT_EQ(FindLabel(g, 1, "a"), -1);

  auto huge = std::make_shared<std::vector<uint8_t>>(40000, 'z');
  stat(1).program = huge;
  stat(1).programLength = 32767;
  EXPECT_EQ(ProgramLength(g, 1), 32767);
  // Offset 32766 is the last one within the limit. One Z is read and the position becomes 32767,
  // which int16_t still holds, although the block goes on.
  pos = 32766;
  ReadWord(g, 1, pos);
  EXPECT_EQ(g.oop.oopWord, "Z");
  EXPECT_EQ(ProgramLength(g, 99), 0);  // outside the stat list
}

// The randoms are the numbers scripted for the generator in that case; dx and dy are the expected
// step, with y growing southward.
struct DirectionCase {
  std::string words;
  std::vector<int> randoms;
  bool valid;
  int16_t dx, dy;
};

// Turn words apply from the inside out. For "OPP CW RNDNE" with random 1, east (1, 0) turns
// clockwise to (0, 1), and its opposite is (0, -1).
TEST_F(ReaderTest, DirectionsAndNestedTurns) {
  const DirectionCase cases[] = {
      {"N", {}, true, 0, -1},
      {"NORTH", {}, true, 0, -1},
      {"s", {}, true, 0, 1},
      {"EAST", {}, true, 1, 0},
      {"W", {}, true, -1, 0},
      {"IDLE", {}, true, 0, 0},
      {"I", {}, true, 0, 0},
      {"FLOW", {}, true, 1, 1},  // the stat's own step (set below)
      {"RNDNS", {0}, true, 0, -1},
      {"RNDNS", {1}, true, 0, 1},
      {"RNDNE", {0}, true, 0, -1},
      {"RNDNE", {1}, true, 1, 0},
      {"CW N", {}, true, 1, 0},  // clockwise from north is east
      {"CCW N", {}, true, -1, 0},
      {"OPP E", {}, true, -1, 0},
      {"CW CW N", {}, true, 0, 1},
      {"RNDP N", {0}, true, 1, 0},
      {"RNDP N", {1}, true, -1, 0},
      {"CW RNDP N", {0}, true, 0, 1},
      {"OPP CW RNDNE", {1}, true, 0, -1},  // inner east, turned south, opposite north
      {"UP", {}, false, 0, 0},
      {"CW UP", {}, false, 0, 0},
      {"", {}, false, 0, 0},
  };
  for (const auto& c : cases) {
    OneObject(c.words + "\r");
    stat(1).stepX = 1;
    stat(1).stepY = 1;
    for (int r : c.randoms) m->random.Script(r);
    // Starting from 9 shows that a failed parse also writes the step, as (0, 0), and does not
    // leave old values behind.
    int16_t pos = 0, dx = 9, dy = 9;
    ReadWord(g, 1, pos);
    EXPECT_EQ(ParseDirection(g, 1, pos, dx, dy), c.valid) << c.words;
    EXPECT_EQ(dx, c.dx) << c.words;
    EXPECT_EQ(dy, c.dy) << c.words;
    // Numbers a case did not use must not reach the next one.
    m->random.ClearScript();
  }
}

TEST_F(ReaderTest, SeekStepsTowardThePlayerAndAwayWhenEnergized) {
  // Object and player share row 10, so the step toward the player lies along x only: from 10 to 20
  // is +1.
  OneObject("SEEK\r", 10, 10, 20, 10);
  int16_t pos = 0, dx = 0, dy = 0;
  ReadWord(g, 1, pos);
  ASSERT_TRUE(ParseDirection(g, 1, pos, dx, dy));
  EXPECT_EQ(dx, 1);
  EXPECT_EQ(dy, 0);
  g.world.info.energizerTicks = 5;
  // The first parse moved the position on, so it goes back to 0 and the word is read again before
  // the second parse.
  pos = 0;
  ReadWord(g, 1, pos);
  ParseDirection(g, 1, pos, dx, dy);
  EXPECT_EQ(dx, -1);
}

TEST_F(ReaderTest, ALongChainOfTurnsIsParsedWithoutRecursion) {
  std::string words;
  // Three characters times 8000 is 24000, which still fits an int16_t position. The turns are a
  // multiple of four, so they cancel out.
  for (int i = 0; i < 8000; ++i) words += "CW ";
  OneObject(words + "N\r");
  int16_t pos = 0, dx = 0, dy = 0;
  ReadWord(g, 1, pos);
  ASSERT_TRUE(ParseDirection(g, 1, pos, dx, dy));
  EXPECT_EQ(dx, 0);  // 8000 quarter turns come back to north
  EXPECT_EQ(dy, -1);
}

// Unlike ParseDirection, ReadDirection reads the word itself, and on a bad one it shows the error
// and halts the object at -1.
TEST_F(ReaderTest, ReadDirectionReportsABadWord) {
  OneObject("sideways\r");
  int16_t pos = 0, dx = 0, dy = 0;
  EXPECT_FALSE(ReadDirection(g, 1, pos, dx, dy));
  EXPECT_EQ(Message(), "ERR: Bad Direction");
  EXPECT_EQ(stat(1).programPos, -1);
}

// The label is passed with its leading return and mark, and found is the offset of that return,
// not of the name.
struct LabelCase {
  std::string program;
  std::string label;
  int16_t found;
};

// Since the return is part of the match, a label counts only at the start of a line. In
// "x\r:abc\r:ab\r" the longer label at 1 is passed over and the match is at 6.
TEST_F(ReaderTest, FindLabelMatchesWholeLabelsAtLineStarts) {
  const LabelCase cases[] = {
      {"x\r:a2\r", "\r:a", 1},                                    // a digit may follow
      {"x\r:abc\r", "\r:ab", -1},                                 // a letter may not
      {"x\r:ab_\r", "\r:ab", -1},     {"x\r:AB;\r", "\r:ab", 1},  // case is ignored
      {"x\r:ab", "\r:ab", 1},                                     // a label at the very end
      {":ab\r", "\r:ab", -1},  // the first line is never a label line
      {"x\r:abc\r:ab\r", "\r:ab", 6}, {"x\r'ab\r", "\r:ab", -1},  // zapped
      {"x\r'ab\r", "\r'ab", 1},       {"", "\r:ab", -1},
  };
  for (const auto& c : cases) {
    OneObject(c.program.empty() ? std::string("-") : c.program);
    if (c.program.empty()) stat(1).programLength = 0;
    EXPECT_EQ(FindLabel(g, 1, c.label), c.found) << c.program;
  }
}

// Five objects: 1 and 4 named BOB (4 via a shared program), 2 named ANN, 3 unnamed, 5 without
// a program.
class TargetTest : public OopTest {
 protected:
  TargetTest() { BuildBoard(); }
  // Stats are numbered in picture order from 1, after the player's stat 0. It is a method of its
  // own so that a test can restore the board between changes.
  void BuildBoard() {
    BoardBuilder(g)
        .Legend('B', kObject, 0x0F,
                StatInit().Program(Lines({"@bob", "#end", ":hi", "#end"}), true))
        .Legend('A', kObject, 0x0F,
                StatInit().Program(Lines({"@Ann the great", ":hi", "'zapped", ":hi"})))
        .Legend('U', kObject, 0x0F, StatInit().Program(Lines({"#end", ":hi"})))
        .Legend('N', kObject, 0x0F, StatInit())
        .Picture({"BAUBN"}, 5, 5)
        .Build();
  }
  std::vector<int16_t> Visit(int16_t sender, const std::string& name) {
    std::vector<int16_t> visited;
    // NextTarget searches on from the index it is given, so each round starts where the last one
    // stopped. The limit of 20 ends the loop if the index ever stops advancing.
    int16_t index = 0;
    while (NextTarget(g, sender, index, name) && visited.size() < 20) visited.push_back(index);
    return visited;
  }
};

// ALL and OTHERS include the object without a program, and OTHERS leaves out only the sender. A
// name is just the first word after the @, so ANN finds "@Ann the great".
TEST_F(TargetTest, NextTargetVisitsTheRightStats) {
  using V = std::vector<int16_t>;
  EXPECT_EQ(Visit(3, "ALL"), (V{1, 2, 3, 4, 5}));
  EXPECT_EQ(Visit(3, "OTHERS"), (V{1, 2, 4, 5}));
  EXPECT_EQ(Visit(5, "OTHERS"), (V{1, 2, 3, 4}));
  EXPECT_EQ(Visit(3, "SELF"), (V{3}));
  EXPECT_EQ(Visit(0, "SELF"), V{});
  EXPECT_EQ(Visit(3, "BOB"), (V{1, 4}));
  EXPECT_EQ(Visit(1, "ANN"), (V{2}));
  EXPECT_EQ(Visit(1, "NOBODY"), V{});
}

// The names are worked out once and kept: every way a board's stats or programs change must be
// seen by the next search.
TEST_F(TargetTest, NamesFollowTheStatsAndProgramsAsTheyChange) {
  using V = std::vector<int16_t>;
  struct Case {
    const char* what;
    std::function<void(Game&)> change;
    const char* name;
    V expected;
  };
  const auto program = [](const std::string& text) {
    return std::make_shared<std::vector<uint8_t>>(text.begin(), text.end());
  };
  // Expected indexes are those after the change. Removing stat 1 moves the second BOB from 4 to 3
  // and ANN from 2 to 1; lowering statCount to 3 hides stat 4, though its entry is still in the
  // array.
  const Case cases[] = {
      {"a stat removed renumbers the later ones", [](Game& g) { RemoveStat(g, 1); }, "BOB", V{3}},
      {"a stat removed renumbers the later ones", [](Game& g) { RemoveStat(g, 1); }, "ANN", V{1}},
      {"a stat added at the end",
       [&](Game& g) {
         Stat s;
         s.program = program("@ann\r");
         s.programLength = 5;
         AddStat(g, 20, 5, kObject, 0x0F, 1, s);
       },
       "ANN", V{2, 6}},
      {"a program taken over from another",
       [](Game& g) {
         Stat& s = g.world.board.stats[3];
         s.program = g.world.board.stats[2].program;
         s.programLength = g.world.board.stats[2].programLength;
       },
       "ANN", V{2, 3}},
      {"a program given a new name",
       [&](Game& g) {
         g.world.board.stats[2].program = program("@bob\r");
         g.world.board.stats[2].programLength = 5;
       },
       "BOB", V{1, 2, 4}},
      {"a program dropped", [](Game& g) { g.world.board.stats[1].program.reset(); }, "BOB", V{4}},
      {"fewer stats in the list", [](Game& g) { g.world.board.statCount = 3; }, "BOB", V{1}},
      {"a whole board put in place",
       [](Game& g) {
         // The board is copied, changed and assigned back as a whole, so no single stat of the
         // live board is edited.
         Board other = g.world.board;
         std::swap(other.stats[1], other.stats[2]);
         g.world.board = other;
       },
       "ANN", V{1}},
  };
  for (const auto& c : cases) {
    BuildBoard();
    // Without this search the names would first be worked out after the change, and the case could
    // not show a stale one.
    ASSERT_EQ(Visit(1, "BOB"), (V{1, 4}));  // the names are read now
    c.change(g);
    EXPECT_EQ(Visit(1, c.name), c.expected) << c.what;
  }
}

// A search for a target can happen in the middle of a line, so reading other objects' names must
// not overwrite the sender's current word and character.
TEST_F(TargetTest, NextTargetLeavesTheReaderAlone) {
  g.oop.oopWord = "KEEP";
  g.oop.oopChar = 'k';
  Visit(3, "BOB");
  EXPECT_EQ(g.oop.oopWord, "KEEP");
  EXPECT_EQ(g.oop.oopChar, 'k');
}

TEST_F(TargetTest, FindLabelInTargetsWalksTargetsAndLabels) {
  int16_t index = 0, pos = 0;
  // Own label only: once.
  EXPECT_TRUE(FindLabelInTargets(g, 2, "hi", index, pos, "\r:"));
  EXPECT_EQ(index, 2);
  // The name line "@Ann the great" fills offsets 0 to 13, so the return before :hi is at 14.
  EXPECT_EQ(pos, 14);
  EXPECT_FALSE(FindLabelInTargets(g, 2, "hi", index, pos, "\r:"));
  // Every object named BOB that has the label.
  index = 0;
  EXPECT_TRUE(FindLabelInTargets(g, 2, "BOB:hi", index, pos, "\r:"));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(FindLabelInTargets(g, 2, "BOB:hi", index, pos, "\r:"));
  EXPECT_EQ(index, 4);
  EXPECT_FALSE(FindLabelInTargets(g, 2, "BOB:hi", index, pos, "\r:"));
  // Objects without the label are passed over.
  index = 0;
  EXPECT_TRUE(FindLabelInTargets(g, 1, "ALL:zapped", index, pos, "\r'"));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(FindLabelInTargets(g, 1, "ALL:zapped", index, pos, "\r'"));
  // RESTART needs no label.
  index = 0;
  // RESTART matches without a search of the text and gives position 0, the start of the program.
  EXPECT_TRUE(FindLabelInTargets(g, 1, "ANN:RESTART", index, pos, "\r:"));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(pos, 0);
}

// The result says whether the sender itself jumped, not whether the message reached anyone.
// Position 3 is no label position in these programs, so it shows who was left alone.
TEST_F(TargetTest, SendMessageRespectsLocksExceptForItsOwnJumps) {
  for (int i = 1; i <= 5; ++i) stat(i).programPos = 3;
  stat(4).p2 = 1;                                   // locked
  EXPECT_TRUE(SendMessage(g, 3, "ALL:hi", false));  // the sender is among ALL and jumps
  // After "@bob" and "#end", each five characters with its return, the return before :hi is at 9.
  EXPECT_EQ(stat(1).programPos, 9);
  EXPECT_EQ(stat(2).programPos, 14);
  EXPECT_EQ(stat(3).programPos, 4);
  EXPECT_EQ(stat(4).programPos, 3);  // locked: ignored
  EXPECT_EQ(stat(5).programPos, 3);  // no program
  // The last argument overrides the lock, so stat 4 moves now. The result is false because OTHERS
  // leaves out the sender.
  EXPECT_FALSE(SendMessage(g, 3, "OTHERS:hi", true));
  EXPECT_EQ(stat(4).programPos, 9);  // ignore lock

  // A locked object still jumps on its own; not on a message from outside.
  stat(4).programPos = 3;
  EXPECT_TRUE(SendMessage(g, 4, "hi", false));
  EXPECT_EQ(stat(4).programPos, 9);
  stat(4).programPos = 3;
  // A negative sender delivers to that object as if from outside, so the lock holds; with p2 back
  // at 0 the same call succeeds.
  EXPECT_FALSE(SendMessage(g, -4, "hi", false));
  EXPECT_EQ(stat(4).programPos, 3);
  stat(4).p2 = 0;
  EXPECT_TRUE(SendMessage(g, -4, "hi", false));
  EXPECT_EQ(stat(4).programPos, 9);
}

TEST_F(TargetTest, SendingRestartAloneOrToATarget) {
  stat(2).programPos = 9;
  EXPECT_TRUE(SendMessage(g, 2, "RESTART", false));
  EXPECT_EQ(stat(2).programPos, 0);
  stat(2).programPos = 9;
  // Object 2 does restart, but the sender did not jump, so the result is false. A missing target
  // or label gives false as well.
  EXPECT_FALSE(SendMessage(g, 1, "ann:restart", false));
  EXPECT_EQ(stat(2).programPos, 0);
  EXPECT_FALSE(SendMessage(g, 1, "nobody:hi", false));
  EXPECT_FALSE(SendMessage(g, 1, "nolabel", false));
}

// Setting A twice takes one slot, which is why F2 to F10 land in slots 2 to 10. With all ten full,
// a new flag overwrites slot 10; once slot 5 is cleared, the next flag goes there.
TEST_F(OopTest, FlagsFillSlotsOneToNineThenReplaceTen) {
  OneObject("x");
  SetFlag(g, "A");
  SetFlag(g, "A");
  EXPECT_EQ(FindFlag(g, "A"), 1);
  EXPECT_EQ(FindFlag(g, "a"), -1);  // names are compared exactly
  for (int i = 2; i <= 10; ++i) SetFlag(g, "F" + std::to_string(i));
  EXPECT_EQ(FindFlag(g, "F10"), 10);
  SetFlag(g, "NEW");
  EXPECT_EQ(FindFlag(g, "NEW"), 10);
  EXPECT_EQ(FindFlag(g, "F10"), -1);
  ClearFlag(g, "F5");
  EXPECT_EQ(Flag(5), "");
  SetFlag(g, "AGAIN");
  EXPECT_EQ(FindFlag(g, "AGAIN"), 5);
  ClearFlag(g, "MISSING");
  EXPECT_EQ(FindFlag(g, "A"), 1);
}

// Slots count from 1 and the array from 0, so index 7 is slot 8, which wins over slot 3.
TEST_F(OopTest, FindFlagGivesTheHighestSlot) {
  OneObject("x");
  g.world.info.flags[2] = "TWICE";
  g.world.info.flags[7] = "TWICE";
  EXPECT_EQ(FindFlag(g, "TWICE"), 8);
}

TEST(NormaliseName, KeepsLettersAndDigitsInUpperCase) {
  EXPECT_EQ(game::NormaliseName("Slider (NS)"), "SLIDERNS");
  EXPECT_EQ(game::NormaliseName("Blink Wall"), "BLINKWALL");
  EXPECT_EQ(game::NormaliseName("a-1 b_2!"), "A1B2");
  // A normalised name is cut at 50 characters.
  EXPECT_EQ(game::NormaliseName(std::string(80, 'q')).size(), 50u);
}

// Colour 0 means that the words named no colour.
struct KindCase {
  std::string words;
  bool ok;
  uint8_t element, colour;
};

// The colour word is optional and is read before the element name. With "yellow" alone the name is
// empty, which matches the first element without a name and keeps colour 14.
TEST_F(OopTest, ParseKindReadsAColourAndAnElementName) {
  const KindCase cases[] = {
      {"gem", true, kGem, 0},           {"red lion", true, kLion, 12},
      {"BLUE KEY", true, kKey, 9},      {"white door", true, kDoor, 15},
      {"sliderns", true, kSliderNS, 0}, {"blinkwall", true, kBlinkWall, 0},
      {"", true, kBoardEdge, 0},  // the first element with an empty name
      {"yellow", true, kBoardEdge, 14}, {"dragon", false, 0, 0},
      {"black gem", false, 0, 0},  // black is no kind colour
  };
  for (const auto& c : cases) {
    OneObject(c.words + "\r");
    int16_t pos = 0;
    Kind k;
    EXPECT_EQ(ParseKind(g, 1, pos, k), c.ok) << c.words;
    // After a failed parse the contents of the kind are not checked.
    if (!c.ok) continue;
    EXPECT_EQ(k.element, c.element) << c.words;
    EXPECT_EQ(k.colour, c.colour) << c.words;
  }
}

TEST_F(OopTest, ColourKindsMatchOnlyVariableColours) {
  BoardBuilder(g)
      .Legend('L', kLion, 0x0C, StatInit())
      .Legend('k', kKey, 0x0C)
      .Legend('K', kKey, 0x09)
      .Legend('d', kDoor, 0x4F)
      .Picture({"L k K d"}, 1, 3)
      .Build();
  // The lion's tile colour is 12, but its kind colour is 12 mod 8 = 4, so the search below for a
  // lion of colour 12 finds nothing.
  EXPECT_EQ(KindColourOf(g, tile(1, 3)), 4);   // fixed: table colour mod 8
  EXPECT_EQ(KindColourOf(g, tile(3, 3)), 12);  // foreground
  // The door's 0x4F has background 4, and 4 + 8 = 12 puts it in the same range as the colour
  // words.
  EXPECT_EQ(KindColourOf(g, tile(7, 3)), 12);  // background + 8
  // FindTile starts at the cell after (x, y), so (0, 1) makes (1, 1) the first cell looked at. The
  // start is set again before each fresh search.
  int16_t x = 0, y = 1;
  EXPECT_FALSE(FindTile(g, x, y, Kind{kLion, 12}));
  x = 0, y = 1;
  EXPECT_TRUE(FindTile(g, x, y, Kind{kLion, 0}));
  EXPECT_EQ(x, 1);
  x = 0, y = 1;
  ASSERT_TRUE(FindTile(g, x, y, Kind{kKey, 9}));
  EXPECT_EQ(x, 5);
  EXPECT_FALSE(FindTile(g, x, y, Kind{kKey, 9}));  // from the cell after
  x = 0, y = 1;
  EXPECT_TRUE(FindTile(g, x, y, Kind{kDoor, 12}));
}

TEST_F(OopTest, FindTileScansRowsInOrderAndStopsAfterRow25) {
  BoardBuilder(g).Legend('g', kGem, 0x0A).Picture({"g", " g"}, 60, 24).PlayerAt(1, 1).Build();
  tile(1, 25) = {kGem, 0x0A};
  std::vector<std::pair<int, int>> found;
  // The loop passes back the cell just found, so each call goes on behind it, from the end of row
  // 24 to the start of row 25.
  int16_t x = 0, y = 1;
  while (FindTile(g, x, y, Kind{kGem, 0})) found.emplace_back(x, y);
  EXPECT_EQ(found, (std::vector<std::pair<int, int>>{{60, 24}, {1, 25}}));
  // the picture's second gem fell on the edge ring (61, 25) and is not on the playfield
}

TEST_F(OopTest, ReportErrorShowsTheMessageAndHalts) {
  OneObject("x");
  // The position starts at 0 so that the -1 afterwards can only come from ReportError, which also
  // puts "ERR: " before the text.
  stat(1).programPos = 0;
  ReportError(g, 1, "Something");
  EXPECT_EQ(Message(), "ERR: Something");
  EXPECT_TRUE(HasMessenger());
  EXPECT_EQ(stat(1).programPos, -1);
}

}  // namespace
}  // namespace oop_test
