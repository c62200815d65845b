// The sidebar: its frame and counters, and the small input widgets other parts ask questions with.
#include "game/engine/sidebar.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/video.h"
#include "game/world/shared.h"

namespace game {

namespace {

// Draws the panel at the right of the screen and runs the small prompts that wait there for an
// answer. Counter values are first copied into a snapshot and drawn from it, either at once or
// later through FlushSidebar. Clearing a line flushes a waiting snapshot first, so that old
// counters cannot land on top of newer text. The last snapshot drawn is kept, so later updates can
// skip rows that already show the right value. The pickers change the caller's value in place and,
// when not interactive, just draw it.
constexpr int16_t kSidebarColumn = 60;

void Write(Game& g, int column, int row, uint8_t colour, const std::string& text) {
  WriteAt(g, static_cast<int16_t>(column), static_cast<int16_t>(row), colour, text);
}

std::string Char(uint8_t c) { return std::string(1, static_cast<char>(c)); }

}  // namespace

void ClearSidebarLine(Game& g, int16_t row) {
  FlushSidebar(g);
  // The panel's left border and 19 blanks fill columns 60 to 79.
  static const std::string kBlankLine = Char(179) + std::string(19, ' ');
  Write(g, kSidebarColumn, row, 0x11, kBlankLine);
}

void ClearSidebar(Game& g) {
  // Rows 0 to 2 hold the banner, which DrawSidebarFrame clears and draws itself.
  for (int16_t row = 3; row <= 24; ++row) ClearSidebarLine(g, row);
}

namespace {

void DrawPlaySidebar(Game& g) {
  const ElementTable& e = g.elements;
  Write(g, 62, 7, 0x1F, Char(e[kPlayer].glyph));
  Write(g, 62, 8, 0x1B, Char(e[kAmmo].glyph));
  Write(g, 62, 9, 0x16, Char(e[kTorch].glyph));
  Write(g, 62, 10, 0x1B, Char(e[kGem].glyph));
  Write(g, 62, 12, 0x1F, Char(e[kKey].glyph));
  Write(g, 64, 7, 0x1E, " Health:");
  Write(g, 64, 8, 0x1E, "   Ammo:");
  Write(g, 64, 9, 0x1E, "Torches:");
  Write(g, 64, 10, 0x1E, "   Gems:");
  Write(g, 64, 11, 0x1E, "  Score:");
  Write(g, 64, 12, 0x1E, "   Keys:");
  Write(g, 62, 14, 0x70, " T ");
  Write(g, 65, 14, 0x1F, " Torch");
  // The text beside this key is left to DrawCounters, which writes whether sound is on or off.
  Write(g, 62, 15, 0x30, " B ");
  Write(g, 62, 16, 0x70, " H ");
  Write(g, 65, 16, 0x1F, " Help");
  Write(g, 67, 18, 0x30, " " + Char(24) + Char(25) + Char(26) + Char(27) + " ");
  Write(g, 72, 18, 0x1F, " Move");
  Write(g, 61, 19, 0x70, " Shift " + Char(24) + Char(25) + Char(26) + Char(27) + " ");
  Write(g, 72, 19, 0x1F, " Shoot");
  Write(g, 62, 21, 0x70, " S ");
  Write(g, 65, 21, 0x1F, " Save Game");
  Write(g, 62, 22, 0x30, " P ");
  Write(g, 65, 22, 0x1F, " Pause");
  Write(g, 62, 23, 0x70, " Q ");
  Write(g, 65, 23, 0x1F, " Quit");
}

void DrawTitleSidebar(Game& g) {
  // The slider comes first because it clears rows 21 to 23; the S key written before it would be
  // wiped from row 21. A game speed outside 0 to 8 is also set to 4 here, as the slider takes it
  // by reference.
  SpeedSlider(g, false, 66, 21, "Game Speed:;FS", g.state.gameSpeed);
  Write(g, 62, 21, 0x70, " S ");
  Write(g, 62, 7, 0x30, " W ");
  Write(g, 65, 7, 0x1E, " World:");
  WriteSidebarWorldName(g,
                        g.world.info.worldName.empty() ? "Untitled" : g.world.info.worldName.str());
  Write(g, 62, 11, 0x70, " P ");
  Write(g, 65, 11, 0x1F, " Play");
  Write(g, 62, 12, 0x30, " R ");
  Write(g, 65, 12, 0x1E, " Restore Game");
  Write(g, 62, 13, 0x70, " Q ");
  Write(g, 65, 13, 0x1E, " Quit");
  Write(g, 62, 16, 0x30, " A ");
  Write(g, 65, 16, 0x1F, " About VEK!");
  Write(g, 62, 17, 0x70, " H ");
  Write(g, 65, 17, 0x1E, " High Scores");
  if (g.settings.editorAllowed) {
    Write(g, 62, 18, 0x30, " E ");
    Write(g, 65, 18, 0x1E, " World Editor");
  }
}

}  // namespace

void WriteSidebarWorldName(Game& g, const std::string& name) {
  // The name has the sidebar's last 11 columns; a longer one (a long file name, or a folder
  // that was not there) is cut with a mark rather than running on into the next row.
  constexpr size_t kNameColumns = 11;
  // A name of 12 characters shows as its first 10 and the mark, which fills columns 69 to 79
  // exactly.
  Write(g, 69, 8, 0x1F,
        name.size() > kNameColumns ? name.substr(0, kNameColumns - 1) + Char(175) : name);  // »
}

void DrawSidebarFrame(Game& g) {
  ClearSidebar(g);
  for (int16_t row = 0; row <= 2; ++row) ClearSidebarLine(g, row);
  std::string rule;
  for (uint8_t c :
       {250, 32, 196, 32, 196, 196, 32, 196, 196, 196, 196, 196, 32, 196, 196, 32, 196, 32, 250})
    rule += static_cast<char>(c);
  Write(g, 61, 0, 0x1F, rule);
  Write(g, 61, 2, 0x1F, rule);
  Write(g, 62, 1, 0x70, "   OVVEK 1.0   ");
  // With any other element in play only the banner is drawn and the rows below stay blank.
  if (g.state.playElement == kPlayer)
    DrawPlaySidebar(g);
  else if (g.state.playElement == kMonitor)
    DrawTitleSidebar(g);
}

namespace {

SidebarCounters TakeCounters(Game& g) {
  WorldInfo& w = g.world.info;
  // Negative health is put back to 0 in the world itself, not just in the copy shown.
  if (w.health < 0) w.health = 0;
  SidebarCounters c;
  c.timeLimit = g.world.board.info.timeLimit;
  c.boardTime = w.boardTime;
  c.health = w.health;
  c.ammo = w.ammo;
  c.torches = w.torches;
  c.gems = w.gems;
  c.score = w.score;
  c.torchTicks = w.torchTicks;
  // Key i sets bit i, so holding keys 0 and 2 gives 5, and one comparison tells whether the whole
  // row has changed.
  for (int i = 0; i < 7; ++i)
    if (w.keys[static_cast<size_t>(i)]) c.keys = static_cast<uint8_t>(c.keys | (1 << i));
  c.soundEnabled = g.sound.soundEnabled;
  c.debugMode = g.settings.debugMode;
  c.keyGlyph = g.elements[kKey].glyph;
  c.writer = static_cast<uint8_t>(g.video.writer);
  return c;
}

// A number and the blanks after it, as the counters are written.
void WriteNumber(Game& g, int column, int row, long value, int blanks) {
  char digits[24];
  int d = 0;
  // The value is negated as an unsigned number, since negating the lowest long directly would
  // overflow.
  unsigned long rest =
      value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  // The digits come out lowest first, 205 as 5, 0, 2, and are turned round below. The loop runs at
  // least once so that zero gives a digit.
  do {
    digits[d++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  char text[32];
  int n = 0;
  if (value < 0) text[n++] = '-';
  while (d > 0) text[n++] = digits[--d];
  // The blanks wipe digits left by a longer number: without one, 100 falling to 99 would read 990.
  for (int i = 0; i < blanks; ++i) text[n++] = ' ';
  WriteAt(g, static_cast<int16_t>(column), static_cast<int16_t>(row), 0x1E,
          std::string_view(text, static_cast<size_t>(n)));
}

void DrawCounters(Game& g, const SidebarCounters& c) {
  SidebarState& state = g.sidebar;
  // While the screen is as the last drawing left it, only the rows whose values changed are
  // drawn again: the others would be written with what they already show.
  const SidebarCounters& d = state.drawn;
  // Everything is drawn when nothing has been drawn yet, when the screen has changed since the
  // last drawing, or when the writer differs.
  const bool all = !state.countersDrawn || state.drawnScreenVersion != g.pc.screen.version ||
                   d.writer != c.writer;
  if (all || d.timeLimit != c.timeLimit || d.boardTime != c.boardTime) {
    if (c.timeLimit > 0) {
      Write(g, 64, 6, 0x1E, "   Time:");
      // The row counts down: a limit of 120 with 45 used shows 75.
      WriteNumber(g, 72, 6, c.timeLimit - c.boardTime, 1);
    } else {
      ClearSidebarLine(g, 6);
    }
  }
  if (all || d.health != c.health) WriteNumber(g, 72, 7, c.health, 1);
  if (all || d.ammo != c.ammo) WriteNumber(g, 72, 8, c.ammo, 2);
  // A long torch count runs under the torch's bar, which is drawn after it.
  const bool torchRow = all || d.torches != c.torches || d.torchTicks != c.torchTicks;
  if (torchRow) WriteNumber(g, 72, 9, c.torches, 1);
  if (all || d.gems != c.gems) WriteNumber(g, 72, 10, c.gems, 1);
  if (all || d.score != c.score) WriteNumber(g, 72, 11, c.score, 1);
  if (torchRow) {
    if (c.torchTicks == 0) {
      Write(g, 75, 9, 0x16, "    ");
    } else {
      // The bar has four cells, at columns 75 to 78, and the division drops fractions. At 200
      // ticks the result is 5 and all four are filled, at 100 it is 2 and only the first is, and
      // below 80 none are.
      for (int i = 2; i <= 5; ++i)
        Write(g, 73 + i, 9, 0x16, Char(c.torchTicks * 5 / 200 >= i ? 177 : 176));
    }
  }
  if (all || d.keys != c.keys || d.keyGlyph != c.keyGlyph) {
    // Key i gets colour 0x18 + i, so the seven run from 0x19 to 0x1F. A key not held is written as
    // a blank, which removes one that has been used.
    for (int i = 1; i <= 7; ++i) {
      if (c.keys & (1 << (i - 1)))
        Write(g, 71 + i, 12, static_cast<uint8_t>(0x18 + i), Char(c.keyGlyph));
      else
        Write(g, 71 + i, 12, 0x1F, " ");
    }
  }
  if (all || d.soundEnabled != c.soundEnabled)
    Write(g, 65, 15, 0x1F, c.soundEnabled ? " SFX On " : " SFX Off");
  // The figure never changes, so it needs drawing only when debug mode has just come on or the
  // whole panel is redrawn.
  if (c.debugMode && (all || !d.debugMode)) {
    // There is no DOS heap to measure; the figure shown is the conventional memory a DOS
    // program of this size would have left.
    constexpr long kFreeMemory = 300000;
    Write(g, 69, 4, 0x1E, "m" + std::to_string(kFreeMemory) + " ");
  }
  state.countersDrawn = true;
  state.drawn = c;
  // Taken after the writes above, so that they do not themselves count as a change to the screen
  // at the next update.
  state.drawnScreenVersion = g.pc.screen.version;
}

}  // namespace

void UpdateSidebar(Game& g) {
  FlushSidebar(g);
  // The title menu uses the same rows, so counters are not drawn over it.
  if (g.state.playElement == kMonitor) return;
  DrawCounters(g, TakeCounters(g));
}

void UpdateSidebarSoon(Game& g) {
  if (g.state.playElement == kMonitor) return;
  // The values are fixed at this moment. A second call before the flush replaces them, so only the
  // latest snapshot gets drawn.
  g.sidebar.pending = TakeCounters(g);
  g.sidebar.countersPending = true;
}

void FlushSidebar(Game& g) {
  if (!g.sidebar.countersPending) return;
  // Cleared before drawing, because DrawCounters can call ClearSidebarLine, which flushes again;
  // with the flag still set the two would call each other without end.
  g.sidebar.countersPending = false;
  DrawCounters(g, g.sidebar.pending);
}

namespace {

// Enter, Escape and fire all end a picker alike. Escape does not bring back the earlier value, so
// a caller that needs it must keep it.
bool PickerDone(Game& g) {
  const uint8_t k = g.input.inputKey;
  return k == keys::Enter || k == keys::Escape || g.input.inputFire;
}

// Nothing was pressed in this poll: let the machine rest until something happens.
void IdleIfQuiet(Game& g) {
  if (g.input.inputKey == 0 && g.input.inputDX == 0 && g.input.inputDY == 0 && !g.input.inputFire)
    g.pc.Idle();
}

}  // namespace

void SpeedSlider(Game& g, bool interactive, int16_t column, int16_t row, const std::string& label,
                 int16_t& value) {
  std::string text = label, left = "1", right = "9";
  // A label may end in a semicolon and two characters for the ends of the scale: "Game Speed:;FS"
  // shows "Game Speed:" with F on the left and S on the right. Without that ending the scale runs
  // from 1 to 9.
  if (text.size() >= 3 && text[text.size() - 3] == ';') {
    left = text.substr(text.size() - 2, 1);
    right = text.substr(text.size() - 1, 1);
    text.resize(text.size() - 3);
  }
  for (int16_t r = row; r <= row + 2; ++r) ClearSidebarLine(g, r);
  Write(g, column, row, interactive ? 0x1F : 0x1E, text);
  Write(g, column, row + 2, 0x1E, left + "....:...." + right);
  // The value runs from 0 to 8, and anything else becomes the middle, 4.
  if (value < 0 || value > 8) value = 4;
  while (interactive) {
    if (g.input.joystickMoved) g.pc.Delay(45);
    // The left end mark stands at column itself, hence the 1 added: value 0 points at the first
    // dot, 4 at the colon and 8 at the last dot.
    Write(g, column + value + 1, row + 1, 0x9F, Char(31));
    ReadInput(g);
    const uint8_t key = g.input.inputKey;
    const int16_t moved = static_cast<int16_t>(value + g.input.inputDX);
    // The digits count from 1 and the value from 0, so key 5 gives 4. Clearing the row removes the
    // old pointer before the new one is drawn.
    if (key >= '1' && key <= '9') {
      value = static_cast<int16_t>(key - '1');
      ClearSidebarLine(g, static_cast<int16_t>(row + 1));
    } else if (g.input.inputDX != 0 && moved >= 0 && moved <= 8) {
      value = moved;
      ClearSidebarLine(g, static_cast<int16_t>(row + 1));
    }
    if (PickerDone(g)) break;
    IdleIfQuiet(g);
  }
  // Drawn again without the blink colour, which also puts the pointer back if the last key cleared
  // its row.
  Write(g, column + value + 1, row + 1, 0x1F, Char(31));
}

void CharPicker(Game& g, bool interactive, int16_t column, int16_t row, const std::string& label,
                int16_t& value) {
  ClearSidebarLine(g, row);
  Write(g, column, row, interactive ? 0x1F : 0x1E, label);
  Write(g, column + 5, row + 1, 0x9F, Char(31));
  value = static_cast<int16_t>(value & 0xFF);
  for (;;) {
    // Nine neighbouring characters are shown with the chosen one fifth, under the pointer. The
    // cast wraps at both ends: for value 2 the strip starts at 254.
    for (int i = 0; i < 9; ++i)
      Write(g, column + 1 + i, row + 2, 0x1E, Char(static_cast<uint8_t>(value - 4 + i)));
    if (!interactive) break;
    g.pc.Delay(25);
    ReadInput(g);
    if (g.input.inputKey == keys::Tab) {
      // Tab moves on by a whole strip and wraps, so 250 becomes 3.
      value = static_cast<int16_t>((value + 9) & 0xFF);
    } else if (g.input.inputDX != 0) {
      value = static_cast<int16_t>((value + g.input.inputDX) & 0xFF);
      ClearSidebarLine(g, static_cast<int16_t>(row + 2));
    }
    if (PickerDone(g)) break;
  }
  Write(g, column + 5, row + 1, 0x1F, Char(31));
}

namespace {

// Offsets of the words of a space-separated list.
std::vector<int> WordStarts(const std::string& options) {
  std::vector<int> starts;
  // A word starts at a character that is not a blank and has a blank or nothing before it, so runs
  // of blanks count as one gap: "A  BC" gives 0 and 3.
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i] != ' ' && (i == 0 || options[i - 1] == ' '))
      starts.push_back(static_cast<int>(i));
  return starts;
}

}  // namespace

void ChoicePicker(Game& g, bool interactive, int16_t row, const std::string& label,
                  const std::string& options, int16_t& value) {
  for (int16_t r = row; r <= row + 2; ++r) ClearSidebarLine(g, r);
  Write(g, 63, row, interactive ? 0x1F : 0x1E, label);
  Write(g, 63, row + 2, 0x1E, options);
  const std::vector<int> starts = WordStarts(options);
  // With no words there is nothing to point at, and the value is left as it was.
  if (starts.empty()) return;
  if (value < 0 || value >= static_cast<int16_t>(starts.size())) value = 0;
  while (interactive) {
    Write(g, 63 + starts[static_cast<size_t>(value)], row + 1, 0x9F, Char(25));
    g.pc.Delay(35);
    ReadInput(g);
    const int moved = value + g.input.inputDX;
    // A step beyond the first or last word is ignored rather than wrapped.
    if (g.input.inputDX != 0 && moved >= 0 && moved < static_cast<int>(starts.size())) {
      value = static_cast<int16_t>(moved);
      ClearSidebarLine(g, static_cast<int16_t>(row + 1));
    }
    if (PickerDone(g)) break;
  }
  Write(g, 63 + starts[static_cast<size_t>(value)], row + 1, 0x1F, Char(25));
}

void DirectionPicker(Game& g, bool interactive, int16_t row, const std::string& label,
                     int16_t& stepX, int16_t& stepY) {
  // The arrows stand in the order up, down, left, right, which must match kSteps below, as the
  // picked index is looked up there.
  const std::string options = Char(24) + " " + Char(25) + " " + Char(27) + " " + Char(26);
  // A step that is none of the first three counts as right. The result is written back even when
  // not interactive, so a step of 0, 0 comes out as 1, 0.
  int16_t value = stepY == -1 ? 0 : stepY == 1 ? 1 : stepX == -1 ? 2 : 3;
  ChoicePicker(g, interactive, row, label, options, value);
  static constexpr int16_t kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  stepX = kSteps[value][0];
  stepY = kSteps[value][1];
}

void EditField(Game& g, int16_t column, int16_t row, uint8_t markerColour, uint8_t fieldColour,
               int16_t width, int16_t kind, std::string& text) {
  const std::string original = text;
  // The first printable key replaces the text offered, while starting with another key, such as
  // Backspace, edits it. A text that already fills the field is not replaced, and the key is
  // dropped.
  bool first = true;
  const uint8_t pointerColour = static_cast<uint8_t>((markerColour & 0xF0) | 0x0F);
  for (;;) {
    Write(g, column, row, fieldColour,
          std::string(static_cast<size_t>(std::max<int16_t>(width, 0)), ' '));
    // One column wider than the field, as the pointer stands just after the last character when
    // the field is full.
    Write(g, column, row - 1, markerColour,
          std::string(static_cast<size_t>(std::max<int16_t>(width + 1, 0)), ' '));
    Write(g, column + static_cast<int>(text.size()), row - 1, pointerColour, Char(25));
    Write(g, column, row, fieldColour, text);
    WaitKey(g);
    const uint8_t key = g.input.inputKey;
    if (first && key >= 32 && key <= 127 && static_cast<int>(text.size()) < width) text.clear();
    first = false;
    if (key == keys::Enter) return;
    if (key == keys::Escape) {
      text = original;
      return;
    }
    // Keys that cannot be added end here, either because the field is full or because they are not
    // printable. Left deletes the last character just as Backspace does, since there is no cursor
    // inside the text.
    if (static_cast<int>(text.size()) >= width || key < 32 || key > 127) {
      if ((key == keys::Left || key == keys::Backspace) && !text.empty()) text.pop_back();
      continue;
    }
    // Kind 0 takes digits, kind 1 takes letters, digits and hyphens and turns letters to capitals,
    // and other kinds take any printable key.
    if (kind == 0) {
      if (key >= '0' && key <= '9') text += static_cast<char>(key);
    } else if (kind == 1) {
      if (std::isalnum(key) || key == '-') text += static_cast<char>(std::toupper(key));
    } else {
      text += static_cast<char>(key);
    }
  }
}

bool AskYesNo(Game& g, const std::string& prompt) {
  for (int16_t row = 3; row <= 5; ++row) ClearSidebarLine(g, row);
  Write(g, 63, 5, 0x1F, prompt);
  Write(g, 63 + static_cast<int>(prompt.size()), 5, 0x9E, "_");
  uint8_t key = 0;
  do {
    WaitKey(g);
    // Small letters count too, Escape answers no, and other keys are ignored.
    key = static_cast<uint8_t>(std::toupper(g.input.inputKey));
  } while (key != 'Y' && key != 'N' && key != keys::Escape);
  ClearSidebarLine(g, 5);
  return key == 'Y';
}

void AskFileName(Game& g, const std::string& prompt, const std::string& extension,
                 std::string& name, int16_t kind) {
  for (int16_t row = 3; row <= 5; ++row) ClearSidebarLine(g, row);
  // Set from the right, so a prompt of any length ends at column 74.
  Write(g, 75 - static_cast<int>(prompt.size()), 3, 0x1F, prompt);
  // The eight blanks match the width of the field below, so the extension stands right after it
  // and is not overwritten by typing.
  Write(g, 63, 5, 0x0F, "        " + extension);
  EditField(g, 63, 5, 0x1E, 0x0F, 8, kind, name);
  for (int16_t row = 3; row <= 5; ++row) ClearSidebarLine(g, row);
}

void ErrorBeep(Game& g) {
  PlaySound(g, 1, CompileTune("s004x114x9"));
  // The caller is held here for the whole delay.
  g.pc.Delay(2000);
}

}  // namespace game
