/*
 * Turns the notation of "#play" lines into music-macro commands and draws a level display beside
 * the program while they sound. TestMusic walks the lines, PlayedBy strips a movement prefix and
 * extracts the notation, and PlayTune steps through it character by character, redrawing the panel
 * before each step acts. The loops, the key check and the drawing share e.music: vuLevels holds
 * the bar heights, and vuMode holds the style number, made negative by Escape as the stop signal.
 * PlayTune leaves that sign in place so that TestMusic can break off, and TestMusic removes it at
 * the end.
 */
#include "editor/music/music_player.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "editor/dialogs/screen.h"

namespace editor {

namespace {

// Channels 0 to 6 are the notes A to G; 7 to 15 are the drums 0, 1, 2 and 4 to 9.
constexpr int kChannels = 16;
constexpr int kLevelTop = 12;  // a struck channel's level
constexpr int kBarCells = 12;
constexpr int kStyles = 6;
constexpr int kFirstStyle = 2;  // shown until the user picks another
constexpr int kStartOctave = 2, kHighestOctave = 5;
// Lengths are the denominators of a note's fraction, so the shortest note has the largest number:
// 64 is a sixty-fourth, 1 a whole note.
constexpr double kStartLength = 32, kShortestLength = 64, kLongestLength = 0.5;
constexpr size_t kMaxNotation = 42;

// Screen places (1-based).
constexpr int kPanelTop = 5, kPanelBottom = 21, kPanelLeft = 61, kPanelRight = 80;
constexpr int kTextColumn = 63;
constexpr int kBarBottomRow = 20;
constexpr int kNotationRow = 13, kNotationColumn = 16;
constexpr int kNotationLastColumn = 52;  // inside the program editor's frame
constexpr uint8_t kPanelAttr = 0x10, kNotationAttr = 0x13, kNotationHereAttr = 0x1F,
                  kLabelAttr = 0x1B;

constexpr uint8_t kEscape = 27;

struct Style {
  const char *name;
  std::array<uint8_t, kBarCells> cells;
  // For example '<' is code 60, which gives colour 12, and '?' is 63, which gives 15.
  const char *foreground;  // one character a colour: code - 48
  const char *background;
};

// Position k of a style is the cell k rows below the top of a bar.
constexpr std::array<Style, kStyles> kStyleTable{{
    {"None", {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32}, "000000000000", "000000000000"},
    {"Bars",
     {219, 178, 177, 176, 32, 176, 177, 178, 219, 178, 177, 176},
     "????88888888",
     "777777770000"},
    {"Lines",
     {46, 46, 58, 124, 179, 179, 179, 179, 179, 179, 179, 179},
     "2:::::::::::",
     "000000000000"},
    {"Flames",
     {176, 177, 178, 176, 177, 178, 178, 177, 176, 176, 177, 178},
     "444<<<<<<>>>",
     "000444666666"},
    {"Snakes",
     {'o', '(', ')', '(', ')', '(', ')', '(', ')', '(', ')', '('},
     ":22222222222",
     "000000000000"},
    {"Rainbow",
     {176, 177, 178, 177, 176, 177, 178, 177, 176, 177, 176, 177},
     "<<<<<99993>>",
     "665555333222"},
}};

// Each drum's ten tones in hertz, 0 a silent step; drum 3 is never struck (the
// digit means triplets).
constexpr std::array<std::array<uint16_t, 10>, 10> kDrums{{
    {0, 0, 175, 175, 100, 90, 80, 70, 60, 50},
    {500, 300, 520, 320, 540, 340, 550, 350, 540, 340},
    {1000, 1200, 1250, 1400, 1100, 1150, 1300, 1000, 1200, 500},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {950, 1950, 750, 1750, 550, 1550, 350, 1350, 150, 1150},
    {200, 210, 220, 230, 240, 250, 260, 270, 280, 600},
    {900, 800, 700, 600, 500, 400, 300, 200, 100, 0},
    {300, 200, 290, 190, 280, 180, 270, 170, 260, 160},
    {400, 380, 360, 340, 320, 300, 280, 260, 250, 240},
    {150, 100, 140, 90, 130, 80, 120, 70, 110, 60},
}};
// Ten tones of 0.1 make a whole drum one tick long, before the rest that StrikeDrum adds.
constexpr double kDrumStepTicks = 0.1;

const Style &CurrentStyle(const Editor &e) {
  // The clamp keeps the index inside the table even while vuMode is negative after Escape: -3
  // becomes 1, so entry 0 is used.
  return kStyleTable[static_cast<size_t>(std::clamp(e.music.vuMode, 1, kStyles) - 1)];
}

uint8_t StyleColour(char c) { return static_cast<uint8_t>((static_cast<uint8_t>(c) - 48) & 0x0F); }

// A bar covers heights 0 to its level, so a level of -1 is blank and 12 fills thirteen rows, 20 up
// to 8. The style's cells are counted from the top of the bar and so move down with it as it
// decays.
void DrawLevels(Editor &e) {
  const Style &style = CurrentStyle(e);
  for (int c = 0; c < kChannels; ++c) {
    const int level = e.music.vuLevels[static_cast<size_t>(c)];
    for (int u = 0; u <= kBarCells; ++u) {
      const int row = kBarBottomRow - u;
      const int col = kTextColumn + c;
      if (level < u) {
        PutChar(e, row, col, ' ', 0);
        continue;
      }
      // With level 12, u = 12 gives cell 0, u = 1 gives cell 11, and u = 0 would give 12 but is
      // clamped to 11, so the two lowest rows look alike.
      const auto k = static_cast<size_t>(std::clamp(level - u + 1, 1, kBarCells) - 1);
      // Foreground goes in the low four bits and background in the three above. Rainbow's first
      // cell has '<' (12) over '6' (6), which makes 0x6C.
      const uint8_t attr = static_cast<uint8_t>(StyleColour(style.foreground[k]) |
                                                (StyleColour(style.background[k]) & 0x07) << 4);
      PutChar(e, row, col, style.cells[k], attr);
    }
  }
}

// The style's name and the levels in it.
void DrawStyle(Editor &e) {
  constexpr int kStyleRow = 7;
  // The row is blanked first because names differ in length: "None" written over "Rainbow" would
  // leave its last letters standing.
  for (int col = kPanelLeft; col <= kPanelRight; ++col) PutChar(e, kStyleRow, col, ' ', kPanelAttr);
  PutText(e, kStyleRow, kTextColumn, std::string("VUs (V): ") + CurrentStyle(e).name, kLabelAttr);
  DrawLevels(e);
}

// `here` is a 1-based position, and 0-based k is compared with it as k + 1. The octave and length
// shown are those in force before the character at `here` acts.
void DrawPanel(Editor &e, std::string_view notation, size_t here, int offset, int octave,
               int length) {
  for (int row = kPanelTop; row <= kPanelBottom; ++row)
    for (int col = kPanelLeft; col <= kPanelRight; ++col) PutChar(e, row, col, ' ', kPanelAttr);
  for (size_t k = 0; k < notation.size(); ++k) {
    const long col = kNotationColumn + offset + static_cast<long>(k);
    // With offset 0 the character k = 36 lands on column 52, the last one drawn; a longer movement
    // prefix leaves room for fewer.
    if (col > kNotationLastColumn) break;
    PutChar(e, kNotationRow, static_cast<int>(col), static_cast<uint8_t>(notation[k]),
            k + 1 == here ? kNotationHereAttr : kNotationAttr);
  }
  PutText(e, 5, kTextColumn, "Octave:" + NumberText(octave), kLabelAttr);
  PutText(e, 6, kTextColumn, "Length:" + NumberText(length), kLabelAttr);
  // One character stands under each channel's bar, in channel order; 3 is left out because it has
  // no channel.
  PutText(e, 21, kTextColumn, "ABCDEFG012456789", kLabelAttr);
  DrawStyle(e);
}

// Levels sink to -1 and stay there. A struck channel starts at 12 and is gone after thirteen steps
// unless it is struck again.
void Decay(Editor &e) {
  for (int8_t &level : e.music.vuLevels)
    if (level >= 0) --level;
}

// Digits above 3 move down by one to close the gap: 2 gives 9 and 4 gives 10. A 3 would share
// channel 9 with drum 2, but PlayTune handles that digit before it gets here.
int DrumChannel(int digit) { return digit < 3 ? 7 + digit : 6 + digit; }

void StrikeDrum(Editor &e, MusicMacro &music, int digit) {
  e.music.vuLevels[static_cast<size_t>(DrumChannel(digit))] = kLevelTop;
  for (uint16_t hz : kDrums[static_cast<size_t>(digit)]) music.Tone(hz, kDrumStepTicks);
  music.Play("P32");
}

// A note letter at position i (0-based) with its signs; returns the last
// position it took.
size_t PlayNote(Editor &e, MusicMacro &music, std::string_view notation, size_t i, uint8_t letter) {
  e.music.vuLevels[static_cast<size_t>(letter - 'A')] = kLevelTop;
  // At most one '#' and then one '!' are taken, in that order. In "C#D" the note at 0 returns 1,
  // and the caller's ++i goes on to D. In "C!#" the '#' is left over and is passed as a character
  // without effect.
  bool sharp = false, flat = false;
  if (i + 1 < notation.size() && notation[i + 1] == '#') {
    sharp = true;
    ++i;
  }
  if (i + 1 < notation.size() && notation[i + 1] == '!') {
    flat = true;
    ++i;
  }
  // The game reads one sign after a note, so a sharp wins over a flat written
  // after it; a flat C and a sharp B fall outside the game's octave and are
  // silent there, and so they are here.
  const bool silent = (letter == 'C' && flat && !sharp) || (letter == 'B' && sharp);
  if (silent) {
    // The game rests for them: they take their time.
    music.Play("N0");
    return i;
  }
  std::string note(1, static_cast<char>(letter));
  if (sharp)
    note += '+';
  else if (flat)
    note += '-';
  music.Play(note);
  return i;
}

// V steps through 1 to 6 and wraps, as 6 % 6 + 1 is 1. Escape flips the sign, which keeps the
// style number; a second Escape would flip it back, so the key must not be read again once a stop
// is signalled.
void CheckKey(Editor &e) {
  const auto key = ReadKeyNoWait(e);
  if (!key) return;
  if (key->ascii == 'V' || key->ascii == 'v')
    e.music.vuMode = e.music.vuMode % kStyles + 1;
  else if (key->ascii == kEscape)
    e.music.vuMode = -e.music.vuMode;
}

bool IsSeparator(char c) { return std::string_view(" :?/$#!'").find(c) != std::string_view::npos; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

bool IsOneOf(const std::string &word, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

void PlayTune(Editor &e, MusicMacro &music, std::string_view notation, int offset) {
  // Escape is read while the notes play too, and stops them at once.
  music.Resume();
  // Set before the first note so that a wait inside Play can be cut short. It holds e by
  // reference, so e must live as long as music is used.
  music.interrupted = [&e] {
    const int style = e.music.vuMode;
    CheckKey(e);
    // Redraws only when V changed the style; a stop leaves the screen alone.
    if (e.music.vuMode > 0 && e.music.vuMode != style) {
      DrawStyle(e);
      ShowWorkPage(e);
    }
    return e.music.vuMode < 0;
  };
  music.Play("MF");
  music.Play("MN");
  // A sign left by an earlier stop is removed first, otherwise this tune would end after its first
  // character. A number outside 1 to 6, such as 0, becomes the first style.
  if (e.music.vuMode < 0) e.music.vuMode = -e.music.vuMode;
  if (e.music.vuMode < 1 || e.music.vuMode > kStyles) e.music.vuMode = kFirstStyle;
  int octave = kStartOctave;
  double noteLength = kStartLength;
  music.Play("MF");

  const size_t n = notation.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t position = i + 1;
    music.Play(position % 3 == 0 ? "MF" : "MB");
    // The last character but one is queued whatever its position: with n = 7, position 6 is a
    // multiple of 3 and gets MF above, which this overrides.
    if (position + 1 == n) music.Play("MB");
    // Dots and triplets can push the length out of range, so it is clamped before use: T then 3
    // gives 96, held at 64. The unrounded value is kept, so "Q.3" is 4 / 1.5 * 3 = 8, though the
    // dot alone is sent as l3.
    noteLength = std::clamp(noteLength, kLongestLength, kShortestLength);
    const int length = static_cast<int>(noteLength + 0.5);
    DrawPanel(e, notation, position, offset, octave, length);
    ShowWorkPage(e);
    music.Play("o" + std::to_string(octave));
    music.Play("l" + std::to_string(length));

    const uint8_t c = UpperCase(static_cast<uint8_t>(notation[i]));
    switch (c) {
      case '.': noteLength /= 1.5; break;
      case 'T': noteLength = 32; break;
      case 'S': noteLength = 16; break;
      case 'I': noteLength = 8; break;
      case 'Q': noteLength = 4; break;
      case 'H': noteLength = 2; break;
      case 'W': noteLength = 1; break;
      // Must stay ahead of the digit test in the default branch, or a triplet would strike a drum.
      case '3': noteLength *= 3; break;
      case '+': octave = std::min(octave + 1, kHighestOctave); break;
      case '-': octave = std::max(octave - 1, 0); break;
      case 'X':
        music.Play("N0");
        Decay(e);
        break;
      default:
        if (c >= 'A' && c <= 'G') {
          i = PlayNote(e, music, notation, i, c);
          Decay(e);
        } else if (c >= '0' && c <= '9') {
          StrikeDrum(e, music, c - '0');
          Decay(e);
        }
        break;
    }

    // Once the notes were interrupted the key has already been taken, and reading again could let
    // a second Escape undo the stop.
    if (!music.Stopped()) CheckKey(e);
    if (e.music.vuMode < 0) return;
  }
}

// Skips movements such as "/n" or "?cw n" and then demands "#play ". "/n#play abc" leaves at = 2,
// so the notation is "abc" and the offset 2.
std::optional<PlayLine> PlayedBy(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && (line[at] == '/' || line[at] == '?')) {
    size_t wordStart = at + 1;
    for (;;) {
      // A word takes at least one character, even a separator, so "//n" is read as the word "/n"
      // and rejected.
      size_t sep = wordStart + 1;
      while (sep < line.size() && !IsSeparator(line[sep])) ++sep;
      sep = std::min(sep, line.size());
      const std::string word =
          wordStart < line.size() ? Lower(line.substr(wordStart, sep - wordStart)) : std::string();
      if (IsOneOf(word, {"n", "s", "w", "e", "north", "south", "west", "east", "i", "idle", "seek",
                         "flow", "rndns", "rndne"})) {
        at = sep;
        break;
      }
      // A modifier needs exactly one blank and then another word. With two blanks the next word
      // would begin with a blank and match nothing.
      if (IsOneOf(word, {"opp", "cw", "ccw", "rndp"}) && sep < line.size() && line[sep] == ' ') {
        wordStart = sep + 1;
        continue;
      }
      return std::nullopt;
    }
  }
  const std::string_view rest = line.substr(at);
  constexpr std::string_view kPlay = "#PLAY ";
  if (rest.size() < kPlay.size()) return std::nullopt;
  for (size_t k = 0; k < kPlay.size(); ++k)
    if (UpperCase(static_cast<uint8_t>(rest[k])) != static_cast<uint8_t>(kPlay[k]))
      return std::nullopt;
  return PlayLine{std::string(rest.substr(kPlay.size(), kMaxNotation)), static_cast<int>(at)};
}

void TestMusic(Editor &e, const std::vector<std::string> &lines,
               const std::function<void(size_t k)> &drawFrame) {
  // One macro player serves all the lines, so notes queued by one tune can run on into the next.
  MusicMacro music(e.machine);
  for (size_t k = 0; k < lines.size(); ++k) {
    if (drawFrame) {
      // The frame is drawn for lines that play nothing too, and before the tune, whose panel and
      // notation go on top of it.
      drawFrame(k);
      ShowWorkPage(e);
    }
    const auto played = PlayedBy(lines[k]);
    if (!played) continue;
    PlayTune(e, music, played->notation, played->offset);
    if (e.music.vuMode < 0) break;
  }
  // Stopped means silent at once; otherwise the notes still queued are heard.
  if (e.music.vuMode < 0)
    music.Stop();
  else
    music.Finish();
  // Restores the style number, so the next test starts in the style the user last saw.
  e.music.vuMode = std::abs(e.music.vuMode);
}

}  // namespace editor
