#include "tools/worldsrc/world_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "tools/worldsrc/element_names.h"

namespace worldsrc {

namespace {

constexpr int kHeaderSize = 512;
constexpr int kWorldInfoSize = 275;
constexpr int kBoardInfoSize = 86;
constexpr int kStatSize = 33;
constexpr int kTitleSize = 51;
constexpr int kCells = 1500;
constexpr int kWidth = 60;
constexpr int kHeight = 25;
constexpr size_t kInlineHex = 48;  // longer hex runs go on lines of their own

// ---------------------------------------------------------------------------------------------
// Lossless records: everything a file can hold, including what the game would throw away.

struct Str {  // a length-prefixed string field: length byte and `capacity` bytes
  uint8_t length = 0;
  std::vector<uint8_t> bytes;
};

struct Tile {
  uint8_t element, colour;
};

struct Run {
  uint8_t count, element, colour;
};

struct StatRec {
  std::array<uint8_t, kStatSize> raw{};
  std::vector<uint8_t> code;  // when programLength > 0
};

struct BoardRec {
  bool decoded = false;
  std::vector<uint8_t> rawBlock;  // when not decoded
  Str title;
  std::vector<Run> runs;
  std::array<uint8_t, kBoardInfoSize> info{};
  int16_t statCount = 0;
  std::vector<StatRec> stats;
  std::vector<uint8_t> trailing;
};

// ---------------------------------------------------------------------------------------------
// Bytes

int16_t Word(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
void PutWord(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void SetWord(uint8_t* p, int v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
bool AllZero(const uint8_t* p, size_t n) {
  return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

std::string Hex(const uint8_t* p, size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  s.reserve(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

std::string HexByte(uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

// ---------------------------------------------------------------------------------------------
// Decoding a board block without losing a byte

std::vector<Tile> CellsOf(const std::vector<Run>& runs) {
  std::vector<Tile> cells;
  for (const Run& r : runs) {
    const int n = r.count == 0 ? 256 : r.count;
    for (int i = 0; i < n && cells.size() < static_cast<size_t>(kCells); ++i)
      cells.push_back({r.element, r.colour});
  }
  return cells;
}

std::vector<Run> CanonicalRuns(const std::vector<Tile>& cells) {
  std::vector<Run> runs;
  for (const Tile& t : cells) {
    if (!runs.empty() && runs.back().element == t.element && runs.back().colour == t.colour &&
        runs.back().count < 255)
      ++runs.back().count;
    else
      runs.push_back({1, t.element, t.colour});
  }
  return runs;
}

bool SameRuns(const std::vector<Run>& a, const std::vector<Run>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].count != b[i].count || a[i].element != b[i].element || a[i].colour != b[i].colour)
      return false;
  return true;
}

BoardRec DecodeBlock(const uint8_t* p, size_t n) {
  BoardRec b;
  b.rawBlock.assign(p, p + n);
  size_t pos = 0;
  if (n < static_cast<size_t>(kTitleSize)) return b;
  b.title.length = p[0];
  b.title.bytes.assign(p + 1, p + kTitleSize);
  pos = kTitleSize;
  int covered = 0;
  while (covered < kCells) {
    if (pos + 3 > n) return b;
    Run r{p[pos], p[pos + 1], p[pos + 2]};
    pos += 3;
    covered += r.count == 0 ? 256 : r.count;
    b.runs.push_back(r);
  }
  if (pos + kBoardInfoSize + 2 > n) return b;
  std::copy_n(p + pos, kBoardInfoSize, b.info.begin());
  pos += kBoardInfoSize;
  b.statCount = Word(p + pos);
  pos += 2;
  for (int i = 0; i <= b.statCount; ++i) {
    if (pos + kStatSize > n) return b;
    StatRec s;
    std::copy_n(p + pos, kStatSize, s.raw.begin());
    pos += kStatSize;
    const int16_t length = Word(s.raw.data() + 23);
    if (length > 0) {
      if (pos + static_cast<size_t>(length) > n) return b;
      s.code.assign(p + pos, p + pos + length);
      pos += static_cast<size_t>(length);
    }
    b.stats.push_back(std::move(s));
  }
  b.trailing.assign(p + pos, p + n);
  b.decoded = true;
  b.rawBlock.clear();
  return b;
}

// ---------------------------------------------------------------------------------------------
// Writing text

class Writer {
 public:
  void Line(const std::string& s) { out_ += s + "\n"; }
  void Field(const std::string& key, const std::string& value) { Line(key + " " + value); }
  void HexField(const std::string& key, const uint8_t* p, size_t n) {
    if (n > 0 && n <= kInlineHex) {
      Line(key + " " + Hex(p, n));
      return;
    }
    Line(key);
    for (size_t i = 0; i < n; i += 32) Line("  " + Hex(p + i, std::min<size_t>(32, n - i)));
    Line("end");
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

std::string Quote(const uint8_t* p, size_t n) {
  std::string s = "\"";
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = p[i];
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c >= 32 && c < 127) {
      s += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      s += buf;
    }
  }
  return s + "\"";
}

// A string field: the visible text, then the length when it passes the capacity and the bytes
// after the text when they are not zero.
std::string StrText(const Str& s) {
  const size_t shown = std::min<size_t>(s.length, s.bytes.size());
  std::string t = Quote(s.bytes.data(), shown);
  if (s.length > s.bytes.size()) t += " length " + std::to_string(s.length);
  if (!AllZero(s.bytes.data() + shown, s.bytes.size() - shown))
    t += " pad " + Hex(s.bytes.data() + shown, s.bytes.size() - shown);
  return t;
}

Str StrAt(const uint8_t* p, int capacity) {
  Str s;
  s.length = p[0];
  s.bytes.assign(p + 1, p + 1 + capacity);
  return s;
}

std::string ElementText(uint8_t id) { return ElementName(id); }

std::string CodeLine(const uint8_t* p, size_t n) {
  std::string s = "  |";
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = p[i];
    if (c == '\\') {
      s += "\\\\";
    } else if (c >= 32 && c < 127) {
      s += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      s += buf;
    }
  }
  return s;
}

void WriteCode(Writer& w, const std::vector<uint8_t>& code) {
  w.Line("  code");
  size_t start = 0;
  for (size_t i = 0; i < code.size(); ++i) {
    if (code[i] != 13) continue;
    w.Line(CodeLine(code.data() + start, i - start));
    start = i + 1;
  }
  if (start < code.size()) {
    w.Line(CodeLine(code.data() + start, code.size() - start));
    w.Line("  end noeol");
  } else {
    w.Line("  end");
  }
}

void WriteStat(Writer& w, int index, const StatRec& s) {
  const uint8_t* r = s.raw.data();
  w.Line("stat " + std::to_string(r[0]) + " " + std::to_string(r[1]) + "  # " +
         std::to_string(index));
  const int16_t stepX = Word(r + 2), stepY = Word(r + 4), cycle = Word(r + 6);
  const int16_t follower = Word(r + 11), leader = Word(r + 13), pos = Word(r + 21),
                length = Word(r + 23);
  w.Line("  cycle " + std::to_string(cycle));
  if (stepX != 0 || stepY != 0)
    w.Line("  step " + std::to_string(stepX) + " " + std::to_string(stepY));
  if (r[8] || r[9] || r[10])
    w.Line("  params " + std::to_string(r[8]) + " " + std::to_string(r[9]) + " " +
           std::to_string(r[10]));
  if (follower != -1) w.Line("  follower " + std::to_string(follower));
  if (leader != -1) w.Line("  leader " + std::to_string(leader));
  if (r[15] || r[16]) w.Line("  under " + ElementText(r[15]) + " " + HexByte(r[16]));
  if (pos != 0) w.Line("  programPos " + std::to_string(pos));
  if (!AllZero(r + 17, 4)) w.Line("  programField " + Hex(r + 17, 4));
  if (!AllZero(r + 25, 8)) w.Line("  reserved " + Hex(r + 25, 8));
  if (length < 0) w.Line("  uses " + std::to_string(-static_cast<int>(length)));
  if (length > 0) WriteCode(w, s.code);
}

// Legend characters: a few that suggest their element, then any other printable one.
char PreferredChar(uint8_t element) {
  switch (element) {
    case 0: return ' ';
    case 4: return '@';
    case 5: return 'a';
    case 6: return 't';
    case 7: return '*';
    case 8: return 'k';
    case 9: return 'D';
    case 10: return 's';
    case 11: return 'P';
    case 13: return 'b';
    case 14: return 'e';
    case 19: return '~';
    case 20: return '&';
    case 21: return 'X';
    case 22: return '#';
    case 23: return '%';
    case 24: return 'O';
    case 27: return '=';
    case 28: return '.';
    case 34: return 'B';
    case 35: return 'R';
    case 36: return 'o';
    case 41: return 'L';
    case 42: return 'T';
    default: return 0;
  }
}

bool WritePicture(Writer& w, const std::vector<Tile>& cells) {
  std::map<std::pair<uint8_t, uint8_t>, char> legend;
  std::array<bool, 128> used{};
  const std::string pool =
      "#XOo@*%=&~+-:;!$^<>?/()[]{}ABCDEFGHIJKLMNQSUVWYZcdfghijlmnpqruvwxyz0123456789,'`_|";
  for (const Tile& t : cells) {
    const auto key = std::make_pair(t.element, t.colour);
    if (legend.count(key)) continue;
    char c = PreferredChar(t.element);
    if (c == 0 || used[static_cast<size_t>(c)]) {
      c = 0;
      for (char p : pool)
        if (p != '|' && !used[static_cast<size_t>(p)]) {
          c = p;
          break;
        }
    }
    if (c == 0) return false;
    used[static_cast<size_t>(c)] = true;
    legend[key] = c;
  }
  w.Line("legend");
  for (const auto& [key, c] : legend) {
    const uint8_t ch = static_cast<uint8_t>(c);
    w.Line("  " + Quote(&ch, 1) + " " + ElementText(key.first) + " " + HexByte(key.second));
  }
  w.Line("end");
  w.Line("tiles");
  for (int y = 0; y < kHeight; ++y) {
    std::string row = "|";
    for (int x = 0; x < kWidth; ++x) {
      const Tile& t = cells[static_cast<size_t>(y * kWidth + x)];
      row += legend[{t.element, t.colour}];
    }
    w.Line(row + "|");
  }
  w.Line("end");
  return true;
}

void WriteTiles(Writer& w, const BoardRec& b) {
  const std::vector<Tile> cells = CellsOf(b.runs);
  if (SameRuns(CanonicalRuns(cells), b.runs) && WritePicture(w, cells)) return;
  w.Line("runs");
  for (const Run& r : b.runs)
    w.Line("  " + std::to_string(r.count) + " " + ElementText(r.element) + " " + HexByte(r.colour));
  w.Line("end");
}

void WriteBoard(Writer& w, const BoardRec& b) {
  w.Line("");
  if (!b.decoded) {
    w.HexField("board raw", b.rawBlock.data(), b.rawBlock.size());
    return;
  }
  w.Line("board " + StrText(b.title));
  const uint8_t* i = b.info.data();
  w.Line("maxShots " + std::to_string(i[0]));
  w.Line("dark " + std::to_string(i[1]));
  w.Line("exits " + std::to_string(i[2]) + " " + std::to_string(i[3]) + " " + std::to_string(i[4]) +
         " " + std::to_string(i[5]));
  w.Line("reenter " + std::to_string(i[6]));
  w.Line("message " + StrText(StrAt(i + 7, 58)));
  w.Line("entry " + std::to_string(i[66]) + " " + std::to_string(i[67]));
  w.Line("timeLimit " + std::to_string(Word(i + 68)));
  if (!AllZero(i + 70, 16)) w.Line("infoReserved " + Hex(i + 70, 16));
  WriteTiles(w, b);
  if (b.statCount != static_cast<int>(b.stats.size()) - 1)
    w.Line("statCount " + std::to_string(b.statCount));
  for (size_t k = 0; k < b.stats.size(); ++k) WriteStat(w, static_cast<int>(k), b.stats[k]);
  if (!b.trailing.empty()) w.HexField("blockTrailing", b.trailing.data(), b.trailing.size());
}

void WriteWorldInfo(Writer& w, const uint8_t* p) {
  w.Line("ammo " + std::to_string(Word(p + 0)));
  w.Line("gems " + std::to_string(Word(p + 2)));
  std::string keys = "keys";
  for (int k = 0; k < 7; ++k) keys += " " + std::to_string(p[4 + k]);
  w.Line(keys);
  w.Line("health " + std::to_string(Word(p + 11)));
  w.Line("currentBoard " + std::to_string(Word(p + 13)));
  w.Line("torches " + std::to_string(Word(p + 15)));
  w.Line("torchTicks " + std::to_string(Word(p + 17)));
  w.Line("energizerTicks " + std::to_string(Word(p + 19)));
  if (!AllZero(p + 21, 2)) w.Line("reserved1 " + Hex(p + 21, 2));
  w.Line("score " + std::to_string(Word(p + 23)));
  w.Line("name " + StrText(StrAt(p + 25, 20)));
  for (int f = 0; f < 10; ++f) {
    const uint8_t* fp = p + 46 + f * 21;
    if (fp[0] != 0 || !AllZero(fp + 1, 20))
      w.Line("flag " + std::to_string(f + 1) + " " + StrText(StrAt(fp, 20)));
  }
  w.Line("boardTime " + std::to_string(Word(p + 256)));
  w.Line("boardTimeStamp " + std::to_string(Word(p + 258)));
  w.Line("played " + std::to_string(p[260]));
  if (!AllZero(p + 261, 14)) w.Line("reserved2 " + Hex(p + 261, 14));
}

std::string DecompileWorld(const std::vector<uint8_t>& bytes) {
  Writer w;
  w.Line("ovvek-world 1");
  const int16_t first = bytes.size() >= 2 ? Word(bytes.data()) : 0;
  const bool newHeader = first == -1;
  const size_t infoAt = newHeader ? 4 : 2;
  if (bytes.size() < static_cast<size_t>(kHeaderSize) || (first < 0 && !newHeader)) {
    w.HexField("raw", bytes.data(), bytes.size());
    return w.Take();
  }
  const int16_t boardCount = newHeader ? Word(bytes.data() + 2) : first;
  w.Line(newHeader ? "header new" : "header old");
  WriteWorldInfo(w, bytes.data() + infoAt);
  const size_t padFrom = infoAt + kWorldInfoSize;
  if (!AllZero(bytes.data() + padFrom, kHeaderSize - padFrom))
    w.HexField("headerPad", bytes.data() + padFrom, kHeaderSize - padFrom);

  std::vector<BoardRec> boards;
  size_t pos = kHeaderSize;
  for (int i = 0; i <= boardCount; ++i) {
    if (pos + 2 > bytes.size()) break;
    const int16_t n = Word(bytes.data() + pos);
    if (n < 0 || pos + 2 + static_cast<size_t>(n) > bytes.size()) break;
    boards.push_back(DecodeBlock(bytes.data() + pos + 2, static_cast<size_t>(n)));
    pos += 2 + static_cast<size_t>(n);
  }
  if (boards.empty() || boardCount != static_cast<int>(boards.size()) - 1)
    w.Line("boardCount " + std::to_string(boardCount));
  for (const BoardRec& b : boards) WriteBoard(w, b);
  if (pos < bytes.size()) {
    w.Line("");
    w.HexField("trailing", bytes.data() + pos, bytes.size() - pos);
  }
  return w.Take();
}

std::string DecompileBoardFile(const std::vector<uint8_t>& bytes) {
  Writer w;
  w.Line("ovvek-board 1");
  const int16_t n = bytes.size() >= 2 ? Word(bytes.data()) : -1;
  if (n < 0 || 2 + static_cast<size_t>(n) > bytes.size()) {
    w.HexField("raw", bytes.data(), bytes.size());
    return w.Take();
  }
  WriteBoard(w, DecodeBlock(bytes.data() + 2, static_cast<size_t>(n)));
  if (2 + static_cast<size_t>(n) < bytes.size()) {
    w.Line("");
    w.HexField("trailing", bytes.data() + 2 + n, bytes.size() - 2 - n);
  }
  return w.Take();
}

// ---------------------------------------------------------------------------------------------
// Reading text

struct Line {
  int number;
  std::string text;
};

class Parser {
 public:
  explicit Parser(const std::string& text) {
    std::istringstream in(text);
    std::string l;
    int n = 0;
    while (std::getline(in, l)) {
      ++n;
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines_.push_back({n, l});
    }
  }

  bool Fail(const std::string& what) {
    if (error_.empty()) error_ = "line " + std::to_string(CurrentNumber()) + ": " + what;
    return false;
  }
  const std::string& error() const { return error_; }

  // Next line that is not blank or a comment; code and picture lines are read raw.
  bool NextLine() {
    while (index_ < lines_.size()) {
      const std::string& t = lines_[index_].text;
      const size_t first = t.find_first_not_of(" \t");
      if (first == std::string::npos || t[first] == '#') {
        ++index_;
        continue;
      }
      cur_ = index_++;
      col_ = first;
      return true;
    }
    return false;
  }
  void Back() { index_ = cur_; }
  bool AtEnd() {
    const bool more = NextLine();
    if (more) Back();
    return !more;
  }
  const std::string& Text() const { return lines_[cur_].text; }
  int CurrentNumber() const {
    return cur_ < lines_.size() ? lines_[cur_].number : static_cast<int>(lines_.size());
  }

  // Words of the current line: plain words and quoted strings.
  std::string Word() {
    SkipSpaces();
    const std::string& t = Text();
    if (col_ >= t.size() || t[col_] == '#') return {};
    if (t[col_] == '"') return {};
    size_t start = col_;
    while (col_ < t.size() && t[col_] != ' ' && t[col_] != '\t') ++col_;
    return t.substr(start, col_ - start);
  }
  bool Quoted(std::vector<uint8_t>& out) {
    SkipSpaces();
    const std::string& t = Text();
    if (col_ >= t.size() || t[col_] != '"') return Fail("expected a quoted string");
    ++col_;
    out.clear();
    while (col_ < t.size() && t[col_] != '"') {
      char c = t[col_++];
      if (c != '\\') {
        out.push_back(static_cast<uint8_t>(c));
        continue;
      }
      if (col_ >= t.size()) return Fail("unfinished escape in a string");
      c = t[col_++];
      if (c == 'x') {
        int v = 0;
        if (!HexDigits(t, col_, 2, v)) return Fail("\\x needs two hex digits");
        out.push_back(static_cast<uint8_t>(v));
      } else {
        out.push_back(static_cast<uint8_t>(c));
      }
    }
    if (col_ >= t.size()) return Fail("string not closed");
    ++col_;
    return true;
  }
  bool Done() {
    SkipSpaces();
    const std::string& t = Text();
    if (col_ < t.size() && t[col_] != '#') return Fail("unexpected '" + t.substr(col_) + "'");
    return true;
  }
  bool Int(long lo, long hi, long& v) {
    const std::string w = Word();
    if (w.empty()) return Fail("expected a number");
    char* end = nullptr;
    v = std::strtol(w.c_str(), &end, 0);
    if (*end != 0) return Fail("'" + w + "' is not a number");
    if (v < lo || v > hi)
      return Fail(w + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return true;
  }
  bool Byte(uint8_t& b) {
    long v;
    if (!Int(0, 255, v)) return false;
    b = static_cast<uint8_t>(v);
    return true;
  }
  bool Int16(int16_t& out) {
    long v;
    if (!Int(-32768, 32767, v)) return false;
    out = static_cast<int16_t>(v);
    return true;
  }
  bool Element(uint8_t& id) {
    const std::string w = Word();
    if (w.empty()) return Fail("expected an element");
    if (std::optional<uint8_t> e = ElementByName(w)) {
      id = *e;
      return true;
    }
    return Fail("unknown element '" + w + "'");
  }
  bool HexBytes(const std::string& word, std::vector<uint8_t>& out) {
    if (word.size() % 2) return Fail("hex bytes need an even number of digits");
    for (size_t i = 0; i < word.size(); i += 2) {
      int v;
      size_t at = i;
      if (!HexDigits(word, at, 2, v)) return Fail("'" + word + "' is not hex");
      out.push_back(static_cast<uint8_t>(v));
    }
    return true;
  }
  // Hex after the key on this line, or on the following lines up to "end".
  bool HexBlock(std::vector<uint8_t>& out) {
    out.clear();
    const std::string w = Word();
    if (!w.empty()) return HexBytes(w, out) && Done();
    while (NextLine()) {
      const std::string word = Word();
      if (word == "end") return Done();
      if (!HexBytes(word, out) || !Done()) return false;
    }
    return Fail("hex block without 'end'");
  }
  bool FixedHex(size_t n, uint8_t* into) {
    std::vector<uint8_t> bytes;
    if (!HexBlock(bytes)) return false;
    if (bytes.size() != n) return Fail("expected " + std::to_string(n) + " bytes");
    std::copy(bytes.begin(), bytes.end(), into);
    return true;
  }
  // A string field with its optional length and padding.
  bool StringField(uint8_t* p, int capacity) {
    std::vector<uint8_t> text;
    if (!Quoted(text)) return false;
    if (static_cast<int>(text.size()) > capacity)
      return Fail("text longer than " + std::to_string(capacity) + " characters");
    std::fill(p, p + 1 + capacity, 0);
    p[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), p + 1);
    for (;;) {
      const std::string w = Word();
      if (w.empty()) break;
      if (w == "length") {
        if (!Byte(p[0])) return false;
      } else if (w == "pad") {
        std::vector<uint8_t> pad;
        if (!HexBytes(Word(), pad)) return false;
        if (text.size() + pad.size() != static_cast<size_t>(capacity))
          return Fail("pad does not fill the field");
        std::copy(pad.begin(), pad.end(), p + 1 + text.size());
      } else {
        return Fail("unexpected '" + w + "'");
      }
    }
    return Done();
  }

 private:
  void SkipSpaces() {
    const std::string& t = Text();
    while (col_ < t.size() && (t[col_] == ' ' || t[col_] == '\t')) ++col_;
  }
  static bool HexDigits(const std::string& t, size_t& at, int n, int& v) {
    v = 0;
    for (int i = 0; i < n; ++i, ++at) {
      if (at >= t.size() || !std::isxdigit(static_cast<unsigned char>(t[at]))) return false;
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[at])));
      v = v * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);
    }
    return true;
  }

  std::vector<Line> lines_;
  size_t index_ = 0, cur_ = 0, col_ = 0;
  std::string error_;
};

// ---------------------------------------------------------------------------------------------
// Compiling

class Compiler {
 public:
  explicit Compiler(Parser& p) : p_(p) {}

  bool Board(std::vector<uint8_t>& block) {
    // The "board" word has been read.
    const std::string w = p_.Word();
    if (w == "raw") return p_.HexBlock(block);
    if (!w.empty()) return p_.Fail("expected the board title in quotes");
    std::array<uint8_t, kTitleSize> title{};
    if (!p_.StringField(title.data(), 50)) return false;
    block.assign(title.begin(), title.end());
    BoardSettings settings;
    std::vector<uint8_t> tiles, stats, trailing;
    bool haveTiles = false;
    std::optional<int16_t> statCount;
    int statsSeen = 0;
    while (p_.NextLine()) {
      const std::string key = p_.Word();
      if (key == "board" || key == "trailing") {
        p_.Back();
        break;
      }
      if (settings.Handles(key)) {
        if (!settings.Read(p_, key)) return false;
      } else if (key == "legend") {
        if (!Legend()) return false;
      } else if (key == "tiles") {
        if (!Picture(tiles)) return false;
        haveTiles = true;
      } else if (key == "runs") {
        if (!Runs(tiles)) return false;
        haveTiles = true;
      } else if (key == "statCount") {
        int16_t v;
        if (!p_.Int16(v) || !p_.Done()) return false;
        statCount = v;
      } else if (key == "stat") {
        if (!Stat(stats)) return false;
        ++statsSeen;
      } else if (key == "blockTrailing") {
        if (!p_.HexBlock(trailing)) return false;
      } else {
        return p_.Fail("unknown board setting '" + key + "'");
      }
    }
    if (!haveTiles) return p_.Fail("board without tiles");
    block.insert(block.end(), tiles.begin(), tiles.end());
    block.insert(block.end(), settings.info.begin(), settings.info.end());
    PutWord(block, statCount ? *statCount : statsSeen - 1);
    block.insert(block.end(), stats.begin(), stats.end());
    block.insert(block.end(), trailing.begin(), trailing.end());
    if (block.size() > 32767)
      return p_.Fail("the board is larger than a board block can be (32767 bytes)");
    return true;
  }

 private:
  struct BoardSettings {
    std::array<uint8_t, kBoardInfoSize> info{};
    BoardSettings() { info[0] = 255; }
    static bool Handles(const std::string& k) {
      return k == "maxShots" || k == "dark" || k == "exits" || k == "reenter" || k == "message" ||
             k == "entry" || k == "timeLimit" || k == "infoReserved";
    }
    bool Read(Parser& p, const std::string& k) {
      if (k == "maxShots") return p.Byte(info[0]) && p.Done();
      if (k == "dark") return p.Byte(info[1]) && p.Done();
      if (k == "exits")
        return p.Byte(info[2]) && p.Byte(info[3]) && p.Byte(info[4]) && p.Byte(info[5]) && p.Done();
      if (k == "reenter") return p.Byte(info[6]) && p.Done();
      if (k == "message") return p.StringField(info.data() + 7, 58);
      if (k == "entry") return p.Byte(info[66]) && p.Byte(info[67]) && p.Done();
      if (k == "timeLimit") {
        int16_t v;
        if (!p.Int16(v) || !p.Done()) return false;
        SetWord(info.data() + 68, v);
        return true;
      }
      return p.FixedHex(16, info.data() + 70);
    }
  };

  bool Legend() {
    legend_.clear();
    textElement_.reset();
    if (!p_.Done()) return false;
    while (p_.NextLine()) {
      const std::string w = p_.Word();
      if (w == "end") return p_.Done();
      if (w == "text") {
        uint8_t e;
        if (!p_.Element(e) || !p_.Done()) return false;
        textElement_ = e;
        continue;
      }
      if (!w.empty()) return p_.Fail("legend lines are: \"c\" ELEMENT COLOUR, or text ELEMENT");
      std::vector<uint8_t> key;
      if (!p_.Quoted(key)) return false;
      if (key.size() != 1 || key[0] == '|')
        return p_.Fail("a legend key is one character other than '|'");
      Tile t;
      if (!p_.Element(t.element) || !p_.Byte(t.colour) || !p_.Done()) return false;
      legend_[key[0]] = t;
    }
    return p_.Fail("legend without 'end'");
  }

  bool Picture(std::vector<uint8_t>& out) {
    if (!p_.Done()) return false;
    std::vector<Tile> cells;
    for (int y = 0; y < kHeight; ++y) {
      if (!p_.NextLine()) return p_.Fail("the picture needs 25 rows");
      std::string row = p_.Text();
      const size_t open = row.find('|');
      const size_t close = row.rfind('|');
      if (open == std::string::npos || close == open ||
          close - open - 1 != static_cast<size_t>(kWidth))
        return p_.Fail("a picture row is |60 characters|");
      for (size_t x = open + 1; x < close; ++x) {
        const uint8_t c = static_cast<uint8_t>(row[x]);
        auto it = legend_.find(c);
        if (it != legend_.end()) {
          cells.push_back(it->second);
        } else if (textElement_) {
          cells.push_back({*textElement_, c});
        } else {
          return p_.Fail(std::string("'") + static_cast<char>(c) + "' is not in the legend");
        }
      }
    }
    if (!p_.NextLine() || p_.Word() != "end")
      return p_.Fail("the picture ends with 'end' after 25 rows");
    for (const Run& r : CanonicalRuns(cells)) out.insert(out.end(), {r.count, r.element, r.colour});
    return p_.Done();
  }

  bool Runs(std::vector<uint8_t>& out) {
    if (!p_.Done()) return false;
    while (p_.NextLine()) {
      const std::string w = p_.Word();
      if (w == "end") return p_.Done();
      char* end = nullptr;
      const long count = std::strtol(w.c_str(), &end, 0);
      if (w.empty() || *end != 0 || count < 0 || count > 255)
        return p_.Fail("a run is COUNT ELEMENT COLOUR");
      Tile t;
      if (!p_.Element(t.element) || !p_.Byte(t.colour) || !p_.Done()) return false;
      out.insert(out.end(), {static_cast<uint8_t>(count), t.element, t.colour});
    }
    return p_.Fail("runs without 'end'");
  }

  bool Code(std::vector<uint8_t>& code) {
    if (!p_.Done()) return false;
    for (;;) {
      if (!p_.NextLine()) return p_.Fail("code without 'end'");
      const std::string& t = p_.Text();
      const size_t first = t.find_first_not_of(" \t");
      if (t[first] != '|') {
        const std::string w = p_.Word();
        if (w != "end") return p_.Fail("code lines start with '|'; the code ends with 'end'");
        const std::string opt = p_.Word();
        if (opt == "noeol" && !code.empty() && code.back() == 13)
          code.pop_back();
        else if (!opt.empty())
          return p_.Fail("unexpected '" + opt + "'");
        return p_.Done();
      }
      for (size_t i = first + 1; i < t.size(); ++i) {
        if (t[i] != '\\') {
          code.push_back(static_cast<uint8_t>(t[i]));
          continue;
        }
        if (i + 1 < t.size() && t[i + 1] == '\\') {
          code.push_back('\\');
          ++i;
        } else if (i + 3 < t.size() && t[i + 1] == 'x' &&
                   std::isxdigit(static_cast<unsigned char>(t[i + 2])) &&
                   std::isxdigit(static_cast<unsigned char>(t[i + 3]))) {
          code.push_back(static_cast<uint8_t>(std::stoi(t.substr(i + 2, 2), nullptr, 16)));
          i += 3;
        } else {
          code.push_back('\\');
        }
      }
      code.push_back(13);
      if (code.size() > 32767) return p_.Fail("a program holds at most 32767 bytes");
    }
  }

  bool Stat(std::vector<uint8_t>& out) {
    std::array<uint8_t, kStatSize> r{};
    if (!p_.Byte(r[0]) || !p_.Byte(r[1]) || !p_.Done()) return false;
    SetWord(r.data() + 11, -1);
    SetWord(r.data() + 13, -1);
    std::vector<uint8_t> code;
    int16_t length = 0;
    while (p_.NextLine()) {
      const std::string key = p_.Word();
      int16_t a = 0, b = 0;
      bool ok = true;
      if (key == "cycle") {
        ok = p_.Int16(a) && p_.Done();
        SetWord(r.data() + 6, a);
      } else if (key == "step") {
        ok = p_.Int16(a) && p_.Int16(b) && p_.Done();
        SetWord(r.data() + 2, a);
        SetWord(r.data() + 4, b);
      } else if (key == "params") {
        ok = p_.Byte(r[8]) && p_.Byte(r[9]) && p_.Byte(r[10]) && p_.Done();
      } else if (key == "follower" || key == "leader") {
        ok = p_.Int16(a) && p_.Done();
        SetWord(r.data() + (key == "follower" ? 11 : 13), a);
      } else if (key == "under") {
        ok = p_.Element(r[15]) && p_.Byte(r[16]) && p_.Done();
      } else if (key == "programPos") {
        ok = p_.Int16(a) && p_.Done();
        SetWord(r.data() + 21, a);
      } else if (key == "programField") {
        ok = p_.FixedHex(4, r.data() + 17);
      } else if (key == "reserved") {
        ok = p_.FixedHex(8, r.data() + 25);
      } else if (key == "uses") {
        long v;
        // Any stat number is kept as written; the game refuses a stat that is not an earlier one.
        ok = p_.Int(1, 32768, v) && p_.Done();
        length = static_cast<int16_t>(-v);
      } else if (key == "code") {
        ok = Code(code);
        length = static_cast<int16_t>(code.size());
      } else {
        p_.Back();
        break;
      }
      if (!ok) return false;
    }
    SetWord(r.data() + 23, length);
    out.insert(out.end(), r.begin(), r.end());
    if (length > 0) out.insert(out.end(), code.begin(), code.end());
    return true;
  }

  Parser& p_;
  std::map<uint8_t, Tile> legend_;
  std::optional<uint8_t> textElement_;
};

bool WorldInfoField(Parser& p, const std::string& key, uint8_t* info, bool& handled) {
  handled = true;
  auto word16 = [&](int at) {
    int16_t v;
    if (!p.Int16(v) || !p.Done()) return false;
    SetWord(info + at, v);
    return true;
  };
  if (key == "ammo") return word16(0);
  if (key == "gems") return word16(2);
  if (key == "keys") {
    for (int k = 0; k < 7; ++k)
      if (!p.Byte(info[4 + k])) return false;
    return p.Done();
  }
  if (key == "health") return word16(11);
  if (key == "currentBoard") return word16(13);
  if (key == "torches") return word16(15);
  if (key == "torchTicks") return word16(17);
  if (key == "energizerTicks") return word16(19);
  if (key == "reserved1") return p.FixedHex(2, info + 21);
  if (key == "score") return word16(23);
  if (key == "name") return p.StringField(info + 25, 20);
  if (key == "flag") {
    long n;
    if (!p.Int(1, 10, n)) return false;
    return p.StringField(info + 46 + (n - 1) * 21, 20);
  }
  if (key == "boardTime") return word16(256);
  if (key == "boardTimeStamp") return word16(258);
  if (key == "played") return p.Byte(info[260]) && p.Done();
  if (key == "reserved2") return p.FixedHex(14, info + 261);
  handled = false;
  return true;
}

CompileResult Failed(const Parser& p, FileKind kind) {
  CompileResult r;
  r.kind = kind;
  r.error = p.error().empty() ? "cannot compile" : p.error();
  return r;
}

CompileResult CompileWorld(Parser& p) {
  std::vector<uint8_t> header(kHeaderSize, 0);
  std::array<uint8_t, kWorldInfoSize> info{};
  SetWord(info.data() + 11, 100);  // a new world's health
  bool newHeader = true;
  std::optional<int16_t> boardCount;
  std::vector<uint8_t> pad, trailing, body;
  int boards = 0;
  Compiler c(p);
  while (p.NextLine()) {
    const std::string key = p.Word();
    bool handled = false;
    if (!WorldInfoField(p, key, info.data(), handled)) return Failed(p, FileKind::World);
    if (handled) continue;
    bool ok = true;
    if (key == "raw") {
      CompileResult r;
      r.kind = FileKind::World;
      if (!p.HexBlock(r.bytes)) return Failed(p, FileKind::World);
      r.ok = p.AtEnd() || (p.Fail("nothing may follow raw bytes"), false);
      if (!r.ok) return Failed(p, FileKind::World);
      return r;
    } else if (key == "header") {
      const std::string w = p.Word();
      ok = (w == "new" || w == "old" || p.Fail("header is new or old")) && p.Done();
      newHeader = w == "new";
    } else if (key == "boardCount") {
      int16_t v;
      ok = p.Int16(v) && p.Done();
      boardCount = v;
    } else if (key == "headerPad") {
      ok = p.HexBlock(pad);
    } else if (key == "board") {
      std::vector<uint8_t> block;
      ok = c.Board(block);
      PutWord(body, static_cast<int>(block.size()));
      body.insert(body.end(), block.begin(), block.end());
      ++boards;
    } else if (key == "trailing") {
      ok = p.HexBlock(trailing);
    } else {
      ok = p.Fail("unknown world setting '" + key + "'");
    }
    if (!ok) return Failed(p, FileKind::World);
  }
  if (boards == 0 && !boardCount) {
    p.Fail("a world needs at least one board");
    return Failed(p, FileKind::World);
  }
  const int16_t count = boardCount ? *boardCount : static_cast<int16_t>(boards - 1);
  size_t at = 0;
  if (newHeader) {
    SetWord(header.data(), -1);
    SetWord(header.data() + 2, count);
    at = 4;
  } else {
    if (count < 0) {
      p.Fail("an old header cannot hold a negative board count");
      return Failed(p, FileKind::World);
    }
    SetWord(header.data(), count);
    at = 2;
  }
  std::copy(info.begin(), info.end(), header.begin() + static_cast<long>(at));
  const size_t padFrom = at + kWorldInfoSize;
  if (!pad.empty()) {
    if (pad.size() != kHeaderSize - padFrom) {
      p.Fail("headerPad must hold " + std::to_string(kHeaderSize - padFrom) + " bytes");
      return Failed(p, FileKind::World);
    }
    std::copy(pad.begin(), pad.end(), header.begin() + static_cast<long>(padFrom));
  }
  CompileResult r;
  r.ok = true;
  r.kind = FileKind::World;
  r.bytes = std::move(header);
  r.bytes.insert(r.bytes.end(), body.begin(), body.end());
  r.bytes.insert(r.bytes.end(), trailing.begin(), trailing.end());
  return r;
}

CompileResult CompileBoardFile(Parser& p) {
  CompileResult r;
  r.kind = FileKind::Board;
  std::vector<uint8_t> trailing, block;
  bool haveBoard = false;
  Compiler c(p);
  while (p.NextLine()) {
    const std::string key = p.Word();
    bool ok = true;
    if (key == "raw") {
      if (!p.HexBlock(r.bytes)) return Failed(p, FileKind::Board);
      r.ok = true;
      return r;
    } else if (key == "board" && !haveBoard) {
      ok = c.Board(block);
      haveBoard = true;
    } else if (key == "trailing") {
      ok = p.HexBlock(trailing);
    } else {
      ok =
          p.Fail(key == "board" ? "a board file holds one board" : "unknown setting '" + key + "'");
    }
    if (!ok) return Failed(p, FileKind::Board);
  }
  if (!haveBoard) {
    p.Fail("a board file needs its board");
    return Failed(p, FileKind::Board);
  }
  PutWord(r.bytes, static_cast<int>(block.size()));
  r.bytes.insert(r.bytes.end(), block.begin(), block.end());
  r.bytes.insert(r.bytes.end(), trailing.begin(), trailing.end());
  r.ok = true;
  return r;
}

}  // namespace

std::string Decompile(const std::vector<uint8_t>& bytes, FileKind kind) {
  return kind == FileKind::World ? DecompileWorld(bytes) : DecompileBoardFile(bytes);
}

CompileResult Compile(const std::string& text) {
  Parser p(text);
  if (!p.NextLine()) {
    p.Fail("empty source");
    return Failed(p, FileKind::World);
  }
  const std::string magic = p.Word();
  long version = 0;
  if (magic != "ovvek-world" && magic != "ovvek-board") {
    p.Fail("the first line is 'ovvek-world 1' or 'ovvek-board 1'");
    return Failed(p, FileKind::World);
  }
  const FileKind kind = magic == "ovvek-world" ? FileKind::World : FileKind::Board;
  if (!p.Int(1, 1, version) || !p.Done()) return Failed(p, kind);
  return kind == FileKind::World ? CompileWorld(p) : CompileBoardFile(p);
}

}  // namespace worldsrc
