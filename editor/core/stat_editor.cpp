// The stat parameter editor (Enter on a cell with a stat): the stat's named
// parameters, direction, cycle and the tile under it, then its raw values.
// It works on a copy of the stat's bytes that goes back to the slot on close.
#include "editor/core/stat_editor.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/element_ids.h"
#include "editor/core/board_limit.h"
#include "editor/core/board_view.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/program/program_editor.h"

namespace editor {

namespace {

using namespace common;

// Each parameter label starts with its kind; a title starts with '0' when
// the element has a direction row.
enum Kind : char {
  kCount9 = '1',  // shown 1..9, stored 0..8
  kChar = '2',    // a character
  kBoard = '3',   // a board number
  // Stored 0 shows the first word and any other value the second; Enter switches between 0 and 1.
  kTwoWords = '4',
  kCount10 = '5',  // 0..9
};

// Entry i of params describes the byte at stat::P1 + i and is drawn on row kRowP1 + i, so a gap in
// the list leaves a gap on screen. The first character of the title and of each label is a code
// that is stripped before drawing.
struct StatLayout {
  std::string_view title;
  std::array<std::string_view, 3> params;  // empty: no row
  std::array<std::string_view, 2> words;   // of a kTwoWords parameter
};

constexpr std::array<std::string_view, 2> kFiredBy{"Player", "Enemy"};
constexpr std::array<std::string_view, 2> kFiringType{"Bullets", "Stars"};

// An element without a case of its own still gets a usable dialog: a direction row and its three
// parameters shown as characters.
StatLayout LayoutOf(uint8_t element) {
  switch (element) {
    case kMonitor: return {" Monitor", {}, {}};
    case kPlayer: return {" Player", {}, {}};
    case kScroll: return {" Scroll", {}, {}};
    case kPassage: return {" Passage", {"", "", "3Destination"}, {}};
    case kDuplicator: return {"0Duplicator", {"", "1Rate", ""}, {}};
    case kBomb: return {" Bomb", {"5Fuse length (0 = Normal bomb)", "", ""}, {}};
    case kStar: return {"0Star", {"4Fired By", "", ""}, kFiredBy};
    case kClockwise: return {" Clockwise Conveyor", {}, {}};
    case kCounterClockwise: return {" Counter-clockwise Conveyor", {}, {}};
    case kBullet: return {"0Bullet", {"4Fired By", "", ""}, kFiredBy};
    case kBlinkWall: return {"0Blink Wall", {"1Start Time", "1Firing Period", ""}, {}};
    case kTransporter: return {"0Transporter", {}, {}};
    case kBlinkRayHorizontal: return {" Horizontal Blink Wall Ray", {}, {}};
    case kBear: return {"0Bear", {"1Sensitivity", "", ""}, {}};
    case kRuffian: return {"0Ruffian", {"1Intelligence", "1Resting time", ""}, {}};
    case kObject: return {"0Object", {"2Character", "", ""}, {}};
    case kSlime: return {" Slime", {"", "1Spread Speed", ""}, {}};
    case kShark: return {"0Shark", {"1Intelligence", "", ""}, {}};
    case kSpinningGun:
      return {"0Spinning Gun", {"1Intelligence", "1Firing Rate", "4Firing Type"}, kFiringType};
    case kPusher: return {"0Pusher", {}, {}};
    case kLion: return {" Lion", {"1Intelligence", "", ""}, {}};
    case kTiger: return {" Tiger", {"1Intelligence", "1Firing Rate", "4Firing Type"}, kFiringType};
    case kBlinkRayVertical: return {" Vertical Blink Wall Ray", {}, {}};
    case kHead: return {" Centipede Head", {"1Intelligence", "1Deviance", ""}, {}};
    case kSegment: return {" Centipede Segment", {}, {}};
    default: return {"0Unknown", {"2P1", "2P2", "2P3"}, {}};
  }
}

// Spinning guns and tigers keep their firing type in the top bit of p2.
bool HasFiringBit(uint8_t element) { return element == kSpinningGun || element == kTiger; }

// A step of one cell per axis; y grows downwards, so North is -1.
struct Direction {
  int x, y;
  std::string_view name;
};

// In the order Enter steps through them.
constexpr std::array<Direction, 9> kDirections{{{0, 0, "Idle"},
                                                {0, -1, "North"},
                                                {0, 1, "South"},
                                                {-1, 0, "West"},
                                                {1, 0, "East"},
                                                {-1, -1, "North-West"},
                                                {1, 1, "South-East"},
                                                {1, -1, "North-East"},
                                                {-1, 1, "South-West"}}};

// Finds the entry whose two steps both match. A step outside the table, such as (2, 0) typed into
// the advanced rows, gives -1, which callers must test before indexing.
int DirectionIndex(const StatBytes &s) {
  const int x = StatWord(s, stat::StepX), y = StatWord(s, stat::StepY);
  for (size_t i = 0; i < kDirections.size(); ++i)
    if (kDirections[i].x == x && kDirections[i].y == y) return static_cast<int>(i);
  return -1;
}

// An element not listed gives an empty name, so its row shows the label alone.
std::string_view UnderName(uint8_t element) {
  switch (element) {
    case kEmpty: return "Empty";
    case kPassage: return "Passage";
    case kWater: return "Water";
    case kFake: return "Fake Wall";
    default: return "";
  }
}

constexpr uint8_t kText = 0x1B;   // cyan on blue
constexpr uint8_t kTitle = 0x1F;  // white on blue
constexpr uint8_t kMarker = 19;
constexpr uint8_t kCharValue = 11;
constexpr int kLabelColumn = 15;
constexpr int kMarkerColumn = 13;
constexpr int kValueEnd = 48;  // board titles end by this column

// These screen rows also serve as the identity of each row: rows_ stores them, a click is compared
// with them and Act switches on them. They must stay distinct, with three rows free from kRowP1 (7
// to 9) and from kRowParam1 (18 to 20).
constexpr int kRowProgram = 6, kRowP1 = 7, kRowCycle = 10, kRowUnder = 11, kRowUnderColour = 12,
              kRowDirection = 13, kRowAdvanced = 15, kRowStepX = 16, kRowStepY = 17,
              kRowParam1 = 18, kRowPosition = 21;

constexpr std::string_view kDigits = "0123456789";

// Values in this dialog are set off from their labels by one space, the
// negative ones too (a step of -1, an ended program's position).
std::string Spaced(long value) { return " " + std::to_string(value); }
constexpr std::string_view kSignedDigits = "0123456789-";

// What a typed number reads as: an optional minus, then the digits up to the
// first other character; nothing readable is 0.
long ReadNumber(std::string_view text) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  long value = 0;
  // The cap applies after every digit, so a long entry cannot overflow: the next step is at most
  // 10,000,000 * 10 + 9, which fits even a 32-bit long. Callers then narrow the result to their
  // field's range.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(value * 10 + (text[i] - '0'), 10'000'000L);
  return negative ? -value : value;
}

// Holds the working copy s_ and the list of rows that can be chosen. Run draws, turns a click into
// a key, and either moves selected_ or hands the chosen row to Act, which changes s_ directly; the
// next Draw shows the result.
class StatDialog {
 public:
  StatDialog(Editor &e, uint8_t element, StatBytes copy, long programRoom)
      : e_(e),
        element_(element),
        layout_(LayoutOf(element)),
        s_(std::move(copy)),
        programRoom_(programRoom) {
    // Later code indexes the fixed fields without checking, so a short record is filled up with
    // zeros before anything reads it.
    if (s_.size() < kStatRecordBytes) s_.resize(kStatRecordBytes, 0);
    // Bytes beyond the fixed record count as a program, whatever the element. This must be known
    // before BuildRows, which adds the two program rows from it.
    hasProgram_ = element == kObject || element == kScroll || s_.size() > kStatRecordBytes;
    // Splits the packed byte so that rate and type can be edited as separate rows. A stored p2 of
    // 131 becomes p2 = 3 and p3 = 1, shown as firing rate 4 and "Stars"; Run joins them again on
    // closing.
    if (HasFiringBit(element_) && s_[stat::P2] >= 128) {
      s_[stat::P2] -= 128;
      s_[stat::P3] = 1;
    }
    BuildRows();
  }

  // Runs until Esc or the program editor; returns the bytes to store.
  StatBytes Run() {
    for (;;) {
      Draw();
      const pc::Key k = ClickAsKey(WaitForKey(e_));
      // Esc ends the dialog but discards nothing: the edited bytes are returned all the same.
      if (IsChar(k, 27)) break;
      if (IsChar(k, 13)) {
        // The program editor works on the same s_, and the dialog closes after it instead of
        // returning to its rows.
        if (rows_[selected_] == kRowProgram) {
          EditProgram(e_, s_, programRoom_);
          break;
        }
        Act(rows_[selected_]);
        continue;
      }
      Select(k);
    }
    // Both ways out of the loop pass here, so the firing type is packed again after program
    // editing too: p2 = 3 with p3 = 1 goes back as 131 and 0.
    if (HasFiringBit(element_) && s_.size() > stat::P3 && s_[stat::P3] == 1) {
      s_[stat::P3] = 0;
      s_[stat::P2] = static_cast<uint8_t>(s_[stat::P2] + 128);
    }
    return s_;
  }

 private:
  // A click on a row chooses it as Enter would; outside the box is Esc.
  pc::Key ClickAsKey(pc::Key k) {
    // No click means an ordinary key, which passes through unchanged.
    const auto click = TakeClick(e_, k);
    if (!click) return k;
    // Another mouse button gives an empty key, which matches no command and merely causes a
    // redraw.
    if (click->button != 1) return {};
    // These limits repeat the corners given to DrawBox in Draw; the two must change together.
    if (click->row < 4 || click->row > 22 || click->col < 11 || click->col > 50) return {27, 0};
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i] == click->row) {
        // The selection has to move before Enter is returned, because Run acts on
        // rows_[selected_].
        selected_ = static_cast<decltype(selected_)>(i);
        return {13, 0};
      }
    return {};
  }

  bool HasDirection() const { return layout_.title[0] == '0'; }

  // Rows are added from top to bottom, so that Up and Down move to the nearest one on screen. A
  // scroll gets 6, 10, 11, 12, 16 to 20 and 21. Eight rows are added for every element, so rows_
  // is never empty and selected_ = 0 is valid.
  void BuildRows() {
    if (hasProgram_) rows_.push_back(kRowProgram);
    for (int i = 0; i < 3; ++i)
      if (!layout_.params[i].empty()) rows_.push_back(kRowP1 + i);
    rows_.insert(rows_.end(), {kRowCycle, kRowUnder, kRowUnderColour});
    if (HasDirection()) rows_.push_back(kRowDirection);
    rows_.insert(rows_.end(), {kRowStepX, kRowStepY, kRowParam1, kRowParam1 + 1, kRowParam1 + 2});
    if (hasProgram_) rows_.push_back(kRowPosition);
  }

  // Movement stops at the first and last row without wrapping round; other keys leave the
  // selection alone.
  void Select(pc::Key k) {
    const int last = static_cast<int>(rows_.size()) - 1;
    if (IsScan(k, pc::scan::Up))
      selected_ = std::max(selected_ - 1, 0);
    else if (IsScan(k, pc::scan::Down))
      selected_ = std::min(selected_ + 1, last);
    else if (IsScan(k, pc::scan::Home))
      selected_ = 0;
    else if (IsScan(k, pc::scan::End))
      selected_ = last;
  }

  void Label(int row, std::string_view text) { PutText(e_, row, kLabelColumn, text, kText); }

  void DrawParam(int i) {
    const std::string_view label = layout_.params[i];
    const int row = kRowP1 + i;
    const uint8_t value = s_[stat::P1 + i];
    const std::string head = std::string(label.substr(1)) + ":";
    Label(row, head);
    // The first column after the colon, used where the value is a single character or needs its
    // room measured.
    const int valueColumn = kLabelColumn + static_cast<int>(head.size());
    switch (label[0]) {
      case kCount9: Label(row, head + Spaced(value + 1)); return;
      case kCount10: Label(row, head + Spaced(value)); return;
      // Only numbers are set off by a space; a character, a word or a title
      // follows the colon directly.
      case kChar: PutChar(e_, row, valueColumn, value, kCharValue); return;
      case kTwoWords: Label(row, head + std::string(layout_.words[value == 0 ? 0 : 1])); return;
      case kBoard: {
        // A board number at or past boardTotal has no title to look up and shows as blank.
        std::string title = value < e_.boardTotal ? e_.boardTitles[value] : std::string();
        const size_t room = static_cast<size_t>(kValueEnd + 1 - valueColumn);
        // For "Destination:" the value starts at column 27, leaving 22 columns; a longer title
        // keeps 19 characters and gets three dots, ending exactly at kValueEnd.
        if (title.size() > room) title = title.substr(0, room - 3) + "...";
        Label(row, head + title);
        return;
      }
      default: return;
    }
  }

  void Draw() {
    DrawBox(e_, 4, 11, 22, 50, 9, 8, 0, 1);
    CentreText(e_, 5, layout_.title.substr(1), kTitle);
    if (hasProgram_) {
      Label(kRowProgram, "Edit Program");
      Label(kRowPosition, "Position In Program:" + Spaced(StatWord(s_, stat::ProgramPos)));
    }
    for (int i = 0; i < 3; ++i)
      if (!layout_.params[i].empty()) DrawParam(i);
    Label(kRowCycle, "Cycle:" + Spaced(StatWord(s_, stat::Cycle)));
    Label(kRowUnder, "Thing Under Object: " + std::string(UnderName(s_[stat::UnderElement])));
    const std::string colourLabel = "Color Of Thing Under Object: ";
    Label(kRowUnderColour, colourLabel);
    PutChar(e_, kRowUnderColour, kLabelColumn + static_cast<int>(colourLabel.size()), 254,
            s_[stat::UnderColour]);
    if (HasDirection()) {
      // Steps that match no named direction are shown as "Alternate".
      const int d = DirectionIndex(s_);
      Label(kRowDirection,
            std::string(element_ == kDuplicator ? "Source Direction: " : "Direction: ") +
                std::string(d < 0 ? "Alternate" : kDirections[d].name));
    }
    PutText(e_, kRowAdvanced, kLabelColumn, "Advanced:", kTitle);
    Label(kRowStepX, "X-Step:" + Spaced(StatWord(s_, stat::StepX)));
    Label(kRowStepY, "Y-Step:" + Spaced(StatWord(s_, stat::StepY)));
    for (int i = 0; i < 3; ++i)
      Label(kRowParam1 + i, "Parameter " + std::to_string(i + 1) + ":" + Spaced(s_[stat::P1 + i]));
    // selected_ is an index, so the marker's screen row comes from rows_.
    PutChar(e_, rows_[selected_], kMarkerColumn, 16, kMarker);
  }

  // A number typed into a field; false for Esc.
  bool AskNumber(int row, int col, int maxLength, std::string_view allowed, long preset,
                 long &out) {
    // The field opens with the present value in it, and allowed limits the characters that can be
    // typed.
    const std::string text =
        TextField(e_, row, col, maxLength, std::to_string(preset), allowed, kTitle);
    // TextField reports Esc as this one-character string. out is then left unset, so callers must
    // test the result before reading their number.
    if (text == "\x1b") return false;
    out = ReadNumber(text);
    return true;
  }

  // Edits a signed 16-bit field of the record. Six characters are enough for "-32768"; a larger
  // entry such as 99999 is clamped to 32767 before the cast, which would otherwise change its
  // value.
  void AskWord(int row, int col, int offset) {
    long v;
    if (AskNumber(row, col, 6, kSignedDigits, StatWord(s_, offset), v))
      SetStatWord(s_, offset, static_cast<int16_t>(std::clamp(v, -32768L, 32767L)));
  }

  void ActOnParam(int i) {
    // A reference into s_, so each case below edits the record in place.
    uint8_t &value = s_[stat::P1 + i];
    switch (layout_.params[i][0]) {
      // Steps through 0 to 8, shown as 1 to 9. A larger byte, which the raw parameter rows allow,
      // also returns to 0.
      case kCount9: value = value >= 8 ? 0 : value + 1; return;
      case kCount10: value = value >= 9 ? 0 : value + 1; return;
      case kTwoWords: value = value == 0 ? 1 : 0; return;
      case kChar: value = CharacterPicker(e_, value); return;
      case kBoard: {
        // A negative result means no board was chosen, and the old number stays.
        const int k = BoardPicker(e_, value, 0);
        if (k >= 0) value = static_cast<uint8_t>(k);
        return;
      }
      default: return;
    }
  }

  void Act(int row) {
    long v;
    switch (row) {
      case kRowP1:
      case kRowP1 + 1:
      case kRowP1 + 2: ActOnParam(row - kRowP1); return;
      case kRowCycle:
        // The entry column is where Draw puts the value: label column 15, six characters of
        // "Cycle:" and a space make 22. The other fixed columns below follow the same sum, so a
        // changed label needs a changed column. Zero or an empty entry leaves the cycle as it was.
        if (AskNumber(kRowCycle, 22, 5, kDigits, StatWord(s_, stat::Cycle), v) && v > 0)
          SetStatWord(s_, stat::Cycle, static_cast<int16_t>(std::min(v, 32767L)));
        return;
      case kRowUnder: {
        // Enter goes from empty to water to fake wall and back to empty. Any other element
        // underneath, a passage for instance, is left untouched.
        uint8_t &under = s_[stat::UnderElement];
        if (under == kEmpty)
          under = kWater;
        else if (under == kWater)
          under = kFake;
        else if (under == kFake)
          under = kEmpty;
        return;
      }
      case kRowUnderColour: s_[stat::UnderColour] = ColourPicker(e_, s_[stat::UnderColour]); return;
      case kRowDirection: {
        const int d = DirectionIndex(s_);
        // An unnamed direction restarts at Idle; otherwise the next entry follows, and the
        // remainder brings South-West (8) back to Idle (0).
        const Direction &next = kDirections[d < 0 ? 0 : (d + 1) % kDirections.size()];
        SetStatWord(s_, stat::StepX, static_cast<int16_t>(next.x));
        SetStatWord(s_, stat::StepY, static_cast<int16_t>(next.y));
        return;
      }
      case kRowStepX: AskWord(kRowStepX, 23, stat::StepX); return;
      case kRowStepY: AskWord(kRowStepY, 23, stat::StepY); return;
      case kRowParam1:
      case kRowParam1 + 1:
      case kRowParam1 + 2: {
        // The same bytes as the named parameters, here as plain numbers: a rate shown as 4 above
        // reads 3 here.
        uint8_t &p = s_[stat::P1 + (row - kRowParam1)];
        // Three digits allow up to 999, so the number is held to 255 before it is cut to a byte.
        if (AskNumber(row, 28, 3, kDigits, p, v)) p = static_cast<uint8_t>(std::min(v, 255L));
        return;
      }
      case kRowPosition: AskWord(kRowPosition, 36, stat::ProgramPos); return;
      default: return;
    }
  }

  Editor &e_;
  uint8_t element_;
  StatLayout layout_;
  StatBytes s_;
  long programRoom_;
  bool hasProgram_ = false;
  // The screen rows that can be chosen, from top to bottom.
  std::vector<int> rows_;
  // An index into rows_, not a screen row.
  int selected_ = 0;
};

}  // namespace

void StatEditor(Editor &e, int x, int y) {
  // Board cells count from 1; this test must come before CellIndex, whose result is used to index
  // the board's maps.
  if (x < 1 || x > kBoardWidth || y < 1 || y > kBoardHeight) return;
  const int cell = CellIndex(x, y);
  const int slot = e.board.statMap[cell];
  // The slot number is used only after this check has found a stat at the cell.
  if (!StatOfCell(e.board, cell)) return;
  StatDialog dialog(e, e.board.elementMap[cell], e.board.statSlots[slot], ProgramRoom(e, slot));
  // The whole slot is replaced, whichever way the dialog was closed, and the board is then redrawn
  // over the box.
  e.board.statSlots[slot] = dialog.Run();
  DrawBoardView(e);
}

}  // namespace editor
