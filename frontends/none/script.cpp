/*
 * Parses the headless script, one command per line, into the flat list of steps the headless
 * frontend plays. ParseScript cuts the text into lines and hands each to ParseScriptLine, which
 * may add no step, one or many: a typed text becomes a key per character and a drag becomes a
 * press, moves and a release. Everything is checked here, before the program runs, and the first
 * bad line empties the whole script. Only whether a screen file can be written is left to the run.
 */
#include "frontends/none/script.h"

#include <charconv>
#include <optional>
#include <utility>

#include "pc/bios_keys.h"
#include "pc/cp437.h"

namespace frontends {

namespace {

// 1555200 ticks, counting 18 to the second.
constexpr uint64_t kMaxWaitTicks = 18ULL * 60 * 60 * 24;  // a day

struct Name {
  const char* text;
  pc::NamedKey key;
};
// Names are compared exactly, so "up" is not a key. Each is longer than one character and so
// cannot hide a character key.
constexpr Name kNames[] = {
    {"Up", pc::NamedKey::Up},
    {"Down", pc::NamedKey::Down},
    {"Left", pc::NamedKey::Left},
    {"Right", pc::NamedKey::Right},
    {"Home", pc::NamedKey::Home},
    {"End", pc::NamedKey::End},
    {"PgUp", pc::NamedKey::PgUp},
    {"PgDn", pc::NamedKey::PgDn},
    {"Ins", pc::NamedKey::Ins},
    {"Del", pc::NamedKey::Del},
    {"Enter", pc::NamedKey::Enter},
    {"Esc", pc::NamedKey::Esc},
    {"Space", pc::NamedKey::Space},
    {"Tab", pc::NamedKey::Tab},
    {"Backspace", pc::NamedKey::Backspace},
    {"F1", pc::NamedKey::F1},
    {"F2", pc::NamedKey::F2},
    {"F3", pc::NamedKey::F3},
    {"F4", pc::NamedKey::F4},
    {"F5", pc::NamedKey::F5},
    {"F6", pc::NamedKey::F6},
    {"F7", pc::NamedKey::F7},
    {"F8", pc::NamedKey::F8},
    {"F9", pc::NamedKey::F9},
    {"F10", pc::NamedKey::F10},
};

// The carriage return counts as a blank so that files with CRLF line ends parse like others.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the first word; the rest keeps its leading blanks stripped.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view s) {
  s = TrimLeft(s);
  size_t end = 0;
  while (end < s.size() && !IsBlank(s[end])) ++end;
  return {s.substr(0, end), TrimLeft(s.substr(end))};
}

// The text of a type or paste line: it starts after the one blank that follows the command and
// runs to the line end.
std::string_view TextAfter(std::string_view line, std::string_view command) {
  // The command must be the first word of this line, as its length is what gets cut off. With two
  // blanks after "type", the second belongs to the text, and blanks at the end are kept as well.
  std::string_view text = TrimLeft(line).substr(command.size());
  if (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

bool OnlyComment(std::string_view rest) {
  // The callers pass what FirstWord left, already without leading blanks, so a comment shows its
  // "#" in front.
  rest = TrimRight(rest);
  return rest.empty() || rest.front() == '#';
}

// A single character of the script file (one UTF-8 character) as a screen character.
std::optional<uint8_t> SingleChar(std::string_view word) {
  auto decoded = pc::DecodeUtf8(std::string(word));
  // Exactly one code point is accepted. Two letters, or a letter with a separate combining accent,
  // are not a single character.
  if (!decoded || decoded->size() != 1) return std::nullopt;
  const char32_t c = (*decoded)[0];
  if (c < 0x20 || c == 0x7F) return std::nullopt;
  return pc::FromUnicode(c);
}

std::optional<ScriptStep> KeyStep(std::string_view name, int line, std::string& error) {
  uint8_t modifiers = 0;
  // Prefixes only count when something follows them: "key +" is the plus key.
  for (;;) {
    const size_t plus = name.find('+');
    // Takes one modifier per round. "Shift++" loses "Shift+" and leaves "+", whose plus is at
    // position 0, so the result is the plus key with Shift. "Ctrl+" has nothing after the plus and
    // ends up as an unknown key.
    if (plus == std::string_view::npos || plus == 0 || plus + 1 >= name.size()) break;
    const std::string_view prefix = name.substr(0, plus);
    if (prefix == "Shift") {
      modifiers |= pc::mods::Shift;
    } else if (prefix == "Ctrl") {
      modifiers |= pc::mods::Ctrl;
    } else if (prefix == "Alt") {
      modifiers |= pc::mods::Alt;
    } else {
      // A prefix that is no modifier stays in the name, so the unknown key message shows it.
      break;
    }
    name.remove_prefix(plus + 1);
  }
  std::optional<pc::Key> key;
  // Kept apart from key, because a known key may still have no code with these modifiers. The two
  // cases get different messages.
  bool known = false;
  for (const Name& n : kNames) {
    if (name == n.text) {
      key = pc::BiosKey(n.key, modifiers);
      known = true;
      break;
    }
  }
  if (!known) {
    if (auto ch = SingleChar(name)) {
      key = pc::BiosCharKey(*ch, modifiers);
      known = true;
    }
  }
  if (!known) {
    error = "unknown key \"" + std::string(name) + "\"";
    return std::nullopt;
  }
  if (!key) {
    error = "the keyboard gives no code for that key with those modifiers";
    return std::nullopt;
  }
  ScriptStep s;
  s.kind = ScriptStep::Kind::Key;
  s.key = *key;
  // Stored beside the key code, since the frontend also holds the modifiers down until the key is
  // read.
  s.modifiers = modifiers;
  s.line = line;
  return s;
}

// The words are views into the line and are valid only as long as its text. A word beginning with
// "#" ends the list, so "click 3 4 # door" gives two words.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  for (;;) {
    auto [word, rest] = FirstWord(s);
    if (word.empty() || word.front() == '#') return words;
    words.push_back(word);
    s = rest;
  }
}

// The whole word must be a number, so "12x" is refused, and both bounds are included. out may hold
// a value outside the range when this returns false, so use it only after true.
bool Number(std::string_view word, long lo, long hi, long& out) {
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size() && out >= lo && out <= hi;
}

// A 1-based screen cell from two words.
bool Cell(std::string_view col, std::string_view row, int& c, int& r) {
  // The script counts cells from 1 and mouse events from 0: "80 25" becomes column 79, row 24.
  long x = 0, y = 0;
  if (!Number(col, 1, 80, x) || !Number(row, 1, 25, y)) return false;
  c = static_cast<int>(x) - 1;
  r = static_cast<int>(y) - 1;
  return true;
}

ScriptStep MouseStep(pc::MouseEvent::Kind kind, int col, int row, int button, int line) {
  ScriptStep s;
  s.kind = ScriptStep::Kind::Mouse;
  s.mouse.kind = kind;
  s.mouse.col = col;
  s.mouse.row = row;
  s.mouse.button = button;
  s.line = line;
  return s;
}

// The pointer commands: click, rclick, drag, wheel.
bool MouseCommand(std::string_view command, std::string_view rest, int line,
                  std::vector<ScriptStep>& steps, std::string& error) {
  using Kind = pc::MouseEvent::Kind;
  const std::vector<std::string_view> w = Words(rest);
  if (command == "wheel") {
    if (w.size() != 1 || (w[0] != "up" && w[0] != "down")) {
      error = "wheel needs up or down";
      return false;
    }
    // The wheel command names no cell, so its event carries column 0 and row 0.
    ScriptStep s = MouseStep(Kind::Wheel, 0, 0, 0, line);
    s.mouse.wheel = w[0] == "up" ? -1 : 1;
    steps.push_back(s);
    return true;
  }
  const size_t cells = command == "drag" ? 2 : 1;
  int c[2] = {}, r[2] = {};
  bool ok = w.size() == 2 * cells;
  // ok starts as the test of the word count, so w is not indexed when words are missing, and the
  // loop stops at the first bad cell.
  for (size_t i = 0; ok && i < cells; ++i) ok = Cell(w[2 * i], w[2 * i + 1], c[i], r[i]);
  if (!ok) {
    error = std::string(command) + " needs " + (cells == 2 ? "two cells" : "a cell") +
            ": a column 1..80 and a row 1..25" + (cells == 2 ? " each" : "");
    return false;
  }
  const int button = command == "rclick" ? 2 : 1;
  steps.push_back(MouseStep(Kind::Press, c[0], r[0], button, line));
  if (cells == 2) {
    int x = c[0], y = r[0];
    // Each move goes one cell closer on every axis not yet level, so the path runs diagonally
    // first and then straight. From 0,0 to 3,1 it gives 1,1 then 2,1 then 3,1. The last move lands
    // on the target cell, and a drag that ends where it began has no moves.
    while (x != c[1] || y != r[1]) {
      x += (c[1] > x) - (c[1] < x);
      y += (r[1] > y) - (r[1] < y);
      steps.push_back(MouseStep(Kind::Move, x, y, button, line));
    }
  }
  steps.push_back(MouseStep(Kind::Release, c[cells - 1], r[cells - 1], button, line));
  return true;
}

}  // namespace

// Adds the steps of one line. Blank lines and comments succeed without adding any. On failure
// steps may already hold part of the line, such as the characters of a typed text before the bad
// one; ParseScript clears them.
bool ParseScriptLine(std::string_view line, int lineNumber, std::vector<ScriptStep>& steps,
                     std::string& error) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  auto [command, rest] = FirstWord(line);
  if (command.empty() || command.front() == '#') return true;

  if (command == "type") {
    // Text is taken from the whole line, not from rest, to keep its leading blanks. A "#" in it is
    // typed, not read as a comment.
    const std::string_view text = TextAfter(line, command);
    auto decoded = pc::DecodeUtf8(std::string(text));
    if (!decoded) {
      error = "the text is not UTF-8";
      return false;
    }
    for (char32_t c : *decoded) {
      auto ch = pc::FromUnicode(c);
      // Control characters are refused even if the screen's character set has a sign for them, so
      // a tab cannot be typed this way; "key Tab" does that.
      if (!ch || c < 0x20) {
        error = "the text has a character no key types";
        return false;
      }
      ScriptStep s;
      s.key = *pc::BiosCharKey(*ch, 0);
      s.line = lineNumber;
      steps.push_back(s);
    }
    return true;
  }

  if (command == "paste") {
    const std::string_view text = TextAfter(line, command);
    std::string pasted;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
        pasted += text[++i] == 'n' ? '\n' : '\\';
        continue;
      }
      pasted += text[i];
    }
    if (!pc::DecodeUtf8(pasted)) {
      error = "the text is not UTF-8";
      return false;
    }
    ScriptStep s;
    s.kind = ScriptStep::Kind::Paste;
    // For a paste step, file carries the text itself, not a path.
    s.file = std::move(pasted);
    s.line = lineNumber;
    steps.push_back(s);
    return true;
  }

  if (command == "click" || command == "rclick" || command == "drag" || command == "wheel")
    return MouseCommand(command, rest, lineNumber, steps, error);

  auto [argument, tail] = FirstWord(rest);
  // Tested before the argument, so a misspelt command standing alone is reported as unknown and
  // not as lacking an argument.
  if (command != "key" && command != "wait" && command != "screen" && command != "sleep") {
    error = "unknown command \"" + std::string(command) + "\"";
    return false;
  }
  if (argument.empty()) {
    error = std::string(command) + " needs an argument";
    return false;
  }
  // These commands take a single word, so a screen file's name cannot contain blanks.
  if (!OnlyComment(tail)) {
    error = "unexpected text after the argument: \"" + std::string(TrimRight(tail)) + "\"";
    return false;
  }
  if (command == "key") {
    auto step = KeyStep(argument, lineNumber, error);
    if (!step) return false;
    steps.push_back(*step);
    return true;
  }
  if (command == "sleep") {
    long ms = 0;
    if (!Number(argument, 0, 3600 * 1000, ms)) {
      error = "sleep needs a number of milliseconds (0 to 3600000)";
      return false;
    }
    ScriptStep s;
    s.kind = ScriptStep::Kind::Sleep;
    // The shared ticks field holds milliseconds in a sleep step.
    s.ticks = static_cast<uint64_t>(ms);
    s.line = lineNumber;
    steps.push_back(s);
    return true;
  }
  if (command == "wait") {
    uint64_t n = 0;
    // Read as unsigned, so "-1" is no number at all, and a value too large for 64 bits is reported
    // through ec.
    auto [end, ec] = std::from_chars(argument.data(), argument.data() + argument.size(), n);
    if (ec != std::errc() || end != argument.data() + argument.size() || n > kMaxWaitTicks) {
      error = "wait needs a number of ticks (0 to " + std::to_string(kMaxWaitTicks) + ")";
      return false;
    }
    ScriptStep s;
    s.kind = ScriptStep::Kind::Wait;
    s.ticks = n;
    s.line = lineNumber;
    steps.push_back(s);
    return true;
  }
  ScriptStep s;
  s.kind = ScriptStep::Kind::Screen;
  s.file = std::string(argument);
  s.line = lineNumber;
  steps.push_back(s);
  return true;
}

Script ParseScript(std::string_view text) {
  Script script;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t nl = text.find('\n');
    // When no newline is left, nl is npos and this takes the rest of the text, so a last line
    // without a line end is still parsed.
    const std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    std::string error;
    if (!ParseScriptLine(line, lineNumber, script.steps, error)) {
      script.error = "line " + std::to_string(lineNumber) + ": " + error;
      // A script is used whole or not at all: the steps of the good lines before the error go too.
      script.steps.clear();
      return script;
    }
  }
  return script;
}

}  // namespace frontends
