// The check of a program against the interpreter itself: what the check says stops an object
// with "ERR: " is what running the line shows, and what it says goes on shows nothing.
#include "game/oop/program_check.h"

#include <gtest/gtest.h>

#include "game/elements/elements.h"
#include "tests/game/oop/oop_fixture.h"

namespace oop_test {
namespace {

using Kinds = game::ProgramProblemKind;

class ProgramCheckTest : public OopTest {
 protected:
  // Runs the object twice (a second movement on a line waits for the next call) and gives what
  // the bottom line says after "ERR: ", or "" when it says no such thing.
  std::string ErrorShown() {
    Run();
    Run();
    const std::string m = Message();
    return m.rfind("ERR: ", 0) == 0 ? m.substr(5) : "";
  }
  std::vector<Kinds> KindsOf(const std::vector<ProgramProblem>& problems) {
    std::vector<Kinds> kinds;
    for (const auto& p : problems) kinds.push_back(p.kind);
    return kinds;
  }
};

TEST_F(ProgramCheckTest, WhatStopsAnObjectIsWhatTheInterpreterStopsOn) {
  struct Case {
    std::string program;
    std::string error;  // the interpreter's "ERR: " text, "" for none
    std::vector<Kinds> kinds;
  };
  const Case cases[] = {
      {Lines({"#go nrth"}), "Bad Direction", {Kinds::BadDirection}},
      {Lines({"/nrth"}), "Bad Direction", {Kinds::BadDirection}},
      {Lines({"?n/x"}), "Bad Direction", {Kinds::BadDirection}},  // the second move, next call
      {Lines({"#walk up"}), "Bad Direction", {Kinds::BadDirection}},
      {Lines({"#throwstar cw up"}), "Bad Direction", {Kinds::BadDirection}},
      {Lines({"#if blocked q #end"}), "Bad Direction", {Kinds::BadDirection}},
      {Lines({"#foo"}), "Bad Command FOO", {Kinds::BadCommand}},
      {Lines({"#then foo"}), "Bad Command FOO", {Kinds::BadCommand}},
      {Lines({"#set x", "#if x then bar"}), "Bad Command BAR", {Kinds::BadCommand}},
      {Lines({"#try i #foo"}), "Bad Command FOO", {Kinds::BadCommand}},  // blocked: the rest runs
      {Lines({"#take gems 5 #foo"}), "Bad Command FOO", {Kinds::BadCommand}},  // too few gems
      {Lines({"#become dragon"}), "Bad #BECOME", {Kinds::BadKind}},
      {Lines({"#put n dragon"}), "Bad #PUT", {Kinds::BadKind}},
      {Lines({"#put i gem"}), "Bad #PUT", {Kinds::IdlePut}},
      {Lines({"#change gem dragon"}), "Bad #CHANGE", {Kinds::BadKind}},
      {Lines({"#change dragon gem"}), "Bad #CHANGE", {Kinds::BadKind}},
      {Lines({"#if any red dragon #end"}), "Bad Object Kind", {Kinds::BadKind}},
      {Lines({"#x", "'x"}), "Bad Command X", {Kinds::ZappedLabel}},  // until a #restore x
      // Lines the interpreter goes on after: nothing, or nothing that stops it.
      {Lines({"#go n", "/s/e?w", "#if not aligned #shoot rndp seek"}), "", {}},
      {Lines({"#give ammo 5", "#take gems 1 #give score 1", "#char 65", "#cycle 3"}), "", {}},
      {Lines({"#jump", ":jump", "#restart"}), "", {}},
      {Lines({"#zap touch", "#restore touch", ":touch", "#play cdef", "#end"}), "", {}},
      {Lines({"#5 and more"}), "", {}},  // not a command: read on as a line of text
      {Lines({"#cycle"}), "", {Kinds::BadNumber}},
      {Lines({"#char 300"}), "", {Kinds::BadNumber}},
      {Lines({"#give ammo 0"}), "", {Kinds::BadNumber}},
      {Lines({"#give gold 5"}), "", {Kinds::BadCounter}},
      {Lines({"#send door:open"}), "", {Kinds::NoTarget}},
      {Lines({"#copy nobody"}), "", {Kinds::NoTarget}},
      {Lines({"#send others:touch"}), "", {Kinds::NoTarget}},  // the only object is this one
      {Lines({"#send nowhere"}), "", {Kinds::NoLabel}},
      {Lines({"#zap self:nowhere"}), "", {Kinds::NoLabel}},
      {Lines({"#send hidden", "'hidden"}), "", {Kinds::ZappedLabel}},
      {Lines({"#put n red"}), "", {Kinds::EmptyKind}},      // puts the board's edge there
      {Lines({"!buy;Buy a sword"}), "", {Kinds::NoLabel}},  // a link: chosen, it sends BUY
      {Lines({"!shop:buy;Buy a sword"}), "", {Kinds::NoTarget}},
      {Lines({"!-rules.hlp;The rules"}), "", {}},  // a help file, not a message
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    OneObject(c.program);
    const std::vector<ProgramProblem> problems = CheckProgram(g, 1);
    EXPECT_EQ(KindsOf(problems), c.kinds);
    if (!problems.empty()) {
      EXPECT_EQ(problems[0].gameMessage, c.error);
    }
    EXPECT_EQ(ErrorShown(), c.error);
  }
}

TEST_F(ProgramCheckTest, EveryLineIsReadAndNamedAsWritten) {
  // The interpreter halts at #end and jumps over the label; the check reads on to the end.
  OneObject(Lines({"@guard", "#end", ":later", "Some text", "#GO Nrth", "#send guard:later",
                   "#if contact #take health 5 #oops"}) +
            "#foo");  // the last line without its carriage return
  const std::vector<ProgramProblem> problems = CheckProgram(g, 1);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].line, 5);
  EXPECT_EQ(problems[0].lineText, "#GO Nrth");
  EXPECT_EQ(problems[0].word, "NRTH");
  EXPECT_EQ(problems[1].line, 7);
  EXPECT_EQ(problems[1].word, "OOPS");
  EXPECT_EQ(problems[2].line, 8);
  EXPECT_EQ(problems[2].lineText, "#foo");
}

TEST_F(ProgramCheckTest, MessagesFindTheBoardsObjectsAndTheirLabels) {
  BoardBuilder(g)
      .Legend('A', kObject, 0x0F,
              StatInit().Program(Lines({"@sender", "#send door:open", "#send door:shut",
                                        "#all:ring", "#zap door:open", "#send ghost:open"})))
      .Legend('D', kObject, 0x0F, StatInit().Program(Lines({"@door", ":open", "'ring"})))
      .Picture({"A D"}, 10, 10)
      .Build();
  const std::vector<ProgramProblem> problems = CheckProgram(g, 1);
  ASSERT_EQ(KindsOf(problems),
            (std::vector<Kinds>{Kinds::NoLabel, Kinds::ZappedLabel, Kinds::NoTarget}));
  EXPECT_EQ(problems[0].word, "SHUT");
  EXPECT_EQ(problems[1].word, "RING");
  EXPECT_EQ(problems[2].word, "GHOST");
}

TEST_F(ProgramCheckTest, TheBoardIsLeftAsItWas) {
  OneObject(Lines({"#put flow gem", "#become dragon"}));
  stat(1).stepX = 0;
  stat(1).stepY = -1;
  const std::string before =
      std::string(board().stats[1].program->begin(), board().stats[1].program->end());
  // FLOW takes a walking object's own step: the check does not call it idle.
  EXPECT_EQ(KindsOf(CheckProgram(g, 1)), std::vector<Kinds>{Kinds::BadKind});
  EXPECT_EQ(stat(1).stepX, 0);
  EXPECT_EQ(stat(1).stepY, -1);
  EXPECT_EQ(stat(1).programPos, 0);
  EXPECT_EQ(std::string(board().stats[1].program->begin(), board().stats[1].program->end()),
            before);
  EXPECT_EQ(tile(10, 9).element, kEmpty);
}

}  // namespace
}  // namespace oop_test
