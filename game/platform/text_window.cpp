/*
 * Shows framed text windows over the screen and lets the player read, edit, print, load and save
 * their lines. SetWindowArea comes first, since drawing takes its position, size and border
 * strings from the shared p.windows. A window is filled, then opened, run and closed with the same
 * area, as ShowHelpFile does; opening saves the screen underneath and closing puts it back. Lines
 * count from 1, and the current one stays on the middle row while the text scrolls. Text too long
 * to show waits in hidden, and lines beyond the table in linesPast, so that saving can write both
 * back.
 */
#include "game/platform/text_window.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "game/platform/input.h"
#include "game/platform/platform.h"
#include "game/platform/video.h"
#include "pc/printer.h"

namespace game {

namespace {

constexpr uint8_t kFrameColour = 0x0F;
constexpr uint8_t kTitleColour = 0x1E;
constexpr uint8_t kTextColour = 0x1E;
constexpr uint8_t kBrightColour = 0x1F;
constexpr uint8_t kLinkArrowColour = 0x1D;
constexpr uint8_t kPointerColour = 0x1C;
constexpr uint8_t kHintColour = 0x1A;
constexpr uint8_t kCursorColour = 0x70;
constexpr int kOpenStepMs = 25;
constexpr int kCloseStepMs = 18;
constexpr int kJoystickScrollMs = 35;
constexpr uint8_t kCtrlY = 25;

char Cp(int code) { return static_cast<char>(static_cast<uint8_t>(code)); }

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string Framed(const std::string& text) { return Cp(174) + text + Cp(175); }

bool ValidLine(const TextWindow& window, int a) {
  return a >= 1 && a <= window.lineCount && a <= static_cast<int>(window.lines.size());
}

// Gives a reference into the window, or to a static empty string for a number out of range. It
// dangles once the lines are changed, so a caller that edits or clears must copy first.
const std::string& Line(const TextWindow& window, int a) {
  static const std::string empty;
  return ValidLine(window, a) ? window.lines[static_cast<size_t>(a - 1)] : empty;
}

// Text inside the frame: anything that would run over the right edge of the frame is cut, so
// a long line never writes outside the part of the screen the window saved.
void WriteInside(Platform& p, int column, int row, uint8_t colour, const std::string& text) {
  // The inner area is w - 5 columns wide: with x = 5 and w = 50 it runs from column 7 to 51. Text
  // that starts left of it loses its first characters, so what remains keeps its place on the
  // screen.
  const WindowState& ws = p.windows;
  const int left = ws.x + 2;
  const int right = ws.x + ws.w - 4;  // last column of the inner area
  std::string shown = text;
  if (column < left) {
    const size_t skip = static_cast<size_t>(left - column);
    shown = skip < shown.size() ? shown.substr(skip) : std::string();
    column = left;
  }
  const int room = right - column + 1;
  if (room <= 0) return;
  if (static_cast<int>(shown.size()) > room) shown.resize(static_cast<size_t>(room));
  if (!shown.empty())
    WriteAt(p, static_cast<int16_t>(column), static_cast<int16_t>(row), colour, shown);
}

int LineRow(const Platform& p, const TextWindow& window, int a) {
  const WindowState& ws = p.windows;
  return a + ws.y + ws.h / 2 - window.current + 1;
}

// The text after the first ";" of a "!" or ":" line, or the whole line when it has none.
std::string AfterSemicolon(const std::string& line) {
  const size_t semi = line.find(';');
  return semi == std::string::npos ? line : line.substr(semi + 1);
}

// Compares just the first characters, without regard to case, so the label "ab" also matches the
// line ":ABC;Text". The size check keeps a shorter line from matching.
bool StartsWithLabel(const std::string& line, const std::string& label) {
  if (line.empty() || line[0] != ':' || line.size() < label.size() + 1) return false;
  return Upper(line.substr(1, label.size())) == Upper(label);
}

void DrawMarkedLine(Platform& p, int row, const std::string& line) {
  const WindowState& ws = p.windows;
  if (line.empty()) return;
  switch (line[0]) {
    case '!':
      WriteInside(p, ws.x + 6, row, kLinkArrowColour, std::string(1, Cp(16)));
      WriteInside(p, ws.x + 9, row, kBrightColour, AfterSemicolon(line));
      return;
    case ':': WriteInside(p, ws.x + 4, row, kBrightColour, AfterSemicolon(line)); return;
    // Centred on the full window width: 10 characters in a window of 50 start 20 columns from its
    // left edge. The "$" is removed before the length is taken.
    case '$': {
      const std::string text = line.substr(1);
      WriteInside(p, ws.x + (ws.w - static_cast<int>(text.size())) / 2, row, kBrightColour, text);
      return;
    }
    default: WriteInside(p, ws.x + 4, row, kTextColour, line);
  }
}

// Writes over the title, so it has to run after DrawWindowLines, which puts the plain title back.
// That is also how the hint goes away when the player moves off the link.
void ShowLinkHint(Platform& p, const TextWindow& window, bool selectMode) {
  const std::string& line = Line(window, window.current);
  if (line.empty() || line[0] != '!') return;
  DrawWindowTitle(p,
                  Framed(selectMode ? "Press ENTER To Select This" : "Press ENTER For More Info"));
}

// Help files named by links come from the resource file or the current directory, never from
// a path the text spells out.
bool SafeLinkedName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

// A text file's lines, each whole (AddWholeLine), so that the file is written back as it was
// read wherever it was not edited.
void ReadPlainLines(Platform& p, const std::string& name, TextWindow& window) {
  std::vector<uint8_t> bytes;
  if (!p.pc.dos.ReadFile(name, bytes)) return;
  size_t start = 0;
  // Lines end at LF, and one CR before it is dropped. A last line without a break still counts,
  // while a break at the end of the file adds no empty line: "a\r\n\r\nb\r\n" gives "a", "" and
  // "b".
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n') ++end;
    size_t stop = end;
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    std::string line(bytes.begin() + static_cast<long>(start),
                     bytes.begin() + static_cast<long>(stop));
    AddWholeLine(window, line);
    start = end + 1;
  }
}

// The editor works on lines and their hidden parts together: both lists run in step.
void KeepHiddenInStep(TextWindow& window) {
  window.lines.resize(static_cast<size_t>(window.lineCount));
  window.hidden.resize(window.lines.size());
}

std::vector<std::string> WholeLines(const TextWindow& window) {
  std::vector<std::string> whole;
  for (int a = 1; a <= window.lineCount; ++a) whole.push_back(WholeLine(window, a));
  return whole;
}

void DeleteLine(TextWindow& window, int a) {
  if (!ValidLine(window, a)) return;
  // The last remaining line is emptied, not removed, because the editor needs a line for its
  // cursor to stand on.
  if (window.lineCount == 1) {
    window.lines[0].clear();
    window.hidden[0].clear();
    return;
  }
  window.lines.erase(window.lines.begin() + (a - 1));
  window.hidden.erase(window.hidden.begin() + (a - 1));
  --window.lineCount;
  if (window.current > window.lineCount) window.current = window.lineCount;
}

// Inserts a whole line after line `after`: what does not fit is kept beside it.
void InsertLine(TextWindow& window, int after, const std::string& text) {
  // The number of the line before, counted from 1, is also the index of the new one counted from
  // 0, so it serves directly as the insert position. The caller checks that the table has room.
  const size_t shown = std::min(text.size(), static_cast<size_t>(kMaxWindowLineLength));
  window.lines.insert(window.lines.begin() + after, text.substr(0, shown));
  window.hidden.insert(window.hidden.begin() + after, text.substr(shown));
  ++window.lineCount;
}

// A line that got shorter shows more of what was kept beside it, so that no text it holds is
// out of sight while the line has room for it.
void ShowHiddenPart(TextWindow& window, int a) {
  if (!ValidLine(window, a)) return;
  std::string& line = window.lines[static_cast<size_t>(a - 1)];
  std::string& rest = window.hidden[static_cast<size_t>(a - 1)];
  if (rest.empty() || line.size() >= static_cast<size_t>(kMaxWindowLineLength)) return;
  // A line three characters short of the limit takes three from the hidden part, or fewer if it
  // holds fewer. Hidden text therefore stays the direct continuation of the shown text.
  const size_t take = std::min(rest.size(), kMaxWindowLineLength - line.size());
  line += rest.substr(0, take);
  rest.erase(0, take);
}

std::string PrintedLine(const std::string& line) {
  // Paper gets its own layout: ordinary lines are indented by 10, and "$" lines are centred on 80
  // columns, so 20 characters follow 30 spaces. A "!" or ":" line without a semicolon prints as an
  // empty line, although the screen shows it whole.
  if (line.empty()) return line;
  if (line[0] == '!' || line[0] == ':') {
    const size_t semi = line.find(';');
    return semi == std::string::npos ? std::string() : line.substr(semi + 1);
  }
  if (line[0] == '$') {
    const std::string text = line.substr(1);
    return std::string(static_cast<size_t>(std::max(0, (80 - static_cast<int>(text.size())) / 2)),
                       ' ') +
           text;
  }
  return std::string(10, ' ') + line;
}

}  // namespace

// The line must not be empty, since its first character is skipped unseen. "!-about;About us"
// gives "-about", and without a semicolon the label runs to the end of the line, up to the length
// limit.
std::string LinkLabel(const std::string& line) {
  const size_t semi = line.find(';');
  std::string label = semi == std::string::npos ? line.substr(1) : line.substr(1, semi - 1);
  if (label.size() > kMaxLinkLabelLength) label.resize(kMaxLinkLabelLength);
  return label;
}

void SetWindowArea(Platform& p, int16_t x, int16_t y, int16_t w, int16_t h) {
  WindowState& ws = p.windows;
  ws.x = x;
  ws.y = y;
  ws.w = w;
  ws.h = h;
  // The frame takes two characters on either side, so a window with w = 50 has 45 inner columns
  // and border strings of 49 characters. WriteInside cuts at the same 45 columns.
  const size_t inner = static_cast<size_t>(std::max(0, w - 5));
  ws.innerBlank.assign(inner, ' ');
  ws.rule.assign(inner, Cp(205));
  ws.topBorder = std::string() + Cp(198) + Cp(209) + ws.rule + Cp(209) + Cp(181);
  ws.bottomBorder = std::string() + Cp(198) + Cp(207) + ws.rule + Cp(207) + Cp(181);
  ws.separator = std::string(" ") + Cp(198) + ws.rule + Cp(181) + " ";
  ws.sideBlank = std::string(" ") + Cp(179) + ws.innerBlank + Cp(179) + " ";
  ws.pointerRow = ws.innerBlank;
  if (!ws.pointerRow.empty()) {
    ws.pointerRow.front() = Cp(175);
    ws.pointerRow.back() = Cp(174);
  }
  // Dots stand five columns apart, and the first depends on the width: for w = 50 it is 0 / 2 + 5
  // = 5, so they fall on 5, 10 and so on up to 45.
  ws.dottedRow = ws.innerBlank;
  // Positions count from 1, as the dots are laid out on the frame's columns.
  for (size_t pos = static_cast<size_t>((w % 5) / 2 + 5); pos >= 1 && pos <= inner; pos += 5)
    ws.dottedRow[pos - 1] = Cp(7);
}

// The title and the saved screen are left alone. ShowHelpFile sets the title before LoadTextFile
// calls this, and a link followed in an open window must not lose the screen that CloseWindow will
// restore.
void InitWindow(TextWindow& window) {
  window.lines.clear();
  window.hidden.clear();
  window.linesPast.clear();
  window.lineCount = 0;
  window.current = 1;
  window.fileName.clear();
}

void AddLine(TextWindow& window, const std::string& text) {
  // The line table holds kMaxWindowLines lines: more are dropped.
  if (window.lineCount >= kMaxWindowLines) return;
  // Both lists are brought to lineCount first, so that the new entry gets the right index even if
  // they had drifted from the count. The hidden part is cleared as the resize may have kept an
  // older one.
  window.lines.resize(static_cast<size_t>(window.lineCount));
  window.lines.push_back(text.substr(0, kMaxWindowLineLength));
  window.hidden.resize(window.lines.size());
  window.hidden.back().clear();
  ++window.lineCount;
}

void AddWholeLine(TextWindow& window, const std::string& text) {
  if (window.lineCount >= kMaxWindowLines) {
    window.linesPast.push_back(text);
    return;
  }
  // AddLine keeps the part that can be shown and adds an empty hidden entry, which back() then
  // refers to. The table was checked for room above, so the line cannot have been dropped.
  AddLine(window, text);
  if (text.size() > static_cast<size_t>(kMaxWindowLineLength))
    window.hidden.back() = text.substr(kMaxWindowLineLength);
}

std::string WholeLine(const TextWindow& window, int a) {
  const size_t i = static_cast<size_t>(a - 1);
  return Line(window, a) +
         (ValidLine(window, a) && i < window.hidden.size() ? window.hidden[i] : "");
}

std::vector<std::string> AllLines(const TextWindow& window) {
  std::vector<std::string> lines = WholeLines(window);
  lines.insert(lines.end(), window.linesPast.begin(), window.linesPast.end());
  return lines;
}

// Swapping nothing but the text, this also gives its memory back. The current line is not reset;
// InitWindow does that when the next text is loaded.
void ClearWindow(TextWindow& window) {
  window.lines.clear();
  window.lines.shrink_to_fit();
  window.hidden.clear();
  window.hidden.shrink_to_fit();
  window.linesPast.clear();
  window.linesPast.shrink_to_fit();
  window.lineCount = 0;
  window.fileName.clear();
}

void DrawWindowTitle(Platform& p, const std::string& text) {
  const WindowState& ws = p.windows;
  // The whole title row is blanked first, otherwise a short title would leave the ends of a longer
  // one beside it.
  WriteAt(p, ws.x + 2, ws.y + 1, kTitleColour, ws.innerBlank);
  WriteInside(p, ws.x + (ws.w - static_cast<int>(text.size())) / 2, ws.y + 1, kTitleColour, text);
}

void OpenWindow(Platform& p, TextWindow& window) {
  const WindowState& ws = p.windows;
  const int cells =
      std::clamp<int>(ws.w, 0, pc::TextScreen::kColumns - std::clamp<int>(ws.x, 0, 80));
  // Two bytes for a cell, over h + 1 rows because both border rows count. The width is cut at the
  // right screen edge, and rows off the screen keep their zeroed place so that the offsets stay
  // regular.
  window.savedScreen.assign(static_cast<size_t>((ws.h + 1) * cells * 2), 0);
  for (int i = 0; i <= ws.h; ++i) {
    const int row = ws.y + i;
    if (row < 0 || row >= pc::TextScreen::kRows || cells == 0) continue;
    SaveScreenRow(p, ws.x, static_cast<int16_t>(row), static_cast<int16_t>(cells),
                  window.savedScreen.data() + static_cast<size_t>(i * cells * 2), false);
  }
  // The window grows from its middle row outwards. With h = 18, n = 9 draws both borders on row y
  // + 9; at n = 8 they move to y + 8 and y + 10, and side rows cover the old place. Borders are
  // written after the side rows so that they win where the two meet.
  for (int n = ws.h / 2; n >= 0; --n) {
    WriteAt(p, ws.x, static_cast<int16_t>(ws.y + n + 1), kFrameColour, ws.sideBlank);
    WriteAt(p, ws.x, static_cast<int16_t>(ws.y + ws.h - n - 1), kFrameColour, ws.sideBlank);
    WriteAt(p, ws.x, static_cast<int16_t>(ws.y + n), kFrameColour, ws.topBorder);
    WriteAt(p, ws.x, static_cast<int16_t>(ws.y + ws.h - n), kFrameColour, ws.bottomBorder);
    p.pc.Delay(kOpenStepMs);
  }
  // Drawn after the loop, whose side rows would have covered it.
  WriteAt(p, ws.x, ws.y + 2, kFrameColour, ws.separator);
  DrawWindowTitle(p, window.title);
}

void CloseWindow(Platform& p, TextWindow& window) {
  const WindowState& ws = p.windows;
  const int cells =
      std::clamp<int>(ws.w, 0, pc::TextScreen::kColumns - std::clamp<int>(ws.x, 0, 80));
  // The saved block fits only the size it was taken with. If the window was not opened, or its
  // area has changed size since, the closing frames are still drawn but no row is restored.
  const bool saved = window.savedScreen.size() == static_cast<size_t>((ws.h + 1) * cells * 2);
  auto restore = [&](int i) {
    const int row = ws.y + i;
    if (!saved || row < 0 || row >= pc::TextScreen::kRows || cells == 0) return;
    SaveScreenRow(p, ws.x, static_cast<int16_t>(row), static_cast<int16_t>(cells),
                  window.savedScreen.data() + static_cast<size_t>(i * cells * 2), true);
  };
  // The borders move inwards, and after the pause the two rows they stood on get their old
  // contents back. With h = 18 the first round handles rows y and y + 18, the last one y + 9
  // twice.
  for (int i = 0; i <= ws.h / 2; ++i) {
    WriteAt(p, ws.x, static_cast<int16_t>(ws.y + i), kFrameColour, ws.topBorder);
    WriteAt(p, ws.x, static_cast<int16_t>(ws.y + ws.h - i), kFrameColour, ws.bottomBorder);
    p.pc.Delay(kCloseStepMs);
    restore(i);
    restore(ws.h - i);
  }
  window.savedScreen.clear();
}

void DrawWindowLine(Platform& p, const TextWindow& window, int16_t a, bool showHints,
                    bool editing) {
  const WindowState& ws = p.windows;
  const int row = LineRow(p, window, a);
  // The row is written over completely before any text, so nothing of the line that stood there
  // before the scroll remains.
  if (a == window.current)
    WriteAt(p, ws.x + 2, static_cast<int16_t>(row), kPointerColour, ws.pointerRow);
  else
    WriteAt(p, ws.x + 2, static_cast<int16_t>(row), kTextColour, ws.innerBlank);
  if (a == 0 || a == window.lineCount + 1) {
    WriteAt(p, ws.x + 2, static_cast<int16_t>(row), kTextColour, ws.dottedRow);
    return;
  }
  // These numbers lie above the first line, so the hints scroll with the text and are seen near
  // its top. The dim text leaves a gap, which the second write fills with the key names in a
  // brighter colour.
  if (a == -4 && showHints) {
    WriteInside(p, ws.x + 2, row, kHintColour, "   Use            To View Text,");
    WriteInside(p, ws.x + 9, row, kBrightColour,
                std::string() + Cp(24) + Cp(32) + Cp(25) + ", Enter");
    return;
  }
  if (a == -3 && showHints) {
    WriteInside(p, ws.x + 3, row, kHintColour, "                 To Print.");
    WriteInside(p, ws.x + 14, row, kBrightColour, "Alt-P");
    return;
  }
  if (!ValidLine(window, a)) return;
  // The editor shows markers such as "!" as plain text, so that character 1 is always at x + 4,
  // where the cursor arithmetic of EditWindow expects it.
  if (editing)
    WriteInside(p, ws.x + 4, row, kTextColour, Line(window, a));
  else
    DrawMarkedLine(p, row, Line(window, a));
}

void DrawWindowLines(Platform& p, const TextWindow& window, bool showHints, bool editing) {
  const WindowState& ws = p.windows;
  // With h = 18 this draws 7 lines on either side of the current one, on rows y + 3 to y + 17,
  // exactly between the separator and the bottom border.
  for (int a = window.current - ws.h / 2 + 2; a <= window.current + ws.h / 2 - 2; ++a)
    DrawWindowLine(p, window, static_cast<int16_t>(a), showHints, editing);
  DrawWindowTitle(p, window.title);
}

void RunWindow(Platform& p, TextWindow& window, bool selectMode, bool showHints) {
  WindowState& ws = p.windows;
  InputState& in = p.input;
  ws.cancelled = false;
  window.linkResult.clear();
  DrawWindowLines(p, window, showHints, false);
  for (;;) {
    ReadInput(p);
    int target = window.current;
    target += in.inputDY;
    if (in.inputKey == keys::Enter || in.inputFire) {
      in.buttonHeld = true;
      // A copy, because following a link to another file clears the window that holds the line.
      const std::string line = Line(window, window.current);
      if (!line.empty() && line[0] == '!') {
        const std::string label = LinkLabel(line);
        if (!label.empty() && label[0] == '-') {
          const std::string name = label.substr(1);
          ClearWindow(window);
          if (SafeLinkedName(name)) LoadTextFile(p, name, window);
          if (window.lineCount == 0) break;
          showHints = true;
          DrawWindowLines(p, window, showHints, false);
          in.inputKey = 0;
          in.inputFire = false;
          target = window.current;
        } else if (selectMode) {
          // The key is left set here, so the loop ends and the caller finds the chosen label in
          // linkResult.
          window.linkResult = label;
        } else {
          // The first matching line wins and the key is used up. With no match the key stays set,
          // and the window closes as it does for Enter on an ordinary line.
          for (int a = 1; a <= window.lineCount; ++a) {
            if (!StartsWithLabel(Line(window, a), label)) continue;
            target = a;
            in.inputKey = 0;
            in.inputFire = false;
            break;
          }
        }
      }
    }
    // A page is h - 4 lines, one fewer than are visible: with h = 18 the step is 14 of 15, which
    // leaves one line of overlap.
    if (in.inputKey == keys::PgUp) target = window.current - ws.h + 4;
    if (in.inputKey == keys::PgDn) target = window.current + ws.h - 4;
    if (in.inputKey == keys::AltP) PrintWindow(p, window);
    // The upper bound is at least 1 even for an empty window, since std::clamp requires bounds in
    // order.
    target = std::clamp(target, 1, std::max<int>(1, window.lineCount));
    if (target != window.current && window.lineCount > 0) {
      window.current = static_cast<int16_t>(target);
      DrawWindowLines(p, window, showHints, false);
      ShowLinkHint(p, window, selectMode);
    }
    if (in.joystickMoved) p.pc.Delay(kJoystickScrollMs);
    if (in.inputKey == keys::Escape || in.inputKey == keys::Enter || in.inputFire) break;
    // Without a key, wait for the next tick: a mouse held to one side repeats its step every poll.
    if (in.inputKey == 0 && !in.joystickMoved) p.pc.Idle();
  }
  if (in.inputKey == keys::Escape) {
    in.inputKey = 0;
    ws.cancelled = true;
  }
}

bool EditWindow(Platform& p, TextWindow& window) {
  const WindowState& ws = p.windows;
  InputState& in = p.input;
  if (window.lineCount < 0) window.lineCount = 0;
  KeepHiddenInStep(window);
  // Taken before the empty starting line is added, so that the final comparison is with the text
  // as the caller gave it.
  const std::vector<std::string> given = WholeLines(window);
  if (window.lineCount == 0) AddLine(window, "");
  bool insert = true;
  window.current = 1;
  int column = 1;
  DrawWindowLines(p, window, false, true);
  const int cursorRow = ws.y + ws.h / 2 + 1;
  for (;;) {
    WriteAt(p, 77, 14, kTextColour, insert ? "on " : "off");
    // Fetched anew in each round, because inserting or deleting a line can move the strings in
    // memory.
    std::string* line = &window.lines[static_cast<size_t>(window.current - 1)];
    column = std::clamp(column, 1, static_cast<int>(line->size()) + 1);
    const char under =
        column <= static_cast<int>(line->size()) ? (*line)[static_cast<size_t>(column - 1)] : ' ';
    WriteAt(p, static_cast<int16_t>(ws.x + 3 + column), static_cast<int16_t>(cursorRow),
            kCursorColour, std::string(1, under));
    WaitKey(p);
    const uint8_t key = in.inputKey;
    if (key == keys::Escape) break;
    const int before = window.current;
    const int length = static_cast<int>(line->size());
    if (key == keys::Backspace) {
      if (column > 1) {
        line->erase(static_cast<size_t>(column - 2), 1);
        --column;
      } else if (line->empty()) {
        const int removed = window.current;
        DeleteLine(window, removed);
        if (removed > 1) {
          window.current = static_cast<int16_t>(removed - 1);
          column = static_cast<int>(Line(window, window.current).size()) + 1;
        }
      }
    } else if (key == keys::Enter) {
      if (window.lineCount < kMaxWindowLines) {
        // The hidden part belongs after the split, so it goes to the new line with the rest. Both
        // references are finished with before InsertLine, which may move the lists they point
        // into.
        std::string& kept = window.hidden[static_cast<size_t>(window.current - 1)];
        const std::string rest = line->substr(static_cast<size_t>(column - 1)) + kept;
        line->resize(static_cast<size_t>(column - 1));
        kept.clear();
        InsertLine(window, window.current, rest);
        ++window.current;
        column = 1;
      }
    } else if (key == kCtrlY) {
      DeleteLine(window, window.current);
    } else if (key == keys::PgUp) {
      // This may leave the valid range, as may Up and Down; the clamp after the key handling
      // brings it back.
      window.current = static_cast<int16_t>(window.current - (ws.h - 4));
    } else if (key == keys::PgDn) {
      window.current = static_cast<int16_t>(window.current + (ws.h - 4));
    } else if (key == keys::Left) {
      if (column > 1) {
        --column;
      } else if (window.current > 1) {
        --window.current;
        column = static_cast<int>(Line(window, window.current).size()) + 1;
      }
    } else if (key == keys::Right) {
      if (column <= length) {
        ++column;
      } else if (window.current < window.lineCount) {
        ++window.current;
        column = 1;
      }
    } else if (key == keys::Up) {
      --window.current;
    } else if (key == keys::Down) {
      ++window.current;
    } else if (key == keys::Ins) {
      insert = !insert;
    } else if (key == keys::Del) {
      if (column <= length) line->erase(static_cast<size_t>(column - 1), 1);
    } else if (key >= 32 && !in.inputExtended && column < ws.w - 7) {
      // Typed characters only: an extended key this editor has no use for (End, F1) is no text.
      if (insert) {
        // Inserting pushes the whole line to the right, so its length is limited as well as the
        // column. With w = 50 a line of 42 characters takes no more, while overwriting still works
        // up to column 42.
        if (length < ws.w - 8) {
          line->insert(static_cast<size_t>(column - 1), 1, static_cast<char>(key));
          ++column;
        }
      } else {
        if (column <= length)
          (*line)[static_cast<size_t>(column - 1)] = static_cast<char>(key);
        else
          line->push_back(static_cast<char>(key));
        ++column;
      }
    }
    ShowHiddenPart(window, before);
    window.current = static_cast<int16_t>(std::clamp<int>(window.current, 1, window.lineCount));
    if (window.current != before)
      DrawWindowLines(p, window, false, true);
    else
      DrawWindowLine(p, window, window.current, false, true);
  }
  // A text left as it was, but for the empty line the editor adds to an empty window or the
  // empty last line it removes, counts as unchanged.
  bool changed = WholeLines(window) != given;
  // One empty line at the end is removed, not a whole run of them. The current line is held at 1
  // or above even when nothing remains.
  if (window.lineCount > 0 && WholeLine(window, window.lineCount).empty()) {
    window.lines.pop_back();
    window.hidden.pop_back();
    --window.lineCount;
    window.current = static_cast<int16_t>(
        std::clamp<int>(window.current, 1, std::max<int>(1, window.lineCount)));
  }
  // The text must differ both before and after the last line is trimmed. An empty window left
  // alone differs first, by the added line, but not afterwards; a text that already ended in an
  // empty line differs afterwards, but not first.
  return changed && WholeLines(window) != given;
}

void LoadTextFile(Platform& p, const std::string& name, TextWindow& window) {
  // Copied before InitWindow runs, so a name taken from the window's own fileName is not lost. A
  // leading "*" skips the resource file and reads from disk.
  std::string file = name;
  const bool plainOnly = !file.empty() && file[0] == '*';
  if (plainOnly) file.erase(0, 1);
  if (file.find('.') == std::string::npos) file += ".HLP";
  InitWindow(window);
  window.fileName = Upper(file).substr(0, kMaxWindowLineLength);
  const int16_t index = plainOnly ? 0 : FindResource(p, file);
  if (index <= 0) {
    ReadPlainLines(p, file, window);
    return;
  }
  bool endedAtMark = false;
  // Entries from the resource file keep just what a line can show, unlike files read from disk,
  // whose overlong parts are kept for saving.
  for (const std::string& line : ReadResourceEntry(p, index, &endedAtMark)) AddLine(window, line);
  // The line "@" that ends an entry leaves an empty last line.
  if (endedAtMark) AddLine(window, "");
}

void SaveTextFile(Platform& p, const std::string& name, TextWindow& window) {
  std::vector<uint8_t> bytes;
  // AllLines includes the hidden parts and the lines beyond the table, so text the window could
  // not show is still written. The last line gets a CR LF too.
  for (const std::string& line : AllLines(window)) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
  // A text that could not be written is reported, not lost without a word.
  if (!p.pc.dos.ReplaceFile(name, bytes)) CheckIoError(p);
}

std::string PrintedText(Platform& p, const TextWindow& window) {
  std::string text;
  for (int a = 1; a <= window.lineCount; ++a) text += PrintedLine(Line(window, a)) + "\r\n";
  // The comparison works in capitals because LoadTextFile stores the name that way. The form feed
  // after it ends the page.
  if (window.fileName == "ORDER.HLP") text += p.windows.versionText + "\r\n";
  text += Cp(12);
  return text;
}

void PrintWindow(Platform& p, TextWindow& window) {
  std::string where;
  // A separate statement, since where is filled by the call and must be read after it. The result
  // stays in the title until the lines are next redrawn.
  const bool ok = pc::SendToPrinter(p.pc.dos, PrintedText(p, window), where);
  p.windows.printResult = ok ? "Printed to " + where : "Could not print to " + where;
  DrawWindowTitle(p, Framed(p.windows.printResult));
}

void ShowHelpFile(Platform& p, const std::string& name, const std::string& title) {
  TextWindow window;
  window.title = title.substr(0, kMaxWindowLineLength);
  LoadTextFile(p, name, window);
  // A file that is missing or empty opens no window at all.
  if (window.lineCount > 0) {
    OpenWindow(p, window);
    RunWindow(p, window, false, true);
    CloseWindow(p, window);
  }
  ClearWindow(window);
}

void FillWindowFromProgram(const Stat& stat, TextWindow& window) {
  InitWindow(window);
  if (!stat.program || stat.programLength <= 0) return;
  // The stated length may exceed the stored bytes, so the smaller of the two is the limit. A
  // missing program leaves the window empty.
  const size_t length =
      std::min<size_t>(static_cast<size_t>(stat.programLength), stat.program->size());
  std::string built;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t byte = (*stat.program)[i];
    if (byte == 13) {
      AddWholeLine(window, built);
      built.clear();
    } else {
      built.push_back(static_cast<char>(byte));
    }
  }
}

bool CheckIoError(Platform& p) {
  const int error = p.pc.dos.lastError;
  // Without an error nothing is drawn, so this can be called after a file operation as a plain
  // check. Otherwise it waits until the player closes the message, then returns true.
  if (error == 0) return false;
  TextWindow window;
  InitWindow(window);
  window.title = "Error # " + std::to_string(error);
  // What failed, when the DOS layer could tell ("SAVED.OVS is read-only").
  const std::string& what = p.pc.dos.lastErrorText;
  AddLine(window, "$DOS Error: ");
  if (!what.empty()) AddLine(window, "$" + what);
  for (const char* line : {"", "This may be caused by missing", "VEK files or a corrupt file.",
                           "Try fixing the problem in an", "external editor like VEKTO ",
                           "or Pixwell. If it doesn'", "load, it is corrupt."}) {
    AddLine(window, line);
  }
  OpenWindow(p, window);
  RunWindow(p, window, false, false);
  CloseWindow(p, window);
  ClearWindow(window);
  return true;
}

}  // namespace game
