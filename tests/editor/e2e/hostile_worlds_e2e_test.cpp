// The real editor, headless, on damaged and extreme worlds: each is opened and
// every screen is visited (and saved, and loaded back); the editor must carry
// the script to its end, with nothing reported by a sanitizer when it is built
// with one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/support/vekto_run.h"
#include "tests/editor/support/world_bytes.h"

namespace {

using editor_test::Board;
using editor_test::Bytes;
using editor_test::ProgramRun;
using editor_test::Stat;
using editor_test::World;

// Objects with programs, the first on the cursor's right.
Board Objects(int count, const std::string &program) {
  Board b;
  for (int i = 0; i < count; ++i) {
    Stat s;
    s.x = static_cast<uint8_t>(31 + i % 30);
    s.y = static_cast<uint8_t>(13 + i / 30 % 12);
    s.programLength = static_cast<int16_t>(program.size());
    s.program = program;
    b.stats.push_back(s);
  }
  return b;
}

Board OffTheBoard() {
  Board b;
  for (auto [x, y] :
       {std::pair{0, 0}, {61, 13}, {30, 26}, {255, 255}, {0, 5}, {31, 13}, {31, 13}}) {
    Stat s;
    s.x = static_cast<uint8_t>(x);
    s.y = static_cast<uint8_t>(y);
    s.follower = 200;  // no such stat
    s.leader = -300;
    b.stats.push_back(s);
  }
  return b;
}

Board NegativeProgram() {
  Board b = Objects(2, "@a\r#end\r");
  b.stats[1].programLength = -1;  // borrows the program of stat 1
  b.stats[1].program.clear();
  b.stats[2].programLength = -32768;
  b.stats[2].program.clear();
  return b;
}

std::vector<Board> Boards(int count) {
  std::vector<Board> boards(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k)
    boards[static_cast<size_t>(k)].title = "Board " + std::to_string(k);
  return boards;
}

// Every screen the editor has, from the world as it opened: the stat and
// program editors and the character picker on a new object right of the
// cursor, the colour picker, the fade tool, the font editor, help, the
// library, the board switcher with a board added, transfer both ways, world
// and board info, options, information, the marks, a save and a load.
const char kEveryScreen[] = R"(wait 2
key Right
key F2
key o
key Enter
key End
type x
key Esc
key Enter
key Down
key Enter
key Right
key Enter
key Esc
key Enter
key End
key Enter
type 5
key Enter
key Esc
key c
key Right
key Enter
key f
key Enter
key Right
key Enter
key Esc
key Alt+C
key Right
key Space
key Esc
key h
key PgDn
key Enter
key Esc
key F5
key Enter
key Enter
key b
key End
key Enter
key b
key Home
key Enter
key t
key Down
key Enter
key Enter
key t
key Enter
key Enter
key w
key PgDn
key Enter
key Esc
key a
key PgDn
key Enter
key Esc
key Esc
key o
key Esc
key i
key Esc
key F9
key F10
key s
key Enter
key l
key Enter
screen last.txt
key q
key y
)";

// The program editor on the program of the stat right of the cursor.
const char kProgramOnTheRight[] = R"(key Right
key Enter
key Enter
key End
type x
key Esc
key Left
)";

TEST(HostileWorlds, EveryScreenOfTheEditorCopesWithThem) {
  std::vector<Board> tooLongBoard = Boards(2);
  tooLongBoard[1].length = 30000;  // the file ends inside it
  std::vector<Board> negativeLength = Boards(2);
  negativeLength[1].length = -5;
  std::vector<Board> truncated = Boards(3);
  truncated[2].cut = 40;
  const Board bigProgram = Objects(1, std::string(31000, 'x') + "\r");
  const struct {
    const char *name;
    Bytes world;
    bool programOnTheRight = false;
  } cases[] = {
      {"truncated",
       [&] {
         Bytes w = World(truncated);
         w.resize(w.size() - 100);
         return w;
       }()},
      {"header only",
       [] {
         Bytes w = World({Board{}});
         w.resize(600);
         return w;
       }()},
      {"151 stats", World({Objects(150, "@o\r")}), true},
      {"152 stats", World({Objects(151, "@o\r")})},
      {"stat count past the stats",
       [] {
         Board b = Objects(3, "");
         b.statCount = 140;
         return World({b});
       }()},
      {"huge program", World({bigProgram}), true},
      {"program past the record",
       [] {
         Board b = Objects(1, "@a\r");
         b.stats[1].programLength = 20000;
         return World({b});
       }()},
      {"101 boards", World(Boards(101))},
      {"102 boards", World(Boards(102))},
      {"board count negative", World(Boards(1), -7)},
      {"start board outside", World(Boards(3), -2, 250)},
      {"stats off the board", World({OffTheBoard()}), true},
      {"negative program lengths", World({NegativeProgram()}), true},
      {"board length past the file", World(tooLongBoard)},
      {"negative board length", World(negativeLength)},
      {"a stat on the player's cell",
       [] {
         Board b = Objects(1, "@o\r");
         b.stats[1].x = 30;
         return World({b});
       }()},
      {"no stats at all",
       [] {
         Board b;
         b.stats.clear();
         b.statCount = -1;
         return World({b, b});
       }()},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run("hostile");
    run.Write("STARTER.OVL", Bytes{'@', 'A', '\r', '\n'});
    run.Write("HOSTILE.OVV", c.world);
    const std::string script =
        std::string(c.programOnTheRight ? kProgramOnTheRight : "") + kEveryScreen;
    EXPECT_EQ(run.Editor(script, "'&HOSTILE.OVV'"), 0) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    EXPECT_TRUE(run.Exists("last.txt")) << "the editor ended early";
  }
}

}  // namespace
