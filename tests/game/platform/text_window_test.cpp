/*
 * Drives the text window code against real files in a temporary directory and a headless screen.
 * The fixture builds a game with a window area at column 5, row 3, width 50 and height 18, and
 * most expected rows and columns below follow from those four numbers. Tests fill a window from
 * lines, files, a packed resource file or a program, run or edit it, then look at the window, the
 * screen cells or the file written. Keys must be queued before the window runs, because a run
 * reads them to its end inside one call.
 */
#include "game/platform/text_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/game.h"
#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScreenRow;

// Takes character codes as ints so that values above 127 can be written without a cast in each
// test. On platforms with signed char they turn negative, which does no harm because both sides of
// a comparison hold the same byte.
std::string Cp(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

std::string Repeat(int code, int n) {
  return std::string(static_cast<size_t>(n), static_cast<char>(code));
}

// A game on a headless machine with the window area the game sets at start, working in a
// directory of its own.
class WindowTest : public ::testing::Test {
 protected:
  // The process id and the test name make the directory unique, so tests running in parallel
  // processes do not share files. The first remove_all clears what an earlier process with the
  // same id may have left behind.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("ovv_window_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // With the root set here, the names a test gives the game, such as "OVV.DAT", resolve to the
    // same files that WriteFile and ReadFile reach through dir.
    tm.machine->dos.root = dir.string();
    g = std::make_unique<game::Game>(*tm);
    game::SetWindowArea(*g, 5, 3, 50, 18);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Binary mode keeps "\r\n" and odd bytes as given. An existing file is replaced, and the stream
  // is flushed and closed on return, so the game can read the file at once.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(dir / name, std::ios::binary);
    out << bytes;
  }
  // A file that is missing or cannot be opened reads as an empty string, so a comparison with
  // expected text fails instead of crashing.
  std::string ReadFile(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // InitWindow has to come before the first AddLine. Lines go through AddLine and so are cut at 50
  // characters; a test that needs longer ones uses AddWholeLine.
  game::TextWindow WindowOf(const std::vector<std::string>& lines) {
    game::TextWindow w;
    game::InitWindow(w);
    for (const auto& l : lines) game::AddLine(w, l);
    return w;
  }
  // Characters of a screen row from column `from`, `count` long.
  std::string Cells(int row, int from, int count) {
    return ScreenRow(tm.machine->screen, row).substr(from, count);
  }
  // Column comes first here, while Cells takes the row first.
  uint8_t AttrAt(int col, int row) { return tm.machine->screen.Attr(col, row); }

  // Queues keys: each 0 in scans stands for the next character of chars.
  void Keys(const std::vector<uint8_t>& scans, const std::string& chars) {
    // ch moves on only at a 0 in scans, so chars needs one character for each 0. For example
    // {down, 0, 0} with "\bX" queues Down, backspace, X.
    size_t ch = 0;
    for (uint8_t scan : scans) {
      if (scan == 0)
        tm.Key(chars[ch++]);
      else
        tm.Extended(scan);
    }
  }

  void Up() { tm.Extended(pc::scan::Up); }
  void Down() { tm.Extended(pc::scan::Down); }

  // Members are destroyed in reverse order, so tm is declared before g: the game is built on the
  // machine and must go first.
  testing_support::TestMachine tm;
  std::unique_ptr<game::Game> g;
  fs::path dir;
};

TEST_F(WindowTest, AreaStringsForWidthFifty) {
  const game::WindowState& ws = g->windows;
  // The inner strings are 45 long, the window width less 5. Dots stand at the 1-based places 5,
  // 10, ... 45, hence the pos - 1 for the index.
  std::string dotted = Repeat(' ', 45);
  for (int pos = 5; pos <= 45; pos += 5) dotted[static_cast<size_t>(pos - 1)] = 7;
  std::string pointer = Repeat(' ', 45);
  pointer.front() = static_cast<char>(175);
  pointer.back() = static_cast<char>(174);
  // The framed rows are 49 characters: two border characters, 45 inner ones and two more. At x = 5
  // they cover columns 5 to 53, which the frame checks in later tests rely on.
  struct Case {
    const char* name;
    std::string actual, expected;
  } cases[] = {
      {"inner blank", ws.innerBlank, Repeat(' ', 45)},
      {"rule", ws.rule, Repeat(205, 45)},
      {"top border", ws.topBorder, Cp({198, 209}) + Repeat(205, 45) + Cp({209, 181})},
      {"bottom border", ws.bottomBorder, Cp({198, 207}) + Repeat(205, 45) + Cp({207, 181})},
      {"separator", ws.separator, " " + Cp({198}) + Repeat(205, 45) + Cp({181}) + " "},
      {"side blank", ws.sideBlank, " " + Cp({179}) + Repeat(' ', 45) + Cp({179}) + " "},
      {"pointer row", ws.pointerRow, pointer},
      {"dotted row", ws.dottedRow, dotted},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST_F(WindowTest, DottedRowOffsetFollowsWidth) {
  game::SetWindowArea(*g, 0, 0, 53, 10);  // (53 mod 5) / 2 = 1: dots at 6, 11, ...
  // The inner width is now 53 - 5 = 48. The 1-based dots 6, 11, ... are the indexes 5, 10, ...,
  // which is the condition in the loop.
  const std::string& d = g->windows.dottedRow;
  ASSERT_EQ(d.size(), 48u);
  for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i] == 7, i >= 5 && (i - 5) % 5 == 0) << i;
}

TEST_F(WindowTest, LinesAreCutAndTheTableHoldsAtMost1024) {
  game::TextWindow w;
  game::InitWindow(w);
  // The 80 characters are cut to the window width of 50. This line also takes one place in the
  // table, so the loop fills the other 1023 and its remaining calls must leave the count alone.
  game::AddLine(w, std::string(80, 'x'));
  EXPECT_EQ(w.lines[0].size(), 50u);
  for (int i = 0; i < 1100; ++i) game::AddLine(w, "line");
  EXPECT_EQ(w.lineCount, 1024);
  EXPECT_EQ(w.lines.size(), 1024u);
}

TEST_F(WindowTest, MarkupRendering) {
  // Current line 1 sits on row y + h/2 + 1 = 13; line a on row 12 + a.
  game::TextWindow w =
      WindowOf({"!intro;Read me", ":intro;Heading", "$Title", "plain text", "!nosemi", "$"});
  w.title = "Help";
  game::DrawWindowLines(*g, w, true, false);
  struct Case {
    const char* what;
    int row, column;
    std::string text;
    uint8_t colour;
  } cases[] = {
      {"pointer on current", 13, 7, Cp({175}), 0x1C},
      {"link arrow", 13, 11, Cp({16}), 0x1D},
      {"link text", 13, 14, "Read me", 0x1F},
      {"label text", 14, 9, "Heading", 0x1F},
      {"centred", 15, 5 + (50 - 5) / 2, "Title", 0x1F},
      {"plain", 16, 9, "plain text", 0x1E},
      {"link without ;", 17, 14, "!nosemi", 0x1F},
      {"dotted end", 12 + 7, 7 + 4, Cp({7}), 0x1E},
      {"dotted start", 12, 7 + 4, Cp({7}), 0x1E},
      {"hint arrows", 12 - 4, 14, Cp({24, 32, 25}) + ", Enter", 0x1F},
      {"hint text", 12 - 4, 7 + 18, "To View Text,", 0x1A},
      {"print hint", 12 - 3, 19, "Alt-P", 0x1F},
      {"title", 4, 5 + (50 - 4) / 2, "Help", 0x1E},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cells(c.row, c.column, static_cast<int>(c.text.size())), c.text) << c.what;
    // The colour is compared at the first character of the text only. 0x1F, for example, is white
    // on blue.
    EXPECT_EQ(AttrAt(c.column, c.row), c.colour) << c.what;
  }
  // The label text starts at column 9, so a blank at column 8 shows that nothing of ":intro;" is
  // drawn in front of it.
  EXPECT_EQ(Cells(14, 8, 1), " ") << "the colon and label are not shown";
}

TEST_F(WindowTest, LongLinesStayInsideTheFrame) {
  // Each kind of line is at the 50-character limit. A plain line from column 9 would reach column
  // 58 and the link text from 14 would reach 60, both past the right border at 52, so the drawing
  // has to cut them.
  game::TextWindow w =
      WindowOf({std::string(50, 'x'), "!l;" + std::string(47, 'y'), "$" + std::string(49, 'z')});
  // Blanks the screen first, so that any character found to the right of the window must have come
  // from the drawing.
  tm.machine->screen.Clear(0x07);
  game::OpenWindow(*g, w);
  game::DrawWindowLines(*g, w, false, false);
  // The window ends at column 53, so columns 54 to 79 are the 26 cells beside it. Rows 3 to 21 run
  // from the top border to the bottom one.
  for (int row = 3; row <= 21; ++row) EXPECT_EQ(Cells(row, 54, 26), std::string(26, ' ')) << row;
  // Rows 6 to 20 hold the lines. Column 52 is x + 2 + 45, the right side bar of each of them.
  for (int row = 6; row <= 20; ++row) EXPECT_EQ(Cells(row, 52, 1), Cp({179})) << row;
}

TEST_F(WindowTest, OpenThenCloseRestoresTheScreen) {
  // Neighbouring cells get different letters, so a restore that is off by one row or column
  // changes the text.
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c)
      tm.machine->screen.Put(c, r, static_cast<uint8_t>('a' + (r + c) % 26), 0x17);
  const std::string before = testing_support::ScreenText(tm.machine->screen);
  game::TextWindow w = WindowOf({"one", "two"});
  w.title = "Title";
  const uint64_t ticks = tm.machine->clock.Ticks();
  game::OpenWindow(*g, w);
  EXPECT_GT(tm.machine->clock.Ticks(), ticks) << "the animation waits";
  // The top border is on row y, the bottom one on y + h = 21 and the separator on y + 2 = 5. The
  // separator starts with a space at column 5, so its corner is at column 6.
  EXPECT_EQ(Cells(3, 5, 2), Cp({198, 209}));
  EXPECT_EQ(Cells(21, 5, 2), Cp({198, 207}));
  EXPECT_EQ(Cells(5, 6, 1), Cp({198}));
  game::CloseWindow(*g, w);
  EXPECT_EQ(testing_support::ScreenText(tm.machine->screen), before);
}

// One run of a window: the lines it holds, the keys it gets, and what must stand in the window and
// the game's window state afterwards. A run ends at Escape, which sets cancelled, or at an Enter
// that has nowhere to go.
struct RunCase {
  const char* what;
  std::vector<std::string> lines;
  bool selectMode;
  std::vector<uint8_t> scans;  // 0 entries stand for the character in `chars` at that place
  std::string chars;
  int current;
  bool cancelled;
  std::string linkResult;
};

TEST_F(WindowTest, RunWindowKeys) {
  std::vector<std::string> thirty;
  for (int i = 1; i <= 30; ++i) thirty.push_back("line " + std::to_string(i));
  const uint8_t up = pc::scan::Up, down = pc::scan::Down, pgdn = pc::scan::PgDn,
                pgup = pc::scan::PgUp;
  const RunCase cases[] = {
      {"down twice then enter", thirty, false, {down, down, 0}, "\r", 3, false, ""},
      {"up stops at the first line", thirty, false, {up, up, 0}, "\r", 1, false, ""},
      {"page down moves h - 4", thirty, false, {pgdn, 0}, "\r", 15, false, ""},
      {"page down stops at the end", thirty, false, {pgdn, pgdn, pgdn, 0}, "\r", 30, false, ""},
      {"page up from the end", thirty, false, {pgdn, pgdn, pgdn, pgup, 0}, "\x1b", 16, true, ""},
      {"escape cancels", thirty, false, {down, 0}, "\x1b", 2, true, ""},
      {"select mode gives the label",
       {"text", "!go;Go there", ":go;here"},
       true,
       {down, 0},
       "\r",
       2,
       false,
       "go"},
      {"link jumps to its label",
       {"!intro;Read", ":INTRO;Heading", "more"},
       false,
       {0, 0},
       "\r\r",
       2,
       false,
       ""},
      {"link without a label closes", {"!nowhere;Read", "text"}, false, {0}, "\r", 1, false, ""},
      {"label is cut to twenty",
       {"!" + std::string(25, 'a') + ";x", ":" + std::string(20, 'a') + "b;y"},
       true,
       {0},
       "\r",
       1,
       false,
       std::string(20, 'a')},
      {"enter on plain text closes", thirty, true, {down, 0}, "\r", 2, false, ""},
  };
  for (const RunCase& c : cases) {
    game::TextWindow w = WindowOf(c.lines);
    Keys(c.scans, c.chars);
    game::RunWindow(*g, w, c.selectMode, true);
    EXPECT_EQ(w.current, c.current) << c.what;
    EXPECT_EQ(g->windows.cancelled, c.cancelled) << c.what;
    EXPECT_EQ(w.linkResult, c.linkResult) << c.what;
    // An empty queue shows that the run did not end before the last key. The clearing after it
    // keeps a failed case from feeding its leftover keys to the next one.
    EXPECT_TRUE(tm.frontend->keys.empty()) << c.what;
    tm.frontend->keys.clear();
    tm.machine->keyboard.Clear();
  }
}

TEST_F(WindowTest, LinkHintInTitleRow) {
  // RunWindow is called without OpenWindow and still draws. Down makes the link the current line,
  // and the hint must then be on row 4, the title row. Escape ends the run without drawing over
  // it.
  game::TextWindow w = WindowOf({"text", "!a;Link"});
  Down();
  tm.Key(27);
  game::RunWindow(*g, w, false, false);
  const std::string hint = Cp({174}) + "Press ENTER For More Info" + Cp({175});
  EXPECT_NE(ScreenRow(tm.machine->screen, 4).find(hint), std::string::npos);
}

TEST_F(WindowTest, LinkOpensAnotherHelpFileInTheSameWindow) {
  WriteFile("OTHER.HLP", "first of other\r\n!-third;On\r\n");
  WriteFile("THIRD.HLP", "!-other;Back again\r\n");
  game::TextWindow w = WindowOf({"!-other;Go"});
  // Follow the links round the cycle a few times; each opens in the same loop.
  tm.Key('\r');
  Down();
  tm.Key('\r');
  tm.Key('\r');
  tm.Key(27);
  game::RunWindow(*g, w, false, false);
  EXPECT_EQ(w.fileName, "OTHER.HLP");
  EXPECT_EQ(w.lines[0], "first of other");
  EXPECT_TRUE(g->windows.cancelled);
}

TEST_F(WindowTest, LinkToMissingOrPathNamedFileEndsTheWindow) {
  WriteFile("SECRET.TXT", "hidden\n");
  for (const char* link : {"!-missing;Nothing", "!-../x/SECRET.TXT;Path", "!-;Empty"}) {
    game::TextWindow w = WindowOf({link});
    // One Enter is queued for each link, so the run has to end without another key. The failed
    // load leaves no lines, and cancelled stays false because Escape was not pressed.
    tm.Key('\r');
    game::RunWindow(*g, w, false, false);
    EXPECT_EQ(w.lineCount, 0) << link;
    EXPECT_FALSE(g->windows.cancelled) << link;
  }
}

TEST_F(WindowTest, LoadPlainTextFile) {
  std::string big;
  for (int i = 0; i < 1500; ++i) big += "l" + std::to_string(i) + "\n";
  // The lengths are given to std::string where the text holds a zero byte, since a plain literal
  // would end there. The bytes make three lines: the odd ones, the long run cut to 50, and the
  // empty line between the last two line ends.
  std::string binary = std::string("a\0b", 3) + "\xff\xfe\r\n" + std::string(100000, 'q') + "\n\n";
  struct Case {
    const char* what;
    const char* name;  // as given to LoadTextFile
    std::string file;  // name on disk
    std::string bytes;
    std::vector<std::string> first;
    int count;
    std::string fileName;
  } cases[] = {
      {"dos line ends, extension added",
       "notes",
       "NOTES.HLP",
       "one\r\ntwo\r\n",
       {"one", "two"},
       2,
       "NOTES.HLP"},
      {"unix line ends, no last line end",
       "x.txt",
       "x.txt",
       "one\ntwo",
       {"one", "two"},
       2,
       "X.TXT"},
      {"star reads a plain file", "*plain.txt", "plain.txt", "p\n", {"p"}, 1, "PLAIN.TXT"},
      {"long lines cut, odd bytes kept",
       "bin.dat",
       "bin.dat",
       binary,
       {std::string("a\0b", 3) + "\xff\xfe", std::string(50, 'q'), ""},
       3,
       "BIN.DAT"},
      {"more than 1024 lines stop at 1024",
       "big.txt",
       "big.txt",
       big,
       {"l0", "l1"},
       1024,
       "BIG.TXT"},
      {"missing file gives no lines", "gone", "other.txt", "", {}, 0, "GONE.HLP"},
  };
  for (const Case& c : cases) {
    // Files stay in the directory from case to case, so each case uses a name of its own. The
    // missing-file case writes other.txt and asks for another name.
    WriteFile(c.file, c.bytes);
    game::TextWindow w;
    w.title = "kept";
    game::LoadTextFile(*g, c.name, w);
    EXPECT_EQ(w.lineCount, c.count) << c.what;
    EXPECT_EQ(w.lines.size(), static_cast<size_t>(c.count)) << c.what;
    // The second bound keeps a failed count, which does not stop the test, from indexing past the
    // lines that were loaded.
    for (size_t i = 0; i < c.first.size() && i < w.lines.size(); ++i)
      EXPECT_EQ(w.lines[i], c.first[i]) << c.what;
    EXPECT_EQ(w.fileName, c.fileName) << c.what;
    EXPECT_EQ(w.current, 1) << c.what;
    // Loading resets the lines, the file name and the current line but leaves the title to the
    // caller.
    EXPECT_EQ(w.title, "kept") << c.what;
  }
}

// Runs the packer the build uses on sources written by the test.
bool Pack(const fs::path& out, const std::vector<fs::path>& sources) {
  std::string command =
      std::string("\"") + OVV_BINARY_DIR + "/tools/ovvpack\" \"" + out.string() + "\"";
  for (const auto& s : sources) command += " \"" + s.string() + "\"";
  // Drops the packer's messages, since some tests expect it to refuse. The paths are quoted for
  // the shell above, so spaces in the temporary directory's name do no harm.
  command += " 2>/dev/null";
  // True only for exit status 0. A packer that is missing or cannot be started counts as a failure
  // too.
  return std::system(command.c_str()) == 0;
}

TEST_F(WindowTest, LoadFromPackedResourceFile) {
  WriteFile("SRC_A.HLP", "$Heading\n\n!-src_b;More\n");
  std::string many;
  for (int i = 0; i < 1100; ++i) many += "r" + std::to_string(i) + "\n";
  WriteFile("SRC_B.HLP", many);
  WriteFile("SRC_A.HLP.plain", "");
  // Packing has to come before SRC_A.HLP is written again: the two versions then differ, and the
  // lines loaded tell which source was read.
  ASSERT_TRUE(Pack(dir / "OVV.DAT", {dir / "SRC_A.HLP", dir / "SRC_B.HLP"}));
  WriteFile("SRC_A.HLP", "from the disk\n");  // the resource entry wins over the plain file

  game::TextWindow w;
  game::LoadTextFile(*g, "src_a", w);
  EXPECT_EQ(w.fileName, "SRC_A.HLP");
  EXPECT_EQ(w.lines, (std::vector<std::string>{"$Heading", "", "!-src_b;More", ""}))
      << "the @ line ends as empty";

  // Uses the same window again, so a load must replace the earlier lines and not add to them. The
  // packer takes all 1100 lines; the cut to 1024 happens on loading.
  game::LoadTextFile(*g, "SRC_B.HLP", w);
  EXPECT_EQ(w.lineCount, 1024);
  EXPECT_EQ(w.lines[1023], "r1023");

  game::LoadTextFile(*g, "*SRC_A.HLP", w);
  EXPECT_EQ(w.lines, (std::vector<std::string>{"from the disk"}))
      << "a star skips the resource file";
}

TEST_F(WindowTest, DamagedResourceEntryEndsQuietly) {
  WriteFile("E.HLP", "abc\ndef\n");
  ASSERT_TRUE(Pack(dir / "OVV.DAT", {dir / "E.HLP"}));
  std::string bytes = ReadFile("OVV.DAT");
  // Each line is stored with a length byte in front, so "def" takes 4 bytes and the end mark "@"
  // takes 2, which makes the 6 removed here. The 200 pushed next is then read as the length of a
  // line with no text behind it.
  bytes.resize(bytes.size() - 6);           // the second line and the end mark are gone...
  bytes.push_back(static_cast<char>(200));  // ...and a line runs past the end of the file
  WriteFile("OVV.DAT", bytes);
  game::TextWindow w;
  game::LoadTextFile(*g, "E.HLP", w);
  EXPECT_EQ(w.lines, (std::vector<std::string>{"abc"}));
}

TEST_F(WindowTest, PackerRefusesWhatTheGameCannotRead) {
  WriteFile("LONG.HLP", std::string(51, 'x') + "\n");
  // A line of just "@" marks the end of a resource entry, so a source holding one would be cut
  // short when read back.
  WriteFile("AT.HLP", "a\n@\nb\n");
  // The source is UTF-8 and the game's text has one byte per character. The packer turns the shade
  // into 176 and the double line into 205, the codes checked at the end.
  WriteFile("OK.HLP", "\xe2\x96\x91\xe2\x95\x90 box\n");  // shade and double line
  EXPECT_FALSE(Pack(dir / "bad1.dat", {dir / "LONG.HLP"}));
  EXPECT_FALSE(Pack(dir / "bad2.dat", {dir / "AT.HLP"}));
  // 25 sources are one more than the 24 places in the resource file's directory.
  std::vector<fs::path> many(25, dir / "OK.HLP");
  EXPECT_FALSE(Pack(dir / "bad3.dat", many));
  ASSERT_TRUE(Pack(dir / "OVV.DAT", {dir / "OK.HLP"}));
  game::TextWindow w;
  game::LoadTextFile(*g, "ok", w);
  // An ASSERT, because the next line reads lines[0] and must not run on an empty table.
  ASSERT_GE(w.lineCount, 1);
  EXPECT_EQ(w.lines[0], Cp({176, 205}) + " box");
}

// Text from outside may hold any bytes: loading, drawing and running it never reads or writes
// outside the window's lines, whether it comes as a plain file or as a resource entry.
TEST_F(WindowTest, AnyBytesLoadAndShowSafely) {
  // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
  std::mt19937 random(1234);
  for (int round = 0; round < 150; ++round) {
    std::string bytes(random() % 6000, '\0');
    // About one byte in four is a line end, which gives many short lines; the others may have any
    // value.
    for (char& c : bytes) c = static_cast<char>(random() % 4 == 0 ? '\n' : random() % 256);
    WriteFile("R.TXT", bytes);
    // The directory is 1322 bytes: a two-byte count, then the names, then 24 offsets of 4 bytes
    // from byte 1226, and 1226 + 96 = 1322. The entry's data normally starts right after it.
    std::string dat(1322, '\0');
    dat[0] = static_cast<char>(random() % 40);  // counts past the directory's 24 places too
    // 0xFF in the second byte makes the count far too large or, as a signed 16-bit number,
    // negative.
    dat[1] = static_cast<char>(random() % 3 == 0 ? 0xFF : 0);
    dat[2] = 5;
    dat.replace(3, 5, "E.HLP");
    // A third of the offsets can be any 32-bit number, mostly far outside the file. The others
    // fall within 64 bytes of the directory's end, at 1322 to 1385, and can still lie past the end
    // when few bytes follow.
    const uint32_t offset = random() % 3 == 0 ? random() : 1322 + random() % 64;
    for (int i = 0; i < 4; ++i)
      dat[static_cast<size_t>(1226 + i)] = static_cast<char>(offset >> (8 * i));
    WriteFile("OVV.DAT", dat + bytes);
    for (const char* name : {"*R.TXT", "E.HLP"}) {
      // Each load gets a new game, so nothing read for the name before can carry over. The window
      // area belongs to the game and has to be set again.
      g = std::make_unique<game::Game>(*tm);
      game::SetWindowArea(*g, 5, 3, 50, 18);
      game::TextWindow w;
      game::LoadTextFile(*g, name, w);
      // These are ASSERTs, so a table that breaks its limits stops the test before the window is
      // run on it.
      ASSERT_LE(w.lineCount, 1024);
      ASSERT_EQ(w.lines.size(), static_cast<size_t>(w.lineCount));
      for (const std::string& line : w.lines) ASSERT_LE(line.size(), 50u);
      tm.Extended(pc::scan::PgDn);
      tm.Key('\r');
      tm.Key(27);
      game::RunWindow(*g, w, round % 2 == 0, true);
      // How many of the three keys are read depends on the random text: Enter may close the window
      // or follow a link. What is left must not reach the next run.
      tm.frontend->keys.clear();
      tm.machine->keyboard.Clear();
    }
  }
}

// One editing session: the lines before, the keys, and the lines after. The Escape that ends the
// session is queued by the test and is not part of scans.
struct EditCase {
  const char* what;
  std::vector<std::string> before;
  std::vector<uint8_t> scans;  // 0: next character of chars
  std::string chars;
  std::vector<std::string> after;
};

TEST_F(WindowTest, EditWindowKeys) {
  const uint8_t up = pc::scan::Up, down = pc::scan::Down, left = pc::scan::Left,
                right = pc::scan::Right, del = pc::scan::Del, ins = pc::scan::Ins,
                end = pc::scan::End, home = pc::scan::Home, f1 = pc::scan::F1, altX = 0x2D;
  const EditCase cases[] = {
      {"typing inserts", {"ac"}, {right, 0}, "b", {"abc"}},
      {"overwrite replaces", {"abc"}, {ins, 0, 0}, "XY", {"XYc"}},
      {"enter splits the line", {"abcd"}, {right, right, 0}, "\r", {"ab", "cd"}},
      {"enter on an empty window", {}, {0, 0, 0, 0}, "a\rb\r", {"a", "b"}},
      {"ctrl-y deletes the line", {"one", "two", "three"}, {down, 0}, "\x19", {"one", "three"}},
      {"ctrl-y on the last line left empties it", {"only"}, {0}, "\x19", {}},
      {"backspace deletes before the cursor", {"abc"}, {right, right, 0}, "\b", {"ac"}},
      {"backspace at column 1 of text does nothing",
       {"one", "two"},
       {down, 0},
       "\b",
       {"one", "two"}},
      {"backspace on an empty line removes it",
       {"one", "", "two"},
       {down, 0, 0},
       "\bX",
       {"oneX", "two"}},
      {"delete removes under the cursor", {"abc"}, {del}, "", {"bc"}},
      {"left from column 1 goes to the line above",
       {"ab", "cd"},
       {down, left, 0},
       "X",
       {"abX", "cd"}},
      {"right past the end goes to the line below",
       {"a", "cd"},
       {right, right, 0},
       "X",
       {"a", "Xcd"}},
      {"up and down stop at the ends", {"a", "b"}, {up, down, down, down, 0}, "X", {"a", "Xb"}},
      {"empty last line removed on leaving", {"a"}, {right, 0}, "\r", {"a"}},
      {"insert stops at the line length limit",
       {std::string(42, 'a')},
       {0},
       "b",
       {std::string(42, 'a')}},
      // End arrives as 207, F1 as 187: extended keys the editor has no use for are no text.
      {"unused extended keys type nothing", {"ab"}, {end, home, f1, altX, 0}, "X", {"Xab"}},
      {"unused extended keys overwrite nothing", {"ab"}, {ins, end, right, f1}, "", {"ab"}},
      {"typed characters from 128 go in whole",
       {"ab"},
       {0, 0, 0},
       Cp({0x82, 0xCF, 0xFF}),
       {Cp({0x82, 0xCF, 0xFF}) + "ab"}},
  };
  for (const EditCase& c : cases) {
    game::TextWindow w = WindowOf(c.before);
    Keys(c.scans, c.chars);
    tm.Key(27);
    game::EditWindow(*g, w);
    // The lines and lineCount are compared separately, because both have to stay in step through
    // splits, joins and removals.
    EXPECT_EQ(w.lines, c.after) << c.what;
    EXPECT_EQ(w.lineCount, static_cast<int>(c.after.size())) << c.what;
  }
}

// Lines longer than the 50 characters a window line shows keep the rest beside them: it stays at
// the line's end through edits, comes into view as the line gets shorter, and goes only with the
// line. The editor tells whether the text changed.
TEST_F(WindowTest, EditWindowKeepsWhatLongLinesHideAndTellsWhetherTheTextChanged) {
  std::string digits;  // 70 characters, each place telling where it came from
  for (int i = 0; i < 70; ++i) digits += static_cast<char>(i < 26 ? 'A' + i : 'a' + (i - 26) % 26);
  const uint8_t up = pc::scan::Up, down = pc::scan::Down, right = pc::scan::Right,
                del = pc::scan::Del, ins = pc::scan::Ins;
  struct Case {
    const char* what;
    std::vector<std::string> before;
    std::vector<uint8_t> scans;  // 0: next character of chars
    std::string chars;
    std::vector<std::string> after;  // whole lines
    std::string firstShown;          // what line 1 shows afterwards
    bool changed;
  };
  // The changed flag follows the text and not the keys: "x" typed and taken back gives false, and
  // so does dropping an empty last line that was there from the start. Two deletes on the 70
  // characters leave 68, and the window line then shows places 2 to 51, so two characters that
  // were hidden have come into view.
  const Case cases[] = {
      {"moving about",
       {digits, "b"},
       {down, up, right},
       "",
       {digits, "b"},
       digits.substr(0, 50),
       false},
      {"overwriting in a long line",
       {digits},
       {ins, 0},
       "#",
       {"#" + digits.substr(1)},
       "#" + digits.substr(1, 49),
       true},
      {"deleting in a long line",
       {digits},
       {del, del},
       "",
       {digits.substr(2)},
       digits.substr(2, 50),
       true},
      {"enter splits the whole line",
       {digits},
       {right, right, right, 0},
       "\r",
       {digits.substr(0, 3), digits.substr(3)},
       digits.substr(0, 3),
       true},
      {"ctrl-y takes a long line with all it holds",
       {"a", digits},
       {down, 0},
       "\x19",
       {"a"},
       "a",
       true},
      {"typed and taken back", {"ab"}, {right, 0, 0}, "x\b", {"ab"}, "ab", false},
      {"an empty window left empty", {}, {}, "", {}, "", false},
      {"an empty last line left as it was", {"a", ""}, {down}, "", {"a"}, "a", false},
      {"typed into an empty window", {}, {0}, "a", {"a"}, "a", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::TextWindow w;
    game::InitWindow(w);
    // AddWholeLine keeps what lies past 50 characters, where AddLine would lose it before the
    // editor starts.
    for (const std::string& line : c.before) game::AddWholeLine(w, line);
    Keys(c.scans, c.chars);
    tm.Key(27);
    EXPECT_EQ(game::EditWindow(*g, w), c.changed);
    std::vector<std::string> whole;
    // WholeLine counts lines from 1, while w.lines counts from 0.
    for (int a = 1; a <= w.lineCount; ++a) whole.push_back(game::WholeLine(w, a));
    EXPECT_EQ(whole, c.after);
    EXPECT_EQ(w.lineCount > 0 ? w.lines[0] : std::string(), c.firstShown);
  }
}

TEST_F(WindowTest, EditWindowRefusesEnterAt1024Lines) {
  game::TextWindow w;
  game::InitWindow(w);
  for (int i = 0; i < 1024; ++i) game::AddLine(w, "x");
  tm.Key('\r');
  tm.Key(27);
  game::EditWindow(*g, w);
  EXPECT_EQ(w.lineCount, 1024);
}

TEST_F(WindowTest, EditWindowShowsInsertStateAndCursor) {
  game::TextWindow w = WindowOf({"abc"});
  tm.Extended(pc::scan::Ins);
  tm.Extended(pc::scan::Right);
  tm.Key(27);
  game::EditWindow(*g, w);
  // Ins has switched inserting off, shown at the right edge of row 14. The text starts at column
  // 9, so one step right puts the cursor on "b" at column 10, drawn in 0x70, black on grey.
  EXPECT_EQ(Cells(14, 77, 3), "off");
  EXPECT_EQ(Cells(13, 10, 1), "b");
  EXPECT_EQ(AttrAt(10, 13), 0x70);
}

TEST_F(WindowTest, SaveTextFileWritesDosLines) {
  game::TextWindow w = WindowOf({"one", "", "three"});
  game::SaveTextFile(*g, "OUT.TXT", w);
  EXPECT_EQ(ReadFile("OUT.TXT"), "one\r\n\r\nthree\r\n");
  game::TextWindow back;
  // The star makes the load read the plain file, and the lower-case name must find OUT.TXT. The
  // last "\r\n" must not come back as an extra empty line.
  game::LoadTextFile(*g, "*out.txt", back);
  EXPECT_EQ(back.lines, w.lines);
}

// A text file read into a window is written back as it was: lines longer than a window line
// whole, and the lines past the 1024 it holds after the others.
TEST_F(WindowTest, ATextFileIsWrittenBackWhole) {
  std::string text = std::string(70, 'x') + "\r\n\r\n";
  for (int i = 0; i < 1100; ++i) text += "line " + std::to_string(i) + "\r\n";
  WriteFile("LONG.TXT", text);
  game::TextWindow w;
  game::LoadTextFile(*g, "*LONG.TXT", w);
  EXPECT_EQ(w.lineCount, 1024);
  EXPECT_EQ(w.lines[0], std::string(50, 'x'));
  game::SaveTextFile(*g, "COPY.TXT", w);
  EXPECT_EQ(ReadFile("COPY.TXT"), text);
}

TEST_F(WindowTest, FailedSaveIsReported) {
  // Fails each write with a full disk and lets the other file operations through; 0 means no
  // error.
  tm.machine->dos.fault = [](const std::string& op, const std::string&) {
    return op == "write" ? pc::doserr::DiskFull : 0;
  };
  game::TextWindow w = WindowOf({"text"});
  tm.Key(27);
  game::SaveTextFile(*g, "OUT.TXT", w);
  EXPECT_TRUE(g->windows.cancelled) << "the disk error window was shown and closed with Escape";
  // The error window read the one key queued, so the keyboard must be empty. The failed save must
  // not leave a partial file behind.
  EXPECT_FALSE(tm.machine->keyboard.Available());
  EXPECT_FALSE(fs::exists(dir / "OUT.TXT"));
}

TEST_F(WindowTest, PrintedText) {
  game::TextWindow w = WindowOf({"", "!l;Link", "!nosemi", ":x;Label", "$Mid", "plain"});
  // Centred text is placed on an 80-column page: (80 - 3) / 2 = 38 spaces for "Mid". Plain text
  // gets 10 spaces, links and labels print from the margin without their label, and "!nosemi"
  // prints as an empty line. A form feed ends the page.
  const std::string expected = std::string("\r\nLink\r\n\r\nLabel\r\n") + std::string(38, ' ') +
                               "Mid\r\n" + std::string(10, ' ') + "plain\r\n\f";
  EXPECT_EQ(game::PrintedText(*g, w), expected);
  w.fileName = "ORDER.HLP";
  // For this file name a line "1.0" goes in before the form feed, so the expected text drops its
  // last character and adds both.
  EXPECT_EQ(game::PrintedText(*g, w), expected.substr(0, expected.size() - 1) + "1.0\r\n\f");
}

TEST_F(WindowTest, AltPPrintsToTheFileAndSaysSo) {
  ::unsetenv("OVV_PRINT_COMMAND");
  game::TextWindow w = WindowOf({"plain"});
  tm.Extended(0x19);  // Alt-P
  tm.Extended(0x19);
  tm.Key(27);
  game::RunWindow(*g, w, false, true);
  const std::string once = std::string(10, ' ') + "plain\r\n\f";
  EXPECT_EQ(ReadFile("OVVPRINT.TXT"), once + once) << "each printout is appended";
  EXPECT_EQ(g->windows.printResult, "Printed to OVVPRINT.TXT");
}

TEST_F(WindowTest, PrintCommandGetsTheText) {
  const fs::path out = dir / "piped.txt";
  ::setenv("OVV_PRINT_COMMAND", ("cat > '" + out.string() + "'").c_str(), 1);
  game::TextWindow w = WindowOf({"$T"});
  game::PrintWindow(*g, w);
  EXPECT_EQ(g->windows.printResult, "Printed to print command");
  // The command gets the text on its standard input. One character is centred with (80 - 1) / 2 =
  // 39 spaces.
  EXPECT_EQ(ReadFile("piped.txt"), std::string(39, ' ') + "T\r\n\f");
  ::setenv("OVV_PRINT_COMMAND", "exit 3", 1);
  game::PrintWindow(*g, w);
  EXPECT_EQ(g->windows.printResult, "Could not print to print command");
  ::unsetenv("OVV_PRINT_COMMAND");
  // Neither the command that worked nor the one that failed may fall back to the print file. The
  // variable is removed before this check because the environment is shared by all tests in the
  // process.
  EXPECT_FALSE(fs::exists(dir / "OVVPRINT.TXT"));
}

TEST_F(WindowTest, FillFromProgram) {
  game::Board& b = g->world.board;
  b.statCount = 1;
  // Lines end at "\r", so the two in a row give an empty third line, and "tail", which has no "\r"
  // after it, is left out.
  const std::string text = "@Sign\r#end\r\rtail";
  b.stats[1].program = std::make_shared<std::vector<uint8_t>>(text.begin(), text.end());
  b.stats[1].programLength = static_cast<int16_t>(text.size());
  game::TextWindow w;
  game::FillWindowFromProgram(*g, 1, w);
  EXPECT_EQ(w.lines, (std::vector<std::string>{"@Sign", "#end", ""}));
  b.stats[1].programLength = 500;  // longer than the block: only the block is read
  game::FillWindowFromProgram(*g, 1, w);
  EXPECT_EQ(w.lineCount, 3);
  // statCount is 1, so these are stats the board does not have. The window still holds three lines
  // from the fill above, and a refused fill has to empty it.
  for (int16_t bad : {-1, 2, 151}) {
    game::FillWindowFromProgram(*g, bad, w);
    EXPECT_EQ(w.lineCount, 0) << bad;
  }
}

TEST_F(WindowTest, ShowHelpFileRunsAndRestores) {
  WriteFile("HELP1.HLP", "$Top\nline\n");
  const std::string before = testing_support::ScreenText(tm.machine->screen);
  tm.Key(27);
  game::ShowHelpFile(*g, "help1", "Title");
  EXPECT_TRUE(g->windows.cancelled);
  EXPECT_EQ(testing_support::ScreenText(tm.machine->screen), before);
  tm.Key(27);
  game::ShowHelpFile(*g, "absent", "Title");
  // The Escape queued for the missing file is still there, which shows that no window was run.
  EXPECT_EQ(tm.frontend->keys.size(), 1u) << "a missing file shows nothing and reads no key";
}

}  // namespace
