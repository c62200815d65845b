#include "game/platform/video.h"

#include <algorithm>

#include "game/game.h"
#include "game/platform/console.h"

namespace game {

namespace {

constexpr int kRows = 25;
constexpr size_t kMaxWriteLength = 80;
constexpr uint16_t kColourSegment = 0xB800;
constexpr uint16_t kMonochromeSegment = 0xB000;
// The game writes on the first display page only.
constexpr int kGamePage = 0;

bool IsMonochromeWriter(Writer w) { return w == Writer::Monochrome80 || w == Writer::Monochrome40; }

int WriterColumns(Writer w) {
  return (w == Writer::Colour40 || w == Writer::Monochrome40) ? 40 : 80;
}

// The cell at a linear offset of the text memory, laid out with `columns` cells a row; false
// when the offset lies outside the visible screen.
bool CellAt(int offset, int columns, int& column, int& row) {
  if (offset < 0 || offset >= columns * kRows) return false;
  column = offset % columns;
  row = offset / columns;
  return true;
}

void SetTextMode(Game& g, uint8_t mode) {
  pc::TextScreen& s = g.pc.screen;
  s.columns = (mode == video_mode::Grey40 || mode == video_mode::Colour40) ? 40 : 80;
  s.monochrome =
      mode == video_mode::Grey40 || mode == video_mode::Grey80 || mode == video_mode::Monochrome;
  g.video.screenSegment = mode == video_mode::Monochrome ? kMonochromeSegment : kColourSegment;
  // A mode change shows the cursor again.
  s.cursorVisible = true;
  s.Touch();
}

// A mode change leaves the console a full-screen window; the clear paints it in the console's
// colours.
void ClearScreen(Game& g, uint8_t background) {
  ConsoleTextBackground(g, background);
  ConsoleWindow(g, 1, 1, pc::TextScreen::kColumns, kRows);
  ConsoleClear(g);
}

uint8_t UpperKey(const pc::Key& k) {
  return k.ascii >= 'a' && k.ascii <= 'z' ? static_cast<uint8_t>(k.ascii - 'a' + 'A') : k.ascii;
}

}  // namespace

void InitVideo(Game& g) {
  VideoState& v = g.video;
  v.startMode = g.pc.screen.monochrome ? video_mode::Monochrome : video_mode::Colour80;
  v.monochrome = v.startMode == video_mode::Monochrome;
  v.columns = 80;
  v.screenSegment = v.monochrome ? kMonochromeSegment : kColourSegment;
  v.writer = Writer::Monochrome80;
  v.border = 0;
  v.cursorVisible = true;
  // The PC hands the program its screen with the cursor shown: the configuration questions show
  // it where the answer goes, until the game hides it for play.
  g.pc.screen.cursorVisible = true;
  g.pc.screen.Touch();
  v.initialised = true;
}

uint8_t MonochromeAttribute(uint8_t a) {
  if (a & 0x08) return (a & 0xF0) == 0 ? 0x0F : 0x7F;
  return (a & 0x07) != 0 ? 0x07 : 0x70;
}

void WriteAt(Game& g, int16_t column, int16_t row, uint8_t attribute, std::string_view text) {
  if (text.empty()) return;
  const Writer w = g.video.writer;
  const int columns = WriterColumns(w);
  const uint8_t attr = IsMonochromeWriter(w) ? MonochromeAttribute(attribute) : attribute;
  const size_t length = std::min(text.size(), kMaxWriteLength);
  int offset = row * columns + column;
  pc::TextScreen& s = g.pc.screen;
  size_t i = 0;
  // Cells before the screen's start are skipped; from the first cell on, the column and row are
  // stepped rather than divided out for every character.
  for (; i < length && offset < 0; ++i) ++offset;
  if (i == length || offset >= columns * kRows) return;
  // The cells are written straight into the page, as the screen's own Put would write them.
  static_assert(kRows <= pc::TextScreen::kRows);
  uint8_t* page = s.Page(kGamePage);
  int c = offset % columns, r = offset / columns;
  for (; i < length && r < kRows; ++i) {
    uint8_t* cell = page + (r * pc::TextScreen::kColumns + c) * 2;
    const auto ch = static_cast<uint8_t>(text[i]);
    if (cell[0] != ch || cell[1] != attr) {
      cell[0] = ch;
      cell[1] = attr;
      s.Touch();
    }
    if (++c == columns) {
      c = 0;
      ++r;
    }
  }
}

bool ChooseVideoMode(Game& g) {
  if (!g.video.initialised) InitVideo(g);
  VideoState& v = g.video;
  const bool monochromeAdapter = v.startMode == video_mode::Monochrome;
  if (monochromeAdapter) {
    v.monochrome = true;
    v.writer = Writer::Monochrome80;
    return true;
  }
  if (v.presetAnswer == 'C' || v.presetAnswer == 'M') {
    v.monochrome = v.presetAnswer == 'M';
    return true;
  }
  ConsoleWriteLine(g);
  ConsoleWrite(g, "  Video Mode:  C)olor,  M)onochrome?  ");
  for (;;) {
    const pc::Key key = ConsoleReadKey(g);
    switch (UpperKey(key)) {
      case 'C': v.monochrome = false; return true;
      case 'M': v.monochrome = true; return true;
      case 27: v.monochrome = monochromeAdapter; return false;
      default: break;
    }
  }
}

void SetBorder(Game& g, uint8_t colour) {
  g.pc.screen.border = colour;
  g.pc.screen.Touch();
  g.video.border = colour;
}

void ShowCursor(Game& g) {
  g.pc.screen.cursorVisible = true;
  g.pc.screen.Touch();
  g.video.cursorVisible = true;
}

void HideCursor(Game& g) {
  g.pc.screen.cursorVisible = false;
  g.pc.screen.Touch();
  g.video.cursorVisible = false;
}

void SetVideoMode(Game& g, int16_t columns, uint8_t border) {
  if (!g.video.initialised) InitVideo(g);
  VideoState& v = g.video;
  // The 350-line request and the console background of a colour screen have no separate
  // effect here: the cells are always 8 x 14, and the clear below paints the background.
  v.columns = columns == 40 ? 40 : 80;
  if (v.monochrome) {
    const bool colourCard = v.startMode <= video_mode::Colour80;
    if (colourCard && v.columns == 80) {
      SetTextMode(g, video_mode::Grey80);
      v.writer = Writer::Monochrome80;
    } else if (colourCard) {
      SetTextMode(g, video_mode::Grey40);
      v.writer = Writer::Monochrome40;
    } else {
      SetTextMode(g, video_mode::Monochrome);
      v.writer = Writer::Monochrome80;
      v.columns = 80;
    }
  } else {
    if (v.columns == 80) {
      SetTextMode(g, video_mode::Colour80);
      v.writer = Writer::Colour80;
    } else {
      SetTextMode(g, video_mode::Colour40);
      v.writer = Writer::Colour40;
    }
    ClearScreen(g, border);
  }
  if (!v.cursorVisible) HideCursor(g);
  SetBorder(g, border);
}

void RestoreVideo(Game& g) {
  if (!g.video.initialised) InitVideo(g);
  VideoState& v = g.video;
  v.columns = 80;
  SetTextMode(g, v.monochrome ? video_mode::Grey80 : video_mode::Colour80);
  SetBorder(g, 0);
  ClearScreen(g, 0);
}

void SaveScreenRow(Game& g, int16_t column, int16_t row, int16_t count, uint8_t* buffer,
                   bool restore) {
  if (buffer == nullptr || count <= 0) return;
  const int columns = g.video.columns == 40 ? 40 : 80;
  pc::TextScreen& s = g.pc.screen;
  int offset = row * columns + column;
  for (int i = 0; i < count; ++i, ++offset) {
    uint8_t* cell = buffer + 2 * i;
    int c = 0, r = 0;
    if (!CellAt(offset, columns, c, r)) continue;
    if (restore) {
      s.Put(c, r, cell[0], cell[1], kGamePage);
    } else {
      cell[0] = s.Char(c, r, kGamePage);
      cell[1] = s.Attr(c, r, kGamePage);
    }
  }
}

}  // namespace game
