#include "editor/dialogs/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "editor/dialogs/page_keeper.h"
#include "editor/dialogs/screen.h"
#include "format/world_format.h"

namespace editor {

namespace {

// Code page 437 frame pieces.
constexpr uint8_t kTopLeft = 218, kTopRight = 191, kBottomLeft = 192, kBottomRight = 217,
                  kHorizontal = 196, kVertical = 179;
constexpr uint8_t kMarkRight = 16, kMarkLeft = 17, kColourCell = 254;
constexpr uint8_t kCutMark = 175;       // the end of a name too long to show whole
constexpr uint8_t kCutStartMark = 174;  // its start, when the part shown is further on
constexpr uint8_t kEnter = 13, kEsc = 27, kBackspace = 8, kSpace = 32;

constexpr uint8_t kBlue = 1;
constexpr uint8_t kTitleAttr = 0x1B;  // light cyan on blue
constexpr uint8_t kMarkAttr = 27;     // the selection arrows of the lists
constexpr int kListRows = 7;          // rows shown above and below the selection
// One less than the 15 rows in view, so a page move keeps one entry visible: at 20 the list shows
// 13 to 27, and PgDn to 34 shows 27 to 41.
constexpr int kPageStep = 14;

constexpr int kSlotWidth = 12;
constexpr int kDescriptionWidth = 30;
constexpr long kFontProgramBytes = static_cast<long>(pc::Font::kProgramBytes);
constexpr size_t kWorldNameOffset = format::kWorldNameAt;
constexpr size_t kBoardTitleOffset = format::kRecordCountSize;  // after the record's byte count

uint8_t On(uint8_t colour, uint8_t background) { return ComposeColour(colour, background); }

// The raised outer box and sunken inner box that every picker draws.
void DrawPickerFrame(Editor &e, int top, int left, int bottom, int right, int innerTop,
                     int innerLeft, int innerBottom, int innerRight) {
  DrawBox(e, top, left, bottom, right, 9, 8, 0, kBlue);
  DrawBox(e, innerTop, innerLeft, innerBottom, innerRight, 0, 8, 9, kBlue);
}

// Right-aligned in width, as the editor's number formats print.
std::string Padded(long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

// The lower bound wins if the bounds cross. Callers still pass max(last, 0) as the upper one, so
// an empty list settles on 0.
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

// Moves a list selection by the list keys; true when the key was one of them.
bool MoveInList(pc::Key k, int &s, int last) {
  if (k.ascii != 0) return false;
  switch (k.scan) {
    case pc::scan::Up: --s; return true;
    case pc::scan::Down: ++s; return true;
    case pc::scan::PgUp: s -= kPageStep; return true;
    case pc::scan::PgDn: s += kPageStep; return true;
    case pc::scan::Home: s = 0; return true;
    case pc::scan::End: s = last; return true;
    default: return false;
  }
}

// Moves a grid cell by the arrows, wrapping at the edges; true when moved.
bool MoveInGrid(pc::Key k, int &col, int &row, int cols, int rows) {
  if (k.ascii != 0) return false;
  switch (k.scan) {
    case pc::scan::Up: row = (row + rows - 1) % rows; return true;
    case pc::scan::Down: row = (row + 1) % rows; return true;
    case pc::scan::Left: col = (col + cols - 1) % cols; return true;
    case pc::scan::Right: col = (col + 1) % cols; return true;
    default: return false;
  }
}

bool IsChoose(pc::Key k) { return IsChar(k, kEnter) || IsChar(k, kSpace); }

bool Inside(const Click &c, int top, int left, int bottom, int right) {
  return c.row >= top && c.row <= bottom && c.col >= left && c.col <= right;
}

// What a click in a list means: the entry on the row clicked (chosen), a
// click outside the picker (Esc), or nothing.
enum class ListClick { None, Chosen, Left };
ListClick ClickInList(const Click &c, int top, int left, int bottom, int right, int midRow, int &s,
                      int last) {
  if (c.button != 1) return ListClick::None;
  if (!Inside(c, top, left, bottom, right)) return ListClick::Left;
  const int k = s + c.row - midRow;
  if (std::abs(c.row - midRow) > kListRows || k < 0 || k > last) return ListClick::None;
  s = k;
  return ListClick::Chosen;
}

// The grid cell clicked, or Esc for a click outside the picker.
enum class GridClick { None, Chosen, Left };
GridClick ClickInGrid(const Click &c, int &col, int &row, int firstRow, int firstCol, int rows,
                      int cols) {
  if (c.button != 1) return GridClick::None;
  const int r = c.row - firstRow, k = c.col - firstCol;
  if (r >= 0 && r < rows && k >= 0 && k < cols) {
    row = r;
    col = k;
    return GridClick::Chosen;
  }
  return Inside(c, 7, 12, 19, 49) ? GridClick::None : GridClick::Left;
}

// The small raised frame around the selected cell of the character and colour
// grids.
void DrawCellFrame(Editor &e, int row, int col) {
  const uint8_t light = On(9, kBlue), corner = On(8, kBlue), dark = On(0, kBlue);
  PutChar(e, row - 1, col - 1, kTopLeft, light);
  PutChar(e, row - 1, col, kHorizontal, light);
  PutChar(e, row, col - 1, kVertical, light);
  PutChar(e, row - 1, col + 1, kTopRight, corner);
  PutChar(e, row + 1, col - 1, kBottomLeft, corner);
  PutChar(e, row, col + 1, kVertical, dark);
  PutChar(e, row + 1, col, kHorizontal, dark);
  PutChar(e, row + 1, col + 1, kBottomRight, dark);
}

// Both grid pickers share these boxes.
constexpr int kGridTop = 7, kGridLeft = 12, kGridBottom = 19, kGridRight = 49;
constexpr int kGridInnerTop = 9, kGridInnerLeft = 14, kGridInnerBottom = 18, kGridInnerRight = 47;
constexpr int kGridFirstRow = 10, kGridFirstCol = 15, kGridRows = 8, kGridCols = 32;

void DrawGridFrame(Editor &e) {
  DrawPickerFrame(e, kGridTop, kGridLeft, kGridBottom, kGridRight, kGridInnerTop, kGridInnerLeft,
                  kGridInnerBottom, kGridInnerRight);
}

// ---- board picker ----

void DrawBoardRow(Editor &e, int row, int k, int mode, bool addRow) {
  constexpr int kCol = 10, kTitleCol = 14, kSizeCol = 49;
  constexpr int kTitleRoom = kSizeCol - kTitleCol - 1;
  if (addRow) {
    PutText(e, row, kCol, "    (Add board)", On(3, kBlue));
    return;
  }
  if (k < 0 || k >= e.boardTotal) return;
  if (mode == 2 && k == 0) {
    PutText(e, row, kCol, "    (No board)", On(3, kBlue));
    return;
  }
  PutText(e, row, kCol, Padded(k, 3) + " ", On(3, kBlue));
  PutText(e, row, kTitleCol, std::string_view(e.boardTitles[k]).substr(0, kTitleRoom),
          On(11, kBlue));
  const int32_t size = std::max<int32_t>(e.boardSizes[k], 0);
  // Rounded as every number the editor shows: half a kilobyte to the even.
  const long rounded = static_cast<long>(std::nearbyint(static_cast<double>(size) / 1024.0));
  const uint8_t colour = size / 1024 > 20 ? 12 : 9;
  PutText(e, row, kSizeCol, Padded(rounded, 2) + "kb", On(colour, kBlue));
}

// ---- file picker ----

struct FileEntry {
  std::string name;  // as it is on disk
  std::string slot;  // as it is shown: 12 characters
  // Empty when the pattern is of a kind without descriptions or the file could not be read; the
  // file is listed all the same.
  std::string description;
};

// A counted string at offset in the file's bytes, at most 30 characters, never
// past the end of what was read.
std::string CountedText(const std::vector<uint8_t> &bytes, size_t offset) {
  if (offset >= bytes.size()) return {};
  const size_t length =
      std::min<size_t>({bytes[offset], kDescriptionWidth, bytes.size() - offset - 1});
  return std::string(bytes.begin() + static_cast<long>(offset) + 1,
                     bytes.begin() + static_cast<long>(offset + 1 + length));
}

std::string FirstLine(const std::vector<uint8_t> &bytes) {
  std::string line;
  for (uint8_t b : bytes) {
    if (b == '\r' || b == '\n' || static_cast<int>(line.size()) == kDescriptionWidth) break;
    line += static_cast<char>(b);
  }
  return line;
}

// Only the bytes the description is taken from are read: a folder of large
// files lists as fast as one of small ones.
std::string DescriptionOf(Editor &e, std::string_view pattern, const std::string &name) {
  const bool world = SameIgnoringCase(pattern, "*.OVV");
  const bool board = SameIgnoringCase(pattern, "*.OVB");
  const bool library = SameIgnoringCase(pattern, "*.OVL");
  if (!world && !board && !library) return {};
  const size_t offset = world ? kWorldNameOffset : board ? kBoardTitleOffset : 0;
  const size_t wanted = offset + (library ? 0 : 1) + kDescriptionWidth;
  std::vector<uint8_t> bytes;
  if (!e.machine.dos.ReadStart(name, wanted, bytes)) return {};
  if (library) return FirstLine(bytes);
  return CountedText(bytes, offset);
}

// Names that come back the same once the caller strips the padding are
// offered: a name ending in a blank could not be opened by the name returned.
bool Offerable(const std::string &name) { return !name.empty() && name.back() != ' '; }

std::vector<FileEntry> ListFiles(Editor &e, std::string_view pattern) {
  const bool fontPrograms = SameIgnoringCase(pattern, "*.COM");
  std::vector<FileEntry> entries;
  for (const std::string &name : e.machine.dos.List(std::string(pattern))) {
    if (!Offerable(name)) continue;
    if (fontPrograms && e.machine.dos.Size(name) != kFontProgramBytes) continue;
    entries.push_back({name, ShownName(name, kSlotWidth), DescriptionOf(e, pattern, name)});
  }
  std::sort(entries.begin(), entries.end(), [](const FileEntry &a, const FileEntry &b) {
    return std::lexicographical_compare(
        a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
        [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
  });
  return entries;
}

// What the picker returns for an entry: the name padded to the slot, or the
// whole of a longer one.
std::string Chosen(const FileEntry &entry) {
  std::string name = entry.name;
  if (name.size() < static_cast<size_t>(kSlotWidth)) name.resize(kSlotWidth, ' ');
  return name;
}

// The first entry whose name begins with the character, as DOS names compare.
int FirstStartingWith(const std::vector<FileEntry> &entries, uint8_t ch) {
  const uint8_t wanted = UpperCase(ch);
  for (size_t i = 0; i < entries.size(); ++i)
    if (UpperCase(static_cast<uint8_t>(entries[i].name[0])) == wanted) return static_cast<int>(i);
  return -1;
}

// ---- text field ----

struct FieldState {
  std::string text;
  int point = 0;
  bool insert = true;
  int view = 0;  // the first character shown, when the text is longer than the field
};

// The field's cells: the text, or of a text longer than the field the part
// around the point, marked where it is cut (unless the point is on that cell).
std::string ShownField(FieldState &f, int maxLength) {
  const int size = static_cast<int>(f.text.size());
  std::string shown = f.text;
  if (size <= maxLength || maxLength < 2) {
    f.view = 0;
  } else {
    f.view = std::clamp(f.view, f.point - (maxLength - 1), f.point);
    shown = f.text.substr(static_cast<size_t>(f.view), static_cast<size_t>(maxLength));
    if (f.view + maxLength < size && f.point != f.view + maxLength - 1) shown.back() = kCutMark;
    if (f.view > 0 && f.point != f.view) shown.front() = static_cast<char>(kCutStartMark);
  }
  shown.resize(std::max(shown.size(), static_cast<size_t>(maxLength)), ' ');
  return shown;
}

bool Allowed(uint8_t c, std::string_view allowed) {
  if (c < 32) return false;
  return allowed.empty() || allowed.find(static_cast<char>(c)) != std::string_view::npos;
}

void TypeInto(FieldState &f, uint8_t c, int maxLength) {
  const int size = static_cast<int>(f.text.size());
  if (f.insert) {
    if (size >= maxLength) return;
    f.text.insert(f.text.begin() + f.point, static_cast<char>(c));
  } else if (f.point < size) {
    f.text[static_cast<size_t>(f.point)] = static_cast<char>(c);
  } else if (size < maxLength) {
    f.text += static_cast<char>(c);
  } else {
    return;
  }
  ++f.point;
}

void EditKey(FieldState &f, pc::Key k, int maxLength) {
  const int size = static_cast<int>(f.text.size());
  if (k.ascii == kBackspace) {
    if (f.point > 0) f.text.erase(static_cast<size_t>(--f.point), 1);
    return;
  }
  if (k.ascii != 0) return;
  switch (k.scan) {
    case pc::scan::Del:
      if (f.point < size) f.text.erase(static_cast<size_t>(f.point), 1);
      break;
    case pc::scan::Home: f.point = 0; break;
    case pc::scan::End: f.point = size; break;
    case pc::scan::Left:
      if (f.point > 0) --f.point;
      break;
    case pc::scan::Right:
      // Not past the field, unless a preset longer than it is walked along.
      if (f.point < size && (f.point < maxLength || size > maxLength)) ++f.point;
      break;
    case pc::scan::Ins: f.insert = !f.insert; break;
    default: break;
  }
}

}  // namespace

std::string ShownName(std::string_view name, int width) {
  std::string shown(name);
  if (width <= 0) return {};
  if (static_cast<int>(shown.size()) > width) {
    shown.resize(static_cast<size_t>(width) - 1);
    shown += static_cast<char>(kCutMark);
  }
  shown.resize(static_cast<size_t>(width), ' ');
  return shown;
}

uint8_t ComposeColour(int foreground, int background) {
  if (foreground > 15) return static_cast<uint8_t>(16 * (background + 8) + (foreground - 16));
  return static_cast<uint8_t>(16 * background + foreground);
}

void SplitColour(uint8_t attr, int &foreground, int &background) {
  background = attr / 16;
  foreground = attr % 16;
  if (background > 7) {
    background -= 8;
    foreground += 16;
  }
}

void DrawBox(Editor &e, int top, int left, int bottom, int right, uint8_t light, uint8_t corner,
             uint8_t dark, uint8_t background) {
  const uint8_t lightAttr = On(light, background), cornerAttr = On(corner, background),
                darkAttr = On(dark, background);
  const int run = right - left - 1;
  PutChar(e, top, left, kTopLeft, lightAttr);
  for (int c = 0; c < run; ++c) PutChar(e, top, left + 1 + c, kHorizontal, lightAttr);
  PutChar(e, top, right, kTopRight, cornerAttr);
  for (int r = top + 1; r < bottom; ++r) {
    PutChar(e, r, left, kVertical, lightAttr);
    for (int c = 0; c < run; ++c) PutChar(e, r, left + 1 + c, ' ', lightAttr);
    PutChar(e, r, right, kVertical, darkAttr);
  }
  PutChar(e, bottom, left, kBottomLeft, cornerAttr);
  for (int c = 0; c < run; ++c) PutChar(e, bottom, left + 1 + c, kHorizontal, darkAttr);
  PutChar(e, bottom, right, kBottomRight, darkAttr);
}

void DrawPlainBox(Editor &e, int top, int left, int bottom, int right, uint8_t attr) {
  const int run = right - left - 1;
  for (int r = top; r <= bottom; ++r) {
    const bool edge = r == top || r == bottom;
    const uint8_t first = r == top ? kTopLeft : r == bottom ? kBottomLeft : kVertical;
    const uint8_t last = r == top ? kTopRight : r == bottom ? kBottomRight : kVertical;
    PutChar(e, r, left, first, attr);
    for (int c = 0; c < run; ++c) PutChar(e, r, left + 1 + c, edge ? kHorizontal : ' ', attr);
    PutChar(e, r, right, last, attr);
  }
}

int CentredColumn(size_t length) {
  // 31 - len/2 taken to the nearest column as the editor turns every number
  // into a screen position: an odd length's half column goes to the even one.
  const double start = 31.0 - static_cast<double>(length) / 2.0;
  return static_cast<int>(std::nearbyint(start));
}

void CentreText(Editor &e, int row, std::string_view text, uint8_t attr) {
  PutText(e, row, CentredColumn(text.size()), text, attr);
}

void MenuEntry(Editor &e, int row, std::string_view key, std::string_view label) {
  constexpr int kCol = 62;
  const uint8_t cap = row % 2 != 0 ? On(0, 7) : On(0, 3);
  const std::string capText = " " + std::string(key) + " ";
  PutText(e, row, kCol, capText, cap);
  PutText(e, row, kCol + static_cast<int>(capText.size()), " " + std::string(label), On(15, kBlue));
}

std::string TextField(Editor &e, int row, int col, int maxLength, std::string_view preset,
                      std::string_view allowed, uint8_t attr) {
  maxLength = std::max(maxLength, 0);
  pc::TextScreen &screen = e.machine.screen;
  const bool cursorWasVisible = screen.cursorVisible;
  const int oldCol = screen.cursorCol, oldRow = screen.cursorRow;
  const int oldStart = screen.cursorStart, oldEnd = screen.cursorEnd;
  // A preset longer than the field is kept whole (and shown a part at a time):
  // Enter must give back the name that was offered, a world file named by a
  // path included, not a shortened one that would be another file.
  FieldState f{std::string(preset), 0, true};
  auto leave = [&](std::string result) {
    screen.cursorVisible = cursorWasVisible;
    screen.cursorCol = oldCol;
    screen.cursorRow = oldRow;
    screen.cursorStart = oldStart;
    screen.cursorEnd = oldEnd;
    return result;
  };
  for (;;) {
    PutText(e, row, col, ShownField(f, maxLength), attr);
    screen.cursorCol = std::min(col - 1 + f.point - f.view, pc::TextScreen::kColumns - 1);
    screen.cursorRow = row - 1;
    screen.cursorVisible = true;
    // An underline while typing inserts, a block while it overwrites.
    screen.cursorStart =
        f.insert ? pc::TextScreen::kCursorUnderlineStart : pc::TextScreen::kCursorBlockStart;
    screen.cursorEnd = pc::TextScreen::kCursorEnd;
    const pc::Key k = WaitForKey(e);
    if (IsChar(k, kEnter)) return leave(f.text);
    if (IsChar(k, kEsc)) return leave(std::string(1, static_cast<char>(kEsc)));
    if (IsScan(k, pc::scan::Paste)) {
      // Typed as far as the field takes it.
      for (const char c : e.input.pastedText)
        if (Allowed(static_cast<uint8_t>(c), allowed))
          TypeInto(f, static_cast<uint8_t>(c), maxLength);
    } else if (k.ascii >= 32 && Allowed(k.ascii, allowed)) {
      TypeInto(f, k.ascii, maxLength);
    } else {
      EditKey(f, k, maxLength);
    }
  }
}

std::string NameWithExtension(std::string_view name, std::string_view extension) {
  std::string out(name);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // A name ending in a dot has no extension either, as DOS reads it.
  if (!out.empty() && out.back() == '.') out.pop_back();
  const size_t folder = out.find_last_of("/\\");
  const size_t base = folder == std::string::npos ? 0 : folder + 1;
  if (out.size() == base || out.find('.', base) != std::string::npos) return out;
  const bool small = std::any_of(out.begin() + long(base), out.end(),
                                 [](char c) { return c >= 'a' && c <= 'z'; }) &&
                     std::none_of(out.begin() + long(base), out.end(),
                                  [](char c) { return c >= 'A' && c <= 'Z'; });
  for (const char c : extension) out += small && c >= 'A' && c <= 'Z' ? char(c + 32) : c;
  return out;
}

std::string AskFileName(Editor &e, std::string_view title, std::string_view preset,
                        std::string_view extension) {
  DrawBox(e, 10, 21, 15, 40, 9, 8, 0, kBlue);
  DrawBox(e, 12, 23, 14, 38, 0, 8, 9, kBlue);
  CentreText(e, 11, title, On(15, kBlue));
  const std::string typed =
      TextField(e, 13, 25, kSlotWidth, preset, kFileNameCharacters, kTitleAttr);
  if (typed == std::string(1, char(kEsc))) return {};
  // The name offered, when it is a file that is there, is saved over as it is
  // (a world opened from a file named without an extension goes back there).
  if (typed == preset && !typed.empty() && e.machine.dos.Exists(typed)) return typed;
  return NameWithExtension(typed, extension);
}

std::string PromptFileName(Editor &e, std::string_view defaultName, std::string_view extension) {
  return AskFileName(e, "Type filename:", defaultName, extension);
}

void ErrorBox(Editor &e, std::string_view message, std::string_view advice) {
  DrawBox(e, 11, 7, 15, 54, 12, 6, 0, 4);
  CentreText(e, 12, "ERROR:", On(12, 4));
  CentreText(e, 13, message, On(14, 4));
  CentreText(e, 14, advice, On(12, 4));
  WaitForKey(e);
}

char AskYesNo(Editor &e) {
  WorkPageKeeper keep(e);
  DrawBox(e, 12, 15, 14, 46, 9, 8, 0, kBlue);
  CentreText(e, 13, "Are you sure? (Y/N)", kTitleAttr);
  for (;;) {
    const pc::Key k = WaitForKey(e);
    if (const auto click = TakeClick(e, k)) {
      // The Y and the N of "(Y/N)"; a click outside the box is No.
      if (click->row == 13 && click->col == 37) return 'Y';
      if ((click->row == 13 && click->col == 39) || !Inside(*click, 12, 15, 14, 46)) return 'N';
      continue;
    }
    if (k.ascii == 0) continue;
    const uint8_t c = UpperCase(k.ascii);
    if (c == 'Y' || c == kSpace || c == kEnter) return 'Y';
    if (c == 'N' || c == kEsc) return 'N';
  }
}

bool AskYesNoBox(Editor &e, const std::string &question) {
  const int width = static_cast<int>(question.size()) + 4;
  const int left = std::max(1, std::min(31 - width / 2, 80 - width));
  CopyPage(e, kWorkPage, kSavedPage);
  DrawBox(e, 11, left, 13, left + width, 9, 8, 0, 1);
  PutText(e, 12, left + 2, question, 0x1E);
  bool yes = false;
  for (;;) {
    const pc::Key k = WaitForKey(e);
    if (auto click = TakeClick(e, k)) {
      // The Y and the N of "(Y/N)".
      const int y = left + 2 + static_cast<int>(question.size()) - 4;
      if (click->row == 12 && (click->col == y || click->col == y + 2)) {
        yes = click->col == y;
        break;
      }
      continue;
    }
    const uint8_t c = UpperCase(k.ascii);
    if (c == 'Y' || c == 'N' || c == 27) {
      yes = c == 'Y';
      break;
    }
  }
  CopyPage(e, kSavedPage, kWorkPage);
  return yes;
}

int BoardPicker(Editor &e, int start, int mode) {
  WorkPageKeeper keep(e);
  const bool offerAdd = mode == 1 && e.boardTotal < kMaxBoards;
  const int last = offerAdd ? e.boardTotal : e.boardTotal - 1;
  constexpr int kInnerTop = 5, kInnerLeft = 8, kInnerBottom = 21, kInnerRight = 54, kMidRow = 13;
  DrawPickerFrame(e, 3, 6, 22, 56, kInnerTop, kInnerLeft, kInnerBottom, kInnerRight);
  CentreText(e, 4, "Select a board:", kTitleAttr);
  PutChar(e, kMidRow, 7, kMarkRight, kMarkAttr);
  PutChar(e, kMidRow, 55, kMarkLeft, kMarkAttr);
  int s = Clamp(start, 0, std::max(last, 0));
  for (;;) {
    DrawBox(e, kInnerTop, kInnerLeft, kInnerBottom, kInnerRight, 0, 8, 9, kBlue);
    for (int i = -kListRows; i <= kListRows; ++i) {
      const int k = s + i;
      DrawBoardRow(e, kMidRow + i, k, mode, offerAdd && k == e.boardTotal);
    }
    const pc::Key key = WaitForKey(e);
    if (const auto click = TakeClick(e, key)) {
      const ListClick c = ClickInList(*click, 3, 6, 22, 56, kMidRow, s, last);
      if (c == ListClick::Left) return -1;
      if (c == ListClick::Chosen) return offerAdd && s == e.boardTotal ? -2 : s;
      continue;
    }
    if (IsChar(key, kEsc)) return -1;
    if (IsChoose(key)) return offerAdd && s == e.boardTotal ? -2 : s;
    if (MoveInList(key, s, e.boardTotal)) s = Clamp(s, 0, std::max(last, 0));
  }
}

std::string FilePicker(Editor &e, std::string_view pattern) {
  WorkPageKeeper keep(e);
  const std::vector<FileEntry> entries = ListFiles(e, pattern);
  const int count = static_cast<int>(entries.size());
  constexpr int kInnerTop = 5, kInnerLeft = 8, kInnerBottom = 21, kInnerRight = 53, kMidRow = 13,
                kCol = 10;
  DrawPickerFrame(e, 3, 6, 22, 55, kInnerTop, kInnerLeft, kInnerBottom, kInnerRight);
  CentreText(e, 4, "Select A File:", kTitleAttr);
  PutChar(e, kMidRow, 7, kMarkRight, kMarkAttr);
  PutChar(e, kMidRow, 54, kMarkLeft, kMarkAttr);
  int s = 0;
  for (;;) {
    DrawBox(e, kInnerTop, kInnerLeft, kInnerBottom, kInnerRight, 0, 8, 9, kBlue);
    for (int i = -kListRows; i <= kListRows; ++i) {
      const int k = s + i;
      if (k < 0 || k >= count) continue;
      PutText(e, kMidRow + i, kCol, entries[k].slot, On(11, kBlue));
      PutText(e, kMidRow + i, kCol + kSlotWidth + 1, entries[k].description, On(3, kBlue));
    }
    const pc::Key key = WaitForKey(e);
    if (const auto click = TakeClick(e, key)) {
      const ListClick c = ClickInList(*click, 3, 6, 22, 55, kMidRow, s, count - 1);
      if (c == ListClick::Left) return {};
      if (c == ListClick::Chosen) return Chosen(entries[s]);
      continue;
    }
    if (IsChar(key, kEsc)) return {};
    if (IsChar(key, kEnter)) return count == 0 ? std::string() : Chosen(entries[s]);
    if (key.ascii >= '!' && key.ascii <= '~') {
      const int found = FirstStartingWith(entries, key.ascii);
      if (found >= 0) s = found;
    } else {
      MoveInList(key, s, count - 1);
    }
    s = Clamp(s, 0, std::max(count - 1, 0));
  }
}

std::optional<uint8_t> PickCharacter(Editor &e, uint8_t start) {
  WorkPageKeeper keep(e);
  DrawGridFrame(e);
  PutText(e, 8, 14, "Select a character:", kTitleAttr);
  int col = start % kGridCols, row = start / kGridCols;
  for (;;) {
    const int code = row * kGridCols + col;
    PutText(e, 8, 45, Padded(code, 3), On(9, kBlue));
    DrawBox(e, kGridInnerTop, kGridInnerLeft, kGridInnerBottom, kGridInnerRight, 0, 8, 9, kBlue);
    for (int r = 0; r < kGridRows; ++r)
      for (int c = 0; c < kGridCols; ++c)
        PutChar(e, kGridFirstRow + r, kGridFirstCol + c, static_cast<uint8_t>(r * kGridCols + c),
                11);
    DrawCellFrame(e, kGridFirstRow + row, kGridFirstCol + col);
    const pc::Key key = WaitForKey(e);
    if (const auto click = TakeClick(e, key)) {
      const GridClick c =
          ClickInGrid(*click, col, row, kGridFirstRow, kGridFirstCol, kGridRows, kGridCols);
      if (c == GridClick::Left) return std::nullopt;
      if (c == GridClick::Chosen) return static_cast<uint8_t>(row * kGridCols + col);
      continue;
    }
    if (MoveInGrid(key, col, row, kGridCols, kGridRows)) continue;
    if (key.ascii == 0) {
      if (key.scan == pc::scan::Home)
        col = row = 0;
      else if (key.scan == pc::scan::End)
        col = kGridCols - 1, row = kGridRows - 1;
      continue;
    }
    if (IsChar(key, kEsc)) return std::nullopt;
    if (IsChoose(key)) return static_cast<uint8_t>(code);
    col = key.ascii % kGridCols;
    row = key.ascii / kGridCols;
  }
}

uint8_t CharacterPicker(Editor &e, uint8_t start) {
  return PickCharacter(e, start).value_or(start);
}

uint8_t ColourPicker(Editor &e, uint8_t start) {
  WorkPageKeeper keep(e);
  DrawGridFrame(e);
  CentreText(e, 8, "Select a color:", kTitleAttr);
  int f = 0, b = 0;
  SplitColour(start, f, b);
  for (;;) {
    DrawBox(e, kGridInnerTop, kGridInnerLeft, kGridInnerBottom, kGridInnerRight, 0, 8, 9, kBlue);
    for (int r = 0; r < kGridRows; ++r)
      for (int c = 0; c < kGridCols; ++c)
        PutChar(e, kGridFirstRow + r, kGridFirstCol + c, kColourCell, ComposeColour(c, r));
    DrawCellFrame(e, kGridFirstRow + b, kGridFirstCol + f);
    const pc::Key key = WaitForKey(e);
    if (const auto click = TakeClick(e, key)) {
      const GridClick c =
          ClickInGrid(*click, f, b, kGridFirstRow, kGridFirstCol, kGridRows, kGridCols);
      if (c == GridClick::Left) return start;
      if (c == GridClick::Chosen) return ComposeColour(f, b);
      continue;
    }
    if (MoveInGrid(key, f, b, kGridCols, kGridRows)) continue;
    if (IsScan(key, pc::scan::Home)) {
      f = b = 0;
    } else if (IsScan(key, pc::scan::End)) {
      f = kGridCols - 1;
      b = kGridRows - 1;
    } else if (IsChar(key, kEsc)) {
      return start;
    } else if (IsChoose(key)) {
      return ComposeColour(f, b);
    }
  }
}

}  // namespace editor
