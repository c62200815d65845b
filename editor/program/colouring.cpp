/*
 * Gives each character of a program line a colour attribute, according to how the line reads in
 * the object language. The first character picks a painter, and movements and conditions hand the
 * text after them back to be read as a line or command of its own. A command is reduced to a
 * working copy in which words are replaced by one-byte class markers, and that copy is compared
 * with a table of argument shapes, where the first match wins. The result is cells, which the
 * public functions return, join into runs or draw; the program text itself is not changed.
 */
#include "editor/program/colouring.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "editor/dialogs/screen.h"

namespace editor {
namespace {

// Word classes, each replaced in the working copy of a command by one marker.
constexpr char kColour = '\x80', kKind = '\x81', kWord = '\x82', kNumber = '\x83',
               kCounter = '\x84', kDirection = '\x85', kCommand = '\x86';

constexpr std::array<std::string_view, 7> kColours = {"blue",   "green",  "cyan", "red",
                                                      "purple", "yellow", "white"};
// "ammo" is also a counter, which is why the order of the marking passes in Analyse matters.
constexpr std::array<std::string_view, 42> kKinds = {
    "empty",       "monitor",     "player",   "ammo",       "torch",   "gem",       "key",
    "door",        "scroll",      "passage",  "duplicator", "bomb",    "energizer", "star",
    "clockwise",   "counter",     "bullet",   "water",      "forest",  "solid",     "normal",
    "breakable",   "boulder",     "sliderns", "sliderew",   "fake",    "invisible", "blinkwall",
    "transporter", "line",        "ricochet", "bear",       "ruffian", "object",    "slime",
    "shark",       "spinninggun", "pusher",   "lion",       "tiger",   "head",      "segment"};
constexpr std::array<std::string_view, 6> kCounters = {"ammo",  "gems",    "health",
                                                       "score", "torches", "time"};
constexpr std::array<std::string_view, 14> kDirections = {"n",     "s",     "w",     "e",    "i",
                                                          "north", "south", "west",  "east", "idle",
                                                          "seek",  "flow",  "rndns", "rndne"};
// Used for movement prefixes only. In a command such a word becomes a plain WORD, so "#go opp n"
// reads as "#go WORD DIR" and has no shape.
constexpr std::array<std::string_view, 4> kModifiers = {"opp", "cw", "ccw", "rndp"};
// Words of a condition that take no class and keep the colour before them.
constexpr std::array<std::string_view, 4> kClassless = {"then", "not", "any", "blocked"};
// Kept with their colon because Label compares them with the whole line from its ":" on.
constexpr std::array<std::string_view, 5> kBuiltInLabels = {":TOUCH", ":SHOT", ":BOMBED", ":THUD",
                                                            ":ENERGIZE"};
// PlayedBy in music_player.cpp has its own copy of these characters and of the direction and
// modifier words. A change to one side alone makes the editor colour as a movement what the music
// test does not accept, or the reverse.
constexpr std::string_view kMovementSeparators = " :?/$#!'";
constexpr size_t kAnalysedLength = 1024;

// The argument shapes, tried in this order; a shape ending in CMD is a
// condition followed by a command.
constexpr std::array<std::string_view, 53> kShapes = {
    "#become COLOUR KIND",
    "#become KIND",
    "#copy WORD",
    "#change COLOUR KIND COLOUR KIND",
    "#change KIND COLOUR KIND",
    "#change COLOUR KIND KIND",
    "#change KIND KIND",
    "#char NUMBER",
    "#clear WORD",
    "#cycle NUMBER",
    "#die",
    "#end",
    "#endgame",
    "#give COUNTER NUMBER",
    "#go DIR",
    "#wait",
    "#if WORD then CMD",
    "#if WORD CMD",
    "#if any COLOUR KIND then CMD",
    "#if any COLOUR KIND CMD",
    "#if any KIND then CMD",
    "#if any KIND CMD",
    "#if not WORD then CMD",
    "#if not WORD CMD",
    "#if not any COLOUR KIND then CMD",
    "#if not any COLOUR KIND CMD",
    "#if not any KIND then CMD",
    "#if not any KIND CMD",
    "#lock",
    "#play WORD",
    "#put DIR COLOUR KIND",
    "#put DIR KIND",
    "#restart",
    "#restore WORD",
    "#send WORD",
    "#set WORD",
    "#shoot DIR",
    "#take COUNTER NUMBER CMD",
    "#take COUNTER NUMBER",
    "#throwstar DIR",
    "#try DIR CMD",
    "#try DIR",
    "#unlock",
    "#walk DIR",
    "#zap WORD",
    "#zap NUMBER",
    "#restore NUMBER",
    "#send NUMBER",
    "#play NUMBER",
    "#if blocked DIR then CMD",
    "#if blocked DIR CMD",
    "#if not blocked DIR then CMD",
    "#if not blocked DIR CMD",
};

// For a condition the text ends in a blank and the CMD marker, two characters that Analyse cuts
// off to get the prefix it compares.
struct Shape {
  std::string text;  // with markers in place of the class names
  bool condition;
};

// Built once, on the first call, and kept in the order of kShapes, since a shape's place in that
// table is the number RecognisedCommand returns.
const std::vector<Shape> &Shapes() {
  static const std::vector<Shape> shapes = [] {
    constexpr std::array<std::pair<std::string_view, char>, 7> names = {{{"COLOUR", kColour},
                                                                         {"KIND", kKind},
                                                                         {"WORD", kWord},
                                                                         {"NUMBER", kNumber},
                                                                         {"COUNTER", kCounter},
                                                                         {"DIR", kDirection},
                                                                         {"CMD", kCommand}}};
    std::vector<Shape> out;
    for (std::string_view s : kShapes) {
      std::string text(s);
      // Every occurrence is replaced: "#change KIND KIND" becomes "#change ", marker, blank,
      // marker. The inner loop ends because a marker never contains a class name.
      for (auto [name, marker] : names)
        for (size_t at; (at = text.find(name)) != std::string::npos;)
          text.replace(at, name.size(), 1, marker);
      const bool condition = text.back() == kCommand;
      out.push_back({text, condition});
    }
    return out;
  }();
  return shapes;
}

// Lowers ASCII letters only and keeps the length, so offsets into the lowered text are valid in
// the original too.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string LowerText(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = Lower(c);
  return out;
}

template <size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N> &l) {
  return std::find(l.begin(), l.end(), word) != l.end();
}

// A word that reads back unchanged as a number: 5 and -12, not 05, +5 or 1e3.
bool IsPlainNumber(std::string_view word) {
  int32_t value = 0;
  const char *end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // Comparing with to_string rejects spellings that parse but differ, such as "05" or "-0". A
  // value beyond 32 bits fails in from_chars, and the word is then classed as WORD.
  return ec == std::errc() && ptr == end && std::to_string(value) == word;
}

struct Token {
  size_t start, end;  // in the command text
  char marker = 0;    // 0: a word without a class (or the command word)
};

// A command text ("#" first) read against the shapes.
struct Analysis {
  std::vector<Token> tokens;
  int shape = 0;          // 1 based; 0 = none matched
  int commandToken = -1;  // first word of a condition's command, -1 = none
};

// Blanks alone separate words, so punctuation stays inside its word: "#end" after a condition is
// one token.
std::vector<Token> Words(std::string_view text) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    tokens.push_back({i, end});
    i = end;
  }
  return tokens;
}

// Each listed word claims its first unmarked occurrence and no more. A repeat is left for a later
// list or ends as WORD: in "#give ammo ammo" the first is a counter and the second a kind.
template <size_t N>
void MarkFirst(std::vector<Token> &tokens, const std::string &lower,
               const std::array<std::string_view, N> &words, char marker) {
  for (std::string_view w : words)
    for (size_t i = 1; i < tokens.size(); ++i) {
      Token &t = tokens[i];
      if (t.marker == 0 && std::string_view(lower).substr(t.start, t.end - t.start) == w) {
        t.marker = marker;
        break;
      }
    }
}

// Classes the words, builds the working copy and looks for a shape. "#if not any red gem then
// #end" becomes "#if not any COLOUR KIND then WORD", whose start fits a condition, and
// commandToken is 6, the word "#end".
Analysis Analyse(std::string_view text) {
  Analysis a;
  const std::string lower = LowerText(text);
  a.tokens = Words(lower);
  // Counters before kinds: a first "ammo" counts, only a second is a kind.
  MarkFirst(a.tokens, lower, kColours, kColour);
  MarkFirst(a.tokens, lower, kCounters, kCounter);
  MarkFirst(a.tokens, lower, kDirections, kDirection);
  MarkFirst(a.tokens, lower, kKinds, kKind);
  // Runs last, so it catches just the words no list claimed. Token 0, the command word, is skipped
  // and stays literal, as do the classless words, which the shapes spell out.
  for (size_t i = 1; i < a.tokens.size(); ++i) {
    Token &t = a.tokens[i];
    const std::string_view w = std::string_view(lower).substr(t.start, t.end - t.start);
    if (t.marker == 0 && !IsOneOf(w, kClassless)) t.marker = IsPlainNumber(w) ? kNumber : kWord;
  }

  // The working copy keeps the line's own spacing, so doubled blanks match
  // no shape.
  std::string working;
  // Holds where each token begins in the working copy. These differ from its offsets in the text
  // because a marked word shrinks to one character.
  std::vector<size_t> at(a.tokens.size());
  size_t from = 0;
  for (size_t i = 0; i < a.tokens.size(); ++i) {
    const Token &t = a.tokens[i];
    working.append(t.start - from, ' ');
    at[i] = working.size();
    if (t.marker != 0)
      working += t.marker;
    else
      working.append(lower, t.start, t.end - t.start);
    from = t.end;
  }

  const auto &shapes = Shapes();
  for (size_t s = 0; s < shapes.size(); ++s) {
    const Shape &shape = shapes[s];
    // A shape without CMD must equal the whole working copy, so an extra word at the end means no
    // match.
    if (!shape.condition) {
      if (working == shape.text) {
        a.shape = int(s) + 1;
        return a;
      }
      continue;
    }
    // Without its closing blank the prefix also fits a condition whose command is not there yet:
    // "#if alive" matches, and commandToken stays -1.
    const std::string_view prefix = std::string_view(shape.text).substr(0, shape.text.size() - 2);
    // Only the start is compared, so table order decides. "#if WORD then CMD" has to stand before
    // "#if WORD CMD", or the shorter prefix would match first and "then" would be taken for the
    // command.
    if (std::string_view(working).substr(0, prefix.size()) != prefix) continue;
    a.shape = int(s) + 1;
    for (size_t i = 0; i < a.tokens.size(); ++i)
      if (at[i] >= prefix.size()) {
        a.commandToken = int(i);
        break;
      }
    return a;
  }
  return a;
}

// A word without a class, such as "then" or "not", keeps the colour of the word before it.
uint8_t MarkerInk(char marker, uint8_t previous) {
  switch (marker) {
    case kColour: return ink::LightBlue;
    case kKind: return ink::LightMagenta;
    case kWord: return ink::Cyan;
    case kNumber: return ink::White;
    case kCounter: return ink::Grey;
    case kDirection: return ink::LightCyan;
    default: return previous;
  }
}

// Holds one cell per character, Cyan at first; the painters change attributes by position, and
// later calls overwrite earlier ones. It keeps a view of the line, not a copy, so the text must
// outlive it.
class Painter {
 public:
  Painter(std::string_view line, int lineIndex) : line_(line), lineIndex_(lineIndex) {
    for (char c : line) cells_.push_back({static_cast<uint8_t>(c), ink::Cyan});
  }

  // Moves the cells out, so it is to be called once, after Dispatch.
  std::vector<ColourCell> Take() { return std::move(cells_); }

  void Dispatch(size_t pos) {
    // Reached when a movement ends the line: for "/n" the direction ends at 2, the line's size,
    // and nothing is left to paint.
    if (pos >= line_.size()) return;
    const size_t end = line_.size();
    switch (line_[pos]) {
      case '!': return Choice(pos);
      case '\'': return Paint(pos, end, ink::LightGreen);
      case '$': Paint(pos, pos + 1, ink::Yellow); return Paint(pos + 1, end, ink::Grey);
      case '/':
      case '?': return Movement(pos);
      case '#': Paint(pos, pos + 1, ink::Yellow); return Command(pos, true);
      case ':': return Label(pos);
      case '@':
        // Elsewhere than on the first line "@" has no special meaning, and the line falls through
        // to plain Cyan.
        if (lineIndex_ == 0) {
          Paint(pos, pos + 1, ink::Yellow);
          return Paint(pos + 1, end, ink::LightMagenta);
        }
        break;
    }
    Paint(pos, end, ink::Cyan);
  }

 private:
  void Paint(size_t from, size_t to, uint8_t attr) {
    for (size_t i = from; i < to && i < cells_.size(); ++i) cells_[i].attr = attr;
  }

  // In "!label;text" both marks are Yellow, the label LightCyan and the text Grey. Without a ";"
  // the line is plain text, its "!" included.
  void Choice(size_t pos) {
    const size_t semi = line_.find(';', pos + 1);
    if (semi == std::string_view::npos) return Paint(pos, line_.size(), ink::Cyan);
    Paint(pos, pos + 1, ink::Yellow);
    Paint(pos + 1, semi, ink::LightCyan);
    Paint(semi, semi + 1, ink::Yellow);
    Paint(semi + 1, line_.size(), ink::Grey);
  }

  void Movement(size_t pos) {
    Paint(pos, pos + 1, ink::Yellow);
    if (pos + 1 >= line_.size()) return;
    const std::optional<size_t> sep = MovementEnd(line_, pos + 1);
    if (!sep) return Paint(pos + 1, line_.size(), ink::Cyan);
    Paint(pos + 1, *sep, ink::LightCyan);
    // The rest starts at a separator and is read like a new line, so "/n/s#end" goes through two
    // movements and then a command. If the separator is a blank, the rest is painted as plain
    // text.
    Dispatch(*sep);
  }

  void Label(size_t pos) {
    const std::string rest = LowerText(line_.substr(pos));
    // The whole rest of the line has to equal the name, in any case: ":touch" is known, ":touch "
    // with a blank after it is not.
    bool known = false;
    for (std::string_view name : kBuiltInLabels) known = known || rest == LowerText(name);
    const uint8_t nameInk = known ? ink::LabelKnown : ink::LabelOther;
    Paint(pos, pos + 1, ink::LabelMark);
    Paint(pos + 1, line_.size(), nameInk);
    while (cells_.size() < size_t(kLineWidth)) cells_.push_back({' ', nameInk});
  }

  // The command at pos: written with its "#" there, or (after a condition)
  // without one, starting at pos.
  void Command(size_t pos, bool withHash) {
    const std::string text =
        withHash ? std::string(line_.substr(pos)) : "#" + std::string(line_.substr(pos));
    // The "#" put in front has no cell of its own, so text[0] falls on the cell before pos.
    // Painting starts at base + 1 and leaves that cell alone. pos is at least 1 here, because such
    // a command follows a condition.
    const size_t base = withHash ? pos : pos - 1;  // line position of text[0]
    const Analysis a = Analyse(text);
    if (a.shape == 0) return Paint(base + 1, line_.size(), ink::Cyan);

    uint8_t colour = ink::LightCyan;
    Paint(base + 1, base + a.tokens[0].end, colour);
    size_t drawn = base + a.tokens[0].end;
    // For a condition this includes the command's first word, so that the blank before it takes
    // the colour of the condition's last word. The word itself is then repainted by the call at
    // the end.
    const size_t last = a.commandToken >= 0 ? size_t(a.commandToken) : a.tokens.size() - 1;
    for (size_t i = 1; i <= last && i < a.tokens.size(); ++i) {
      // In "#give gems 5" the blank and "gems" turn Grey, then the blank and "5" turn White.
      if (int(i) != a.commandToken) colour = MarkerInk(a.tokens[i].marker, colour);
      Paint(drawn, base + a.tokens[i].end, colour);
      drawn = base + a.tokens[i].end;
    }
    // Only words are drawn, each with the blank before it: blanks after the
    // last word are left as the window shows them.
    if (a.commandToken < 0) return Paint(drawn, line_.size(), ink::Unwritten);
    const size_t next = base + a.tokens[a.commandToken].start;
    // A command that starts with one of these marks is read as a line of its own; a bare word such
    // as "die" is read as if "#" stood before it. Either way `next` lies to the right of pos, so
    // the recursion ends.
    if (std::string_view("/:$!?#").find(line_[next]) != std::string_view::npos)
      return Dispatch(next);
    Command(next, false);
  }

  std::string_view line_;
  int lineIndex_;
  std::vector<ColourCell> cells_;
};

}  // namespace

// Reads words until one is a direction. For "?cw n:" from 1, "cw" is a modifier followed by a
// blank, then "n" is a direction and 5 is returned. Modifiers may be chained, but one with no
// direction after it gives nothing.
std::optional<size_t> MovementEnd(std::string_view text, size_t start) {
  for (size_t wordStart = start; wordStart < text.size();) {
    // The search starts one character on, so a word is never empty and a separator directly after
    // "/" makes the direction invalid.
    size_t sep = text.find_first_of(kMovementSeparators, wordStart + 1);
    if (sep == std::string_view::npos) sep = text.size();
    const std::string word = LowerText(text.substr(wordStart, sep - wordStart));
    if (IsOneOf(std::string_view(word), kDirections)) return sep;
    if (!IsOneOf(std::string_view(word), kModifiers) || sep >= text.size() || text[sep] != ' ')
      return std::nullopt;
    wordStart = sep + 1;
  }
  return std::nullopt;
}

int RecognisedCommand(std::string_view command) { return Analyse(command).shape; }

std::vector<ColourCell> ColourCells(std::string_view line, int lineIndex) {
  // A line of a hostile file may be thousands of characters of nested
  // conditions; what lies past any sensible line keeps the colour before it.
  Painter p(line.substr(0, kAnalysedLength), lineIndex);
  p.Dispatch(0);
  std::vector<ColourCell> cells = p.Take();
  // The body runs only for lines longer than the limit, so cells is not empty and back() is valid.
  // Each added cell passes the same attribute on to the next.
  for (size_t i = kAnalysedLength; i < line.size(); ++i)
    cells.push_back({static_cast<uint8_t>(line[i]), cells.back().attr});
  return cells;
}

// The runs joined together give the line again, plus the padding of a label line; an empty line
// gives no runs.
std::vector<ColourRun> ColourRuns(std::string_view line, int lineIndex) {
  std::vector<ColourRun> runs;
  for (const ColourCell &c : ColourCells(line, lineIndex)) {
    if (runs.empty() || runs.back().attr != c.attr) runs.push_back({"", c.attr});
    runs.back().text += static_cast<char>(c.ch);
  }
  return runs;
}

void ColourLine(Editor &e, int row, int col, std::string_view line, int lineIndex, int maxCells) {
  const std::vector<ColourCell> cells = ColourCells(line, lineIndex);
  // The cells, not the characters, are counted, so a label's padding is drawn as well, up to
  // maxCells.
  const int n = std::min<int>(int(cells.size()), maxCells);
  for (int i = 0; i < n; ++i) PutChar(e, row, col + i, cells[i].ch, cells[i].attr);
}

}  // namespace editor
