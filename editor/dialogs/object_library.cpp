/*
 * Turns the text of a library file into objects, lets the user pick one from a scrolling list, and
 * returns it as stat bytes ready for the editor. Parsing holds numbers and program sizes to what
 * the stat record can store, and the encoding step relies on that. An empty result stands for no
 * choice, whether the file could not be read, the list was left or it had no objects.
 */
#include "editor/dialogs/object_library.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/state/text_lines.h"

namespace editor {

namespace {

constexpr int kDataFields = 7;

// The list window (1-based rows and columns).
constexpr int kSelectedRow = 13, kRowsAround = 7;
constexpr int kInsideLeft = 9, kInsideRight = 52;
constexpr int kNameColumn = 10, kNameLastColumn = 49, kLookColumn = 51;
constexpr int kPageStep = 14;
constexpr uint8_t kInsideAttr = 0x10, kNameAttr = 0x1B, kTitleAttr = 0x1B, kPointerAttr = 27;
constexpr uint8_t kLeftPointer = 16, kRightPointer = 17;
constexpr uint8_t kEnter = 13, kEscape = 27;

// A number as the leading digits of a field read it: blanks, a sign, digits;
// anything else ends it, and no digits read as 0.
long FieldNumber(std::string_view field) {
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  // A sign is used up even when no digit follows, so "-" and "- 5" both read as 0.
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  long n = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
    n = std::min(n * 10 + (field[i] - '0'), static_cast<long>(INT_MAX));
  return negative ? -n : n;
}

// Splits at commas and stops at the last one present: "12,65" gives 12, 65 and five zeros. Fields
// after the seventh are ignored.
std::array<long, kDataFields> DataNumbers(std::string_view line) {
  std::array<long, kDataFields> numbers{};
  for (int k = 0; k < kDataFields; ++k) {
    const size_t comma = line.find(',');
    numbers[static_cast<size_t>(k)] = FieldNumber(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return numbers;
}

// Clamping comes before the narrowing, so 40000 becomes 32767 and does not wrap to a negative
// number.
int16_t Word(long n) { return static_cast<int16_t>(std::clamp(n, -32768L, 32767L)); }

// Stores the low byte first, so 300 goes in as 2C 01 (hex). Both offset and offset + 1 must lie
// inside s.
void PutWord(StatBytes &s, int offset, int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  s[static_cast<size_t>(offset)] = static_cast<uint8_t>(u & 0xFF);
  s[static_cast<size_t>(offset) + 1] = static_cast<uint8_t>(u >> 8);
}

// The selected entry stays on row 13 and the list moves past it, showing up to seven entries on
// either side. It keeps a reference to the objects, which must outlive it, and leaves its drawing
// on the page for the caller to remove.
class Picker {
 public:
  Picker(Editor &e, const std::vector<LibraryObject> &objects) : e_(e), objects_(objects) {}

  // The chosen object's index, or -1.
  int Run() {
    for (;;) {
      Draw();
      const pc::Key k = WaitForKey(e_);
      if (const auto click = TakeClick(e_, k)) {
        // An entry's row chooses it; a click outside the window leaves.
        if (click->button != 1) continue;
        // These limits are the outer box that Draw makes; a click inside it that hits no entry is
        // ignored.
        if (click->row < 3 || click->row > 22 || click->col < 6 || click->col > 55) return -1;
        // Turns the clicked row into an index: with entry 5 selected, row 10 is 5 + 10 - 13 = 2.
        const int i = selected_ + click->row - kSelectedRow;
        if (std::abs(click->row - kSelectedRow) <= kRowsAround && click->col >= kInsideLeft &&
            click->col <= kInsideRight && i >= 0 && i <= Last())
          return i;
        continue;
      }
      if (IsChar(k, kEscape)) return -1;
      // selected_ is 0 even for an empty list, so Enter must not return it as an index there.
      if (IsChar(k, kEnter)) return objects_.empty() ? -1 : selected_;
      Move(k);
    }
  }

 private:
  int Last() const { return static_cast<int>(objects_.size()) - 1; }

  void Move(pc::Key k) {
    if (IsScan(k, pc::scan::Up))
      --selected_;
    else if (IsScan(k, pc::scan::Down))
      ++selected_;
    else if (IsScan(k, pc::scan::PgUp))
      selected_ -= kPageStep;
    else if (IsScan(k, pc::scan::PgDn))
      selected_ += kPageStep;
    else if (IsScan(k, pc::scan::Home))
      selected_ = 0;
    else if (IsScan(k, pc::scan::End))
      selected_ = Last();
    // Last() is -1 for an empty list; the max keeps the upper bound from falling below the lower
    // one, which std::clamp requires.
    selected_ = std::clamp(selected_, 0, std::max(Last(), 0));
  }

  void Draw() {
    DrawBox(e_, 3, 6, 22, 55, 9, 8, 0, 1);
    DrawBox(e_, 5, 8, 21, 53, 0, 8, 9, 1);
    for (int row = kSelectedRow - kRowsAround; row <= kSelectedRow + kRowsAround; ++row)
      for (int col = kInsideLeft; col <= kInsideRight; ++col)
        PutChar(e_, row, col, ' ', kInsideAttr);
    CentreText(e_, 4, "Select An Object:", kTitleAttr);
    PutChar(e_, kSelectedRow, 7, kLeftPointer, kPointerAttr);
    PutChar(e_, kSelectedRow, 54, kRightPointer, kPointerAttr);
    for (int d = -kRowsAround; d <= kRowsAround; ++d) {
      const int i = selected_ + d;
      if (i < 0 || i > Last()) continue;
      const LibraryObject &o = objects_[static_cast<size_t>(i)];
      const int row = kSelectedRow + d;
      // 49 - 10 + 1 = 40 characters; a longer name is cut so that it stays clear of the object's
      // character in column 51.
      const size_t room = kNameLastColumn - kNameColumn + 1;
      PutText(e_, row, kNameColumn, std::string_view(o.name).substr(0, room), kNameAttr);
      PutChar(e_, row, kLookColumn, o.character, o.attr);
    }
  }

  Editor &e_;
  const std::vector<LibraryObject> &objects_;
  int selected_ = 0;
};

}  // namespace

std::vector<LibraryObject> ParseLibrary(const std::vector<uint8_t> &bytes) {
  const std::vector<std::string> lines = SplitTextLines(bytes, false);
  std::vector<LibraryObject> objects;
  // Remarks are skipped only here, ahead of the first object; further on, a line beginning with
  // "*" is taken as a name, data or program line.
  size_t at = 1;  // the description line
  while (at < lines.size() && !lines[at].empty() && lines[at][0] == '*') ++at;
  // An object needs both its name and its data line, so a single line left at the end is ignored.
  while (at + 1 < lines.size() && objects.size() < kMaxLibraryObjects) {
    LibraryObject o;
    o.name = lines[at];
    const auto n = DataNumbers(lines[at + 1]);
    at += 2;
    o.character = static_cast<uint8_t>(std::clamp(n[1], 0L, 255L));
    o.attr = ComposeColour(static_cast<int>(std::clamp(n[2], 0L, 31L)),
                           static_cast<int>(std::clamp(n[3], 0L, 7L)));
    o.stepX = Word(n[4]);
    o.stepY = Word(n[5]);
    o.cycle = Word(n[6]);
    const size_t count = static_cast<size_t>(std::max(n[0], 0L));
    const size_t end = count > lines.size() - at ? lines.size() : at + count;
    long bytesUsed = 0;
    for (; at < end; ++at) {
      // The extra 1 is the carriage return LibraryStat adds. After 32760 bytes, a line of 7
      // characters would make 32768 and is left out with all that follow it.
      bytesUsed += static_cast<long>(lines[at].size()) + 1;
      if (bytesUsed > kMaxProgramBytes) break;
      o.program.push_back(lines[at]);
    }
    // Skips program lines that were left out too, so the next object's name is read from the right
    // place.
    at = end;
    objects.push_back(std::move(o));
  }
  return objects;
}

StatBytes LibraryStat(const LibraryObject &o) {
  StatBytes s(kStatRecordBytes, 0);
  // The X byte carries the colour attribute in this result, not a position.
  s[stat::X] = o.attr;
  PutWord(s, stat::StepX, o.stepX);
  PutWord(s, stat::StepY, o.stepY);
  PutWord(s, stat::Cycle, o.cycle);
  s[stat::P1] = o.character;
  for (const std::string &line : o.program) {
    s.insert(s.end(), line.begin(), line.end());
    s.push_back('\r');
  }
  // Has to come after the program is appended, since the length is taken from the growth of s:
  // lines "#END" and "" count 5 + 1 = 6. The cast relies on the limit ParseLibrary keeps.
  PutWord(s, stat::ProgramLength, static_cast<int16_t>(s.size() - kStatRecordBytes));
  return s;
}

StatBytes PickFromLibrary(Editor &e, const std::string &fileName) {
  std::vector<uint8_t> bytes;
  if (!e.machine.dos.ReadFile(fileName, bytes)) return {};
  const std::vector<LibraryObject> objects = ParseLibrary(bytes);
  pc::TextScreen &screen = e.machine.screen;
  std::vector<uint8_t> saved(screen.Page(kWorkPage),
                             screen.Page(kWorkPage) + pc::TextScreen::kPageBytes);
  const int chosen = Picker(e, objects).Run();
  // The page is put back before the choice is looked at, so leaving the list restores the screen
  // as well.
  std::memcpy(screen.Page(kWorkPage), saved.data(), saved.size());
  screen.Touch();
  if (chosen < 0) return {};
  return LibraryStat(objects[static_cast<size_t>(chosen)]);
}

StatBytes PickLibraryObject(Editor &e) {
  // Trailing blanks are stripped first, so a name of nothing but blanks counts as no file chosen.
  std::string name = FilePicker(e, "*.OVL");
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return {};
  return PickFromLibrary(e, name);
}

}  // namespace editor
