// The glyph editor: one character of the current font drawn large, edited
// pixel by pixel, each change written into the font string and the adapter
// before the next key is read.
#include "editor/font/font_editor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/dialogs/messages.h"
#include "editor/dialogs/page_keeper.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/font/font_file.h"

namespace editor {

namespace {

constexpr int kRows = pc::Font::kHeight;
constexpr int kColumns = 8;
constexpr int kChars = 256;

constexpr uint8_t kWhite = 0x1F, kLightBlue = 0x19, kLightCyan = 0x1B, kCyan = 0x13, kCursor = 0x7F,
                  kLoadingScreen = 0x07;
// Both are drawn with the font being edited, so changing glyph 219 or 250 changes the look of the
// grid itself.
constexpr uint8_t kPixelSet = 219, kPixelClear = 250;
// A pixel is two cells wide, so the 14 rows of 8 pixels fill rows 7 to 20 and columns 13 to 28.
constexpr int kGridTop = 7, kGridLeft = 13;
constexpr int kStripRow = 6, kStripLeft = 31, kStripReach = 9;
constexpr int kLegendColumn = 31;
constexpr int kPageStep = 9;

constexpr const char *kDefaultFileName = "FONT.COM";

// Column 0 is bit 7. Anything outside the cell reads as clear, which lets the outline and
// rising-pair rules ask for neighbours at the edges without checks of their own.
bool Pixel(const GlyphRows &g, int row, int column) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return false;
  return (g[row] >> (7 - column)) & 1;
}

// There is no range check here, unlike in Pixel: the row must be 0..13 and the column 0..7.
// RunPasses wraps the cursor after each key to keep this true.
void SetPixel(GlyphRows &g, int row, int column, bool on) {
  const uint8_t bit = static_cast<uint8_t>(0x80 >> column);
  g[row] = static_cast<uint8_t>(on ? g[row] | bit : g[row] & ~bit);
}

// Bit i moves to bit 7 - i: 0xD0 (11010000) becomes 0x0B (00001011).
uint8_t Reverse(uint8_t b) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (1 << i)) r |= static_cast<uint8_t>(0x80 >> i);
  return r;
}

// Every pixel of the result is decided from the glyph as it was.
template <typename Rule>
GlyphRows EachPixel(Rule rule) {
  GlyphRows g{};
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) SetPixel(g, r, c, rule(r, c));
  return g;
}

// The remainder of a negative value is negative in C++, so size is added and the remainder taken
// again: Wrap(-1, 256) is 255, Wrap(259, 256) is 3.
int Wrap(int value, int size) { return ((value % size) + size) % size; }

// The working copy, cursor, draw mode and clipboard last for one run of the editor; the current
// character and file name live in Editor and outlast it. The glyphs have to agree with e.font,
// which is what gets saved.
struct FontEditorState {
  std::array<GlyphRows, kChars> glyphs{};
  int pixelRow = 0;
  int pixelColumn = 0;
  bool pixelDrawMode = false;
  // Empty until the first F2. It is a copy and LoadFont leaves it alone, so a glyph can be carried
  // from one font file to another.
  std::optional<GlyphRows> glyphClipboard;

  GlyphRows &Current(const Editor &e) { return glyphs[e.fontEditor.currentChar]; }
};

void SplitFont(const FontString &font, FontEditorState &s) {
  for (int ch = 0; ch < kChars; ++ch)
    std::copy_n(GlyphOf(font, static_cast<uint8_t>(ch)), kRows, s.glyphs[ch].begin());
}

void DrawGrid(Editor &e, const FontEditorState &s) {
  const GlyphRows &g = s.glyphs[e.fontEditor.currentChar];
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const bool cursor = r == s.pixelRow && c == s.pixelColumn;
      const uint8_t ch = Pixel(g, r, c) ? kPixelSet : kPixelClear;
      const uint8_t attr = cursor ? kCursor : kLightCyan;
      PutChar(e, kGridTop + r, kGridLeft + 2 * c, ch, attr);
      PutChar(e, kGridTop + r, kGridLeft + 2 * c + 1, ch, attr);
    }
}

// The neighbouring characters as the adapter draws them now.
void DrawStrip(Editor &e) {
  for (int i = -kStripReach; i <= kStripReach; ++i) {
    const auto ch = static_cast<uint8_t>(Wrap(e.fontEditor.currentChar + i, kChars));
    PutChar(e, kStripRow, kStripLeft + kStripReach + i, ch, i == 0 ? kLightCyan : kLightBlue);
  }
}

void DrawLegend(Editor &e, bool drawMode) {
  const std::string arrows = "\x19\x18\x1b\x1a";
  PutText(e, 8, kLegendColumn, arrows + " - Move cursor", kLightCyan);
  PutText(e, 9, kLegendColumn, "Alt + " + arrows + " - Shift", kLightCyan);
  const char *lines[] = {
      "Space - Plot",       "N - Negative",         "F - Flip",           "M - Mirror",
      "-/+ - Select char",  "Enter - Select char",  "Del - Clear char",   nullptr,
      "F2/F3 - Copy/Paste", "F4 - Revert to ASCII", "L - Load font file", "S - Save font file"};
  for (int i = 0; i < 12; ++i) {
    const int row = 10 + i;
    if (lines[i]) {
      PutText(e, row, kLegendColumn, lines[i], kLightCyan);
      continue;
    }
    PutText(e, row, kLegendColumn, "Tab - ", kLightCyan);
    PutText(e, row, kLegendColumn + 6, "Draw", drawMode ? kLightCyan : kCyan);
  }
}

void DrawFrame(Editor &e, const FontEditorState &s) {
  DrawBox(e, 4, 10, 22, 51, 9, 8, 0, 1);
  DrawBox(e, 6, 12, 21, 29, 0, 8, 9, 1);
  PutText(e, 5, 12, "DOS Font Editor", kWhite);
  std::string number = std::to_string(e.fontEditor.currentChar);
  // Right-aligns the number in three cells. More than three digits would make the unsigned
  // subtraction wrap round, so currentChar must already be in 0..255.
  number.insert(0, 3 - number.size(), ' ');
  PutText(e, 5, 47, number, kLightBlue);
  DrawGrid(e, s);
  DrawStrip(e);
  DrawLegend(e, s.pixelDrawMode);
}

// A changed glyph goes into the font string and the adapter.
void Commit(Editor &e, FontEditorState &s) {
  const GlyphRows &g = s.Current(e);
  uint8_t *stored = e.font.data() + e.fontEditor.currentChar * kRows;
  // Only the current character is compared, so one key may edit a glyph or change the character
  // but not both: an edit to the glyph left behind would not reach e.font.
  if (std::equal(g.begin(), g.end(), stored)) return;
  std::copy(g.begin(), g.end(), stored);
  LoadGlyphToAdapter(e, static_cast<uint8_t>(e.fontEditor.currentChar));
}

void SaveFont(Editor &e) {
  const std::string name = PromptFileName(e, e.fontEditor.fileName, ".COM");
  if (name.empty()) return;
  // The name is kept before the write, so it is offered again after a failed save. What is written
  // is e.font, which Commit brought up to date before the key was read.
  e.fontEditor.fileName = name;
  std::string message;
  if (!WriteFontProgram(e, name, e.font, message)) ShowMessage(e, message);
}

void LoadFont(Editor &e, FontEditorState &s) {
  std::string name = FilePicker(e, "*.COM");
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return;
  // Reading into a separate font leaves the current font, its name and the working copy as they
  // were when the file cannot be used.
  FontString font{};
  std::string message;
  bool read = false;
  {
    // The screen is blank while the new glyphs go in.
    WorkPageKeeper shown(e);
    e.machine.screen.Clear(kLoadingScreen, kWorkPage);
    ShowWorkPage(e);
    read = ReadFontProgram(e, name, font, message);
    if (read) {
      e.fontEditor.fileName = name;
      e.font = font;
      // The working copy has to follow the new font, or the next Commit would find the old glyph
      // different and write it into the loaded font.
      SplitFont(e.font, s);
      LoadFontToAdapter(e);
    }
  }
  if (!read) ShowMessage(e, message);
}

// Moves are not checked here; RunPasses wraps them after the key, so PgDn at character 250 goes to
// 259 and ends at 3.
void ActOnExtendedKey(Editor &e, FontEditorState &s, uint8_t code) {
  GlyphRows &g = s.Current(e);
  switch (code) {
    case pc::scan::F2: s.glyphClipboard = g; return;
    case pc::scan::F3:
      if (s.glyphClipboard) g = *s.glyphClipboard;
      return;
    case pc::scan::F4:
      std::copy_n(e.standardFont.begin() + e.fontEditor.currentChar * kRows, kRows, g.begin());
      return;
    case pc::scan::Del: g.fill(0); return;
    case pc::scan::PgDn: e.fontEditor.currentChar += kPageStep; return;
    case pc::scan::PgUp: e.fontEditor.currentChar -= kPageStep; return;
    case scan::AltUp: g = ShiftGlyphUp(g); return;
    case scan::AltDown: g = ShiftGlyphDown(g); return;
    case scan::AltLeft: g = RotateGlyphLeft(g); return;
    case scan::AltRight: g = RotateGlyphRight(g); return;
    case pc::scan::Up: --s.pixelRow; return;
    case pc::scan::Down: ++s.pixelRow; return;
    case pc::scan::Left: --s.pixelColumn; return;
    case pc::scan::Right: ++s.pixelColumn; return;
    default: return;
  }
}

void ActOnCharacter(Editor &e, FontEditorState &s, uint8_t ch) {
  GlyphRows &g = s.Current(e);
  switch (UpperCase(ch)) {
    case 'S': SaveFont(e); return;
    case 'L': LoadFont(e, s); return;
    case '\t': s.pixelDrawMode = !s.pixelDrawMode; return;
    case 'F': g = FlipGlyph(g); return;
    case 'M': g = MirrorGlyph(g); return;
    case 'N': g = NegativeGlyph(g); return;
    case 'O': g = OutlineGlyph(g); return;
    case 'E': g = ClearLowerOfRisingPairs(g); return;
    case 'R': g = ClearUpperOfRisingPairs(g); return;
    case '+': ++e.fontEditor.currentChar; return;
    case '-': --e.fontEditor.currentChar; return;
    case '\r':
      e.fontEditor.currentChar = CharacterPicker(e, static_cast<uint8_t>(e.fontEditor.currentChar));
      return;
    case ' ': SetPixel(g, s.pixelRow, s.pixelColumn, !Pixel(g, s.pixelRow, s.pixelColumn)); return;
    default: return;
  }
}

// A pixel of the large glyph clicked is the cursor moved there and Space; a
// character of the strip clicked is the one edited from then on.
void OnClick(Editor &e, FontEditorState &s, const Click &c) {
  if (c.button != 1) return;
  const int r = c.row - kGridTop, column = c.col - kGridLeft;
  if (r >= 0 && r < kRows && column >= 0 && column < 2 * kColumns) {
    s.pixelRow = r;
    // Two cells make one pixel: a click at column 18 is 5 cells in, which is pixel 2.
    s.pixelColumn = column / 2;
    ActOnCharacter(e, s, ' ');
    return;
  }
  // Distance from the middle of the strip, column 40: a click at column 45 gives 5, the character
  // five further on. RunPasses wraps the sum.
  const int i = c.col - kStripLeft - kStripReach;
  if (c.row == kStripRow && i >= -kStripReach && i <= kStripReach) e.fontEditor.currentChar += i;
}

void RunPasses(Editor &e) {
  FontEditorState s;
  SplitFont(e.font, s);
  for (;;) {
    // Draw mode plots before the frame is drawn and committed, so that the
    // pixel under the cursor is shown and kept even when the next key leaves.
    if (s.pixelDrawMode) SetPixel(s.Current(e), s.pixelRow, s.pixelColumn, true);
    DrawFrame(e, s);
    Commit(e, s);
    const pc::Key key = WaitForKey(e);
    // Nothing is left to store on the way out, since Commit ran before the wait.
    if (IsChar(key, 27)) return;
    if (const auto click = TakeClick(e, key))
      OnClick(e, s, *click);
    else if (key.ascii == 0)
      ActOnExtendedKey(e, s, key.scan);
    else
      ActOnCharacter(e, s, key.ascii);
    e.fontEditor.currentChar = Wrap(e.fontEditor.currentChar, kChars);
    s.pixelRow = Wrap(s.pixelRow, kRows);
    s.pixelColumn = Wrap(s.pixelColumn, kColumns);
  }
}

}  // namespace

GlyphRows FlipGlyph(const GlyphRows &g) {
  GlyphRows f;
  std::reverse_copy(g.begin(), g.end(), f.begin());
  return f;
}

GlyphRows MirrorGlyph(const GlyphRows &g) {
  GlyphRows m;
  std::transform(g.begin(), g.end(), m.begin(), Reverse);
  return m;
}

GlyphRows NegativeGlyph(const GlyphRows &g) {
  GlyphRows n;
  std::transform(g.begin(), g.end(), n.begin(),
                 [](uint8_t b) { return static_cast<uint8_t>(b ^ 0xFF); });
  return n;
}

GlyphRows ShiftGlyphUp(const GlyphRows &g) {
  GlyphRows s = g;
  std::rotate(s.begin(), s.begin() + 1, s.end());
  return s;
}

GlyphRows ShiftGlyphDown(const GlyphRows &g) {
  GlyphRows s = g;
  std::rotate(s.begin(), s.end() - 1, s.end());
  return s;
}

GlyphRows RotateGlyphLeft(const GlyphRows &g) {
  GlyphRows s;
  // The byte is widened to int; b >> 7 brings the leftmost pixel to bit 0 and the cast drops the
  // bit shifted past bit 7: 0x81 becomes 0x03.
  std::transform(g.begin(), g.end(), s.begin(),
                 [](uint8_t b) { return static_cast<uint8_t>(b << 1 | b >> 7); });
  return s;
}

GlyphRows RotateGlyphRight(const GlyphRows &g) {
  GlyphRows s;
  std::transform(g.begin(), g.end(), s.begin(),
                 [](uint8_t b) { return static_cast<uint8_t>(b >> 1 | b << 7); });
  return s;
}

GlyphRows OutlineGlyph(const GlyphRows &g) {
  // Diagonal neighbours do not count and the shape itself is left out: a single pixel away from
  // the edges becomes the four around it.
  return EachPixel([&](int r, int c) {
    return !Pixel(g, r, c) &&
           (Pixel(g, r - 1, c) || Pixel(g, r + 1, c) || Pixel(g, r, c - 1) || Pixel(g, r, c + 1));
  });
}

GlyphRows ClearLowerOfRisingPairs(const GlyphRows &g) {
  // In a stroke of pixels at (row 2, column 5), (3, 4) and (4, 3), both lower ones have a set
  // pixel up and to the right, so only (2, 5) stays.
  return EachPixel([&](int r, int c) { return Pixel(g, r, c) && !Pixel(g, r - 1, c + 1); });
}

GlyphRows ClearUpperOfRisingPairs(const GlyphRows &g) {
  // The same stroke keeps only (4, 3), its lowest pixel.
  return EachPixel([&](int r, int c) { return Pixel(g, r, c) && !Pixel(g, r + 1, c - 1); });
}

void FontEditor(Editor &e) {
  if (e.fontEditor.fileName.empty()) e.fontEditor.fileName = kDefaultFileName;
  // The value comes from the Editor and is used as an index without a check, so it is brought into
  // 0..255 before the first pass.
  e.fontEditor.currentChar = Wrap(e.fontEditor.currentChar, kChars);
  {
    WorkPageKeeper entry(e);
    RunPasses(e);
  }
  ShowWorkPage(e);
}

}  // namespace editor
