#pragma once
#include <array>
#include <cstdint>

namespace pc {

// The colour text adapter: pages of 80x25 cells, each a character byte followed by an
// attribute byte, exactly as in video memory. 40-column mode uses the first 40 columns of
// each row of 80 (the frontends show those doubled in width).
class TextScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kPages = 8;
  static constexpr int kPageBytes = kColumns * kRows * 2;

  uint8_t Char(int col, int row, int page = -1) const;
  uint8_t Attr(int col, int row, int page = -1) const;
  // Writes one cell; cells outside 0..79 x 0..24 are ignored.
  void Put(int col, int row, uint8_t ch, uint8_t attr, int page = -1);
  void Clear(uint8_t attr = 0x07, int page = -1);
  // Raw page memory (char, attr interleaved), for block copies.
  uint8_t* Page(int page);
  const uint8_t* Page(int page) const;
  void CopyPage(int from, int to);

  int writePage = 0;    // page that Put/Char/Attr use when page is -1
  int visiblePage = 0;  // page the frontend shows
  int columns = 80;     // 80 or 40
  bool monochrome = false;
  bool blinkEnabled = true;  // attribute bit 7 blinks (true) or selects bright background
  uint8_t border = 0;
  int cursorCol = 0, cursorRow = 0;
  bool cursorVisible = false;
  // The cursor's shape as the video BIOS sets it: the first and last scan line it covers in the
  // 14-line cell (12..13 an underline, 0..13 a block). A first line past the last shows none.
  static constexpr int kCursorUnderlineStart = 12, kCursorBlockStart = 0, kCursorEnd = 13;
  int cursorStart = kCursorUnderlineStart, cursorEnd = kCursorEnd;

  // Bumped on every change of the cells a frontend must show.
  uint64_t version = 0;
  void Touch() { ++version; }
  // The settings above folded into one number: it changes whenever one of them does, so that
  // a frontend notices a moved cursor or a new border without the cells changing.
  uint64_t Settings() const {
    return static_cast<uint64_t>(writePage & 7) | static_cast<uint64_t>(visiblePage & 7) << 3 |
           static_cast<uint64_t>(columns & 0xFF) << 6 | static_cast<uint64_t>(monochrome) << 14 |
           static_cast<uint64_t>(blinkEnabled) << 15 | static_cast<uint64_t>(border) << 16 |
           static_cast<uint64_t>(cursorCol & 0xFF) << 24 |
           static_cast<uint64_t>(cursorRow & 0xFF) << 32 |
           static_cast<uint64_t>(cursorVisible) << 40 |
           static_cast<uint64_t>(cursorStart & 0x1F) << 41 |
           static_cast<uint64_t>(cursorEnd & 0x1F) << 46;
  }

 private:
  std::array<uint8_t, kPageBytes * kPages> memory_{};
};

}  // namespace pc
