#include "game/platform/video.h"

#include <algorithm>

#include "game/platform/console.h"
#include "game/platform/platform.h"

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

void SetTextMode(Platform& p, uint8_t mode) {
  pc::TextScreen& s = p.pc.screen;
  s.columns = (mode == video_mode::Grey40 || mode == video_mode::Colour40) ? 40 : 80;
  s.monochrome =
      mode == video_mode::Grey40 || mode == video_mode::Grey80 || mode == video_mode::Monochrome;
  p.video.screenSegment = mode == video_mode::Monochrome ? kMonochromeSegment : kColourSegment;
  // A mode change shows the cursor again.
  s.cursorVisible = true;
  s.Touch();
}

// A mode change leaves the console a full-screen window; the clear paints it in the console's
// colours.
void ClearScreen(Platform& p, uint8_t background) {
  ConsoleTextBackground(p, background);
  ConsoleWindow(p, 1, 1, pc::TextScreen::kColumns, kRows);
  ConsoleClear(p);
}

uint8_t UpperKey(const pc::Key& k) {
  return k.ascii >= 'a' && k.ascii <= 'z' ? static_cast<uint8_t>(k.ascii - 'a' + 'A') : k.ascii;
}

}  // namespace

void InitVideo(Platform& p) {
  VideoState& v = p.video;
  v.startMode = p.pc.screen.monochrome ? video_mode::Monochrome : video_mode::Colour80;
  v.monochrome = v.startMode == video_mode::Monochrome;
  v.columns = 80;
  v.screenSegment = v.monochrome ? kMonochromeSegment : kColourSegment;
  v.writer = Writer::Monochrome80;
  v.border = 0;
  v.cursorVisible = true;
  // The PC hands the program its screen with the cursor shown: the configuration questions show
  // it where the answer goes, until the game hides it for play.
  p.pc.screen.cursorVisible = true;
  p.pc.screen.Touch();
  v.initialised = true;
}

uint8_t MonochromeAttribute(uint8_t a) {
  if (a & 0x08) return (a & 0xF0) == 0 ? 0x0F : 0x7F;
  return (a & 0x07) != 0 ? 0x07 : 0x70;
}

void WriteAt(Platform& p, int16_t column, int16_t row, uint8_t attribute, std::string_view text) {
  if (text.empty()) return;
  const Writer w = p.video.writer;
  const int columns = WriterColumns(w);
  const uint8_t attr = IsMonochromeWriter(w) ? MonochromeAttribute(attribute) : attribute;
  const size_t length = std::min(text.size(), kMaxWriteLength);
  int offset = row * columns + column;
  pc::TextScreen& s = p.pc.screen;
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

bool ChooseVideoMode(Platform& p) {
  if (!p.video.initialised) InitVideo(p);
  VideoState& v = p.video;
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
  ConsoleWriteLine(p);
  ConsoleWrite(p, "  Video Mode:  C)olor,  M)onochrome?  ");
  for (;;) {
    const pc::Key key = ConsoleReadKey(p);
    switch (UpperKey(key)) {
      case 'C': v.monochrome = false; return true;
      case 'M': v.monochrome = true; return true;
      case 27: v.monochrome = monochromeAdapter; return false;
      default: break;
    }
  }
}

void SetBorder(Platform& p, uint8_t colour) {
  p.pc.screen.border = colour;
  p.pc.screen.Touch();
  p.video.border = colour;
}

void ShowCursor(Platform& p) {
  p.pc.screen.cursorVisible = true;
  p.pc.screen.Touch();
  p.video.cursorVisible = true;
}

void HideCursor(Platform& p) {
  p.pc.screen.cursorVisible = false;
  p.pc.screen.Touch();
  p.video.cursorVisible = false;
}

void SetVideoMode(Platform& p, int16_t columns, uint8_t border) {
  if (!p.video.initialised) InitVideo(p);
  VideoState& v = p.video;
  // The 350-line request and the console background of a colour screen have no separate
  // effect here: the cells are always 8 x 14, and the clear below paints the background.
  v.columns = columns == 40 ? 40 : 80;
  if (v.monochrome) {
    const bool colourCard = v.startMode <= video_mode::Colour80;
    if (colourCard && v.columns == 80) {
      SetTextMode(p, video_mode::Grey80);
      v.writer = Writer::Monochrome80;
    } else if (colourCard) {
      SetTextMode(p, video_mode::Grey40);
      v.writer = Writer::Monochrome40;
    } else {
      SetTextMode(p, video_mode::Monochrome);
      v.writer = Writer::Monochrome80;
      v.columns = 80;
    }
  } else {
    if (v.columns == 80) {
      SetTextMode(p, video_mode::Colour80);
      v.writer = Writer::Colour80;
    } else {
      SetTextMode(p, video_mode::Colour40);
      v.writer = Writer::Colour40;
    }
    ClearScreen(p, border);
  }
  if (!v.cursorVisible) HideCursor(p);
  SetBorder(p, border);
}

void RestoreVideo(Platform& p) {
  if (!p.video.initialised) InitVideo(p);
  VideoState& v = p.video;
  v.columns = 80;
  SetTextMode(p, v.monochrome ? video_mode::Grey80 : video_mode::Colour80);
  SetBorder(p, 0);
  ClearScreen(p, 0);
}

void SaveScreenRow(Platform& p, int16_t column, int16_t row, int16_t count, uint8_t* buffer,
                   bool restore) {
  if (buffer == nullptr || count <= 0) return;
  const int columns = p.video.columns == 40 ? 40 : 80;
  pc::TextScreen& s = p.pc.screen;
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
