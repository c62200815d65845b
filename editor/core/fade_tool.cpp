// The Fade tool: fills a marked rectangle, or a region found by the flood fill,
// with a speckle of the current pattern or with a picture of wall shades from
// FADES.DAT stretched over the area.
#include "editor/core/fade_tool.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/element_ids.h"
#include "editor/core/board_view.h"
#include "editor/core/editing.h"
#include "editor/core/main_loop.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/state/text_lines.h"

namespace editor {

namespace {

const char kFadesFile[] = "FADES.DAT";
const char kSpeckleName[] = "Speckle";
constexpr int kMaxDensity = 64;
constexpr int kMaxFactor = 9;
constexpr int kFirstFade = 1;  // selected when the tool opens
constexpr int kJumpRows = 5;
constexpr int kJumpColumns = 10;
constexpr int kFractionSteps = 1 << 15;  // resolution of a random fraction

// Screen layout.
constexpr uint8_t kSidebar = 0x1F;
constexpr uint8_t kDialogText = 0x1B;
constexpr uint8_t kDialogValue = 0x1F;
constexpr uint8_t kNoteColour = 0x1E;
constexpr uint8_t kCornerMark = 0x0F;
constexpr uint8_t kSpeckleRows = 0x09;
constexpr uint8_t kUpperLeft = 218;
constexpr uint8_t kLowerRight = 217;
constexpr int kPreviewRow = 8;
constexpr int kPreviewColumn = 38;

// Shade characters of a picture.
constexpr uint8_t kFull = 219, kDark = 178, kMedium = 177, kLight = 176;

// A cell of the board, 1-based.
struct Cell {
  int x = 0;
  int y = 0;
};

struct Area {
  int left = 1;
  int top = 1;
  int width = 0;
  int height = 0;
};

// The cells a fade may change: all of the area, or only those of a region.
struct Mask {
  bool whole = true;
  std::vector<bool> cells = std::vector<bool>(kCells, false);
  bool Allows(int x, int y) const { return whole || cells[static_cast<size_t>(CellIndex(x, y))]; }
};

std::string FitTo(std::string s, size_t length) {
  s.resize(length, ' ');
  return s;
}

bool AllBlank(const std::vector<std::string> &lines, size_t from) {
  return std::all_of(lines.begin() + static_cast<long>(from), lines.end(),
                     [](const std::string &l) { return l.empty(); });
}

FadePattern SpecklePattern() {
  FadePattern p;
  p.name = kSpeckleName;
  for (int r = 0; r < kFadeSize; ++r) {
    // Rows 1, 3, ... and 2, 4, ... as the dialog counts them.
    p.rows[static_cast<size_t>(r)] =
        r % 2 == 0 ? std::string("   \xB2   \xB2  ") : std::string(" \xB2   \xB2   \xB2");
  }
  return p;
}

// What a picture character puts on the board; false for a character that
// means nothing (the cell is left alone).
bool ShadeTile(uint8_t ch, uint8_t colour, uint8_t &element, uint8_t &attr) {
  switch (ch) {
    case kFull: element = common::kSolid; break;
    case kDark: element = common::kNormal; break;
    case kMedium: element = common::kBreakable; break;
    case kLight: element = common::kWater; break;
    case ' ':
      // A solid wall in the background's colour on black: it looks like the
      // background it stands on.
      element = common::kSolid;
      attr = static_cast<uint8_t>((colour >> 4) & 0x07);
      return true;
    default: return false;
  }
  attr = colour;
  return true;
}

// Picture column (or row) 1..10 of area position 1..size: the area is cut into
// ten equal bands, so a 10-cell area shows every column once.
int Band(int position, int size) {
  return std::clamp((position * kFadeSize + size - 1) / size, 1, kFadeSize);
}

// A random offset of at most factor cells either way.
int Jitter(Editor &e, int factor) {
  const double fraction =
      e.machine.random.Next(kFractionSteps) / static_cast<double>(kFractionSteps);
  const int offset = static_cast<int>(std::nearbyint(fraction * factor));
  return e.machine.random.Next(2) == 0 ? offset : -offset;
}

void Speckle(Editor &e, const Area &a, const Mask &mask, int density) {
  const int x0 = e.editing.cursorX, y0 = e.editing.cursorY;
  const bool drawMode = e.editing.drawMode;
  e.editing.drawMode = true;
  for (int x = a.left; x < a.left + a.width; ++x) {
    for (int y = a.top; y < a.top + a.height; ++y) {
      if (!mask.Allows(x, y) || density <= e.machine.random.Next(kMaxDensity)) continue;
      e.editing.cursorX = x;
      e.editing.cursorY = y;
      PlotAtCursor(e);
    }
  }
  e.editing.cursorX = x0;
  e.editing.cursorY = y0;
  e.editing.drawMode = drawMode;
}

void Picture(Editor &e, const Area &a, const Mask &mask, const FadePattern &p, int factor) {
  for (int i = 1; i <= a.width; ++i) {
    for (int j = 1; j <= a.height; ++j) {
      const int x = a.left + i - 1, y = a.top + j - 1;
      if (!mask.Allows(x, y)) continue;
      const int si = std::clamp(i + Jitter(e, factor), 1, a.width);
      const int sj = std::clamp(j + Jitter(e, factor), 1, a.height);
      const uint8_t ch = static_cast<uint8_t>(p.rows[static_cast<size_t>(Band(sj, a.height) - 1)]
                                                    [static_cast<size_t>(Band(si, a.width) - 1)]);
      uint8_t element = 0, attr = 0;
      const int cell = CellIndex(x, y);
      if (!ShadeTile(ch, e.editing.currentColour, element, attr) || HoldsPlayer(e.board, cell))
        continue;
      RemoveStatAt(e, cell);
      e.board.elementMap[static_cast<size_t>(cell)] = element;
      e.board.colourMap[static_cast<size_t>(cell)] = attr;
    }
  }
}

// ---- Marking the rectangle -------------------------------------------------

void ToolSidebar(Editor &e, bool secondCorner) {
  for (int row = 5; row <= 21; ++row) PutText(e, row, 61, std::string(20, ' '), kSidebar);
  PutText(e, 6, 62, "Fade tool", kSidebar);
  if (secondCorner) {
    PutText(e, 8, 63, "Select size and ", kSidebar);
    PutText(e, 9, 63, "press [ENTER].  ", kSidebar);
    PutText(e, 10, 63, std::string(16, ' '), kSidebar);
  } else {
    PutText(e, 8, 63, "Select upperleft", kSidebar);
    PutText(e, 9, 63, "corner and press", kSidebar);
    PutText(e, 10, 63, "[ENTER].", kSidebar);
  }
}

long BlinkPhase(const Editor &e) { return static_cast<long>(std::floor(SecondsOfDay(e) * 4.0)); }

// Shows the marking screen with a blinking cursor until a key comes; a closed
// window counts as Esc.
pc::Key MarkingKey(Editor &e, bool secondCorner, const std::optional<Cell> &first) {
  for (;;) {
    DrawCell(e, e.editing.cursorX, e.editing.cursorY);
    ToolSidebar(e, secondCorner);
    if (first) PutChar(e, first->y, first->x, kUpperLeft, kCornerMark);
    DrawCursor(e);
    ShowWorkPage(e);
    const long phase = BlinkPhase(e);
    while (!e.machine.keyboard.Available() && BlinkPhase(e) == phase && !e.machine.quitRequested)
      e.machine.Idle();
    if (e.machine.quitRequested) return pc::Key{27, 0};
    if (auto k = ReadKeyNoWait(e)) return *k;
  }
}

// Moves the cursor by one key; false when the key is no move.
bool MoveMarker(Editor &e, pc::Key k, Cell least) {
  int x = e.editing.cursorX, y = e.editing.cursorY;
  if (k.ascii != 0) return false;
  switch (k.scan) {
    case pc::scan::Up: --y; break;
    case pc::scan::Down: ++y; break;
    case pc::scan::Left: --x; break;
    case pc::scan::Right: ++x; break;
    case scan::AltUp: y -= kJumpRows; break;
    case scan::AltDown: y += kJumpRows; break;
    case scan::AltLeft: x -= kJumpColumns; break;
    case scan::AltRight: x += kJumpColumns; break;
    case pc::scan::Home:
      x = 1;
      y = 1;
      break;
    case pc::scan::End:
      x = kBoardWidth;
      y = kBoardHeight;
      break;
    default: return false;
  }
  DrawCell(e, e.editing.cursorX, e.editing.cursorY);  // takes the cursor off its old cell
  e.editing.cursorX = std::clamp(x, least.x, kBoardWidth);
  e.editing.cursorY = std::clamp(y, least.y, kBoardHeight);
  return true;
}

// One corner: the cursor's cell when Enter or Space is pressed; empty on Esc.
std::optional<Cell> PickCorner(Editor &e, const std::optional<Cell> &first) {
  const Cell least = first ? *first : Cell{1, 1};
  for (;;) {
    const pc::Key k = MarkingKey(e, first.has_value(), first);
    if (const auto click = TakeClick(e, k)) {
      // A cell clicked is the cursor moved there and Enter; the second
      // corner cannot go above or left of the first, as with the keys.
      if (click->button == 1 && click->col >= least.x && click->col <= kBoardWidth &&
          click->row >= least.y && click->row <= kBoardHeight) {
        DrawCell(e, e.editing.cursorX, e.editing.cursorY);
        e.editing.cursorX = click->col;
        e.editing.cursorY = click->row;
        return Cell{e.editing.cursorX, e.editing.cursorY};
      }
      continue;
    }
    if (IsChar(k, 27)) return std::nullopt;
    if (IsChar(k, 13) || IsChar(k, ' ')) return Cell{e.editing.cursorX, e.editing.cursorY};
    MoveMarker(e, k, least);
  }
}

std::optional<Area> MarkRectangle(Editor &e) {
  const auto first = PickCorner(e, std::nullopt);
  if (!first) return std::nullopt;
  const auto second = PickCorner(e, first);
  if (!second) return std::nullopt;
  DrawCell(e, second->x, second->y);
  ToolSidebar(e, true);
  PutChar(e, first->y, first->x, kUpperLeft, kCornerMark);
  PutChar(e, second->y, second->x, kLowerRight, kCornerMark);
  return Area{first->x, first->y, second->x - first->x + 1, second->y - first->y + 1};
}

// ---- The dialog
// --------------------------------------------------------------

void DrawDialog(Editor &e, bool rectangle) {
  DrawBox(e, 6, 11, 19, 50, 9, 8, 0, 1);
  DrawBox(e, 7, 37, 18, 48, 0, 8, 9, 1);
  DrawBox(e, 16, 13, 18, 34, 0, 8, 9, 1);
  DrawBox(e, 13, 27, 15, 34, 0, 8, 9, 1);
  PutText(e, 8, 13, "[\x18] and [\x19] to select", kDialogText);
  PutText(e, 9, 13, "randomization factor.", kDialogText);
  PutText(e, 10, 13, "[\x1B] and [\x1A] to select", kDialogText);
  PutText(e, 11, 13, "a pattern.", kDialogText);
  if (rectangle) PutText(e, 8, 70, "fade", kSidebar);
}

std::string ValueText(int v) {
  std::string s = std::to_string(v);
  return std::string(s.size() < 3 ? 3 - s.size() : 0, ' ') + s;
}

void DrawChoice(Editor &e, const FadePattern &p, bool speckle, int v) {
  PutText(e, 14, 13, speckle ? "Density:     " : "Rand. factor:", kDialogText);
  PutText(e, 14, 30, ValueText(v), kDialogValue);
  PutText(e, 17, 14, FitTo(p.name, kFadeNameLength), kDialogValue);
  const uint8_t attr = speckle ? kSpeckleRows : e.editing.currentColour;
  for (int r = 0; r < kFadeSize; ++r)
    PutText(e, kPreviewRow + r, kPreviewColumn, p.rows[static_cast<size_t>(r)], attr);
}

// The key a click in the dialog stands for: an arrow shown in the help
// text is that arrow, the picture or its name takes the choice, a click
// outside the dialog leaves; none elsewhere.
pc::Key DialogClickKey(const Click &c) {
  auto in = [&c](int top, int left, int bottom, int right) {
    return c.row >= top && c.row <= bottom && c.col >= left && c.col <= right;
  };
  if (c.button != 1) return {};
  if (!in(6, 11, 19, 50)) return {27, 0};
  if (in(8, 13, 8, 15)) return {0, pc::scan::Up};
  if (in(8, 21, 8, 23)) return {0, pc::scan::Down};
  if (in(10, 13, 10, 15)) return {0, pc::scan::Left};
  if (in(10, 21, 10, 23)) return {0, pc::scan::Right};
  if (in(7, 37, 18, 48) || in(16, 13, 18, 34)) return {13, 0};
  return {};
}

struct Choice {
  int pattern = 0;
  int value = 0;
};

int MaxValue(int pattern) { return pattern == 0 ? kMaxDensity : kMaxFactor; }

// The pattern and value chosen, or empty on Esc.
std::optional<Choice> ChooseFade(Editor &e, const std::vector<FadePattern> &patterns,
                                 FadesNote note, bool rectangle) {
  DrawDialog(e, rectangle);
  const std::string noteText = FadesNoteText(note);
  if (!noteText.empty()) PutText(e, 12, 13, noteText, kNoteColour);
  const int last = static_cast<int>(patterns.size()) - 1;
  Choice c{std::min(kFirstFade, last), 0};
  for (;;) {
    DrawChoice(e, patterns[static_cast<size_t>(c.pattern)], c.pattern == 0, c.value);
    pc::Key k = WaitForKeyOrWheel(e);
    if (IsPointerKey(k)) {
      // The wheel steps the value as Up and Down do.
      int wheel = 0;
      const auto click = TakeClick(e, k, wheel);
      c.value = std::clamp(c.value - wheel, 0, MaxValue(c.pattern));
      k = click ? DialogClickKey(*click) : pc::Key{};
    }
    if (IsChar(k, 27)) return std::nullopt;
    if (IsChar(k, 13) || IsChar(k, ' ')) return c;
    if (IsScan(k, pc::scan::Left))
      c.pattern = std::max(c.pattern - 1, 0);
    else if (IsScan(k, pc::scan::Right))
      c.pattern = std::min(c.pattern + 1, last);
    else if (IsScan(k, pc::scan::Up))
      ++c.value;
    else if (IsScan(k, pc::scan::Down))
      --c.value;
    // A value chosen for the speckle may be out of reach of the pictures.
    c.value = std::clamp(c.value, 0, MaxValue(c.pattern));
  }
}

void RunFade(Editor &e, const Area &area, const Mask &mask) {
  FadesNote note = FadesNote::None;
  const std::vector<FadePattern> patterns = ReadFadePatterns(e, note);
  const auto choice = ChooseFade(e, patterns, note, mask.whole);
  if (choice) {
    if (choice->pattern == 0)
      Speckle(e, area, mask, choice->value);
    else
      Picture(e, area, mask, patterns[static_cast<size_t>(choice->pattern)], choice->value);
  }
  DrawBoardView(e);
}

}  // namespace

FadesNote ParseFades(const std::vector<uint8_t> &bytes, std::vector<FadePattern> &out) {
  const std::vector<std::string> lines = SplitTextLines(bytes, true);
  size_t i = 0;
  while (i < lines.size()) {
    if (!lines[i].empty() && lines[i][0] == '*') {
      ++i;
      continue;
    }
    if (lines.size() - i < static_cast<size_t>(kFadeSize) + 1)
      return AllBlank(lines, i) ? FadesNote::None : FadesNote::Cut;
    if (out.size() >= static_cast<size_t>(kMaxFades)) return FadesNote::TooMany;
    FadePattern p;
    p.name = lines[i].substr(0, kFadeNameLength);
    for (int r = 0; r < kFadeSize; ++r)
      p.rows[static_cast<size_t>(r)] = FitTo(lines[i + 1 + static_cast<size_t>(r)], kFadeSize);
    out.push_back(std::move(p));
    i += kFadeSize + 1;
  }
  return FadesNote::None;
}

std::vector<FadePattern> ReadFadePatterns(Editor &e, FadesNote &note) {
  std::vector<FadePattern> patterns{SpecklePattern()};
  pc::Dos &dos = e.machine.dos;
  std::string path = dos.Find(kFadesFile);
  if (path.empty() && !e.session.dataDir.empty())
    path = dos.Find(e.session.dataDir + "/" + kFadesFile);
  if (path.empty()) {
    note = FadesNote::Missing;
    return patterns;
  }
  std::vector<uint8_t> bytes;
  if (!dos.ReadFile(path, bytes)) {
    note = FadesNote::Unreadable;
    return patterns;
  }
  std::vector<FadePattern> read;
  note = ParseFades(bytes, read);
  if (read.empty() && note == FadesNote::None) note = FadesNote::Empty;
  patterns.insert(patterns.end(), read.begin(), read.end());
  return patterns;
}

std::string FadesNoteText(FadesNote note) {
  switch (note) {
    case FadesNote::None: break;
    case FadesNote::Missing: return "FADES.DAT not found.";
    case FadesNote::Unreadable: return "FADES.DAT unreadable.";
    case FadesNote::Empty: return "FADES.DAT has no fade.";
    case FadesNote::Cut: return "Last fade is cut off.";
    case FadesNote::TooMany: return "Only 999 fades read.";
  }
  return {};
}

void FadeTool(Editor &e) {
  const int x0 = e.editing.cursorX, y0 = e.editing.cursorY;
  const std::optional<Area> area = MarkRectangle(e);
  if (area)
    RunFade(e, *area, Mask{});
  else
    DrawBoardView(e);
  e.editing.cursorX = x0;
  e.editing.cursorY = y0;
}

void FadeCells(Editor &e, const std::vector<std::pair<int, int>> &cells) {
  Mask mask;
  mask.whole = false;
  int left = kBoardWidth + 1, top = kBoardHeight + 1, right = 0, bottom = 0;
  for (const auto &[x, y] : cells) {
    if (x < 1 || x > kBoardWidth || y < 1 || y > kBoardHeight) continue;
    mask.cells[static_cast<size_t>(CellIndex(x, y))] = true;
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
  if (right == 0) return;
  RunFade(e, Area{left, top, right - left + 1, bottom - top + 1}, mask);
}

}  // namespace editor
