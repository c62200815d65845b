// `ovvworld check` on small worlds with one fault planted in each, on the bundled world, and as
// a user runs it: the lines, the JSON, the exit statuses.
#include "tools/author/world_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "game/world/file_format.h"
#include "tests/tools/tool_fixture.h"

namespace tool_test {
namespace {

using author::CheckReport;
using author::CheckWorld;
using author::Finding;
using author::Severity;

// A title screen, a square with an object and a blue passage to the mill, and the mill with the
// way back by its west exit and a blue passage: nothing to find.
std::vector<TestBoard> SoundWorld() {
  // The position in the returned vector is the board's number: title 0, square 1, mill 2.
  // WorldSource starts play on board 1, and no finding is expected for the title although nothing
  // leads to it.
  TestBoard title{"Title", "", {}, ""};
  TestBoard square{"Square", "exits 0 0 0 2\n", {"o b"}, ""};
  square.rows.resize(12);
  // 29 blanks put the '@' in column 30 of row 12, so WorldSource writes the player's stat at
  // (30,12) and leaves the bottom right corner empty on this board.
  square.rows[11] = std::string(29, ' ') + "@";
  // WorldSource writes the player first as stat 0, which makes the object stat 1 and the passage
  // stat 2. A stat that a case appends is therefore stat 3, the number the expected texts name.
  square.stats =
      Object(1, 1, {"@guide", "#end", ":touch", "Welcome, traveller."}) + Passage(3, 1, 2);
  // The blue passage here is also the place where the square's blue passage arrives; without it
  // the square's passage would be a finding of its own.
  TestBoard mill{"Mill", "exits 0 0 1 0\n", {"b"}, Passage(1, 1, 1)};
  return {title, square, mill};
}

// Replaces all the square's stats after the player's, so the passage is written again to keep its
// cell from standing without a stat. A case that appends stats must do so after this call, or they
// are lost.
void SetProgram(std::vector<TestBoard>& w, const std::vector<std::string>& lines) {
  w[1].stats = Object(1, 1, lines) + Passage(3, 1, 2);
}

TEST(WorldCheck, ASoundWorldAndTheBundledWorldHaveNothingToFind) {
  EXPECT_TRUE(CheckWorld(Compiled(WorldSource(SoundWorld()))).findings.empty());
  // The player's stat on an empty cell: the game puts the player there when it arrives.
  std::string source = WorldSource(SoundWorld());
  // The title and the mill both have the player in the corner, so this text occurs twice; rfind
  // picks the mill's. Only the tile is blanked, by a row of the same length, and the stat at
  // (60,25) stays.
  const std::string lastRow = "|" + std::string(59, ' ') + "@|\nend\n";
  source.replace(source.rfind(lastRow), lastRow.size(), "|" + std::string(60, ' ') + "|\nend\n");
  EXPECT_TRUE(CheckWorld(Compiled(source)).findings.empty());
  std::ifstream in(OVV_BINARY_DIR "/share/ovvek/BELLMOOR.OVV", std::ios::binary);
  const std::vector<uint8_t> bundled{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
  // A file that cannot be opened gives an empty vector, so a missing bundled world stops the test
  // here and is not taken for a fault in the checker.
  ASSERT_GT(bundled.size(), 512u);
  const CheckReport report = CheckWorld(bundled);
  ASSERT_TRUE(report.readable);
  // Each finding becomes a failure with its own printed line, which tells more than a bare count
  // would.
  for (const Finding& f : report.findings) ADD_FAILURE() << author::FindingLine("BELLMOOR", f);
}

TEST(WorldCheck, EachPlantedFaultIsFoundWhereItIs) {
  struct Case {
    const char* what;
    // Changes a fresh SoundWorld. The change must cause exactly one finding, so anything it adds
    // has to be sound apart from the planted fault.
    std::function<void(std::vector<TestBoard>&)> plant;
    int board, x, y;  // x, y 0: the board as a whole
    Severity severity;
    std::string says;
  };
  // The severity depends on the kind of way as well as on its target: an exit to a board the world
  // lacks is an error, a passage to one only a warning.
  const Severity E = Severity::Error, W = Severity::Warning;
  const Case cases[] = {
      {"a command the game does not know", [](auto& w) { SetProgram(w, {"#fly"}); }, 1, 1, 1, E,
       "line 1 \"#fly\": the game stops it with \"ERR: Bad Command FLY\""},
      {"a direction that is none",
       [](auto& w) {
         SetProgram(w, {"@guide", "#go up"});
       },
       1, 1, 1, E,
       "line 2 \"#go up\": the game stops it with \"ERR: Bad Direction\": UP is no direction"},
      {"an element that is none", [](auto& w) { SetProgram(w, {"#put n dragon"}); }, 1, 1, 1, E,
       "\"ERR: Bad #PUT\": DRAGON names no element"},
      {"a colour without an element", [](auto& w) { SetProgram(w, {"#become red"}); }, 1, 1, 1, W,
       "#BECOME names no element, which the game takes as the board's edge"},
      {"a number the command cannot use", [](auto& w) { SetProgram(w, {"#char 0"}); }, 1, 1, 1, E,
       "#CHAR needs a character code from 1 to 255"},
      {"a counter the game does not have", [](auto& w) { SetProgram(w, {"#give gold 5"}); }, 1, 1,
       1, E, "no counter GOLD"},
      {"a message to an object the board lacks",
       [](auto& w) { SetProgram(w, {"#send door:open"}); }, 1, 1, 1, W,
       "no object on this board answers to DOOR"},
      {"a label its target lacks",
       [](auto& w) {
         // The third character puts an object at (5,1) for the stat appended below. It does answer
         // to DOOR but has only :shut, so the finding is about the label and not about the name,
         // as it is in the case before.
         w[1].rows[0] = "o b o";
         SetProgram(w, {"#send door:open"});
         w[1].stats += Object(5, 1, {"@door", ":shut"});
       },
       1, 1, 1, W, "no program it is sent to has the label :OPEN"},
      {"a scroll's line",
       [](auto& w) {
         // The tile decides what the stat is: Object() writes only a stat with a program, and on
         // an 's' the finding calls it a scroll.
         w[1].rows[0] = "o b s";
         w[1].stats += Object(5, 1, {"#go up"});
       },
       1, 5, 1, E, "scroll (stat 3), line 1"},
      {"a passage to a board the world lacks",
       [](auto& w) { w[1].stats = Object(1, 1, {"@guide"}) + Passage(3, 1, 7); }, 1, 3, 1, W,
       "leads to board 7, which the world does not have (its last board is 2)"},
      {"a passage with none of its colour to arrive at",
       [](auto& w) {
         // The new mill keeps its west exit and loses only its passage. The finding stands at the
         // square's passage (3,1), where the way begins, not on the mill.
         w[2] = TestBoard{"Mill", "exits 0 0 1 0\n", {}, ""};
       },
       1, 3, 1, W, "blue passage leads to board 2, which has no blue passage to arrive at"},
      {"an exit to a board the world lacks", [](auto& w) { w[1].settings = "exits 9 0 0 2\n"; }, 1,
       0, 0, E, "the north exit leads to board 9, which the world does not have"},
      {"a board no way leads to",
       [](auto& w) {
         w.push_back(TestBoard{"Attic", "", {}, ""});
       },
       3, 0, 0, W, "no exit or passage leads here from the starting board 1"},
      {"two stats on one cell", [](auto& w) { w[1].stats += Object(1, 1, {"@twin"}); }, 1, 1, 1, E,
       "stats 1 and 3 both stand here, and the game knows only stat 1 here"},
      {"a stat on a wall",
       [](auto& w) {
         // Column 5 becomes a wall and the stat is put on that same cell; it carries no program,
         // so only the element under it can be at fault.
         w[1].rows[0] = "o b #";
         w[1].stats += "stat 5 1\n  cycle 1\n";
       },
       1, 5, 1, E, "stat 3 stands on Normal, an element that takes no stat"},
      {"a program shared with a stat that has none",
       [](auto& w) {
         w[1].rows[0] = "o b o";
         // Stat 2 is the square's passage, which Passage() writes without a code section, so there
         // is no program to share.
         w[1].stats += "stat 5 1\n  cycle 3\n  uses 2\n";
       },
       1, 5, 1, E, "stat 3 shares the program of stat 2, which has none"},
      {"a stat off the playfield", [](auto& w) { w[1].stats += "stat 0 5\n  cycle 1\n"; }, 1, 0, 0,
       E, "stat 3 stands at (0,5), on the board's edge outside the playfield"},
      {"a creature without a stat", [](auto& w) { w[1].rows[0] = "o b L"; }, 1, 5, 1, W,
       "this Lion has no stat, so it never acts"},
      {"a passage without a stat", [](auto& w) { w[1].rows[0] = "o b b"; }, 1, 5, 1, W,
       "this passage has no stat, so it leads nowhere"},
  };
  // The faults must get through the source compiler, since Compiled fails the test if it refuses a
  // world; finding them is left to CheckWorld.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TestBoard> world = SoundWorld();
    c.plant(world);
    const CheckReport report = CheckWorld(Compiled(WorldSource(world)));
    ASSERT_TRUE(report.readable);
    // Guards the index below as well as the count: a second finding would mean that the planted
    // change broke something else too.
    ASSERT_EQ(report.findings.size(), 1u);
    const Finding& f = report.findings[0];
    EXPECT_EQ(f.board, c.board);
    EXPECT_EQ(f.x, c.x);
    EXPECT_EQ(f.y, c.y);
    EXPECT_EQ(f.severity, c.severity);
    EXPECT_NE(f.text.find(c.says), std::string::npos) << f.text;
    // The one finding decides this: a report that holds only a warning must not count as having
    // errors.
    EXPECT_EQ(report.HasErrors(), c.severity == Severity::Error);
  }
}

// A board whose runs of 256 cells keep its block at 32767 bytes: packed again (as the game does
// whenever the player leaves it, and the editor on saving) it takes more than a record holds.
TEST(WorldCheck, ABoardTooLargeToPackAgainIsAnError) {
  // The block opens with the title's field, all zero, and the writer appends everything else
  // behind it, so block.size() tells at each step how much is used.
  std::vector<uint8_t> block(game::kTitleSize, 0);
  common::ByteWriter w(block);
  // A count of 0 stands for 256 cells, so five runs cover 5 * 256 = 1280. With at most 255 to a
  // run, five would reach only 1275 and a sixth would be needed, three bytes more.
  for (int i = 0; i < 5; ++i) w.Bytes(std::array<uint8_t, 3>{0, game::kEmpty, 0});  // 1280 cells
  w.Bytes(std::array<uint8_t, 3>{1, game::kPlayer, 0x1F});  // cell 1281: (21, 22)
  w.Bytes(std::array<uint8_t, 3>{1, game::kObject, 0x0F});
  // 1280 + 1 + 1 + 218 = 1500 cells, which is exactly 60 columns by 25 rows.
  w.Bytes(std::array<uint8_t, 3>{218, game::kNormal, 0x0E});
  game::WriteBoardInfo(w, game::BoardInfo{});
  // Two stats follow, yet the number written is 1: the player's is not counted.
  w.I16(1);
  game::Stat player;
  player.x = 21;
  player.y = 22;
  player.cycle = 1;
  game::WriteStat(w, player, 0);
  // The copy keeps the player's row and cycle; with x at 22 the stat falls on cell 1282, where the
  // object's run was written.
  game::Stat object = player;
  object.x = 22;
  // What is left for the program once the object's own stat record, not yet in the block, is set
  // aside. It must be worked out after the player's stat is written and before the object's.
  const size_t text = game::kMaxBlockSize - block.size() - game::kStatRecordSize;
  game::WriteStat(w, object, static_cast<int16_t>(text));
  std::string program = "@big\r";
  while (program.size() < text) program += "'a remark that fills the board\r";
  // The loop overshoots by up to a line, so the program is cut to one byte less than its room and
  // closed with a line end. It then has exactly the length its stat record states.
  program.resize(text - 1);
  program += '\r';
  w.Bytes(reinterpret_cast<const uint8_t*>(program.data()), program.size());
  // The block must be full to the last byte, or a few more bytes on packing it again would still
  // fit and there would be nothing to find.
  ASSERT_EQ(block.size(), game::kMaxBlockSize);

  game::WorldInfo info;
  const CheckReport report = CheckWorld(game::WorldBytes(0, info, &block));
  ASSERT_TRUE(report.readable);
  ASSERT_EQ(report.findings.size(), 1u);
  EXPECT_EQ(report.findings[0].severity, Severity::Error);
  EXPECT_FALSE(report.findings[0].HasCell());
  EXPECT_NE(report.findings[0].text.find("bytes, more than the 32767 a board record holds"),
            std::string::npos)
      << report.findings[0].text;
}

class CheckCommand : public ToolTest {};

// Status 0 means no errors, 1 at least one error, and 2 a world that cannot be read or a wrong
// command line. Findings go to standard output, the messages for status 2 to standard error.
TEST_F(CheckCommand, PrintsALineAFindingAndSaysByItsStatusWhetherThereIsAnError) {
  Write("SOUND.OVV", Compiled(WorldSource(SoundWorld())));
  EXPECT_EQ(Run("check SOUND.OVV"), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(Run("check SOUND.OVV --json"), 0);
  EXPECT_EQ(out, "");

  std::vector<TestBoard> faulty = SoundWorld();
  SetProgram(faulty, {"#fly"});
  // The quotation marks in the title try the escaping in both forms of output, and the board
  // itself adds a warning beside the error on board 1.
  faulty.push_back(TestBoard{"Attic \"3\"", "", {}, ""});
  Write("FAULTY.OVV", Compiled(WorldSource(faulty)));
  EXPECT_EQ(Run("check FAULTY.OVV"), 1);
  EXPECT_EQ(out,
            "FAULTY.OVV: board 1 \"Square\" (1,1): error: object (stat 1), line 1 \"#fly\": the "
            "game stops it with \"ERR: Bad Command FLY\": FLY is neither a command nor a label of "
            "this program; correct the command, or add the label line :FLY\n"
            "FAULTY.OVV: board 3 \"Attic \\\"3\\\"\": warning: no exit or passage leads here from "
            "the starting board 1, so no player sees this board; add a way to it, or remove it\n");
  EXPECT_EQ(Run("check FAULTY.OVV --json"), 1);
  const size_t newline = out.find('\n');
  ASSERT_NE(newline, std::string::npos);
  // Only the fields before the text are compared here, as the plain output above already fixes the
  // wording.
  EXPECT_EQ(out.substr(0, out.find("\"text\"")),
            "{\"file\":\"FAULTY.OVV\",\"board\":1,\"title\":\"Square\",\"x\":1,\"y\":1,"
            "\"severity\":\"error\",");
  // A finding about a whole board has no cell, so x and y are null in the JSON, and the plain line
  // leaves the brackets out.
  EXPECT_NE(out.find("{\"file\":\"FAULTY.OVV\",\"board\":3,\"title\":\"Attic \\\"3\\\"\",\"x\":"
                     "null,\"y\":null,\"severity\":\"warning\",\"text\":\"no exit"),
            std::string::npos)
      << out;

  // Only warnings: nothing stands in the way of play.
  std::vector<TestBoard> lonely = SoundWorld();
  lonely.push_back(TestBoard{"Attic", "", {}, ""});
  Write("LONELY.OVV", Compiled(WorldSource(lonely)));
  EXPECT_EQ(Run("check LONELY.OVV"), 0);
  EXPECT_NE(out.find(": warning: "), std::string::npos);
}

TEST_F(CheckCommand, AFileTheGameCannotReadIsStatusTwo) {
  std::vector<uint8_t> cut = Compiled(WorldSource(SoundWorld()));
  // The last ten bytes belong to the mill, the last board written, so the title and the square
  // stay whole and the message names board 2.
  cut.resize(cut.size() - 10);
  Write("CUT.OVV", cut);
  // Two bytes of 0xFE make 0xFEFE, which is -258 as a signed 16-bit number.
  Write("TEXT.OVV", std::vector<uint8_t>(600, 0xFE));  // its first word is negative
  std::filesystem::create_directory(Path("FOLDER.OVV"));
  // Sparse: larger than any world, and than the programs take into memory.
  Write("HUGE.OVV", {});
  // 100 << 20 is 104857600 bytes, 100 MB and so past the 64 MB the message names. The file has to
  // exist before it can be resized, hence the empty one written first.
  std::filesystem::resize_file(Path("HUGE.OVV"), std::uintmax_t{100} << 20);
  struct Case {
    const char* file;
    std::string says;
  };
  const Case cases[] = {
      {"CUT.OVV", "CUT.OVV: error: cannot be read: the file ends inside board 2\n"},
      {"TEXT.OVV", "TEXT.OVV: error: cannot be read: this is no world file"},
      {"NONE.OVV", "NONE.OVV: error: cannot be read: NONE.OVV does not exist\n"},
      {"FOLDER.OVV", "FOLDER.OVV: error: cannot be read: FOLDER.OVV is a folder, not a file\n"},
      {"/dev/null", "/dev/null: error: cannot be read: /dev/null is not a plain file\n"},
      {"HUGE.OVV",
       "HUGE.OVV: error: cannot be read: HUGE.OVV is far larger than any file these tools read "
       "(over 64 MB)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Run(std::string("check ") + c.file), 2);
    // rfind from position 0 can match only at the very start, so the message must begin with this
    // text; more may follow, as it does where the expected text stops short of the line's end.
    EXPECT_EQ(err.rfind(c.says, 0), 0u) << err;
    EXPECT_EQ(out, "");
  }
  EXPECT_EQ(Run("check"), 2);
  EXPECT_NE(err.find("usage: ovvworld"), std::string::npos);
  // After "--" a name beginning with "-" is the world.
  Write("-ODD.OVV", Compiled(WorldSource(SoundWorld())));
  // With "--" left out, the leading "-" would make the name look like an option.
  EXPECT_EQ(Run("check -- -ODD.OVV"), 0) << err;
  EXPECT_EQ(err, "");
}

}  // namespace
}  // namespace tool_test
