/*
 * Runs small object programs on hand-built boards and checks what each call of the interpreter
 * leaves behind: flags, counters, tiles, stats, the message line and the screen. A typical test
 * builds a board with one object as stat 1 at (10, 10), calls Run, then reads the board through
 * stat and tile and the world through FindFlag and g.world.info. One Run is one turn, so the
 * number of Run calls before a check is part of what is tested. The later tests go through
 * TickObject, which runs the program and then walks the object. They end with random programs that
 * must stay within their bounds.
 */
#include <gtest/gtest.h>

#include "game/elements/elements.h"
#include "tests/game/oop/oop_fixture.h"

namespace oop_test {
namespace {

class InterpreterTest : public OopTest {};

TEST_F(InterpreterTest, ACallRunsAtMost33Commands) {
  // A label whose line jumps straight back: 33 commands a call, then on in the next call.
  OneObject(Lines({"'count", ":a", "#give score 1", "#a"}));
  Run();
  EXPECT_EQ(g.world.info.score, 17);  // commands 1, 3, ..., 33
  // The limit only suspends the program. A halted one would have -1 here, and the second call
  // would add nothing.
  EXPECT_GE(stat(1).programPos, 0);
  Run();
  EXPECT_EQ(g.world.info.score, 33);  // commands 2, 4, ..., 32
}

// The 40 labels alone would use up a limit of 33 if they counted. As they don't, the first call
// gets through 32 + 1 gem commands, and the ammo line is the 34th and has to wait for the second
// call.
TEST_F(InterpreterTest, TextLinesLabelsAndCommentsAreNotCounted) {
  std::vector<std::string> lines = {"'a comment"};
  for (int i = 0; i < 40; ++i) lines.push_back(":l" + std::to_string(i));
  for (int i = 0; i < 32; ++i) lines.push_back("#give gems 1");
  lines.push_back("#give gems 1");
  lines.push_back("#give ammo 1");
  OneObject(Lines(lines));
  Run();
  EXPECT_EQ(g.world.info.gems, 33);
  EXPECT_EQ(g.world.info.ammo, 0);
  Run();
  EXPECT_EQ(g.world.info.ammo, 1);
}

// A blocked "/" leaves the program on the same move, so the line after it is never reached while
// the wall stands. A blocked "?" uses up the turn but is then passed: call 1 fails to move and
// call 2 sets the flag. With the way open, "/e/e" goes from x = 10 to 11 and 12 in two calls, and
// call 3 sets the flag.
TEST_F(InterpreterTest, SlashMovesAreRetriedAndQuestionMovesGiveUp) {
  struct Case {
    std::string program;
    bool wallStays;
    int16_t xAfterTwoCalls;
    bool flagAfterThreeCalls;
  };
  const Case cases[] = {
      {Lines({"/e", "#set done"}), true, 10, false},  // tried again on every call
      {Lines({"?e", "#set done"}), true, 10, true},   // the next call goes on
      {Lines({"/e", "#set done"}), false, 11, true},
      {Lines({"/e/e", "#set done"}), false, 12, true},  // two moves on one line: one per call
      {Lines({"/i", "#set done"}), true, 10, true},     // idle is never blocked
  };
  for (const auto& c : cases) {
    BoardBuilder(g)
        .Legend('O', kObject, 0x0F, StatInit().Program(c.program))
        .Legend('#', kNormal, 0x0E)
        .Picture({"O#"}, 10, 10)
        .Build();
    // The picture has a wall in every case, so the open cases clear it once the board is built.
    if (!c.wallStays) tile(11, 10) = {kEmpty, 0};
    Run();
    Run();
    EXPECT_EQ(stat(1).x, c.xAfterTwoCalls) << c.program;
    Run();
    EXPECT_EQ(FindFlag(g, "DONE") >= 0, c.flagAfterThreeCalls) << c.program;
    // Flags are cleared between the cases, so that DONE from one case can't pass for a result of
    // the next.
    g.world.info.flags = {};
  }
}

// The flag on the next line is still unset after the call that moved the object. Programs write
// flag names in small letters, yet they are looked up in capitals.
TEST_F(InterpreterTest, AMoveEndsTheTurn) {
  OneObject(Lines({"/n", "#set a"}));
  Run();
  EXPECT_EQ(stat(1).y, 9);
  EXPECT_EQ(FindFlag(g, "A"), -1);
}

// The boulder starts at 11 with a free cell at 12 and a wall at 13. The first call pushes it to 12
// and the object follows to 11. The second can't push it any further.
TEST_F(InterpreterTest, MovesPushWhatIsInTheWay) {
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F, StatInit().Program(Lines({"#go e", "#try e set stuck"})))
      .Legend('b', kBoulder, 0x0E)
      .Legend('#', kSolid, 0x0E)
      .Picture({"Ob #"}, 10, 10)
      .Build();
  Run();
  EXPECT_EQ(stat(1).x, 11);
  EXPECT_EQ(tile(12, 10).element, kBoulder);
  Run();  // boulder against the wall: blocked, so the rest of the line runs
  EXPECT_EQ(stat(1).x, 11);
  EXPECT_GE(FindFlag(g, "STUCK"), 0);
}

// Unlike #try, a blocked #go doesn't run on to what follows: after two calls the flag is still
// unset.
TEST_F(InterpreterTest, GoIsRetriedWhileBlocked) {
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F, StatInit().Program(Lines({"#go e", "#set moved"})))
      .Legend('#', kSolid, 0x0E)
      .Picture({"O#"}, 10, 10)
      .Build();
  EXPECT_EQ(RunAt(), 0);
  EXPECT_EQ(RunAt(), 0);
  EXPECT_EQ(FindFlag(g, "MOVED"), -1);
}

struct CounterCase {
  std::string command;
  int16_t gemsBefore;
  int16_t gemsAfter;
  bool restRan;
};

// The rest of a line is an "otherwise" branch, which runs only when the change can't be made: 3 -
// 5 is below zero, and 32767 + 1 doesn't fit in 16 bits. Taking exactly what is there, 3 - 3 = 0,
// succeeds. A zero or missing amount and an unknown counter change nothing, but they don't run the
// rest either. The word "then" before the rest is optional.
TEST_F(InterpreterTest, GiveAndTakeGems) {
  const CounterCase cases[] = {
      {"#give gems 4 set rest", 3, 7, false},
      {"#take gems 2 set rest", 3, 1, false},
      {"#take gems 3 set rest", 3, 0, false},
      {"#take gems 5 set rest", 3, 3, true},  // below zero: unchanged, the rest of the line runs
      {"#give gems 0 set rest", 3, 3, false},
      {"#give gems set rest", 3, 3, false},
      {"#give gems 1 set rest", 32767, 32767, true},  // the sum passes 32767
      {"#give jewels 1 set rest", 3, 3, false},
      {"#take gems 5 then set rest", 3, 3, true},
  };
  for (const auto& c : cases) {
    OneObject(Lines({c.command}));
    g.world.info.gems = c.gemsBefore;
    Run();
    EXPECT_EQ(g.world.info.gems, c.gemsAfter) << c.command;
    EXPECT_EQ(FindFlag(g, "REST") >= 0, c.restRan) << c.command;
    g.world.info.flags = {};
  }
}

// All six commands fit in one call. Health starts from 10 and the others from zero, and "time" is
// kept in boardTime.
TEST_F(InterpreterTest, EveryCounterCanBeGiven) {
  OneObject(Lines({"#give health 1", "#give ammo 2", "#give gems 3", "#give torches 4",
                   "#give score 5", "#give time 6"}));
  WorldInfo& info = g.world.info;
  info.health = 10;
  Run();
  EXPECT_EQ(info.health, 11);
  EXPECT_EQ(info.ammo, 2);
  EXPECT_EQ(info.gems, 3);
  EXPECT_EQ(info.torches, 4);
  EXPECT_EQ(info.score, 5);
  EXPECT_EQ(info.boardTime, 6);
}

// Counters given and taken in a run reach the sidebar by the end of the run, and before any
// window the run opens, with the values they had when last given or taken.
TEST_F(InterpreterTest, CountersAreOnTheSidebarWhenTheRunEndsOrAWindowOpens) {
  // Each text is compared from column 72 of its row, over as many characters as the expected text
  // has. The space after the number is compared too, so a digit left over from a longer number
  // would be noticed.
  struct Case {
    std::vector<std::string> program;
    int row;               // the sidebar row of the counter looked at
    std::string shown;     // at the end of the run
    std::string inWindow;  // while the run's window waits for a key ("" when there is none)
  };
  const Case cases[] = {
      {{"#give score 5", "#take score 2"}, 11, "3 ", ""},
      {{"#give score 7", "Two lines:", "the window."}, 11, "7 ", "7 "},
      // #endgame sets health without drawing the sidebar: what was drawn last stays.
      {{"#give score 1", "#endgame"}, 7, "50 ", ""},
  };
  for (const auto& c : cases) {
    OneObject(Lines(c.program));
    g.state.playElement = kPlayer;
    // Starts the score from zero in each case, so the numbers shown come from this program alone:
    // 5 - 2 = 3 in the first.
    g.world.info = WorldInfo{};
    g.world.info.health = 50;
    std::string inWindow;
    // The hook runs while a window waits for its key, which is the only moment to see what was
    // drawn before the window opened. Without a window it isn't called and inWindow stays empty.
    m.frontend->beforeKey = [&](pc::Machine& machine) {
      inWindow = testing_support::ScreenRow(machine.screen, c.row).substr(72, c.shown.size());
    };
    m.Key(27);  // Escape closes a window
    Run();
    EXPECT_EQ(testing_support::ScreenRow(m->screen, c.row).substr(72, c.shown.size()), c.shown)
        << c.program[0];
    EXPECT_EQ(inWindow, c.inWindow) << c.program[0];
    // A case that opens no window leaves its Escape in the queue, where it would close the window
    // of the next case too early.
    m.frontend->keys.clear();
    // The hook holds references to this pass's inWindow and c, so it must be gone before they are.
    m.frontend->beforeKey = nullptr;
  }
}

struct ConditionCase {
  std::string condition;
  int16_t px, py;  // the object stands at (10, 10), a wall at (10, 9)
  bool energized;
  bool expected;
};

// The picture starts one row above the object: wall at (10, 9), object at (10, 10), free cell at
// (10, 11), gem at (11, 12). Aligned means the same row or column as the player at any distance.
// Contact needs a direct neighbour, so the diagonal (11, 11) and the cell two steps away at (10,
// 12) both fail. "opp s" is north, where the wall is. The gem's colour 0x0A counts as green and
// not as red.
TEST_F(InterpreterTest, Conditions) {
  const ConditionCase cases[] = {
      {"aligned", 10, 20, false, true},          {"aligned", 30, 10, false, true},
      {"aligned", 30, 20, false, false},         {"not aligned", 30, 20, false, true},
      {"not not aligned", 30, 20, false, false}, {"contact", 11, 10, false, true},
      {"contact", 11, 11, false, false},         {"contact", 10, 12, false, false},
      {"blocked n", 30, 20, false, true},        {"blocked s", 30, 20, false, false},
      {"blocked opp s", 30, 20, false, true},    {"energized", 30, 20, true, true},
      {"energized", 30, 20, false, false},       {"any gem", 30, 20, false, true},
      {"any red gem", 30, 20, false, false},     {"any green gem", 30, 20, false, true},
      {"any lion", 30, 20, false, false},        {"flagged", 30, 20, false, true},
      {"unflagged", 30, 20, false, false},       {"not unflagged", 30, 20, false, true},
  };
  for (const auto& c : cases) {
    BoardBuilder(g)
        .Legend('O', kObject, 0x0F, StatInit().Program(Lines({"#if " + c.condition + " set yes"})))
        .Legend('#', kSolid, 0x0E)
        .Legend('g', kGem, 0x0A)
        .Picture({"#", "O", " ", " g"}, 10, 9)
        .PlayerAt(c.px, c.py)
        .Build();
    g.world.info.flags = {};
    // Must come after the clearing above, which would take this flag away as well.
    SetFlag(g, "FLAGGED");
    g.world.info.energizerTicks = c.energized ? 10 : 0;
    Run();
    EXPECT_EQ(FindFlag(g, "YES") >= 0, c.expected) << c.condition;
  }
}

// An unknown kind isn't simply a false condition: the program halts, and the line after it is
// never run.
TEST_F(InterpreterTest, ABadConditionKindIsAnError) {
  OneObject(Lines({"#if any dragon set yes", "#set after"}));
  Run();
  EXPECT_EQ(Message(), "ERR: Bad Object Kind");
  EXPECT_EQ(stat(1).programPos, -1);
  EXPECT_EQ(FindFlag(g, "AFTER"), -1);
}

TEST_F(InterpreterTest, ShootOnlyWhenOutOfLine) {
  for (bool aligned : {false, true}) {
    OneObject(Lines({"#if not aligned shoot seek"}), 10, 10, 30, aligned ? 10 : 20);
    // From (10, 10) a player at (30, 20) can be sought to the east or to the south. The scripted 0
    // settles on east, so the bullet is looked for at (11, 10).
    m->random.Script(0);
    Run();
    // When the object is aligned the shot isn't taken, so the scripted value may be left over. It
    // is dropped before the next pass.
    m->random.ClearScript();
    EXPECT_EQ(tile(11, 10).element == kBullet, !aligned);
  }
}

// Each shot ends the turn, so the star appears only in the second call. A stepY of -1 sends the
// bullet north.
TEST_F(InterpreterTest, ShootAndThrowStarFireFromTheObject) {
  OneObject(Lines({"#shoot n", "#throwstar s"}));
  Run();
  ASSERT_EQ(tile(10, 9).element, kBullet);
  const int16_t bullet = StatIndexAt(g, 10, 9);
  EXPECT_EQ(stat(bullet).p1, 1);  // not the player's shot
  EXPECT_EQ(stat(bullet).stepY, -1);
  EXPECT_NE(tile(10, 11).element, kStar);  // shooting ended the turn
  Run();
  EXPECT_EQ(tile(10, 11).element, kStar);
}

// Values out of range are ignored and the last good one stays: cycle 7 survives 0, and character
// 65 survives 300. #lock and #unlock set p2 to 1 and 0. Everything up to #wait happens in the
// first call and the rest in the second, which is why health is checked once on each side of it.
TEST_F(InterpreterTest, SimpleCommands) {
  OneObject(Lines({"#walk e", "#cycle 7", "#cycle 0", "#char 65", "#char 300", "#lock", "#set f",
                   "#set g", "#clear f", "#wait", "#unlock", "#endgame", "#end", "#set never"}));
  Run();
  EXPECT_EQ(stat(1).stepX, 1);
  EXPECT_EQ(stat(1).stepY, 0);
  EXPECT_EQ(stat(1).cycle, 7);
  EXPECT_EQ(stat(1).p1, 65);
  // #char draws at once. The screen counts from 0 and the board from 1, so cell (10, 10) is at (9,
  // 9).
  EXPECT_EQ(m->screen.Char(9, 9), 'A');
  EXPECT_EQ(stat(1).p2, 1);
  EXPECT_EQ(FindFlag(g, "F"), -1);
  EXPECT_GE(FindFlag(g, "G"), 0);
  EXPECT_NE(g.world.info.health, 0);  // wait ended the turn
  Run();
  EXPECT_EQ(stat(1).p2, 0);
  EXPECT_EQ(g.world.info.health, 0);
  EXPECT_EQ(stat(1).programPos, -1);
  EXPECT_EQ(FindFlag(g, "NEVER"), -1);
}

// All in one call: x is unset at first, so the program sets it and restarts. On the second pass
// the condition holds and "end" halts it before #restart is reached again.
TEST_F(InterpreterTest, RestartGoesBackToTheStart) {
  OneObject(Lines({"#if x end", "#set x", "#restart", "#set never"}));
  Run();
  EXPECT_EQ(stat(1).programPos, -1);
  EXPECT_EQ(FindFlag(g, "NEVER"), -1);
}

// A word that is no command is taken as a label to jump to. "then" is skipped however its letters
// are cased, which leaves skip2 as the word, and the label's name stops at the semicolon in
// ":skip2;x".
TEST_F(InterpreterTest, LabelsAreJumpedToByName) {
  OneObject(Lines(
      {"#skip", "#set no", ":skip", "#set yes", "#thEn skip2", "#set no2", ":skip2;x", "#end"}));
  Run();
  EXPECT_EQ(FindFlag(g, "NO"), -1);
  EXPECT_GE(FindFlag(g, "YES"), 0);
  EXPECT_EQ(FindFlag(g, "NO2"), -1);
}

TEST_F(InterpreterTest, AnUnknownCommandHaltsWithAMessage) {
  OneObject(Lines({"#dance wildly", "#set after"}));
  Run();
  EXPECT_EQ(Message(), "ERR: Bad Command DANCE");
  EXPECT_EQ(stat(1).programPos, -1);
  EXPECT_EQ(FindFlag(g, "AFTER"), -1);
}

// The colon makes this a message to a named object, so a missing receiver passes silently where an
// unknown plain word would halt the program.
TEST_F(InterpreterTest, AMessageToNobodyIsNoError) {
  OneObject(Lines({"#nobody:hello", "#set after"}));
  Run();
  EXPECT_FALSE(HasMessenger());
  EXPECT_GE(FindFlag(g, "AFTER"), 0);
}

// A word that is no direction halts the program at once, while a "/" move that is only blocked is
// tried again on the next call.
TEST_F(InterpreterTest, ABadDirectionHaltsForGood) {
  OneObject(Lines({"/sideways"}));
  Run();
  EXPECT_EQ(Message(), "ERR: Bad Direction");
  EXPECT_EQ(stat(1).programPos, -1);
}

// Neither line halts the program, so the flag after them is set. The text is kept back until the
// run ends, and being a single line it becomes a message and not a window.
TEST_F(InterpreterTest, EmptyCommandWordsAreNotCommands) {
  // After "#3" the line is read on as text.
  OneObject(Lines({"#", "#3 coins", "#set after"}));
  Run();
  EXPECT_GE(FindFlag(g, "AFTER"), 0);
  EXPECT_EQ(Message(), "3 coins");
}

// There is no carriage return after the last "#", so reading the command word runs into the end of
// the program. That has to halt it as running out of lines does.
TEST_F(InterpreterTest, AHashAtTheVeryEndStopsTheProgram) {
  OneObject("#set a\r#");
  Run();
  EXPECT_GE(FindFlag(g, "A"), 0);
  EXPECT_EQ(stat(1).programPos, -1);
}

// The blank lines before the text are dropped. If they counted, this would be three lines and
// would open a window.
TEST_F(InterpreterTest, ASingleTextLineIsAMessage) {
  OneObject(Lines({"", "", "Hello there."}));
  Run();
  EXPECT_EQ(Message(), "Hello there.");
  EXPECT_TRUE(HasMessenger());
  EXPECT_EQ(stat(1).programPos, -1);  // the end of the text was reached
}

class ObjectWindowTest : public InterpreterTest {
 protected:
  void Guide() {
    OneObject(Lines({"@Guide", "Pick one:", "!left;Go left", "!right;Go right", "#end", ":left",
                     "#set left", "#end", ":right", "#set right", "Gone right.", "#end"}));
  }
};

// The cursor starts on "Pick one:", so two steps down reach the second link. The program had
// already ended at #end when the window opened, and the choice starts it again at :right within
// the same call. The empty key queue shows that the window took all three keys.
TEST_F(ObjectWindowTest, AChosenLinkJumpsAndRunsOnAtOnce) {
  Guide();
  m.Extended(0x50);
  m.Extended(0x50);
  m.Key('\r');
  Run();
  EXPECT_TRUE(m.frontend->keys.empty());
  EXPECT_GE(FindFlag(g, "RIGHT"), 0);
  EXPECT_EQ(FindFlag(g, "LEFT"), -1);
  EXPECT_EQ(Message(), "Gone right.");  // the second run's text
  EXPECT_EQ(stat(1).programPos, -1);
}

// Enter on the first line, "Pick one:", has no link to follow. Both keys therefore leave the
// program halted at the #end it had reached before the window opened.
TEST_F(ObjectWindowTest, EscapeOrAPlainLineChoosesNothing) {
  for (uint8_t key : {uint8_t{27}, uint8_t{'\r'}}) {
    Guide();
    m.Key(static_cast<char>(key));
    Run();
    EXPECT_EQ(FindFlag(g, "RIGHT"), -1);
    EXPECT_EQ(FindFlag(g, "LEFT"), -1);
    EXPECT_EQ(stat(1).programPos, -1);
  }
}

TEST_F(ObjectWindowTest, TheWindowRestoresTheScreen) {
  OneObject(Lines({"One.", "Two."}));
  DrawBoard(g);
  const std::string before = testing_support::ScreenText(m->screen);
  m.Key(27);
  Run();
  EXPECT_EQ(testing_support::ScreenText(m->screen), before);
}

// An idle move ends the turn too, so each line is shown by itself as a message. Without it, the
// two lines would be gathered into one window.
TEST_F(InterpreterTest, TextStopsAtAMove) {
  OneObject(Lines({"First.", "/i", "Second."}));
  Run();
  EXPECT_EQ(Message(), "First.");
  Run();
  EXPECT_EQ(Message(), "Second.");
}

// The object stands at (ox, oy), and (tx, ty) is the cell looked at after the run.
struct PutCase {
  std::string command;
  int16_t ox, oy;
  int16_t tx, ty;
  ElementId expected;
  std::string error;
};

// Columns go from 1 to 60 and rows from 1 to 25, with edge tiles around them. A put onto the edge
// is dropped without an error, and so is one into row 25, although that row is on the board. The
// object's own cell, an unknown kind and an unknown direction are errors that leave the cell as it
// was.
TEST_F(InterpreterTest, PutPlacesAKindNextToTheObject) {
  const PutCase cases[] = {
      {"#put n gem", 10, 10, 10, 9, kGem, ""},
      {"#put e blue key", 10, 10, 11, 10, kKey, ""},
      {"#put s gem", 10, 24, 10, 25, kEmpty, ""},  // row 25 is out of reach
      {"#put n gem", 10, 1, 10, 0, kBoardEdge, ""},
      {"#put w gem", 1, 10, 0, 10, kBoardEdge, ""},
      {"#put e gem", 60, 10, 61, 10, kBoardEdge, ""},
      {"#put i gem", 10, 10, 10, 10, kObject, "ERR: Bad #PUT"},
      {"#put n dragon", 10, 10, 10, 9, kEmpty, "ERR: Bad #PUT"},
      {"#put up gem", 10, 10, 10, 9, kEmpty, "ERR: Bad Direction"},
  };
  for (const auto& c : cases) {
    OneObject(Lines({c.command}), c.ox, c.oy);
    Run();
    EXPECT_EQ(tile(c.tx, c.ty).element, c.expected) << c.command;
    EXPECT_EQ(Message(), c.error) << c.command;
    // Cleared so that a case that expects no error doesn't find the one from the case before.
    g.world.board.info.message = "";
  }
}

// Both puts run in one call. To the east, the boulder moves from 11 to 12 and the solid takes its
// place. To the south, the player is held by the solid below, can't be pushed away and stays.
TEST_F(InterpreterTest, PutPushesFirstAndNeverReplacesThePlayer) {
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F, StatInit().Program(Lines({"#put e solid", "#put s red ruffian"})))
      .Legend('b', kBoulder, 0x0E)
      .Legend('@', kPlayer, 0x1F)
      .Legend('#', kSolid, 0x0E)
      .Picture({"Ob ", "@  ", "#"}, 10, 10)
      .Build();
  Run();
  EXPECT_EQ(tile(11, 10).element, kSolid);
  EXPECT_EQ(tile(12, 10).element, kBoulder);  // pushed out of the way
  EXPECT_EQ(tile(10, 11).element, kPlayer);
}

// The cyan key, 0x0B, must stay as it is, because only red keys are named. When the board is read
// back, B stands for a key of colour 0x09 and k for a key of another colour, so "B k B" means that
// just the two outer keys changed.
TEST_F(InterpreterTest, ChangeRemovesOrRecoloursEveryTileOfAKind) {
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F,
              StatInit().Program(Lines({"#change gem empty", "#change red key blue key"})))
      .Legend('g', kGem, 0x0A)
      .Legend('r', kKey, 0x0C)
      .Legend('b', kKey, 0x0B)
      .Picture({"O g g", "r b r", "    g"}, 10, 10)
      .Build();
  Run();
  EXPECT_EQ(testing_support::ReadPicture(
                g, {{'O', kObject}, {'g', kGem}, {'B', kKey, 0x09}, {'k', kKey}}, 10, 10, 5, 3),
            (std::vector<std::string>{"O    ", "B k B", "     "}));
}

// The gems' own colour 0x0A is given up for the lion's fixed 0x0C, and each new lion gets a stat
// with a lion's cycle. The order of the two commands matters: the other way round, the gem made
// from the ammo would become a lion as well.
TEST_F(InterpreterTest, ChangeToCreaturesMakesStatsAndUsesFixedColours) {
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F,
              StatInit().Program(Lines({"#change gem lion", "#change ammo purple gem"})))
      .Legend('g', kGem, 0x0A)
      .Legend('a', kAmmo, 0x03)
      .Picture({"Ogga"}, 10, 10)
      .Build();
  Run();
  EXPECT_EQ(tile(11, 10).element, kLion);
  EXPECT_EQ(tile(11, 10).colour, 0x0C);
  EXPECT_GE(StatIndexAt(g, 12, 10), 0);
  EXPECT_EQ(stat(StatIndexAt(g, 12, 10)).cycle, g.elements[kLion].cycle);
  EXPECT_EQ(tile(13, 10).element, kGem);
  EXPECT_EQ(tile(13, 10).colour, 0x0D);
}

// Both kinds have to be known before a tile is touched, so the gem is still there after the error.
TEST_F(InterpreterTest, ABadChangeChangesNothing) {
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F, StatInit().Program(Lines({"#change gem dragon"})))
      .Legend('g', kGem, 0x0A)
      .Picture({"Og"}, 10, 10)
      .Build();
  Run();
  EXPECT_EQ(Message(), "ERR: Bad #CHANGE");
  EXPECT_EQ(tile(11, 10).element, kGem);
}

struct BecomeCase {
  std::string command;
  uint8_t underColour;
  ElementId element;
  uint8_t colour;
};

// A kind without a fixed colour takes the named colour or, if none is named, the colour under the
// object. The lion keeps its own colour, and the white door carries the white in its background:
// 0x7F is 15 on 7. The object's stat goes in every case, so Run returns -1 and the next line never
// runs.
TEST_F(InterpreterTest, BecomeAndDieReplaceTheObject) {
  const BecomeCase cases[] = {
      {"#become gem", 0x00, kGem, 0x0F},  // the colour left there, 15 for 0
      {"#become gem", 0x0E, kGem, 0x0E},   {"#become red gem", 0x0E, kGem, 0x0C},
      {"#become lion", 0x00, kLion, 0x0C}, {"#become white door", 0x00, kDoor, 0x7F},
      {"#die", 0x00, kEmpty, 0x70},
  };
  for (const auto& c : cases) {
    BoardBuilder(g)
        .Legend('O', kObject, 0x0F,
                StatInit().Program(Lines({c.command, "#set after"})).Under(kEmpty, c.underColour))
        .Picture({"O"}, 10, 10)
        .Build();
    g.world.info.flags = {};
    EXPECT_EQ(Run(), -1) << c.command;
    EXPECT_EQ(tile(10, 10).element, c.element) << c.command;
    EXPECT_EQ(tile(10, 10).colour, c.colour) << c.command;
    EXPECT_EQ(FindFlag(g, "AFTER"), -1) << c.command;
    const int16_t s = StatIndexAt(g, 10, 10);
    // Of these kinds only the lion needs a stat of its own. The others must not leave one behind
    // on the cell.
    EXPECT_EQ(s >= 0, c.element == kLion) << c.command;
  }
}

// The kind is checked before the object is removed, so the object keeps its tile and its stat
// index, 1.
TEST_F(InterpreterTest, ABadBecomeIsAnError) {
  OneObject(Lines({"#become dragon"}));
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Message(), "ERR: Bad #BECOME");
  EXPECT_EQ(tile(10, 10).element, kObject);
}

TEST_F(InterpreterTest, SendMakesNamedObjectsJump) {
  BoardBuilder(g)
      .Legend('A', kObject, 0x0F,
              StatInit().Program(Lines(
                  {"@alice", "#send bob:wave", "#send self:two", "#end", ":two", "#set alice"})))
      .Legend('B', kObject, 0x0F, StatInit().Program(Lines({"@bob", "#end", ":wave", "#set bob"})))
      .Picture({"A B"}, 10, 10)
      .Build();
  // Bob is halted first, to show that a message starts a halted object again.
  stat(2).programPos = -1;
  Run(1);
  EXPECT_GE(FindFlag(g, "ALICE"), 0);
  // A jump lands on the carriage return before the label: "@bob" and its return take bytes 0 to 4,
  // "#end" takes 5 to 8, and byte 9 is the return before ":wave". Bob only runs from there in his
  // own turn, Run(2).
  EXPECT_EQ(stat(2).programPos, 9);
  Run(2);
  EXPECT_GE(FindFlag(g, "BOB"), 0);
}

// Both ways of writing the message find no bob and go on to the next line without an error.
TEST_F(InterpreterTest, SendToAnObjectThatIsGone) {
  BoardBuilder(g)
      .Legend('A', kObject, 0x0F,
              StatInit().Program(Lines({"#bob:wave", "#send bob:wave", "#set after"})))
      .Legend('B', kObject, 0x0F, StatInit().Program(Lines({"@bob", "#end", ":wave", "#set bob"})))
      .Picture({"A B"}, 10, 10)
      .Build();
  RemoveStat(g, 2);
  Run(1);
  EXPECT_GE(FindFlag(g, "AFTER"), 0);
  EXPECT_FALSE(HasMessenger());
}

TEST_F(InterpreterTest, CopySharesOneProgram) {
  BoardBuilder(g)
      .Legend('A', kObject, 0x0F, StatInit().Program(Lines({"@a", "#copy b"})))
      .Legend('B', kObject, 0x0F, StatInit().Program(Lines({"@b", "#end", ":x", "#set x"})))
      .Legend('C', kObject, 0x0F, StatInit().Program(Lines({"#copy a"})))
      .Picture({"A B C"}, 10, 10)
      .Build();
  // A weak pointer, so that the test doesn't keep the old program alive and can see that it is
  // freed.
  std::weak_ptr<std::vector<uint8_t>> oldA = stat(1).program;
  Run(1);
  EXPECT_EQ(stat(1).program, stat(2).program);
  EXPECT_EQ(stat(1).programLength, stat(2).programLength);
  EXPECT_TRUE(oldA.expired());        // released: nobody else used it
  EXPECT_EQ(stat(1).programPos, -1);  // ran b's program from the start: #end
  Run(3);                             // a is now named b, so there is no a any more
  EXPECT_NE(stat(3).program, stat(1).program);
  // Gives the third object a new program in its own block, "#copy b" and a carriage return, which
  // makes 8 bytes. Position and length aren't part of the block and have to be set along with it.
  stat(3).programPos = 0;
  *stat(3).program = std::vector<uint8_t>{'#', 'c', 'o', 'p', 'y', ' ', 'b', '\r'};
  stat(3).programLength = 8;
  Run(3);
  EXPECT_EQ(stat(3).program, stat(2).program);  // a chain of sharers: one block
  // The three objects are the only owners, as the weak pointer above isn't counted.
  EXPECT_EQ(stat(2).program.use_count(), 3 + 0);
  // The third object moves down to index 2. The shared block has to outlive the object it was
  // copied from, and the label in it can still be reached.
  RemoveStat(g, 2);
  EXPECT_EQ(stat(1).program, stat(2).program);
  EXPECT_TRUE(SendMessage(g, 2, "x", false));
}

// A copy starts the program again from its first line, so gems and copies alternate: commands 1,
// 3, ..., 33 are the 17 gems. The block must not be let go before it is taken again, since here
// the old and the new program are the same.
TEST_F(InterpreterTest, CopyOfItselfKeepsItsProgram) {
  OneObject(Lines({"@me", "#give gems 1", "#copy me"}));
  const Program before = stat(1).program;
  Run();
  EXPECT_EQ(stat(1).program, before);
  EXPECT_EQ(g.world.info.gems, 17);  // round and round, 33 commands
}

// Zap turns only the first matching label into a comment, so the jump reaches the second one and
// gives 10. Restore turns all matching comments back into labels, so in the second program the
// jump finds the first one and gives 1.
TEST_F(InterpreterTest, ZapAndRestoreLabels) {
  OneObject(Lines({"#zap hit", "#hit", "#end", ":hit", "#give gems 1", "#end", ":hit",
                   "#give gems 10", "#end"}));
  Run();
  EXPECT_EQ(g.world.info.gems, 10);
  const std::string text(stat(1).program->begin(), stat(1).program->end());
  EXPECT_NE(text.find("\r'hit\r"), std::string::npos);

  OneObject(
      Lines({"#restore hit", "#hit", "#end", "'hit", "#give gems 1", "#end", "'hit", "#end"}));
  g.world.info.gems = 0;
  Run();
  EXPECT_EQ(g.world.info.gems, 1);
  const std::string restored(stat(1).program->begin(), stat(1).program->end());
  EXPECT_EQ(restored.find("'hit"), std::string::npos);
}

// "restart" means the start of the program and has no label to rewrite. A label's colon is the
// byte after the position a jump goes to. Treating position 0 in that way would spoil the ":x"
// here, and the comparison would show it.
TEST_F(InterpreterTest, ZapOfRestartChangesNoByte) {
  OneObject("\r:x\r#zap restart\r#restore restart\r");
  const std::vector<uint8_t> before = *stat(1).program;
  Run();
  EXPECT_EQ(*stat(1).program, before);
}

// The two S objects share one block, and the zap is done once for each receiver. The first turns
// the first ":t" into a comment, so the second finds the next one.
TEST_F(InterpreterTest, ZapInOtherObjectsAndSharedPrograms) {
  BoardBuilder(g)
      .Legend('A', kObject, 0x0F, StatInit().Program(Lines({"#zap others:t", "#end"})))
      .Legend('S', kObject, 0x0F, StatInit().Program(Lines({"#end", ":t", ":t"}), true))
      .Picture({"ASS"}, 10, 10)
      .Build();
  Run(1);
  const std::string text(stat(2).program->begin(), stat(2).program->end());
  EXPECT_EQ(text, "#end\r't\r't\r");  // one line for each of the two sharers
}

// The two idle moves keep the object locked over two calls. The touch between them is dropped and
// not saved for later: after the unlock in the third call, it takes a new touch to reach the
// label.
TEST_F(InterpreterTest, ALockedObjectIgnoresTouchesUntilItUnlocks) {
  BoardBuilder(g)
      .Legend(
          'O', kObject, 0x0F,
          StatInit().Program(Lines({"#lock", "/i/i", "#unlock", "#end", ":touch", "#set touched"})))
      .Picture({"O"}, 10, 10)
      .Build();
  int16_t sx = 0, sy = 0;
  Run();
  TouchObject(g, 10, 10, 0, sx, sy);
  Run();
  EXPECT_EQ(FindFlag(g, "TOUCHED"), -1);
  Run();  // unlocks and ends
  EXPECT_EQ(stat(1).programPos, -1);
  TouchObject(g, 10, 10, 0, sx, sy);
  Run();
  EXPECT_GE(FindFlag(g, "TOUCHED"), 0);
}

// The "#set never" on the same line is passed on as part of the tune and is not run as a command.
// A #play with nothing after it leaves the first tune in place.
TEST_F(InterpreterTest, PlayQueuesTheTuneAndTakesTheWholeLine) {
  OneObject(Lines({"#play cdefg #set never", "#play", "#set after"}));
  Run();
  EXPECT_TRUE(g.sound.isPlaying);
  EXPECT_EQ(g.sound.tune, CompileTune("cdefg #set never"));
  EXPECT_EQ(FindFlag(g, "NEVER"), -1);
  EXPECT_GE(FindFlag(g, "AFTER"), 0);
}

// Faults a program from a file must not be able to cause.

TEST_F(InterpreterTest, AnObjectThatRemovesItselfStopsRunning) {
  BoardBuilder(g)
      .Legend('A', kObject, 0x0F,
              StatInit().Program(Lines({"#change object empty", "#set after", "#char 65"})))
      .Legend('B', kObject, 0x0F, StatInit().Program(Lines({"#end"})))
      .Picture({"A B"}, 10, 10)
      .Build();
  EXPECT_EQ(Run(1), -1);
  EXPECT_EQ(board().statCount, 0);
  EXPECT_EQ(FindFlag(g, "AFTER"), -1);
  EXPECT_EQ(stat(0).p1, 0);
}

// The lion is stat 1 and the object stat 2. When the lion goes, the object becomes stat 1, and Run
// returns this new index. The later commands have to use it too: the character, the step and the
// move to x = 13 all show up on stat 1.
TEST_F(InterpreterTest, TheObjectIsFollowedWhenLowerStatsGo) {
  BoardBuilder(g)
      .Legend('L', kLion, 0x0C, StatInit())
      .Legend('O', kObject, 0x0F,
              StatInit().Program(Lines({"#change lion empty", "#char 65", "#walk e", "/e"})))
      .Picture({"L O"}, 10, 10)
      .Build();
  ASSERT_EQ(stat(2).x, 12);
  EXPECT_EQ(Run(2), 1);
  EXPECT_EQ(board().statCount, 1);
  EXPECT_EQ(stat(1).p1, 65);
  EXPECT_EQ(stat(1).stepX, 1);
  EXPECT_EQ(stat(1).x, 13);
  EXPECT_EQ(tile(13, 10).element, kObject);
}

// Showing the error first removes the old messenger, stat 2, which moves the running object from 3
// to 2. The halt must go to the new index. The bystander, stat 1, keeps its position 0.
TEST_F(InterpreterTest, AnErrorHaltsTheRightStatWhenTheMessengerGoes) {
  OneObject(Lines({"#end"}));
  DisplayMessage(g, 100, "earlier");  // the messenger becomes stat 2
  AddStat(g, 20, 10, kObject, 0x0F, 3, Stat{});
  stat(3).program = std::make_shared<std::vector<uint8_t>>();
  const std::string text = Lines({"#bogus", "#set after"});
  stat(3).program->assign(text.begin(), text.end());
  stat(3).programLength = static_cast<int16_t>(text.size());
  stat(1).programPos = 0;
  EXPECT_EQ(Run(3), 2);  // the old messenger went, so the object moved down
  EXPECT_EQ(stat(2).programPos, -1);
  EXPECT_EQ(stat(1).programPos, 0);
  EXPECT_EQ(Message(), "ERR: Bad Command BOGUS");
  EXPECT_EQ(FindFlag(g, "AFTER"), -1);
}

// The text past the window's size is dropped, but the program is still read to its end. The one
// queued Escape is enough, so the surplus doesn't open a second window.
TEST_F(InterpreterTest, ThousandsOfTextLinesAreCutToTheWindowsSize) {
  std::string text = "@many\r";
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\r";
  OneObject(text);
  m.Key(27);
  Run();
  EXPECT_EQ(stat(1).programPos, -1);
  EXPECT_TRUE(m.frontend->keys.empty());  // one window, closed with Escape
}

// The cell (255, 200) is far outside the 60 by 25 board, and each command here works out a
// neighbour from it or scans the tiles. The step set before TickObject makes it try a walk from
// there as well. No result is compared: what matters is that the calls come back.
TEST_F(InterpreterTest, ObjectsOnStrangeCellsDoNotReachOutsideTheBoard) {
  OneObject(Lines({"#put n gem", "#go n", "#if blocked w set b", "#shoot w", "#change gem empty"}));
  stat(1).x = 255;
  stat(1).y = 200;
  Run();
  Run();
  stat(1).stepX = 1;
  TickObject(g, 1);
  SUCCEED();
}

// Each jump counts as a command, so the limit of 33 ends the call even though the loop never gets
// anywhere. The program stays active and isn't halted.
TEST_F(InterpreterTest, AJumpLoopStopsEveryCall) {
  OneObject("'\r:a\r#a\r");
  for (int i = 0; i < 100; ++i) Run();
  EXPECT_GE(stat(1).programPos, 0);
}

// The Object element.

TEST_F(InterpreterTest, TickObjectRunsThenWalksOrThuds) {
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F,
              StatInit().Program(Lines({"#walk e", "#end", ":thud", "#set thud", "#walk w"})))
      .Legend('#', kSolid, 0x0E)
      .Picture({"O  #"}, 10, 10)
      .Build();
  TickObject(g, 1);
  EXPECT_EQ(stat(1).x, 11);
  TickObject(g, 1);
  EXPECT_EQ(stat(1).x, 12);
  // The tick that is blocked only sends the message. The program had ended, and it starts again at
  // :thud in the next tick, whose "#walk w" then moves the object from 12 to 11 at once.
  TickObject(g, 1);  // blocked: thud
  EXPECT_EQ(stat(1).x, 12);
  EXPECT_EQ(FindFlag(g, "THUD"), -1);
  TickObject(g, 1);
  EXPECT_GE(FindFlag(g, "THUD"), 0);
  EXPECT_EQ(stat(1).x, 11);
}

// With the object gone the lion becomes stat 1, the index the tick began with. Walking on with
// that index would move the wrong creature, so the tick has to end when the run reports that the
// object is gone.
TEST_F(InterpreterTest, TickObjectAfterTheObjectDiedDoesNotWalk) {
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F, StatInit().Program(Lines({"#die"})).Step(1, 0))
      .Legend('L', kLion, 0x0C, StatInit())
      .Picture({"O L"}, 10, 10)
      .Build();
  TickObject(g, 1);
  EXPECT_EQ(board().statCount, 1);
  EXPECT_EQ(stat(1).x, 12);  // the lion did not move into the object's place
  EXPECT_EQ(tile(11, 10).element, kEmpty);
}

TEST_F(InterpreterTest, DrawObjectShowsItsCharacter) {
  OneObject(Lines({"#end"}));
  stat(1).p1 = 1;
  EXPECT_EQ(DrawObject(g, 10, 10), 1);
}

}  // namespace
}  // namespace oop_test

namespace oop_test {
namespace {

// Programs made of random pieces of the language (and of random bytes), run by many objects
// for many ticks: whatever they do, nothing may read or write outside the board or the
// programs, and every tick must end.
TEST_F(InterpreterTest, RandomProgramsNeverEscapeOrHang) {
  const std::vector<std::string> pieces = {
      "#",         "#go ",        "#try ",   "#walk ",    "#put ",   "#change ", "#become ",
      "#die",      "#copy ",      "#zap ",   "#restore ", "#send ",  "#restart", "#if ",
      "#take ",    "#give ",      "#char ",  "#cycle ",   "#lock",   "#unlock",  "#end",
      "#shoot ",   "#throwstar ", "#play ",  "#set ",     "#clear ", "/",        "?",
      ":",         "'",           "@",       "\r",        " ",       "n ",       "s ",
      "e ",        "w ",          "i ",      "seek ",     "flow ",   "rnd ",     "cw ",
      "opp ",      "rndp ",       "gem ",    "object ",   "red ",    "lion ",    "empty ",
      "player ",   "key ",        "a",       "b",         "all:",    "others:",  "self:",
      "a:",        "b:",          "restart", "touch",     "not ",    "any ",     "blocked ",
      "aligned ",  "ammo ",       "gems ",   "32767 ",    "99999 ",  "1 ",       "0 ",
      "text line", "then ",       "!a;link", "$centred"};
  std::vector<std::string> programs;
  // A fixed seed gives the same programs on every run, so a failure can be repeated.
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat after a few steps, so they are shifted out before
    // the remainder is taken.
    return (seed >> 8) % n;
  };
  for (int p = 0; p < 12; ++p) {
    // The names alternate between a and b, so pieces such as "a:" and "#copy a" find real
    // receivers, several of them for each name.
    std::string text = p % 2 ? "@a\r" : "@b\r";
    const int count = 20 + static_cast<int>(next(80));
    for (int i = 0; i < count; ++i) {
      if (next(20) == 0)
        text += static_cast<char>(next(256));
      else
        text += pieces[next(static_cast<uint32_t>(pieces.size()))];
    }
    programs.push_back(text);
  }
  for (int i = 0; i < 20000; ++i) m.Key(27);  // every window is closed at once
  int runs = 0;
  for (int round = 0; round < 10; ++round) {
    BoardBuilder builder(g);
    std::vector<std::string> rows(5);
    for (int i = 0; i < 12; ++i) {
      const char c = static_cast<char>('A' + i);
      builder.Legend(c, kObject, 0x0F,
                     StatInit().Program(programs[static_cast<size_t>((i + round) % 12)]).P1(2));
      rows[static_cast<size_t>(i % 5)] += std::string(1, c) + " ";
    }
    builder.Legend('g', kGem, 0x0A).Legend('#', kSolid, 0x0E);
    rows.push_back("g#g#g#");
    builder.Picture(rows, 1, 1).PlayerAt(30, 20).Build();
    for (int tick = 0; tick < 60; ++tick) {
      // The count is read again on each pass, because a tick may add or remove stats.
      for (int16_t i = 1; i <= board().statCount; ++i) {
        if (tile(stat(i).x, stat(i).y).element != kObject) continue;
        // A halted object starts again anywhere in its text, even inside a word.
        const int16_t length = ProgramLength(g, i);
        // The length check also keeps next from dividing by zero when a program is empty.
        if (stat(i).programPos < 0 && length > 0)
          stat(i).programPos = static_cast<int16_t>(next(static_cast<uint32_t>(length)));
        // Unlocks the object, so that one #lock doesn't shut out messages for the rest of the
        // round.
        stat(i).p2 = 0;
        TickObject(g, i);
        ++runs;
      }
      if (board().statCount < 1) break;
    }
    for (int16_t i = 0; i <= board().statCount; ++i) {
      // One past the width and the height is allowed, as that is the edge around the board.
      EXPECT_LE(stat(i).x, kBoardWidth + 1);
      EXPECT_LE(stat(i).y, kBoardHeight + 1);
      EXPECT_GE(stat(i).programPos, -1);
      // A position equal to the length is valid: it is just past the last byte, where the next
      // read finds the end.
      EXPECT_LE(stat(i).programPos, ProgramLength(g, i));
    }
  }
  // Shows that the loops did real work. Twelve objects over 60 ticks and 10 rounds would make 7200
  // runs if none were lost or added.
  EXPECT_GT(runs, 1000);
}

}  // namespace
}  // namespace oop_test
