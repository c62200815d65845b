// The Board Info and World Info dialogs: labelled rows with a selection arrow,
// each changed by a toggle, a picker or a text field.
#include "editor/core/info_dialogs.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editor/dialogs/messages.h"
#include "editor/dialogs/page_keeper.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/font/font_file.h"

namespace editor {

namespace {

constexpr uint8_t kBlue = 1;
constexpr uint8_t kRowAttr = 0x1B;    // light cyan on blue
constexpr uint8_t kTitleAttr = 0x1F;  // white on blue
constexpr uint8_t kFieldAttr = 0x1F;
constexpr uint8_t kArrowAttr = 27;
constexpr uint8_t kArrow = 16, kKeyGlyph = 12;
constexpr uint8_t kEnter = 13, kEsc = 27, kSpace = 32;
// TextField's answer for Esc as the two Ask helpers read it, a string holding only character 27.
// It is compared before the text is used, so a field emptied by the user still counts as a new
// value.
constexpr char kEscText[] = "\x1b";

constexpr char kDigits[] = "0123456789";
constexpr char kSignedDigits[] = "1234567890-";

bool IsChoose(pc::Key k) { return IsChar(k, kEnter) || IsChar(k, kSpace); }

// Moves a row selection by the list keys of both dialogs.
void MoveSelection(pc::Key k, int &sel, int last) {
  // A key with a character is no move, so its scan code must not be looked at.
  if (k.ascii != 0) return;
  switch (k.scan) {
    case pc::scan::Down: ++sel; break;
    case pc::scan::Up: --sel; break;
    case pc::scan::Home:
    case pc::scan::PgUp: sel = 0; break;
    case pc::scan::End:
    case pc::scan::PgDn: sel = last; break;
    default: break;
  }
  // The selection stops at the ends and does not wrap: Up on row 0 gives -1 and comes back to 0,
  // Down on row 8 of Board Info gives 9 and comes back to 8.
  sel = std::clamp(sel, 0, last);
}

std::string YesNo(int v) { return v ? "Yes" : "No"; }

// A number typed into a field: an optional minus and the digits up to the
// first other character, as the editor's numbers are read; nothing is 0.
long ValueOf(std::string_view text) {
  // "12a5" gives 12, and a lone "-" gives 0, because the digit loop ends at once.
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  long v = 0;
  // The cap keeps v from overflowing however many digits come in. It lies beyond the limits the
  // callers clamp to, so a capped number still ends at the right limit.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = std::min(v * 10 + (text[i] - '0'), 1000000L);
  return negative ? -v : v;
}

// A numeric field: the new value clamped to lo..hi, or the old one on Esc.
long AskNumber(Editor &e, int row, int col, int maxLength, long value, std::string_view allowed,
               long lo, long hi) {
  // The field opens with the present value in it. On Esc that value goes back unclamped, even if
  // it lies outside lo..hi.
  const std::string typed =
      TextField(e, row, col, maxLength, std::to_string(value), allowed, kFieldAttr);
  if (typed == kEscText) return value;
  // The callers narrow this result to uint8_t or int16_t, so lo..hi has to fit the type of the
  // field. For Max Shots, "300" becomes 255 here instead of wrapping to 44 in the cast.
  return std::clamp(ValueOf(typed), lo, hi);
}

// A text field that keeps the old text on Esc.
void AskText(Editor &e, int row, int col, int maxLength, std::string &text) {
  const std::string typed = TextField(e, row, col, maxLength, text, "", kFieldAttr);
  if (typed != kEscText) text = typed;
}

std::string TitleOf(const Editor &e, int k) {
  // Exits and the starting board are stored numbers that may name a board the world does not have.
  // With boardTotal 3, number 3 gives "(Board 3 is missing)" and the title table is not read.
  if (k < 0 || k >= e.boardTotal || k >= kBoardTables)
    return "(Board " + std::to_string(k) + " is missing)";
  return e.boardTitles[static_cast<size_t>(k)];
}

// ---- Board Info ----

constexpr int kBoardRows = 9;
// The labels are 21 characters wide, so a label starting at column 7 ends just before the values
// at column 28. A longer label would be overwritten by its value.
constexpr int kBoardFirstRow = 10, kBoardLabelCol = 7, kBoardValueCol = 28;
constexpr int kBoardArrowCol = 5;
constexpr size_t kTitleShown = 28;
constexpr int kEllipsisCol = 53;

// The position in this table is the row number p that DrawBoardInfo and ChangeBoardRow also use,
// so a row moved here must move in both of them.
constexpr std::array<std::string_view, kBoardRows> kBoardLabels{
    "Board Title:         ", "Max Shots:           ", "Board Is Dark:       ",
    "Board To North:      ", "Board To South:      ", "Board To West:       ",
    "Board To East:       ", "ReEnter Upon Injury: ", "Time Limit:          "};

// A title as the rows show it: 28 characters, "..." near the box edge when
// there is more.
void PutTitle(Editor &e, int row, const std::string &title) {
  // The 28 characters fill columns 28 to 55, and the dots, drawn afterwards, cover 53 to 55. A
  // title of 30 characters thus shows its first 25 and "...".
  PutText(e, row, kBoardValueCol, std::string_view(title).substr(0, kTitleShown), kRowAttr);
  if (title.size() > kTitleShown) PutText(e, row, kEllipsisCol, "...", kRowAttr);
}

// Exit 0 stands for no exit, so board 0 is never shown by its title here.
std::string ExitText(const Editor &e, int exit) {
  return exit == 0 ? "(No Board)" : TitleOf(e, exit);
}

void DrawBoardInfo(Editor &e, int p) {
  DrawBox(e, 7, 3, 19, 57, 9, 8, 0, kBlue);
  CentreText(e, 8, "Board Info", kTitleAttr);
  const EditBoard &b = e.board;
  for (int i = 0; i < kBoardRows; ++i)
    PutText(e, kBoardFirstRow + i, kBoardLabelCol, kBoardLabels[i], kRowAttr);
  const auto value = [&](int i, const std::string &text) {
    PutText(e, kBoardFirstRow + i, kBoardValueCol, text, kRowAttr);
  };
  PutTitle(e, kBoardFirstRow, TitleOf(e, e.currentBoardIndex));
  value(1, std::to_string(b.maxShots));
  value(2, YesNo(b.isDark));
  // Exit d stands on row 3 + d, which by the labels makes exits 0 to 3 north, south, west and
  // east. ChangeBoardRow undoes this with p - 3.
  for (int d = 0; d < 4; ++d) PutTitle(e, kBoardFirstRow + 3 + d, ExitText(e, b.exits[d]));
  value(7, YesNo(b.reenterWhenZapped));
  value(8, std::to_string(b.timeLimit));
  PutChar(e, kBoardFirstRow + p, kBoardArrowCol, kArrow, kArrowAttr);
}

void EditBoardTitle(Editor &e) {
  // The title is edited in place in the table, so an index outside it opens no field.
  if (e.currentBoardIndex < 0 || e.currentBoardIndex >= kBoardTables) return;
  DrawBox(e, 10, 10, 15, 51, 9, 8, 0, kBlue);
  DrawBox(e, 12, 12, 14, 49, 0, 8, 9, kBlue);
  CentreText(e, 11, "Board Title:", kTitleAttr);
  AskText(e, 13, 14, kTitleKept, e.boardTitles[static_cast<size_t>(e.currentBoardIndex)]);
}

// p must be 0..8, which MoveSelection and ClickAsKey keep to. Rows 3 to 6, the exits, have no case
// of their own, so a new row needs one or it would be taken for an exit.
void ChangeBoardRow(Editor &e, int p) {
  EditBoard &b = e.board;
  const int row = kBoardFirstRow + p;
  switch (p) {
    case 0: EditBoardTitle(e); break;
    case 1:
      b.maxShots =
          static_cast<uint8_t>(AskNumber(e, row, kBoardValueCol, 3, b.maxShots, kDigits, 0, 255));
      break;
    case 2: b.isDark = b.isDark ? 0 : 1; break;
    case 7: b.reenterWhenZapped = b.reenterWhenZapped ? 0 : 1; break;
    case 8:
      // Five digits can exceed the field: "99999" is clamped to 32767 before the cast.
      b.timeLimit = static_cast<int16_t>(
          AskNumber(e, row, kBoardValueCol, 5, b.timeLimit, kDigits, -32768, 32767));
      break;
    default: {
      uint8_t &exit = b.exits[static_cast<size_t>(p - 3)];
      const int chosen = BoardPicker(e, exit, 2);
      // A negative answer leaves the exit as it was, while 0 is stored and shows as "(No Board)".
      if (chosen >= 0) exit = static_cast<uint8_t>(chosen);
      break;
    }
  }
}

// ---- World Info ----

constexpr int kWorldRows = 23;
constexpr int kWorldFirstRow = 2, kWorldArrowCol = 3, kWorldLabelCol = 5, kWorldValueCol = 22;
// The groups follow each other without gaps: 0 to 2 single rows, 3 the keys, 4 to 13 ten flags, 14
// to 21 eight numbers, 22 the savegame row. ChangeWorldRow tests only the upper end of each group
// and relies on this order.
constexpr int kKeysRow = 3, kFirstFlagRow = 4, kLastFlagRow = 13, kFirstNumberRow = 14,
              kLastNumberRow = 21, kSavegameRow = 22;
constexpr int kKeyCount = 7;

constexpr std::array<std::string_view, 4> kWorldTopLabels{
    "World Name:      ", "Starting Board:  ", "Font File:       ", "Keys:            "};
constexpr std::array<std::string_view, 8> kNumberLabels{
    "Ammo:            ", "Gems:            ", "Health:          ", "Torches:         ",
    "Score:           ", "Torch Cycles:    ", "Energize Cycles: ", "Time Passed:     "};

// Returns a reference so that drawing and editing share one mapping from row to field. The order
// must match kNumberLabels.
int16_t &NumberField(WorldHeader &h, int i) {
  switch (i) {
    case 0: return h.ammo;
    case 1: return h.gems;
    case 2: return h.health;
    case 3: return h.torches;
    case 4: return h.score;
    case 5: return h.torchTicks;
    case 6: return h.energizerTicks;
    default: return h.boardTime;
  }
}

std::string FlagLabel(int i) {
  std::string label = "Flag " + std::to_string(i + 1) + ":";
  // Padded to the 17 characters of the other labels, so "Flag 1:" and "Flag 10:" both reach up to
  // the value column.
  label.resize(17, ' ');
  return label;
}

void DrawKeys(Editor &e, bool selected, int keyCursor) {
  for (int i = 1; i <= kKeyCount; ++i) {
    uint8_t attr = ComposeColour(8 + i, kBlue);
    // Adding 32 raises the background part of the attribute by 2 and leaves the low four bits, the
    // key's own colour, alone. The cursor therefore also shows on a key that is not held, which is
    // drawn as a space.
    if (selected && i == keyCursor) attr = static_cast<uint8_t>(attr + 32);
    const uint8_t glyph = e.header.keys[static_cast<size_t>(i - 1)] ? kKeyGlyph : ' ';
    PutChar(e, kWorldFirstRow + kKeysRow, kWorldValueCol - 1 + i, glyph, attr);
  }
}

void DrawWorldInfo(Editor &e, int g, int keyCursor) {
  WorldHeader &h = e.header;
  DrawBox(e, 1, 1, 25, 60, 9, 8, 0, kBlue);
  // Drawn before the title, because its spaces would otherwise wipe the title out.
  CentreText(e, 1, "\xB4            \xC3", ComposeColour(9, kBlue));
  CentreText(e, 1, "World Info", kTitleAttr);
  const auto row = [&](int i, std::string_view label, const std::string &text) {
    PutText(e, kWorldFirstRow + i, kWorldLabelCol, label, kRowAttr);
    PutText(e, kWorldFirstRow + i, kWorldValueCol, text, kRowAttr);
  };
  row(0, kWorldTopLabels[0], h.worldName);
  row(1, kWorldTopLabels[1], TitleOf(e, h.startBoard));
  row(2, kWorldTopLabels[2], h.fontFileName.empty() ? "(None)" : h.fontFileName);
  row(3, kWorldTopLabels[3], "");
  // keyCursor counts from 1 and is marked only while the Keys row is selected.
  DrawKeys(e, g == kKeysRow, keyCursor);
  for (int i = 0; i < 10; ++i)
    row(kFirstFlagRow + i, FlagLabel(i), h.flags[static_cast<size_t>(i)]);
  for (int i = 0; i < 8; ++i)
    row(kFirstNumberRow + i, kNumberLabels[static_cast<size_t>(i)],
        std::to_string(NumberField(h, i)));
  row(kSavegameRow, "Savegame:        ", YesNo(h.playedFlag));
  PutChar(e, kWorldFirstRow + g, kWorldArrowCol, kArrow, kArrowAttr);
}

// The world's font program, or the standard font when none is chosen. A font
// program that cannot be read leaves the font and its name as they were.
void ChooseFont(Editor &e) {
  // Trailing spaces go before the tests below, so a name of nothing but spaces means the standard
  // font and padding does not count towards the length limit.
  std::string name = FilePicker(e, "*.COM");
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) {
    e.font = e.standardFont;
  } else if (name.size() > format::kFontNameLength) {
    ShowMessage(e, "A world names its font in at most " + std::to_string(format::kFontNameLength) +
                       " characters: rename " + name + " to use it.");
    return;
  } else {
    // Read into a local first, so that a failed read cannot leave e.font half changed.
    FontString font{};
    std::string message;
    if (!ReadFontProgram(e, name, font, message)) {
      ShowMessage(e, message.empty() ? "Cannot read the font " + name : message);
      return;
    }
    e.font = font;
  }
  // Reached only once e.font has been set, so the name in the header and the font in use change
  // together. The adapter is loaded last, from the new font.
  e.header.fontFileName = name;
  LoadFontToAdapter(e);
}

// The tests run in ascending row order, each relying on the ones before it. keyCursor matters only
// on the Keys row and must be 1..7 there.
void ChangeWorldRow(Editor &e, int g, int keyCursor) {
  WorldHeader &h = e.header;
  const int row = kWorldFirstRow + g;
  if (g == 0) {
    AskText(e, row, kWorldValueCol, 20, h.worldName);
  } else if (g == 1) {
    const int chosen = BoardPicker(e, h.startBoard, 0);
    if (chosen >= 0) h.startBoard = static_cast<int16_t>(chosen);
  } else if (g == 2) {
    ChooseFont(e);
  } else if (g == kKeysRow) {
    uint8_t &key = h.keys[static_cast<size_t>(keyCursor - 1)];
    key = key ? 0 : 1;
  } else if (g <= kLastFlagRow) {
    AskText(e, row, kWorldValueCol, 20, h.flags[static_cast<size_t>(g - kFirstFlagRow)]);
  } else if (g <= kLastNumberRow) {
    int16_t &v = NumberField(h, g - kFirstNumberRow);
    // Six characters leave room for "-32768", the longest value the field can hold.
    v = static_cast<int16_t>(AskNumber(e, row, kWorldValueCol, 6, v, kSignedDigits, -32768, 32767));
  } else {
    h.playedFlag = h.playedFlag ? 0 : 1;
  }
}

// A click as the keys would give it: on a row, that row chosen (Enter);
// outside the box, Esc; anywhere else nothing.
pc::Key ClickAsKey(Editor &e, pc::Key k, int top, int left, int bottom, int right, int firstRow,
                   int rows, int &selected) {
  // A key that is no click passes through unchanged, so callers can send every key through here.
  const auto click = TakeClick(e, k);
  if (!click) return k;
  if (click->button != 1) return {};
  if (click->row < top || click->row > bottom || click->col < left || click->col > right)
    return {kEsc, 0};
  // In Board Info, where firstRow is 10, a click on screen row 12 gives r = 2 and so toggles Board
  // Is Dark. The column does not matter inside the box: on the Keys row of World Info the key at
  // keyCursor is toggled, wherever the click fell.
  const int r = click->row - firstRow;
  if (r < 0 || r >= rows) return {};
  selected = r;
  return {13, 0};
}

}  // namespace

// Both dialogs are drawn afresh after every change, so that the titles they
// show (exits, the starting board) follow it; the screen comes back as it was
// when the dialog is closed.
void BoardInfoDialog(Editor &e) {
  WorkPageKeeper keep(e);
  int p = 0;
  for (;;) {
    DrawBoardInfo(e, p);
    // p is passed by reference: a click moves it before the Enter it returns is acted on below, so
    // the clicked row is the one changed.
    const pc::Key k = ClickAsKey(e, WaitForKey(e), 7, 3, 19, 57, kBoardFirstRow, kBoardRows, p);
    // Each change has already been written to e.board or the title table, so Esc closes the dialog
    // without undoing anything.
    if (IsChar(k, kEsc)) return;
    if (IsChoose(k))
      ChangeBoardRow(e, p);
    else
      MoveSelection(k, p, kBoardRows - 1);
  }
}

void WorldInfoDialog(Editor &e) {
  WorkPageKeeper keep(e);
  // Kept outside the loop, so the key cursor is still in place when the selection returns to the
  // Keys row.
  int g = 0, keyCursor = 1;
  for (;;) {
    DrawWorldInfo(e, g, keyCursor);
    const pc::Key k = ClickAsKey(e, WaitForKey(e), 1, 1, 25, 60, kWorldFirstRow, kWorldRows, g);
    if (IsChar(k, kEsc)) return;
    if (IsChoose(k)) {
      ChangeWorldRow(e, g, keyCursor);
      continue;
    }
    // Left and Right mean something only on the Keys row; on the others they fall through to
    // MoveSelection, which ignores them.
    if (g == kKeysRow && (IsScan(k, pc::scan::Left) || IsScan(k, pc::scan::Right))) {
      keyCursor += IsScan(k, pc::scan::Left) ? -1 : 1;
      keyCursor = std::clamp(keyCursor, 1, kKeyCount);
      continue;
    }
    MoveSelection(k, g, kWorldRows - 1);
  }
}

}  // namespace editor
