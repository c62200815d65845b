/*
 * Drives the font editor with scripted keys and mouse clicks on an emulated machine, then checks
 * the font bytes, the adapter's copy of the glyphs, the screen text and the saved files. A test
 * sets up the font and current character, hands its keys to the fixture's runner, which adds an
 * Escape, and looks at the result once the editor has returned. Editor state such as the current
 * character and file name outlives a run, so tests either set it first or check that it was kept.
 * Where a moment between keys matters, a hook called before each key read takes a snapshot. The
 * glyph functions and the font file reader and writer are also called directly.
 */
#include "editor/font/font_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/font/font_file.h"
#include "tests/editor/support/editor_fixture.h"

namespace {

using editor::GlyphRows;
namespace scan = pc::scan;
namespace escan = editor::scan;

// A key with a character code and scan code 0. The cast keeps a character above 127 from being a
// negative value in the braces, which would be a narrowing error.
pc::Key C(char c) { return {static_cast<uint8_t>(c), 0}; }
// A key known by its scan code alone, with character code 0, as for arrows and function keys.
pc::Key X(uint8_t s) { return {0, s}; }
const pc::Key kEsc = C(27);

// An uneven glyph: no flip, mirror or shift gives it back by chance.
constexpr GlyphRows kUneven = {0x80, 0xC0, 0x21, 0x00, 0x0F, 0x3A, 0x01,
                               0x10, 0x00, 0x00, 0x44, 0x02, 0x00, 0xF1};

// Column 0 is the leftmost pixel and the top bit, so Single(5, 3) has 0x80 >> 3 = 0x10 in row 5
// and zero in the other rows.
GlyphRows Single(int row, int column) {
  GlyphRows g{};
  g[row] = static_cast<uint8_t>(0x80 >> column);
  return g;
}

// Rows not listed stay zero; if a row is listed twice the later byte wins, since each entry is
// assigned, not combined.
GlyphRows Rows(std::initializer_list<std::pair<int, uint8_t>> rows) {
  GlyphRows g{};
  for (auto [r, b] : rows) g[r] = b;
  return g;
}

// Starts each test with the standard font, the font being edited and the adapter's font all equal,
// so that a later difference comes from the test or the editor.
class FontEditorTest : public editor_test::EditorTest {
 protected:
  FontEditorTest() {
    std::copy_n(pc::kStandardFont, editor::kFontBytes, e.standardFont.begin());
    e.font = e.standardFont;
    // The adapter needs the same glyphs as e.font from the start: the test that compares untouched
    // characters on both sides relies on it.
    m->font.Set(e.font.data());
  }

  // A glyph is 14 consecutive bytes, top row first, so character 'A' (65) takes bytes 910 to 923.
  GlyphRows FontGlyph(int ch) const {
    GlyphRows g;
    std::copy_n(e.font.begin() + ch * 14, 14, g.begin());
    return g;
  }
  // Changes only the font in memory, not the adapter's copy; the two differ for this character
  // until something uploads it.
  void SetFontGlyph(int ch, const GlyphRows &g) {
    std::copy(g.begin(), g.end(), e.font.begin() + ch * 14);
  }
  // What the adapter holds, as against FontGlyph, which reads the editor's font. Comparing the two
  // shows whether an edit was uploaded.
  GlyphRows AdapterGlyph(int ch) const {
    GlyphRows g;
    std::copy_n(m.machine->font.Glyph(static_cast<uint8_t>(ch)), 14, g.begin());
    return g;
  }

  // Runs the editor on the keys, then Escape.
  void Run(const std::vector<pc::Key> &keys) {
    // The keys are queued before the editor starts, because the call below returns only when the
    // editor is left. An Escape among a test's own keys must therefore be taken by a dialog;
    // otherwise the editor ends early and the keys left over fail the check.
    for (const pc::Key &k : keys) m.frontend->keys.push_back(k);
    m.frontend->keys.push_back(kEsc);
    editor::FontEditor(e);
    EXPECT_TRUE(m.frontend->keys.empty()) << "the editor left before its keys ran out";
  }
};

// What each key does to the glyph of the current character.
TEST_F(FontEditorTest, KeysChangeTheGlyph) {
  // A flip turns the glyph upside down: the order of the rows is reversed and the bits in each row
  // stay as they are.
  auto rev = [](const GlyphRows &g) {
    GlyphRows r;
    std::reverse_copy(g.begin(), g.end(), r.begin());
    return r;
  };
  GlyphRows inverted, mirrored, rotatedLeft, shiftedUp, shiftedDown;
  for (int r = 0; r < 14; ++r) {
    inverted[r] = static_cast<uint8_t>(~kUneven[r]);
    // Bit b moves to bit 7 - b, so row 1 of the uneven glyph, 0xC0, becomes 0x03.
    uint8_t m = 0;
    for (int b = 0; b < 8; ++b)
      if (kUneven[r] & (1 << b)) m |= static_cast<uint8_t>(0x80 >> b);
    mirrored[r] = m;
    // The pixel pushed out on the left comes back on the right: 0xC0 gives 0x80 from the shift and
    // 0x01 from the carry, 0x81 together. The cast drops the ninth bit.
    rotatedLeft[r] = static_cast<uint8_t>(kUneven[r] << 1 | kUneven[r] >> 7);
    // Row 13 takes row 0, since (13 + 1) % 14 is 0.
    shiftedUp[r] = kUneven[(r + 1) % 14];
    // Adding 13 is one step back without going negative: row 0 takes row 13.
    shiftedDown[r] = kUneven[(r + 13) % 14];
  }
  GlyphRows full;
  full.fill(0xFF);
  // A '/' stroke of three pixels: (row 5, column 3), (4, 4), (3, 5).
  const GlyphRows slash = Rows({{3, 0x04}, {4, 0x08}, {5, 0x10}});

  struct Case {
    const char *what;
    GlyphRows start;
    std::vector<pc::Key> keys;
    GlyphRows want;
  };
  // The expected glyphs also fix the rules at the corners. An outline sets the four direct
  // neighbours and clears the pixel itself, and does not wrap at the edge: (0, 0) alone leaves
  // only (0, 1) and (1, 0). Thinning the slash from below clears rows 4 and 5 and keeps row 3;
  // from above it keeps row 5.
  const std::vector<Case> cases = {
      {"negative", kUneven, {C('n')}, inverted},
      {"negative twice", kUneven, {C('N'), C('n')}, kUneven},
      {"flip", kUneven, {C('f')}, rev(kUneven)},
      {"flip twice", kUneven, {C('F'), C('f')}, kUneven},
      {"mirror", kUneven, {C('m')}, mirrored},
      {"mirror twice", kUneven, {C('M'), C('m')}, kUneven},
      {"rotate left", kUneven, {X(escan::AltLeft)}, rotatedLeft},
      {"four left, four right",
       kUneven,
       {X(escan::AltLeft), X(escan::AltLeft), X(escan::AltLeft), X(escan::AltLeft),
        X(escan::AltRight), X(escan::AltRight), X(escan::AltRight), X(escan::AltRight)},
       kUneven},
      {"shift up", kUneven, {X(escan::AltUp)}, shiftedUp},
      {"shift down", kUneven, {X(escan::AltDown)}, shiftedDown},
      {"clear", kUneven, {X(scan::Del)}, GlyphRows{}},
      {"plot at the cursor", GlyphRows{}, {C(' ')}, Single(0, 0)},
      {"plot twice", GlyphRows{}, {C(' '), C(' ')}, GlyphRows{}},
      {"left from column 0 is column 7", GlyphRows{}, {X(scan::Left), C(' ')}, Single(0, 7)},
      {"up from row 0 is row 13", GlyphRows{}, {X(scan::Up), C(' ')}, Single(13, 0)},
      {"right and down",
       GlyphRows{},
       {X(scan::Right), X(scan::Down), X(scan::Down), C(' ')},
       Single(2, 1)},
      {"outline of nothing", GlyphRows{}, {C('o')}, GlyphRows{}},
      {"outline of everything", full, {C('O')}, GlyphRows{}},
      {"outline of one pixel", Single(6, 3), {C('o')}, Rows({{5, 0x10}, {6, 0x28}, {7, 0x10}})},
      {"outline at the edge", Single(0, 0), {C('o')}, Rows({{0, 0x40}, {1, 0x80}})},
      {"slash thinned from below", slash, {C('e')}, Rows({{3, 0x04}})},
      {"slash thinned from above", slash, {C('R')}, Rows({{5, 0x10}})},
      {"paste before any copy", kUneven, {X(scan::F3)}, kUneven},
      {"revert",
       kUneven,
       {X(scan::F4)},
       [] {
         GlyphRows g;
         // The case starts with the uneven glyph already in the font, so this expects F4 to bring
         // back the standard 'A' and not the glyph the editor was opened on.
         std::copy_n(pc::kStandardFont + 'A' * 14, 14, g.begin());
         return g;
       }()},
      {"draw mode plots from the starting pixel on",
       GlyphRows{},
       {C('\t'), X(scan::Right), X(scan::Right), X(scan::Right), X(scan::Right), X(scan::Right),
        X(scan::Right), X(scan::Right)},
       Rows({{0, 0xFF}})},
      {"draw mode never clears", full, {C('\t'), X(scan::Down)}, full},
      {"draw mode off again",
       GlyphRows{},
       {C('\t'), C('\t'), X(scan::Right), X(scan::Right)},
       Single(0, 0)},
  };
  for (const Case &c : cases) {
    // Each case starts from the whole standard font. The expected results also need each run to
    // begin with the cursor at (0, 0) and draw mode off, although earlier cases leave the cursor
    // elsewhere or end with draw mode on.
    e.font = e.standardFont;
    SetFontGlyph('A', c.start);
    e.fontEditor.currentChar = 'A';
    Run(c.keys);
    EXPECT_EQ(FontGlyph('A'), c.want) << c.what;
    EXPECT_EQ(e.fontEditor.currentChar, 'A') << c.what;
  }
}

// A click on a pixel of the large glyph (two columns wide) is the cursor moved
// there and Space; one on the strip picks the character shown there.
TEST_F(FontEditorTest, ClicksTogglePixelsAndPickFromTheStrip) {
  struct Case {
    const char *what;
    int start;                                // the character edited first
    std::vector<std::pair<int, int>> clicks;  // column, row
    int button;
    GlyphRows want;  // of the character started on
    int chosen;
  };
  const int a = 'A';
  // The grid covers screen columns 13 to 28 and rows 7 to 20, so a click at column 20, row 12 is
  // pixel column (20 - 13) / 2 = 3 in row 5. On the strip the character is the start plus column -
  // 40, modulo 256: from 2, column 31 gives 2 - 9 + 256 = 249.
  const std::vector<Case> cases = {
      {"the first pixel", a, {{13, 7}}, 1, Single(0, 0), a},
      {"the right half of a pixel", a, {{20, 12}}, 1, Single(5, 3), a},
      {"the last pixel", a, {{28, 20}}, 1, Single(13, 7), a},
      {"twice clears again", a, {{13, 7}, {14, 7}}, 1, GlyphRows{}, a},
      {"two pixels", a, {{13, 7}, {15, 8}}, 1, Rows({{0, 0x80}, {1, 0x40}}), a},
      {"right of the grid", a, {{29, 7}}, 1, GlyphRows{}, a},
      {"below the grid", a, {{13, 21}}, 1, GlyphRows{}, a},
      {"the right button", a, {{13, 7}}, 2, GlyphRows{}, a},
      {"the strip's middle", a, {{40, 6}}, 1, GlyphRows{}, a},
      {"three to the right on the strip", a, {{43, 6}}, 1, GlyphRows{}, a + 3},
      {"the strip's first", a, {{31, 6}}, 1, GlyphRows{}, a - 9},
      {"the strip's last", a, {{49, 6}}, 1, GlyphRows{}, a + 9},
      {"past the strip", a, {{50, 6}}, 1, GlyphRows{}, a},
      {"the strip wraps", 2, {{31, 6}}, 1, GlyphRows{}, 249},
  };
  m->mouse.reportEvents = true;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    e.font = e.standardFont;
    SetFontGlyph(c.start, GlyphRows{});
    e.fontEditor.currentChar = c.start;
    for (const auto &[col, row] : c.clicks) {
      pc::MouseEvent ev;
      // The table counts columns and rows from 1, as the screen checks do; the event counts from
      // 0.
      ev.col = col - 1;
      ev.row = row - 1;
      ev.button = c.button;
      m.Pointer(ev);
      // Each press is followed by its release at the same place, so that the case with two clicks
      // on one pixel is two separate clicks.
      ev.kind = pc::MouseEvent::Kind::Release;
      m.Pointer(ev);
    }
    // No keys of its own: the run's Escape is the only key, so whatever changes comes from the
    // clicks.
    Run({});
    EXPECT_EQ(FontGlyph(c.start), c.want);
    EXPECT_EQ(e.fontEditor.currentChar, c.chosen);
  }
}

// Draw mode puts the pixel under the cursor in the font before the next key is
// read, so the last one drawn is kept when that key leaves.
TEST_F(FontEditorTest, DrawModeKeepsThePixelDrawnLast) {
  SetFontGlyph('A', GlyphRows{});
  e.fontEditor.currentChar = 'A';
  // The cursor goes to row 2 before Tab turns drawing on, and the next key is the run's Escape. No
  // move follows that could store the pixel, so Tab itself must have put it in both the font and
  // the adapter.
  Run({X(scan::Down), X(scan::Down), C('\t')});
  EXPECT_EQ(FontGlyph('A'), Single(2, 0));
  EXPECT_EQ(AdapterGlyph('A'), Single(2, 0));
}

TEST_F(FontEditorTest, CharacterSelectionWraps) {
  struct Case {
    int start;
    std::vector<pc::Key> keys;
    int want;
  };
  // PgUp and PgDn step by 9 and wrap modulo 256: 4 - 9 + 256 = 251, and 250 + 9 - 256 = 3.
  const std::vector<Case> cases = {
      {0, {C('-')}, 255},
      {255, {C('+')}, 0},
      {4, {X(scan::PgUp)}, 251},
      {250, {X(scan::PgDn)}, 3},
      {10, {C('+'), C('+'), C('-')}, 11},
  };
  for (const Case &c : cases) {
    e.fontEditor.currentChar = c.start;
    Run(c.keys);
    EXPECT_EQ(e.fontEditor.currentChar, c.want) << "from " << c.start;
  }
}

TEST_F(FontEditorTest, CopyPasteAndRevertTouchOnlyTheirCharacter) {
  SetFontGlyph('A', kUneven);
  e.fontEditor.currentChar = 'A';
  // Copy A onto B, clear C, then revert B.
  Run({X(scan::F2), C('+'), X(scan::F3), C('+'), X(scan::Del)});
  EXPECT_EQ(FontGlyph('B'), kUneven);
  EXPECT_EQ(FontGlyph('C'), GlyphRows{});
  // The first run ended on C, and this one starts there, so a single '-' reaches B. The revert
  // must give B its standard glyph and leave A's edit and the cleared C alone.
  Run({C('-'), X(scan::F4)});
  EXPECT_EQ(FontGlyph('A'), kUneven);
  EXPECT_TRUE(std::equal(pc::kStandardFont + 'B' * 14, pc::kStandardFont + ('B' + 1) * 14,
                         e.font.begin() + 'B' * 14));
  EXPECT_EQ(FontGlyph('C'), GlyphRows{});
  EXPECT_EQ(e.fontEditor.currentChar, 'B') << "the editor reopens on its last character";
}

TEST_F(FontEditorTest, EveryChangeReachesTheAdapterGlyphByGlyph) {
  e.fontEditor.currentChar = 'A';
  const uint64_t version = m->font.version;
  std::vector<uint64_t> versions;
  // Called before each key is read, so the three keys and the closing Escape give four entries,
  // each showing the adapter as the previous key left it.
  m.frontend->beforeKey = [&](pc::Machine &mm) { versions.push_back(mm.font.version); };
  Run({X(scan::Del), C('+'), C('n')});
  EXPECT_EQ(AdapterGlyph('A'), GlyphRows{});
  GlyphRows inverted;
  for (int r = 0; r < 14; ++r) inverted[r] = static_cast<uint8_t>(~pc::kStandardFont['B' * 14 + r]);
  EXPECT_EQ(AdapterGlyph('B'), inverted);
  // The other 254 characters must still match the editor's font, so uploading one glyph may not
  // disturb its neighbours.
  for (int ch = 0; ch < 256; ++ch) {
    if (ch == 'A' || ch == 'B') continue;
    EXPECT_EQ(AdapterGlyph(ch), FontGlyph(ch)) << ch;
  }
  // Shown before the next key: unchanged, then A, then nothing new (the +),
  // then B.
  ASSERT_EQ(versions.size(), 4u);
  EXPECT_EQ(versions[0], version);
  EXPECT_GT(versions[1], versions[0]);
  EXPECT_EQ(versions[2], versions[1]);
  EXPECT_GT(versions[3], versions[2]);
}

TEST_F(FontEditorTest, WithoutTheLauncherTheFontChangesButTheAdapterKeepsItsOwn) {
  // With this flag off, edits still go into e.font but are not sent to the adapter, whose whole
  // table must stay as it was.
  e.session.launcherStarted = false;
  e.fontEditor.currentChar = 'A';
  const auto before = m->font.Table();
  Run({X(scan::Del)});
  EXPECT_EQ(FontGlyph('A'), GlyphRows{});
  EXPECT_EQ(m->font.Table(), before);
}

// The frame as shown on the first pass, character 3: the strip wraps.
TEST_F(FontEditorTest, FrameShowsGridStripNumberAndLegend) {
  SetFontGlyph(3, Single(0, 1));
  e.fontEditor.currentChar = 3;
  std::vector<std::string> rows;
  std::vector<std::vector<uint8_t>> attrs;
  // The lists are emptied each time, so after a run they hold the screen as it stood before the
  // last key was read. The screen has to be captured here because the editor gives back the old
  // one when it leaves.
  m.frontend->beforeKey = [&](pc::Machine &) {
    rows.clear();
    attrs.clear();
    for (int r = 1; r <= 25; ++r) {
      rows.push_back(Row(r, editor::kVisiblePage));
      std::vector<uint8_t> a;
      for (int c = 1; c <= 80; ++c) a.push_back(AttrAt(r, c, editor::kVisiblePage));
      attrs.push_back(a);
    }
  };
  // Screen rows and columns count from 1 and the vectors from 0. Text is cut with substr, which
  // also counts from 0, so column 12 is substr(11, ...).
  auto row = [&](int r) { return rows[r - 1]; };
  auto attr = [&](int r, int c) { return attrs[r - 1][c - 1]; };
  Run({});

  EXPECT_EQ(row(5).substr(11, 15), "DOS Font Editor");
  EXPECT_EQ(attr(5, 12), 0x1F);
  EXPECT_EQ(row(5).substr(46, 3), "  3");
  EXPECT_EQ(attr(5, 49), 0x19);
  // Grid: pixel (0, 1) set, the cursor on (0, 0).
  EXPECT_EQ(row(7).substr(12, 6), "\xfa\xfa\xdb\xdb\xfa\xfa");
  // A pixel is two cells wide, so the cursor's attribute must be on both columns 13 and 14, while
  // the set pixel beside it starts at column 15.
  EXPECT_EQ(attr(7, 13), 0x7F);
  EXPECT_EQ(attr(7, 14), 0x7F);
  EXPECT_EQ(attr(7, 15), 0x1B);
  // The grid's last row, 7 + 13 = 20, is blank over all eight pixels, 16 cells.
  EXPECT_EQ(row(20).substr(12, 16), std::string(16, '\xfa'));
  // Strip: 250..255, 0..12, the current one in the middle.
  for (int i = 0; i < 19; ++i) {
    // Adding 256 keeps the left end from going negative: i = 0 gives 250, i = 9 gives 3 and i = 18
    // gives 12. The cast is needed because codes from 128 up may be negative as plain char.
    EXPECT_EQ(static_cast<uint8_t>(row(6)[30 + i]), (3 - 9 + i + 256) % 256) << i;
    EXPECT_EQ(attr(6, 31 + i), i == 9 ? 0x1B : 0x19) << i;
  }
  EXPECT_EQ(row(8).substr(30, 18), "\x19\x18\x1b\x1a - Move cursor");
  EXPECT_EQ(row(9).substr(30, 18), "Alt + \x19\x18\x1b\x1a - Shift");
  EXPECT_EQ(row(10).substr(30, 12), "Space - Plot");
  EXPECT_EQ(row(17).substr(30, 10), "Tab - Draw");
  EXPECT_EQ(attr(17, 31), 0x1B);
  EXPECT_EQ(attr(17, 37), 0x13) << "Draw is dim while draw mode is off";
  EXPECT_EQ(row(21).substr(30, 18), "S - Save font file");

  // Queued by hand and run without the fixture's helper; the hook is still set, so its last
  // snapshot is the one after Tab and before Escape.
  m.frontend->keys.push_back(C('\t'));
  m.frontend->keys.push_back(kEsc);
  editor::FontEditor(e);
  EXPECT_EQ(attr(17, 37), 0x1B) << "Draw is bright while draw mode is on";
}

TEST_F(FontEditorTest, LeavingGivesTheScreenBack) {
  editor::PutText(e, 10, 20, "board view underneath", 0x2E);
  editor::PutText(e, 25, 1, "bottom line", 0x07);
  // A copy of the whole work page, characters and attributes, since comparing pointers into the
  // page would not show a change.
  const std::vector<uint8_t> before(m->screen.Page(editor::kWorkPage),
                                    m->screen.Page(editor::kWorkPage) + pc::TextScreen::kPageBytes);
  Run({C('n'), X(scan::Down)});
  const std::vector<uint8_t> after(m->screen.Page(editor::kWorkPage),
                                   m->screen.Page(editor::kWorkPage) + pc::TextScreen::kPageBytes);
  EXPECT_EQ(after, before);
  // Restoring the work page is not enough: the text must also be back on the page being shown. It
  // was put at column 20, hence offset 19.
  EXPECT_EQ(Row(10, editor::kVisiblePage).substr(19, 21), "board view underneath");
}

TEST_F(FontEditorTest, FileNameStartsAsFontComAndIsKept) {
  // The first run has to fill in the default name, and the second must not overwrite a name that
  // is already there.
  Run({});
  EXPECT_EQ(e.fontEditor.fileName, "FONT.COM");
  e.fontEditor.fileName = "MINE.COM";
  Run({});
  EXPECT_EQ(e.fontEditor.fileName, "MINE.COM");
}

// These go through the shared dialogs: the file name field, the file and
// character pickers.
TEST_F(FontEditorTest, SaveWritesTheEditedFontUnderTheGivenName) {
  e.fontEditor.currentChar = 'A';
  std::vector<pc::Key> keys = {X(scan::Del), C('s')};
  // The name field opens holding the 8 characters of FONT.COM, so eight Del keys empty it before
  // the new name is typed.
  for (int i = 0; i < 8; ++i) keys.push_back(X(scan::Del));  // FONT.COM away
  for (char c : std::string("MINE.COM\r")) keys.push_back(C(c));
  Run(keys);
  EXPECT_EQ(e.fontEditor.fileName, "MINE.COM");
  ASSERT_TRUE(Exists("MINE.COM"));
  editor::FontString back{};
  std::string message;
  // Read back through the program's own reader and compared with the full font, so the file must
  // hold all 256 glyphs and not just the edited one.
  ASSERT_TRUE(editor::ReadFontProgram(e, "MINE.COM", back, message)) << message;
  EXPECT_EQ(back, e.font);
  EXPECT_TRUE(std::all_of(back.begin() + 'A' * 14, back.begin() + ('A' + 1) * 14,
                          [](uint8_t b) { return b == 0; }));
}

TEST_F(FontEditorTest, SaveCancelledWritesNothing) {
  std::vector<pc::Key> emptied = {C('s')};
  for (int i = 0; i < 8; ++i) emptied.push_back(X(scan::Del));
  emptied.push_back(C('\r'));
  // Two ways to give up: Escape in the name field, and Enter on an emptied name. Both must keep
  // the old file name. The Escape here is taken by the field; the one that Run adds leaves the
  // editor.
  for (const auto &keys : {std::vector<pc::Key>{C('S'), kEsc}, emptied}) {
    Run(keys);
    EXPECT_FALSE(Exists("FONT.COM"));
    EXPECT_EQ(e.fontEditor.fileName, "FONT.COM");
  }
}

TEST_F(FontEditorTest, LoadReplacesTheWholeFont) {
  editor::FontString other = e.standardFont;
  std::fill_n(other.begin() + 'Z' * 14, 14, 0x5A);
  std::string message;
  // The file must exist before the run, as Enter in the file picker chooses it.
  ASSERT_TRUE(editor::WriteFontProgram(e, "OTHER.COM", other, message));
  e.fontEditor.currentChar = 'Z';
  SetFontGlyph('A', GlyphRows{});  // an edit the load replaces
  Run({C('l'), C('\r'), C('n')});
  editor::FontString want = other;
  // Only Z is inverted after the load, from 0x5A to 0xA5. Comparing the whole font shows both that
  // the edit to A is gone and that 'n' worked on the loaded glyph.
  std::transform(want.begin() + 'Z' * 14, want.begin() + ('Z' + 1) * 14, want.begin() + 'Z' * 14,
                 [](uint8_t b) { return static_cast<uint8_t>(~b); });
  EXPECT_EQ(e.font, want) << "the loaded glyphs are edited from then on";
  EXPECT_EQ(m->font.Table(), want);
  EXPECT_EQ(e.fontEditor.fileName, "OTHER.COM");
}

TEST_F(FontEditorTest, EnterPicksTheCharacter) {
  e.fontEditor.currentChar = 5;
  // The first Enter opens the character picker, 'a' moves to that character and the second Enter
  // accepts it.
  Run({C('\r'), C('a'), C('\r')});
  EXPECT_EQ(e.fontEditor.currentChar, 'a');
}

// The glyph operations on their own, where the key tests leave a corner out.
TEST(GlyphOperations, ShiftsCarryTheEdgeRound) {
  // Opposite corners, so that each move pushes its only pixel over an edge: rotating 0x80 left
  // must give 0x01 in the same row.
  const GlyphRows top = Single(0, 0), bottom = Single(13, 7);
  EXPECT_EQ(editor::ShiftGlyphUp(top), Single(13, 0));
  EXPECT_EQ(editor::ShiftGlyphDown(bottom), Single(0, 7));
  EXPECT_EQ(editor::RotateGlyphLeft(top), Single(0, 7));
  EXPECT_EQ(editor::RotateGlyphRight(bottom), Single(13, 0));
  // Pairs that touch the other way ('\') are left alone.
  const GlyphRows backslash = Rows({{3, 0x10}, {4, 0x08}});
  EXPECT_EQ(editor::ClearLowerOfRisingPairs(backslash), backslash);
  EXPECT_EQ(editor::ClearUpperOfRisingPairs(backslash), backslash);
}

}  // namespace

namespace {

// A file that cannot be written or read is told in a box; the font stays.
TEST_F(FontEditorTest, FileFaultsAreShownAndChangeNothing) {
  std::string message;
  // Written before the fault is set, so the load case has a file to pick. Its glyphs are all
  // blank, so a load that went through would show up in the font comparison.
  ASSERT_TRUE(editor::WriteFontProgram(e, "OTHER.COM", editor::FontString{}, message));
  struct Case {
    const char *what;
    const char *op;
    std::vector<pc::Key> keys;
    const char *shown;
  };
  // The 'x' is the key that answers the message box; without it the run's Escape would be used up
  // there.
  const std::vector<Case> cases = {
      {"save", "write", {C('s'), C('\r'), C('x')}, "Cannot write FONT.COM"},
      {"load", "read", {C('l'), C('\r'), C('x')}, "Cannot read OTHER.COM"},
  };
  for (const Case &c : cases) {
    const editor::FontString before = e.font;
    // Fails only the operation named in the case with access denied; 0 lets the others go through,
    // so the file picker can still list the files.
    m->dos.fault = [&](const std::string &op, const std::string &) {
      return op == c.op ? pc::doserr::AccessDenied : 0;
    };
    std::string screen;
    // Collects the screens from before every key instead of keeping the last, because the box is
    // gone again by the time the final Escape is read.
    m.frontend->beforeKey = [&](pc::Machine &) {
      for (int r = 1; r <= 25; ++r) screen += Row(r, editor::kVisiblePage);
    };
    Run(c.keys);
    EXPECT_NE(screen.find(c.shown), std::string::npos) << c.what;
    EXPECT_EQ(e.font, before) << c.what;
    EXPECT_FALSE(Exists("FONT.COM")) << c.what;
    EXPECT_EQ(e.fontEditor.fileName, "FONT.COM") << c.what;
  }
}

}  // namespace
