/*
 * Drives the help viewer through a simulated machine: a test writes a small help file, queues keys
 * or a pointer event, calls the viewer, and reads the screen through a hook that runs before each
 * key is read. The viewer returns only once it is closed, so all input, the closing Escape
 * included, has to be queued before the call. The other tests feed bytes straight to the parser,
 * check the links and wording of the help file that is built with the editor, and run the help
 * builder as a separate process.
 */
#include "editor/program/help_viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "editor/dialogs/screen.h"
#include "tests/editor/support/editor_fixture.h"

namespace editor {
namespace {

constexpr uint8_t kUp = pc::scan::Up, kDown = pc::scan::Down, kPgUp = pc::scan::PgUp,
                  kPgDn = pc::scan::PgDn, kHome = pc::scan::Home, kEnd = pc::scan::End;
constexpr char kEnter = 13, kEscape = 27;

// Ends each line, the last one too, with CR LF; a test that needs another ending passes its own
// bytes.
std::vector<uint8_t> HelpFile(const std::vector<std::string> &lines) {
  std::vector<uint8_t> bytes;
  for (const std::string &l : lines) {
    bytes.insert(bytes.end(), l.begin(), l.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  return bytes;
}

// A key of the viewer: a character or an extended scan code.
struct Press {
  // Zero when the key is an extended one; the queueing loops look at scan first and use this only
  // when scan is zero.
  char ascii;
  uint8_t scan;
};
Press Ch(char c) { return {c, 0}; }
Press Ext(uint8_t s) { return {0, s}; }

class HelpViewerTest : public editor_test::EditorTest {
 protected:
  // The text on the cursor row (columns 10 to 52), trimmed, before every key
  // and after the last: what the user sees at each step.
  std::vector<std::string> Walk(const std::vector<std::string> &file,
                                const std::vector<Press> &keys) {
    // The viewer reads the file when it opens, so it is written before the call, and each walk
    // replaces the file of the one before.
    Write("VEKTO.HLP", HelpFile(file));
    std::vector<std::string> seen;
    // With n keys and the Escape the hook runs n + 1 times, so the last entry shows the effect of
    // the last key in the list.
    m.frontend->beforeKey = [this, &seen](pc::Machine &) { seen.push_back(CursorText()); };
    for (const Press &p : keys) {
      if (p.scan)
        m.Extended(p.scan);
      else
        m.Key(p.ascii);
    }
    m.Key(kEscape);
    HelpViewer(e);
    // The hook holds a reference to the local seen, so it must be gone before this method returns.
    m.frontend->beforeKey = nullptr;
    return seen;
  }
  std::string CursorText() const {
    // Rows and columns count from 1 but the string from 0: offset 9 is column 10, and 43
    // characters reach column 52.
    std::string s = Row(13).substr(9, 43);
    const size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
  }
  // Rows 6..20 (whole) as seen before the first key.
  std::vector<std::string> Window(const std::vector<std::string> &file) {
    Write("VEKTO.HLP", HelpFile(file));
    std::vector<std::string> rows;
    m.frontend->beforeKey = [this, &rows](pc::Machine &) {
      // Only the first frame is kept. Since row 6 comes first, rows[7] is screen row 13, the
      // cursor row.
      if (!rows.empty()) return;
      for (int r = 6; r <= 20; ++r) rows.push_back(Row(r));
    };
    m.Key(kEscape);
    HelpViewer(e);
    m.frontend->beforeKey = nullptr;
    return rows;
  }
};

const std::vector<std::string> kTwoSections = {
    "one", ">b;to b", "three", "#END", ":b", "b1",  "b2",   "b3", "b4",
    "b5",  "b6",      "b7",    "b8",   "b9", "b10", "#end", "c1",
};

TEST_F(HelpViewerTest, MovingWithinASection) {
  struct Case {
    const char *what;
    std::vector<Press> keys;
    std::string lands;  // the cursor line after the keys
  };
  // A link shows as character 16, a blank and its caption, hence "\x10 to b". In the PgDn case the
  // link leads to b1, two Downs to b3, and the page down, stopped by the section's end, to b10.
  const Case cases[] = {
      {"opens on line 0", {}, "one"},
      {"Down to the link", {Ext(kDown)}, "\x10 to b"},
      {"Down stops at the section's last line", {Ext(kDown), Ext(kDown), Ext(kDown)}, "three"},
      {"Up on line 0 stays", {Ext(kUp)}, "one"},
      {"link jumps", {Ext(kDown), Ch(kEnter)}, "b1"},
      {"Space follows too", {Ext(kDown), Ch(' ')}, "b1"},
      {"Enter on plain text does nothing", {Ch(kEnter)}, "one"},
      {"Up on a section's first line stays", {Ext(kDown), Ch(kEnter), Ext(kUp)}, "b1"},
      {"PgDn from the third line ends on the last",
       {Ext(kDown), Ch(kEnter), Ext(kDown), Ext(kDown), Ext(kPgDn)},
       "b10"},
      {"PgUp stops at the first line",
       {Ext(kDown), Ch(kEnter), Ext(kPgDn), Ext(kUp), Ext(kPgUp)},
       "b1"},
      {"End and Home", {Ext(kDown), Ch(kEnter), Ext(kEnd)}, "b10"},
      {"Home", {Ext(kDown), Ch(kEnter), Ext(kEnd), Ext(kHome)}, "b1"},
      {"other keys do nothing", {Ch('x'), Ext(pc::scan::F1)}, "one"},
  };
  for (const Case &c : cases) {
    const auto seen = Walk(kTwoSections, c.keys);
    // Stops here if the hook never ran, because back() on an empty vector is undefined.
    ASSERT_FALSE(seen.empty()) << c.what;
    EXPECT_EQ(seen.back(), c.lands) << c.what;
  }
}

// The pointer: a click on a link follows it, the wheel scrolls three lines a
// notch, a click outside the window leaves as Esc does.
TEST_F(HelpViewerTest, ClicksFollowLinksAndTheWheelScrolls) {
  using Kind = pc::MouseEvent::Kind;
  struct Case {
    const char *what;
    std::vector<Press> keys;  // before the pointer
    Kind kind;
    // Screen cells counted from 1. The wheel cases leave both at 0, so their result does not hang
    // on where the pointer is.
    int col, row, button, wheel;
    std::string lands;
    bool left = false;  // the viewer closed without the Esc
  };
  // At opening, "one" is on row 13 and the link on row 14, while row 17 lies below the three lines
  // of the section. One notch of the wheel moves three lines: from b1 to b4, or from b10 back to
  // b7.
  const Case cases[] = {
      {"a click on the link", {}, Kind::Press, 20, 14, 1, 0, "b1"},
      {"on the link at the cursor", {Ext(kDown)}, Kind::Press, 11, 13, 1, 0, "b1"},
      {"on plain text: nothing", {}, Kind::Press, 20, 13, 1, 0, "one"},
      {"below the section: nothing", {}, Kind::Press, 20, 17, 1, 0, "one"},
      {"the right button: nothing", {}, Kind::Press, 20, 14, 2, 0, "one"},
      {"the window's frame: nothing", {}, Kind::Press, 7, 14, 1, 0, "one"},
      {"outside the window leaves", {}, Kind::Press, 70, 14, 1, 0, "one", true},
      {"the wheel down", {Ext(kDown), Ch(kEnter)}, Kind::Wheel, 0, 0, 1, 1, "b4"},
      {"the wheel stops at the section's end",
       {Ext(kDown), Ch(kEnter), Ext(kEnd)},
       Kind::Wheel,
       0,
       0,
       1,
       1,
       "b10"},
      {"the wheel up", {Ext(kDown), Ch(kEnter), Ext(kEnd)}, Kind::Wheel, 0, 0, 1, -1, "b7"},
  };
  m->mouse.reportEvents = true;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Write("VEKTO.HLP", HelpFile(kTwoSections));
    for (const Press &p : c.keys) {
      if (p.scan)
        m.Extended(p.scan);
      else
        m.Key(p.ascii);
    }
    pc::MouseEvent ev;
    ev.kind = c.kind;
    // The event counts cells from 0, so column 20 of row 14 goes in as 19 and 13.
    ev.col = c.col - 1;
    ev.row = c.row - 1;
    ev.button = c.button;
    ev.wheel = c.wheel;
    m.Pointer(ev);
    std::string seen;
    // Each frame overwrites the one before, which leaves the frame shown just before Escape.
    m.frontend->beforeKey = [this, &seen](pc::Machine &) { seen = CursorText(); };
    m.Key(kEscape);
    HelpViewer(e);
    m.frontend->beforeKey = nullptr;
    // A click that closes the viewer leaves the Escape unread in the queue; otherwise the viewer
    // has used it up.
    EXPECT_EQ(m.frontend->keys.size(), c.left ? 1u : 0u);
    if (!c.left) {
      EXPECT_EQ(seen, c.lands);
    }
    // An Escape left over would be the first key of the next case and close its viewer at once.
    m.frontend->keys.clear();
  }
}

TEST_F(HelpViewerTest, LastSectionWithoutEndStopsAtTheLastLine) {
  // The first section has the single line "a", so neither Space nor any of the movement keys may
  // leave it.
  const std::vector<std::string> file = {"a", "#END", ":z", "z1", "z2"};
  const auto seen = Walk(file, {Ch(' '), Ext(kDown), Ext(kDown), Ext(kDown), Ext(kEnd)});
  EXPECT_EQ(seen.back(), "a") << "no link here";
  // Space jumps to z1 and Down goes to z2, the end of the file; the second Down and the PgDn must
  // stay there although no #END closes the section.
  const auto jumped =
      Walk({">z;go", "#END", ":z", "z1", "z2"}, {Ch(' '), Ext(kDown), Ext(kDown), Ext(kPgDn)});
  EXPECT_EQ(jumped.back(), "z2");
}

TEST_F(HelpViewerTest, LabelsAndLinks) {
  struct Case {
    const char *what;
    std::vector<std::string> file;
    std::string lands;  // after Enter on line 0, then Down... none
  };
  const Case cases[] = {
      {"a first-line label points at line 0", {":top", ">top;again", "x", "#END"}, "\x10 again"},
      {"the first of two equal labels wins",
       {">t;go", "#END", ":t", "first", "#END", ":t", "second"},
       "first"},
      {"letter case must match", {">T;go", "#END", ":t", "x"}, "\x10 go"},
      {"an unknown target does nothing", {">nowhere;go", "#END"}, "\x10 go"},
      {"a link without ; names its target", {">t", "#END", ":t", "here"}, "here"},
      {"a label at the end of the file", {">t;go", "x", "#END", "y", ":t"}, "y"},
      {"a label just before an #END", {">t;go", "#END", ":t", "#END", "after"}, "after"},
  };
  for (const Case &c : cases) {
    const auto seen = Walk(c.file, {Ch(kEnter)});
    EXPECT_EQ(seen.back(), c.lands) << c.what;
  }
}

TEST_F(HelpViewerTest, OnlyTheCurrentSectionShows) {
  const auto rows = Window({"s1", "$Head", ">x;cap", "#END", "other"});
  // Fifteen rows, 6 to 20, have to be there before they are indexed below.
  ASSERT_EQ(rows.size(), 15u);
  const std::string blank(43, ' ');
  for (int k = 0; k < 7; ++k) EXPECT_EQ(rows[static_cast<size_t>(k)].substr(9, 43), blank) << k;
  // The first line sits on the cursor row, so the seven rows above it are empty when the viewer
  // opens.
  EXPECT_EQ(rows[7].substr(9, 3), "s1 ");
  // Centred on column 31.
  EXPECT_EQ(rows[8].substr(9, 43), std::string(19, ' ') + "Head" + std::string(20, ' '));
  EXPECT_EQ(rows[9].substr(9, 6), "\x10 cap ");
  for (int k = 10; k < 15; ++k) EXPECT_EQ(rows[static_cast<size_t>(k)].substr(9, 43), blank) << k;
}

// Headings are centred as the editor centres all its text: from column
// 31 - len/2 to the nearest column, a half to the even one.
TEST_F(HelpViewerTest, HeadingsCentreOnColumn31) {
  struct Case {
    std::string heading;
    int firstColumn;
  };
  // "A" gives 31 - 0.5 = 30.5, which goes down to the even 30, while "ABC" gives 29.5, which goes
  // up to 30. The last heading has 16 characters and starts at 31 - 8 = 23.
  const Case cases[] = {{"A", 30},
                        {"AB", 30},
                        {"ABC", 30},
                        {"ABCD", 29},
                        {"ABCDE", 28},
                        {"ABCDEFGHI", 26},
                        {"VEK Tolvane Help", 23}};
  for (const Case &c : cases) {
    const auto rows = Window({"$" + c.heading});
    // find counts from 0, so the offset is one less than the column.
    EXPECT_EQ(rows[7].find(c.heading), size_t(c.firstColumn - 1)) << c.heading;
  }
}

TEST_F(HelpViewerTest, LineKindsInTheirColours) {
  Write("VEKTO.HLP", HelpFile({"plain", "$Head", ">x;cap"}));
  std::vector<uint8_t> attrs;
  m.frontend->beforeKey = [this, &attrs](pc::Machine &) {
    // The first letter of "Head" is in column 29. On the link's row, column 10 holds the pointer
    // character and column 12 the start of the caption; column 9 is the blank left of the text.
    attrs = {AttrAt(13, 10), AttrAt(14, 29), AttrAt(15, 10), AttrAt(15, 12), AttrAt(13, 9)};
  };
  m.Key(kEscape);
  HelpViewer(e);
  EXPECT_EQ(attrs, (std::vector<uint8_t>{0x13, 0x1F, 29, 0x1B, 0x10}));
}

TEST_F(HelpViewerTest, LongLinesStayInsideTheWindow) {
  const char kFrame = '\xB3';  // the sunken frame's side, column 53
  const auto rows =
      Window({std::string(70, 'p'), "$" + std::string(70, 'h'), ">x;" + std::string(70, 'c')});
  // Plain text is cut after 43 characters, and the 44th cell must still be the frame.
  EXPECT_EQ(rows[7].substr(9, 44), std::string(43, 'p') + kFrame);
  // A heading may use the whole inside of the frame, columns 9 to 52.
  EXPECT_EQ(rows[8].substr(8, 45), std::string(44, 'h') + kFrame);
  // The pointer and its blank use two of the 43 cells, which leaves 41 for the caption.
  EXPECT_EQ(rows[9].substr(9, 44), "\x10 " + std::string(41, 'c') + kFrame);
}

TEST_F(HelpViewerTest, PPrintsTheCurrentSection) {
  ::unsetenv("OVV_PRINT_COMMAND");
  // Enter moves to the section "s" before p is read, so neither "go" nor "last" may reach the
  // paper.
  Walk({">s;go", "#END", ":s", "$Head", "text", ">s;again", "#END", "last"}, {Ch(kEnter), Ch('p')});
  const std::vector<uint8_t> paper = Read("OVVPRINT.TXT");
  // The four letters of the heading stand in the middle of 80 columns: 38 + 4 + 38. Text is set in
  // by 9 blanks, and a caption by 11, without its pointer character. A form feed ends the section.
  const std::string want = std::string(38, ' ') + "Head\r\n" + std::string(9, ' ') + "text\r\n" +
                           std::string(11, ' ') + "again\r\n\f";
  EXPECT_EQ(std::string(paper.begin(), paper.end()), want);
  // A second printout is added to the first.
  Walk({"x"}, {Ch('P')});
  const std::vector<uint8_t> both = Read("OVVPRINT.TXT");
  EXPECT_EQ(std::string(both.begin(), both.end()), want + std::string(9, ' ') + "x\r\n\f");
}

TEST_F(HelpViewerTest, ScreenIsRestoredOnClosing) {
  // Put where the viewer shows its cursor line, so the window is sure to cover it.
  PutText(e, 13, 10, "under the window", 0x4E);
  Window({"a"});
  EXPECT_EQ(Row(13).substr(9, 16), "under the window");
  EXPECT_EQ(AttrAt(13, 10), 0x4E);
}

TEST_F(HelpViewerTest, MissingFileIsSaidInTheWindow) {
  HelpText t;
  // Neither an empty folder name nor a folder that does not exist yields a file.
  EXPECT_FALSE(ReadHelpFile(e, "", t));
  EXPECT_FALSE(ReadHelpFile(e, Path("nowhere"), t));
  std::string shown;
  m.frontend->beforeKey = [this, &shown](pc::Machine &) {
    // The rows are joined so that the message is found on whichever row it stands.
    for (int r = 6; r <= 20; ++r) shown += Row(r);
  };
  m.Key(kEscape);
  HelpViewer(e, Path("nowhere"));
  EXPECT_NE(shown.find("VEKTO.HLP could not be"), std::string::npos);
}

TEST_F(HelpViewerTest, FolderCopyComesBeforeTheInstalledOne) {
  std::filesystem::create_directories(Path("share"));
  Write("share/VEKTO.HLP", HelpFile({"installed"}));
  HelpText t;
  ASSERT_TRUE(ReadHelpFile(e, Path("share"), t));
  EXPECT_EQ(t.lines, std::vector<std::string>{"installed"});
  // The lower-case name must be found as well. The same HelpText is read into again, and must then
  // hold only the new line.
  Write("vekto.hlp", HelpFile({"local"}));
  ASSERT_TRUE(ReadHelpFile(e, Path("share"), t));
  EXPECT_EQ(t.lines, std::vector<std::string>{"local"});
}

TEST(ParseHelpText, LineEndsLimitsAndLabels) {
  // CR LF, a lone LF and a lone CR each end one line, so the CR LF CR LF after "c" leaves one
  // empty line. The label l points at index 1, "b", because its own line is not counted.
  const std::string text = "a\r\n:l\nb\rc\r\n\r\nd";
  const HelpText t = ParseHelpText(std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(t.lines, (std::vector<std::string>{"a", "b", "c", "", "d"}));
  ASSERT_EQ(t.labels.size(), 1u);
  EXPECT_EQ(t.labels[0].name, "l");
  EXPECT_EQ(t.labels[0].line, 1);

  std::vector<std::string> many;
  // 3000 labels and 3000 lines of 300 characters exceed all three limits at once, so the parser's
  // limits and not the input decide the numbers below.
  for (int i = 0; i < 3000; ++i) {
    many.push_back(":l" + std::to_string(i));
    many.push_back(std::string(300, 'x'));
  }
  const HelpText big = ParseHelpText(HelpFile(many));
  EXPECT_EQ(big.lines.size(), 2049u);
  EXPECT_EQ(big.labels.size(), 1025u);
  EXPECT_EQ(big.lines[0].size(), 255u);
  EXPECT_TRUE(ParseHelpText({}).lines.empty());
}

TEST_F(HelpViewerTest, HostileFilesNeitherCrashNorHang) {
  // The fixed seed gives the same files and keys on every run, so a failing round can be repeated.
  std::mt19937 random(7);
  const std::vector<Press> keys = {Ch(kEnter), Ext(kDown), Ext(kPgDn), Ext(kEnd),
                                   Ch(' '),    Ext(kUp),   Ext(kHome), Ext(kPgUp)};
  for (int round = 0; round < 40; ++round) {
    std::vector<uint8_t> bytes(static_cast<size_t>(random() % 400));
    // About half the bytes come from these, so that labels, links, headings and section ends turn
    // up often among the random ones.
    const char pieces[] = {':', '>', ';', '#', '$', '\r', '\n', 'E', 'N', 'D', 't', 0};
    for (uint8_t &b : bytes)
      b = random() % 2 ? static_cast<uint8_t>(pieces[random() % 12])
                       : static_cast<uint8_t>(random());
    Write("VEKTO.HLP", bytes);
    for (int k = 0; k < 12; ++k) {
      const Press p = keys[random() % keys.size()];
      p.scan ? m.Extended(p.scan) : m.Key(p.ascii);
    }
    m.Key(kEscape);
    HelpViewer(e);
    // None of the keys in the list closes the viewer, so an empty queue means that it read on to
    // the Escape.
    EXPECT_TRUE(m.frontend->keys.empty()) << round;
  }
}

// The help file the editor ships: every link leads to a line that shows.
TEST(ShippedHelpFile, EveryLinkLeadsSomewhere) {
  std::ifstream in(std::string(OVV_BINARY_DIR) + "/share/vekto/VEKTO.HLP", std::ios::binary);
  ASSERT_TRUE(in) << "built with the editor";
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  const HelpText t = ParseHelpText(bytes);
  ASSERT_FALSE(t.lines.empty());
  int links = 0;
  for (const std::string &line : t.lines) {
    // The text area is 43 cells wide, columns 10 to 52.
    EXPECT_LE(line.size(), 43u) << line;
    if (line.empty() || line[0] != '>') continue;
    ++links;
    // For ">b;to b" the ; is at 2, so one character, "b", is taken. Without a ; the count stays
    // huge and the rest of the line is the target.
    const std::string target = line.substr(1, line.find(';') - 1);
    bool found = false;
    for (const auto &label : t.labels)
      if (label.name == target) {
        found = true;
        // A label at the end of the file can point one past the last line, which must not be
        // indexed.
        ASSERT_LT(label.line, static_cast<int>(t.lines.size()));
        EXPECT_NE(t.lines[static_cast<size_t>(label.line)], "#END") << target;
        break;
      }
    EXPECT_TRUE(found) << target;
  }
  // Keeps the test from passing on a file in which hardly any links were found.
  EXPECT_GT(links, 10);
}

// What the shipped help tells matches the editor: the sidebar does not show
// the cursor's position, and undo, redo, the mouse, the recovery copy, paste
// and copy are named.
TEST(ShippedHelpFile, NamesWhatTheEditorDoes) {
  std::ifstream in(std::string(OVV_BINARY_DIR) + "/share/vekto/VEKTO.HLP", std::ios::binary);
  ASSERT_TRUE(in) << "built with the editor";
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  std::string text;
  // Joined by blanks, so that a phrase broken over two lines is still found; the search with two
  // blanks covers a break that has a blank of its own.
  for (const std::string &line : ParseHelpText(bytes).lines) text += line + " ";
  EXPECT_EQ(text.find("shows the cursor position"), std::string::npos);
  EXPECT_EQ(text.find("shows the  cursor position"), std::string::npos);
  for (const char *said : {"Ctrl+Z  undo", "Ctrl+Y  redo", "mouse", "recovery copy",
                           "Ctrl+V  paste", "Ctrl+C  copy", "Ctrl+Ins"})
    EXPECT_NE(text.find(said), std::string::npos) << said;
}

// The builder refuses sources the viewer could not show as written.
TEST(HelpBuilder, RefusesWhatTheViewerCannotShow) {
  const std::string tool = std::string(OVV_BINARY_DIR) + "/tools/vektohelp";
  const std::string dir = editor_test::ScratchDir();
  struct Case {
    const char *what;
    std::string source;
    bool ok;
  };
  // The builder is stricter than the viewer, which does follow a link without a ; by its whole
  // text. Sources are UTF-8: the euro sign has no place in code page 437, while the full block and
  // the horizontal line have one.
  const Case cases[] = {
      {"a fine section", ":a\n$Head\n>a;back\ntext\n", true},
      {"a line too wide", std::string(43, 'x') + "\n", false},
      {"a link to nowhere", ">b;go\n", false},
      {"a link without ;", ":a\n>a\n", false},
      {"a label twice", ":a\nx\n:a\ny\n", false},
      {"an #END inside", "x\n#End\ny\n", false},
      {"a tab", "a\tb\n", false},
      {"a character outside code page 437", "\xe2\x82\xac\n", false},
      {"box characters are fine", "\xe2\x96\x88\xe2\x94\x80\n", true},
  };
  for (const Case &c : cases) {
    const std::string src = dir + "/section.txt", out = dir + "/OUT.HLP";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the builder starts.
    std::ofstream(src, std::ios::binary) << c.source;
    // Without this the output of an earlier case could pass for this one's.
    std::filesystem::remove(out);
    const std::string command = tool + " " + out + " " + src + " 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()) == 0, c.ok) << c.what;
    EXPECT_EQ(std::filesystem::exists(out), c.ok) << c.what;
  }
  // Every section is closed and lines end in CR LF.
  std::ofstream(dir + "/a.txt", std::ios::binary) << ":a\none\n";
  // The link leads to a label in the other source, so targets are looked up across all the sources
  // given.
  std::ofstream(dir + "/b.txt", std::ios::binary) << ">a;back\n";
  ASSERT_EQ(std::system((tool + " " + dir + "/T.HLP " + dir + "/a.txt " + dir + "/b.txt").c_str()),
            0);
  std::ifstream in(dir + "/T.HLP", std::ios::binary);
  const std::string got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(got, ":a\r\none\r\n#END\r\n>a;back\r\n#END\r\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace editor
