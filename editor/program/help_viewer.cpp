/*
 * Shows a help text in a window and lets the user scroll, follow links and print. ParseHelpText
 * splits the file into text lines and labels, and the viewer keeps a single position, the line
 * shown on the fixed cursor row, from which the drawing, the section limits and the click targets
 * are worked out. "#END" lines divide the text into sections; scrolling stays inside one, and
 * links lead to another. ReadHelpFile looks in two places, HelpViewer substitutes a short built-in
 * text if both fail, and ShowHelp puts the work page back afterwards.
 */
#include "editor/program/help_viewer.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "pc/installed_data.h"
#include "pc/printer.h"

namespace editor {

namespace {

constexpr const char *kHelpFile = "VEKTO.HLP";
constexpr size_t kMaxLines = 2049;
constexpr size_t kMaxLabels = 1025;
constexpr size_t kMaxLineLength = 255;

// The window (1-based rows and columns).
constexpr int kCursorRow = 13;
constexpr int kRowsAbove = 7;  // text rows above the cursor row: rows 6..12
// Seven rows above the cursor row, the row itself and seven below; a change here has to go with
// kRowsAbove and the box sizes in Draw and Pointer.
constexpr int kTextRows = 15;  // rows 6..20
constexpr int kInsideLeft = 9, kInsideRight = 52;
constexpr int kTextColumn = 10, kCaptionColumn = 12;
// One less than the rows shown, so a page step keeps one line in view: the line on the bottom row
// moves to the top row.
constexpr int kPageStep = 14;
constexpr int kWheelStep = 3;
constexpr size_t kPaperWidth = 80;
constexpr char kFormFeed = 12;

constexpr uint8_t kInsideAttr = 0x10, kPlainAttr = 0x13, kHeadingAttr = 0x1F, kLinkMarkAttr = 29,
                  kCaptionAttr = 0x1B, kTitleAttr = 0x1B, kPromptAttr = 0x19, kPointerAttr = 27;
constexpr uint8_t kLinkMark = 16, kLeftPointer = 16, kRightPointer = 17;
constexpr uint8_t kEnter = 13, kSpace = 32, kEscape = 27;

bool IsSectionEnd(const std::string &line) {
  // The line must be exactly these four characters, in any case; "#END" with a blank after it is
  // ordinary text.
  if (line.size() != 4) return false;
  return UpperCase(static_cast<uint8_t>(line[0])) == '#' &&
         UpperCase(static_cast<uint8_t>(line[1])) == 'E' &&
         UpperCase(static_cast<uint8_t>(line[2])) == 'N' &&
         UpperCase(static_cast<uint8_t>(line[3])) == 'D';
}

// A link line is ">" target ";" caption; without a ";" the whole text names
// both.
std::string_view LinkTarget(std::string_view line) {
  // Expects a line that starts with ">", since substr(1) throws on an empty string.
  // ">setup;Getting started" gives "setup" here and "Getting started" as the caption.
  const std::string_view rest = line.substr(1);
  return rest.substr(0, rest.find(';'));
}
std::string_view LinkCaption(std::string_view line) {
  const std::string_view rest = line.substr(1);
  const size_t semi = rest.find(';');
  return semi == std::string_view::npos ? rest : rest.substr(semi + 1);
}

// Text clipped to the inside of the window.
void PutClipped(Editor &e, int row, long col, std::string_view text, uint8_t attr) {
  for (char c : text) {
    if (col > kInsideRight) return;
    // Characters left of the window are skipped but still counted, so a centred heading that is
    // too wide loses both ends and stays centred.
    if (col >= kInsideLeft) PutChar(e, row, static_cast<int>(col), static_cast<uint8_t>(c), attr);
    ++col;
  }
}

// line_ is the index of the line on the cursor row, and the text moves past that row. The section
// shown runs from Upper() + 1 to Lower() - 1.
class Viewer {
 public:
  Viewer(Editor &e, const HelpText &text) : e_(e), t_(text) {}

  void Run() {
    for (;;) {
      Draw();
      const pc::Key k = WaitForKeyOrWheel(e_);
      if (IsChar(k, kEscape)) return;
      // Cleared after the key and before the next Draw, so the outcome of a print stays visible
      // until one more key or pointer event arrives.
      printed_.clear();
      if (IsPointerKey(k)) {
        if (!Pointer(k)) return;
        continue;
      }
      React(k);
    }
  }

 private:
  int Size() const { return static_cast<int>(t_.lines.size()); }
  bool EndAt(int i) const {
    return i >= 0 && i < Size() && IsSectionEnd(t_.lines[static_cast<size_t>(i)]);
  }
  // The "#END" lines around the cursor line, or -1 / Size() past the file.
  int Upper() const {
    // The search includes the cursor line itself. If that line is an "#END", Upper and Lower are
    // equal and no line counts as inside.
    for (int i = line_; i >= 0; --i)
      if (EndAt(i)) return i;
    return -1;
  }
  int Lower() const {
    for (int i = line_; i < Size(); ++i)
      if (EndAt(i)) return i;
    return Size();
  }

  void Up() {
    // A step onto an "#END" is refused, which holds the keys and the wheel inside the section.
    if (line_ > 0 && !EndAt(line_ - 1)) --line_;
  }
  void Down() {
    if (line_ + 1 < Size() && !EndAt(line_ + 1)) ++line_;
  }

  // A label may stand at the end of the file or just before a "#END": the
  // cursor goes to the nearest line that can be shown.
  void Settle() {
    if (Size() == 0) {
      line_ = 0;
      return;
    }
    // A label at the very end of the file has the index Size(), one past the last line. The clamp
    // needs at least one line, hence the early return above.
    line_ = std::clamp(line_, 0, Size() - 1);
    // Forward first, because a label belongs to the text after it, then backward. If every line is
    // an "#END" the cursor stays where it is.
    for (int i = line_; i < Size(); ++i)
      if (!EndAt(i)) {
        line_ = i;
        return;
      }
    for (int i = line_; i >= 0; --i)
      if (!EndAt(i)) {
        line_ = i;
        return;
      }
  }

  void Follow() {
    if (line_ >= Size()) return;
    const std::string &line = t_.lines[static_cast<size_t>(line_)];
    if (line.empty() || line[0] != '>') return;
    const std::string_view target = LinkTarget(line);
    // Names must match exactly, case included, and the first of two equal labels wins. An unknown
    // target leaves the cursor in place.
    for (const HelpText::Label &label : t_.labels) {
      if (label.name != target) continue;
      line_ = label.line;
      Settle();
      return;
    }
  }

  void React(pc::Key k) {
    if (IsChar(k, kEnter) || IsChar(k, kSpace)) {
      Follow();
    } else if (IsScan(k, pc::scan::Up)) {
      Up();
    } else if (IsScan(k, pc::scan::Down)) {
      Down();
    } else if (IsScan(k, pc::scan::PgUp)) {
      for (int n = 0; n < kPageStep; ++n) Up();
    } else if (IsScan(k, pc::scan::PgDn)) {
      for (int n = 0; n < kPageStep; ++n) Down();
    } else if (IsScan(k, pc::scan::Home)) {
      const int first = Upper() + 1;
      if (first <= line_) line_ = first;
    } else if (IsScan(k, pc::scan::End)) {
      const int last = Lower() - 1;
      // The test matters when there is no line to go to: with an empty text last is -1, and line_
      // must not become negative.
      if (last >= line_) line_ = last;
    } else if (IsChar(k, 'P') || IsChar(k, 'p')) {
      Print();
    }
  }

  // The pointer: a click on a link follows it, the wheel scrolls a few lines
  // a notch; false for a click outside the window, which leaves as Esc.
  bool Pointer(pc::Key k) {
    int wheel = 0;
    const auto click = TakeClick(e_, k, wheel);
    // A negative wheel count moves up. Two notches make six single steps, each stopping at the
    // section's edge.
    for (int n = 0; n < std::abs(wheel) * kWheelStep; ++n) wheel < 0 ? Up() : Down();
    if (!click || click->button != 1) return true;
    // The limits are those of the outer box in Draw. Other buttons and plain wheel turns have
    // already returned, so they never close the window.
    if (click->row < 3 || click->row > 23 || click->col < 6 || click->col > 55) return false;
    const int i = line_ + click->row - kCursorRow;
    const int top = kCursorRow - kRowsAbove;
    if (click->row < top || click->row >= top + kTextRows || click->col < kInsideLeft ||
        click->col > kInsideRight || i <= Upper() || i >= Lower() || i < 0 || i >= Size())
      return true;
    const std::string &line = t_.lines[static_cast<size_t>(i)];
    if (line.empty() || line[0] != '>') return true;
    // Follow works on the cursor line, so the clicked link becomes that line first, and stays so
    // if its label is not found.
    line_ = i;
    Follow();
    return true;
  }

  // The section around the cursor line, laid out on paper as on the screen.
  void Print() {
    std::string paper;
    for (int i = Upper() + 1; i < Lower(); ++i) {
      const std::string &line = t_.lines[static_cast<size_t>(i)];
      if (!line.empty() && line[0] == '>') {
        // Columns count from 1, so text in column 12 needs eleven blanks before it.
        paper += std::string(kCaptionColumn - 1, ' ');
        paper += LinkCaption(line);
      } else if (!line.empty() && line[0] == '$') {
        // A heading of 10 characters gets (80 - 10) / 2 = 35 blanks. The width test guards the
        // unsigned subtraction, which would wrap to a huge count for a heading wider than the
        // paper.
        const size_t width = line.size() - 1;
        paper +=
            std::string(width < kPaperWidth ? (kPaperWidth - width) / 2 : 0, ' ') + line.substr(1);
      } else if (!line.empty()) {
        paper += std::string(kTextColumn - 1, ' ') + line;
      }
      paper += "\r\n";
    }
    paper += kFormFeed;
    std::string where;
    // `where` is filled by the call and named in the message on success and on failure alike.
    const bool ok = pc::SendToPrinter(e_.machine.dos, paper, where);
    printed_ = (ok ? "Printed to " : "Could not print to ") + where;
  }

  void DrawLine(int row, const std::string &line) {
    if (!line.empty() && line[0] == '>') {
      PutChar(e_, row, kTextColumn, kLinkMark, kLinkMarkAttr);
      PutClipped(e_, row, kCaptionColumn, LinkCaption(line), kCaptionAttr);
    } else if (!line.empty() && line[0] == '$') {
      const std::string_view text = std::string_view(line).substr(1);
      // Centred as CentreText centres, but clipped to the window.
      PutClipped(e_, row, CentredColumn(text.size()), text, kHeadingAttr);
    } else {
      PutClipped(e_, row, kTextColumn, line, kPlainAttr);
    }
  }

  void Draw() {
    DrawBox(e_, 3, 6, 23, 55, 9, 8, 0, 1);
    DrawBox(e_, 5, 8, 21, 53, 0, 8, 9, 1);
    // The inside is blanked on each draw because lines are written without padding, and a shorter
    // one would leave the end of the line shown there before.
    for (int row = kCursorRow - kRowsAbove; row < kCursorRow - kRowsAbove + kTextRows; ++row)
      for (int col = kInsideLeft; col <= kInsideRight; ++col)
        PutChar(e_, row, col, ' ', kInsideAttr);
    PutChar(e_, kCursorRow, 7, kLeftPointer, kPointerAttr);
    PutChar(e_, kCursorRow, 54, kRightPointer, kPointerAttr);
    CentreText(e_, 4, "VEK Tolvane Help", kTitleAttr);
    CentreText(e_, 22, printed_.empty() ? "Press [P] to Print" : printed_, kPromptAttr);

    const int upper = Upper(), lower = Lower();
    for (int k = 0; k < kTextRows; ++k) {
      const int i = line_ - kRowsAbove + k;
      // Rows beyond the section's limits or the file's ends stay blank, so at the first line the
      // seven rows above the cursor are empty.
      if (i <= upper || i >= lower || i < 0 || i >= Size()) continue;
      DrawLine(kCursorRow - kRowsAbove + k, t_.lines[static_cast<size_t>(i)]);
    }
  }

  Editor &e_;
  const HelpText &t_;
  int line_ = 0;
  std::string printed_;  // the outcome of P, shown until the next key
};

HelpText MissingHelpText() {
  HelpText t;
  // Uses the file's own markup, "$" for a heading, so the viewer needs no special case for it.
  t.lines = {"$Help", "", "The help file VEKTO.HLP could not be",
             "read. It belongs beside the editor, or", "in the folder the editor works in."};
  return t;
}

}  // namespace

HelpText ParseHelpText(const std::vector<uint8_t> &bytes) {
  HelpText t;
  std::string line;
  auto finish = [&t, &line] {
    if (!line.empty() && line[0] == ':') {
      if (t.labels.size() < kMaxLabels)
        t.labels.push_back({line.substr(1), static_cast<int>(t.lines.size())});
    } else if (t.lines.size() < kMaxLines) {
      t.lines.push_back(line);
    }
    line.clear();
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t b = bytes[i];
    if (b == '\r' || b == '\n') {
      // CR LF counts as one line end; without the skip each such pair would add an empty line. A
      // lone CR or LF ends a line too.
      if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      finish();
      continue;
    }
    // Characters past 255 are dropped, and the rest of the file is still read in step.
    if (line.size() < kMaxLineLength) line += static_cast<char>(b);
  }
  // Keeps a last line that has no line end; a file that ends with one gets no extra empty line.
  if (!line.empty()) finish();
  return t;
}

bool ReadHelpFile(Editor &e, const std::string &installedDir, HelpText &out) {
  std::vector<uint8_t> bytes;
  pc::Dos &dos = e.machine.dos;
  // The working folder comes first, so a copy there takes precedence. If it exists but can't be
  // read, the installed one is tried; when both fail, `out` is left unchanged.
  if (dos.Exists(kHelpFile) && dos.ReadFile(kHelpFile, bytes)) {
    out = ParseHelpText(bytes);
    return true;
  }
  if (installedDir.empty()) return false;
  const std::string installed = installedDir + "/" + kHelpFile;
  if (!dos.Exists(installed) || !dos.ReadFile(installed, bytes)) return false;
  out = ParseHelpText(bytes);
  return true;
}

std::string InstalledHelpDir() { return pc::InstalledDataDir("vekto", kHelpFile); }

void ShowHelp(Editor &e, const HelpText &text) {
  pc::TextScreen &screen = e.machine.screen;
  // The copy is taken before the viewer draws over the work page. It is written back directly into
  // the page's bytes, not through PutChar, and Touch follows it.
  std::vector<uint8_t> saved(screen.Page(kWorkPage),
                             screen.Page(kWorkPage) + pc::TextScreen::kPageBytes);
  Viewer(e, text).Run();
  std::memcpy(screen.Page(kWorkPage), saved.data(), saved.size());
  screen.Touch();
}

void HelpViewer(Editor &e, const std::string &installedDir) {
  HelpText text;
  if (!ReadHelpFile(e, installedDir, text)) text = MissingHelpText();
  ShowHelp(e, text);
}

void HelpViewer(Editor &e) { HelpViewer(e, InstalledHelpDir()); }

}  // namespace editor
