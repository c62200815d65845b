/*
 * Turns the bytes of a world or board file into text and the text back into bytes, keeping odd
 * values and undecodable blocks as they are. Going out, the file is cut into board records,
 * DecodeBlock splits each into a BoardRec, and the Write functions print it, leaving out many
 * fields that hold their default. Coming back, Compile reads the first line, then CompileWorld or
 * CompileBoardFile pull lines from one Parser and hand each board to a Compiler. A field left out
 * by the writer must get the same value from the reader's defaults, or the round trip breaks.
 */
#include "tools/worldsrc/world_source.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "format/world_format.h"
#include "tools/worldsrc/element_names.h"

namespace worldsrc {

namespace {

using format::BoardInfo;
using format::ByteReader;
using format::ByteWriter;
using format::PString;
using format::Tile;
using format::WorldInfo;

// Counted in bytes, not digits: 48 bytes make 96 digits on the key's line.
constexpr size_t kInlineHex = 48;  // longer hex runs go on lines of their own

// What reading keeps of a block, whatever its limits: the source form holds every byte a file
// holds, what the game would throw away included.
constexpr format::BlockLimits kAnyBlock{INT16_MIN, INT16_MAX, false};

// ---------------------------------------------------------------------------------------------
// Lossless records: everything a file can hold.

struct Run {
  uint8_t count, element, colour;
};

// The sign of record.programLength tells what belongs to the stat: above zero, that many bytes of
// code; below zero, no code but the number of another stat, written as "uses"; zero, neither.
struct StatRec {
  format::Stat record;
  std::vector<uint8_t> code;  // when programLength > 0
};

// Has two forms. With decoded false only rawBlock means anything; with decoded true the other
// fields do. The tiles are then held twice, as the stored runs and as the cells they cover, so
// that WriteTiles can tell whether a picture would give the same runs back.
struct BoardRec {
  bool decoded = false;
  std::vector<uint8_t> rawBlock;  // when not decoded
  PString<format::kTitleLength> title;
  std::vector<Run> runs;
  std::vector<Tile> cells;  // the kCells the runs cover
  BoardInfo info;
  // The count as stored, normally one less than the number of stats: three stats are stored as 2.
  int statCount = 0;
  std::vector<StatRec> stats;
  // What is left of the block after its last stat.
  std::vector<uint8_t> trailing;
};

// ---------------------------------------------------------------------------------------------
// Bytes

bool AllZero(const uint8_t* p, size_t n) {
  // True for n of 0, so a string that fills its whole field gets no pad.
  return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}
template <size_t N>
bool AllZero(const std::array<uint8_t, N>& a) {
  return AllZero(a.data(), N);
}

// High digit first and nothing between the bytes, as HexBytes reads them: 10 and 255 give 0AFF.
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
template <size_t N>
std::string Hex(const std::array<uint8_t, N>& a) {
  return Hex(a.data(), N);
}

// The 0x is needed on the way back: Parser::Int lets the prefix choose the base, and a bare 1F
// would not be a number.
std::string HexByte(uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

// The runs the format's writer makes of these cells, as bytes.
std::vector<uint8_t> CanonicalRuns(const std::vector<Tile>& cells) {
  // The buffer starts at the largest size the runs can take and is cut to what PutRuns wrote.
  std::vector<uint8_t> runs(format::kMostRunBytes);
  const uint8_t* end = format::PutRuns(runs.data(), [&cells](int x, int y) {
    // PutRuns counts columns and rows from 1, the vector from 0: (1, 1) is cell 0 and (60, 25) is
    // 24 * 60 + 59 = 1499.
    return cells[static_cast<size_t>((y - 1) * format::kBoardWidth + x - 1)];
  });
  runs.resize(static_cast<size_t>(end - runs.data()));
  return runs;
}

// ---------------------------------------------------------------------------------------------
// Decoding a board block without losing a byte

BoardRec DecodeBlock(const uint8_t* p, size_t n) {
  // A block that fails the check is kept whole as raw bytes and never half decoded. When it
  // passes, CheckBlock has filled parts, and the reads below depend on those offsets.
  BoardRec b;
  std::vector<Tile> cells(format::kRunCells);
  format::BlockParts parts;
  if (!format::CheckBlock(p, n, kAnyBlock, parts, cells.data())) {
    b.rawBlock.assign(p, p + n);
    return b;
  }
  b.decoded = true;
  format::GetTitle(p, b.title);
  format::ForEachRun(p, parts, [&b](uint8_t count, uint8_t element, uint8_t colour) {
    b.runs.push_back({count, element, colour});
  });
  // CheckBlock was given room for kRunCells tiles; the board itself is the first kCells of them.
  cells.resize(format::kCells);
  b.cells = std::move(cells);
  format::GetBoardInfo(p + parts.info, b.info);
  b.statCount = parts.statCount;
  // Each call appends a stat and returns a reference that the next append may invalidate. The
  // second callback uses stats.back(), so it relies on a stat's text arriving before the next stat
  // is asked for.
  const auto statAt = [&b](int) -> format::Stat& { return b.stats.emplace_back().record; };
  format::ReadStats(p, parts, statAt, [&b](int, format::Stat&, const uint8_t* text, size_t size) {
    b.stats.back().code.assign(text, text + size);
  });
  b.trailing.assign(p + parts.end, p + n);
  return b;
}

// ---------------------------------------------------------------------------------------------
// Writing text

class Writer {
 public:
  void Line(const std::string& s) { out_ += s + "\n"; }
  void Field(const std::string& key, const std::string& value) { Line(key + " " + value); }
  // An empty run has to take the block form: a key with nothing after it makes HexBlock look for
  // lines up to "end", so a bare key without "end" would swallow what follows. Otherwise the
  // length decides: 40 bytes stay on the key's line, 50 become a line of 32 and a line of 18.
  void HexField(const std::string& key, const uint8_t* p, size_t n) {
    if (n > 0 && n <= kInlineHex) {
      Line(key + " " + Hex(p, n));
      return;
    }
    Line(key);
    for (size_t i = 0; i < n; i += 32) Line("  " + Hex(p + i, std::min<size_t>(32, n - i)));
    Line("end");
  }
  // Moves the text out, so it is the last call on a Writer.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Keeps the text plain ASCII: bytes outside 32 to 126 become \xNN, so a carriage return is written
// \x0D and cannot break the line. A quote or backslash gets a backslash before it, which
// Parser::Quoted removes.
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
template <int N>
std::string StrText(const PString<N>& s) {
  const size_t shown = static_cast<size_t>(s.size());
  std::string t = Quote(s.bytes.data(), shown);
  if (s.length > N) t += " length " + std::to_string(s.length);
  // The pad covers exactly the rest of the field, as StringField demands: in a field of 20, a text
  // of 5 characters has a pad of 15 bytes, 30 digits.
  if (!AllZero(s.bytes.data() + shown, N - shown))
    t += " pad " + Hex(s.bytes.data() + shown, N - shown);
  return t;
}

// The bytes count as well as the length: a field of length 0 with old characters still in it is
// not blank and has to be written with its pad.
template <int N>
bool IsBlank(const PString<N>& s) {
  return s.length == 0 && AllZero(s.bytes);
}

std::string ElementText(uint8_t id) { return ElementName(id); }

// The bar marks where the code starts, so leading spaces in a program survive. Unlike in Quote, a
// double quote needs no escape here, because nothing closes the line but its end.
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

// Lines are split at byte 13, which the reader puts back after every line. "noeol" tells it to
// drop the last one: code A, 13, B gives |A, |B and "end noeol", while A, 13 gives |A and a plain
// "end".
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

// Fields left out here must equal what a fresh format::Stat holds, since Compiler::Stat starts
// from one: -1 for follower and leader, 0 for the rest. The number after # is a comment for the
// human reader; a stat's number comes from its place in the file.
void WriteStat(Writer& w, int index, const StatRec& stat) {
  const format::Stat& s = stat.record;
  w.Line("stat " + std::to_string(s.x) + " " + std::to_string(s.y) + "  # " +
         std::to_string(index));
  w.Line("  cycle " + std::to_string(s.cycle));
  if (s.stepX != 0 || s.stepY != 0)
    w.Line("  step " + std::to_string(s.stepX) + " " + std::to_string(s.stepY));
  if (s.p1 || s.p2 || s.p3)
    w.Line("  params " + std::to_string(s.p1) + " " + std::to_string(s.p2) + " " +
           std::to_string(s.p3));
  if (s.follower != -1) w.Line("  follower " + std::to_string(s.follower));
  if (s.leader != -1) w.Line("  leader " + std::to_string(s.leader));
  if (s.underElement || s.underColour)
    w.Line("  under " + ElementText(s.underElement) + " " + HexByte(s.underColour));
  if (s.programPos != 0) w.Line("  programPos " + std::to_string(s.programPos));
  if (!AllZero(s.programField)) w.Line("  programField " + Hex(s.programField));
  if (!AllZero(s.reserved)) w.Line("  reserved " + Hex(s.reserved));
  // The cast makes the negation an int: -32768 becomes 32768, which 16 bits could not hold and
  // which the reader accepts as the upper end of "uses".
  if (s.programLength < 0) w.Line("  uses " + std::to_string(-static_cast<int>(s.programLength)));
  if (s.programLength > 0) WriteCode(w, stat.code);
}

// Legend characters: a few that suggest their element, then any other printable one.
char PreferredChar(uint8_t element) {
  // 0 means no preference. The characters must stay below 128, as WritePicture uses them to index
  // its table of used ones.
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

// Gives each pair of element and colour a character of its own, then prints the legend and the
// rows. It returns false when the characters run out, and does so before writing a line, so the
// caller can still write runs instead.
bool WritePicture(Writer& w, const std::vector<Tile>& cells) {
  std::map<std::pair<uint8_t, uint8_t>, char> legend;
  std::array<bool, 128> used{};
  const std::string pool =
      "#XOo@*%=&~+-:;!$^<>?/()[]{}ABCDEFGHIJKLMNQSUVWYZcdfghijlmnpqruvwxyz0123456789,'`_|";
  for (const Tile& t : cells) {
    const auto key = std::make_pair(t.element, t.colour);
    if (legend.count(key)) continue;
    char c = PreferredChar(t.element);
    // A preferred character goes to the first pair that asks for it. With two colours of element 0
    // the first gets the space, and the second takes the first free character of the pool, "#" if
    // no one has it yet.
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
  for (int y = 0; y < format::kBoardHeight; ++y) {
    // The bars keep spaces at the ends of a row visible, and they keep a row whose first cell is
    // "#" from being skipped as a comment by NextLine.
    std::string row = "|";
    for (int x = 0; x < format::kBoardWidth; ++x) {
      const Tile& t = cells[static_cast<size_t>(y * format::kBoardWidth + x)];
      // The lookup finds an entry for every cell, because the first loop went over the same cells.
      row += legend[{t.element, t.colour}];
    }
    w.Line(row + "|");
  }
  w.Line("end");
  return true;
}

// A picture says which tiles there are but not how the file cut them into runs, and the compiler
// cuts them with CanonicalRuns. So a picture is written only when that gives the stored bytes
// again; otherwise the runs are listed one by one.
void WriteTiles(Writer& w, const BoardRec& b) {
  std::vector<uint8_t> stored;
  for (const Run& r : b.runs) stored.insert(stored.end(), {r.count, r.element, r.colour});
  if (CanonicalRuns(b.cells) == stored && WritePicture(w, b.cells)) return;
  w.Line("runs");
  for (const Run& r : b.runs)
    w.Line("  " + std::to_string(r.count) + " " + ElementText(r.element) + " " + HexByte(r.colour));
  w.Line("end");
}

void WriteBoard(Writer& w, const BoardRec& b) {
  // The blank line is for the eye; NextLine passes over it.
  w.Line("");
  if (!b.decoded) {
    w.HexField("board raw", b.rawBlock.data(), b.rawBlock.size());
    return;
  }
  w.Line("board " + StrText(b.title));
  const BoardInfo& i = b.info;
  w.Line("maxShots " + std::to_string(i.maxShots));
  w.Line("dark " + std::to_string(i.isDark));
  w.Line("exits " + std::to_string(i.exits[0]) + " " + std::to_string(i.exits[1]) + " " +
         std::to_string(i.exits[2]) + " " + std::to_string(i.exits[3]));
  w.Line("reenter " + std::to_string(i.reenterWhenZapped));
  w.Line("message " + StrText(i.message));
  w.Line("entry " + std::to_string(i.entryX) + " " + std::to_string(i.entryY));
  w.Line("timeLimit " + std::to_string(i.timeLimit));
  if (!AllZero(i.reserved)) w.Line("infoReserved " + Hex(i.reserved));
  WriteTiles(w, b);
  // Written only when the stored count is not the one the compiler would work out from the stats:
  // with three stats, a stored 2 is left out and a stored 5 is written.
  if (b.statCount != static_cast<int>(b.stats.size()) - 1)
    w.Line("statCount " + std::to_string(b.statCount));
  for (size_t k = 0; k < b.stats.size(); ++k) WriteStat(w, static_cast<int>(k), b.stats[k]);
  if (!b.trailing.empty()) w.HexField("blockTrailing", b.trailing.data(), b.trailing.size());
}

void WriteWorldInfo(Writer& w, const WorldInfo& info) {
  w.Line("ammo " + std::to_string(info.ammo));
  w.Line("gems " + std::to_string(info.gems));
  std::string keys = "keys";
  for (uint8_t k : info.keys) keys += " " + std::to_string(k);
  w.Line(keys);
  w.Line("health " + std::to_string(info.health));
  w.Line("currentBoard " + std::to_string(info.currentBoard));
  w.Line("torches " + std::to_string(info.torches));
  w.Line("torchTicks " + std::to_string(info.torchTicks));
  w.Line("energizerTicks " + std::to_string(info.energizerTicks));
  if (!AllZero(info.reserved1)) w.Line("reserved1 " + Hex(info.reserved1));
  w.Line("score " + std::to_string(info.score));
  w.Line("name " + StrText(info.worldName));
  // Flags are numbered from 1 in the text. Blank ones are skipped, so the number on each line is
  // what puts the others back in their places.
  for (size_t f = 0; f < info.flags.size(); ++f) {
    if (!IsBlank(info.flags[f]))
      w.Line("flag " + std::to_string(f + 1) + " " + StrText(info.flags[f]));
  }
  w.Line("boardTime " + std::to_string(info.boardTime));
  w.Line("boardTimeStamp " + std::to_string(info.boardTimeStamp));
  w.Line("played " + std::to_string(info.playedFlag));
  if (!AllZero(info.reserved2)) w.Line("reserved2 " + Hex(info.reserved2));
}

// Writes the header's fields, then the boards, then any bytes left over. boardCount has to come
// before the first board, because Compiler::Board would refuse it as an unknown board setting.
std::string DecompileWorld(const std::vector<uint8_t>& bytes) {
  Writer w;
  w.Line("ovvek-world 1");
  format::WorldHeader header;
  const format::HeaderError error = format::ReadWorldHeader(bytes.data(), bytes.size(), header);
  // With either of these errors the fields are not used at all, and the whole file is written as
  // hex. Any other result goes on with the header as read.
  if (error == format::HeaderError::Truncated || error == format::HeaderError::Incompatible) {
    w.HexField("raw", bytes.data(), bytes.size());
    return w.Take();
  }
  // A boardCount outside the format's range is kept as it is, with the boards that are there.
  w.Line(header.older ? "header old" : "header new");
  WriteWorldInfo(w, header.info);
  const size_t padFrom = header.padAt;
  // The bytes between the header's last field and the first board. When they are all zero nothing
  // is written, and the compiler then passes no pad to WriteWorldHeader.
  if (!AllZero(bytes.data() + padFrom, format::kWorldHeaderSize - padFrom))
    w.HexField("headerPad", bytes.data() + padFrom, format::kWorldHeaderSize - padFrom);

  std::vector<BoardRec> boards;
  ByteReader r(bytes);
  r.Seek(format::kWorldHeaderSize);
  // Moves on only after a record has been read whole, so the bytes of a record that fails go into
  // "trailing" below.
  size_t pos = r.position();
  // The count is the number of the last board, hence <=: a 2 reads three boards, and a negative
  // count reads none.
  for (int i = 0; i <= header.boardCount; ++i) {
    const uint8_t* block = nullptr;
    size_t size = 0;
    if (format::ReadBoardRecord(r, block, size) != format::RecordError::None) break;
    boards.push_back(DecodeBlock(block, size));
    pos = r.position();
  }
  // The test for no boards is not covered by the other: a count of -1 with no boards would match,
  // yet CompileWorld refuses a source that has neither boards nor a boardCount line.
  if (boards.empty() || header.boardCount != static_cast<int>(boards.size()) - 1)
    w.Line("boardCount " + std::to_string(header.boardCount));
  for (const BoardRec& b : boards) WriteBoard(w, b);
  if (pos < bytes.size()) {
    w.Line("");
    w.HexField("trailing", bytes.data() + pos, bytes.size() - pos);
  }
  return w.Take();
}

// A board file is a single board record. If that cannot be read the whole file is written as hex;
// bytes after it go into "trailing".
std::string DecompileBoardFile(const std::vector<uint8_t>& bytes) {
  Writer w;
  w.Line("ovvek-board 1");
  ByteReader r(bytes);
  const uint8_t* block = nullptr;
  size_t size = 0;
  if (format::ReadBoardRecord(r, block, size) != format::RecordError::None) {
    w.HexField("raw", bytes.data(), bytes.size());
    return w.Take();
  }
  WriteBoard(w, DecodeBlock(block, size));
  const size_t end = r.position();
  if (end < bytes.size()) {
    w.Line("");
    w.HexField("trailing", bytes.data() + end, bytes.size() - end);
  }
  return w.Take();
}

// ---------------------------------------------------------------------------------------------
// Reading text

struct Line {
  // Counted from 1 with blank lines and comments included, so an error names the line an editor
  // shows.
  int number;
  std::string text;
};

// A cursor over the source lines. NextLine must have returned true before the words of a line are
// read; each read then moves along that line. Reads that find something wrong record it through
// Fail and return false, so callers chain them with && and end with Done.
class Parser {
 public:
  explicit Parser(const std::string& text) {
    std::istringstream in(text);
    std::string l;
    int n = 0;
    while (std::getline(in, l)) {
      ++n;
      // Lets a source with CR LF line ends read like one with plain line feeds.
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines_.push_back({n, l});
    }
  }

  // Only the first error is kept, because it lies nearest the cause; a caller that fails in turn
  // does not replace it. Always returns false, so it can stand in a return statement.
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
      // cur_ moves only when a line is found, so an error about a missing "end" names the last
      // line that was read.
      cur_ = index_++;
      col_ = first;
      return true;
    }
    return false;
  }
  // Takes back one NextLine. The next call finds the same line and starts again at its first word,
  // whatever had been read of it.
  void Back() { index_ = cur_; }
  // When something does follow, that line is left as the current one, so a Fail right after names
  // it.
  bool AtEnd() {
    const bool more = NextLine();
    if (more) Back();
    return !more;
  }
  const std::string& Text() const { return lines_[cur_].text; }
  int CurrentNumber() const {
    // The second case is an empty source, which has no current line and reports 0.
    return cur_ < lines_.size() ? lines_[cur_].number : static_cast<int>(lines_.size());
  }

  // Words of the current line: plain words and quoted strings.
  std::string Word() {
    // Gives an empty word at the end of the line, at a comment and before a quoted string; callers
    // take that as "no word here". A "#" counts as a comment only where a word would start, so a#b
    // is one word.
    SkipSpaces();
    const std::string& t = Text();
    if (col_ >= t.size() || t[col_] == '#') return {};
    if (t[col_] == '"') return {};
    size_t start = col_;
    while (col_ < t.size() && t[col_] != ' ' && t[col_] != '\t') ++col_;
    return t.substr(start, col_ - start);
  }
  // After a backslash, x takes exactly two hex digits and any other character stands for itself:
  // \x41B gives the two characters A and B.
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
  // Refuses anything but blanks or a comment after the last value, so a misspelt extra word is
  // reported instead of ignored.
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
    // Base 0 lets the prefix choose: 0x1F is 31, and a leading zero means octal, so 010 is 8.
    v = std::strtol(w.c_str(), &end, 0);
    if (*end != 0) return Fail("'" + w + "' is not a number");
    // The callers narrow the value after this test; a number too long for strtol comes back as the
    // limit of long and fails here too.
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
  // Adds to out without clearing it, which lets HexBlock collect several lines. Every word must
  // hold whole bytes, so a byte cannot be split over two lines.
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
      // "end" cannot be mistaken for data, as n is not a hex digit.
      if (word == "end") return Done();
      if (!HexBytes(word, out) || !Done()) return false;
    }
    return Fail("hex block without 'end'");
  }
  template <size_t N>
  bool FixedHex(std::array<uint8_t, N>& into) {
    std::vector<uint8_t> bytes;
    if (!HexBlock(bytes)) return false;
    if (bytes.size() != N) return Fail("expected " + std::to_string(N) + " bytes");
    std::copy(bytes.begin(), bytes.end(), into.begin());
    return true;
  }
  // A string field with its optional length and padding.
  template <int N>
  bool StringField(PString<N>& field) {
    // The length byte starts as the number of characters in the quotes. A following "length 60"
    // changes only that byte and leaves the characters alone, which is how a stored length beyond
    // the field's capacity comes back.
    std::vector<uint8_t> text;
    if (!Quoted(text)) return false;
    if (static_cast<int>(text.size()) > N)
      return Fail("text longer than " + std::to_string(N) + " characters");
    field = PString<N>{};
    field.length = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), field.bytes.begin());
    for (;;) {
      const std::string w = Word();
      if (w.empty()) break;
      if (w == "length") {
        if (!Byte(field.length)) return false;
      } else if (w == "pad") {
        std::vector<uint8_t> pad;
        if (!HexBytes(Word(), pad)) return false;
        // Text and pad together must fill the field to the byte, so no part of it is left to
        // guesswork.
        if (text.size() + pad.size() != static_cast<size_t>(N))
          return Fail("pad does not fill the field");
        std::copy(pad.begin(), pad.end(), field.bytes.begin() + static_cast<long>(text.size()));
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
  // Reads exactly n digits and moves at past them. For 4F, v is 4 and then 4 * 16 + 15 = 79.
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
  // index_ is the next line to look at, cur_ the line being read, col_ the place within it.
  size_t index_ = 0, cur_ = 0, col_ = 0;
  std::string error_;
};

// ---------------------------------------------------------------------------------------------
// Compiling

struct StatSource {
  format::Stat record;
  std::vector<uint8_t> code;  // written when programLength > 0
};

// A block from what its source gave: the parts go in the format's order, each as written.
std::vector<uint8_t> BlockBytes(const PString<format::kTitleLength>& title,
                                const std::vector<uint8_t>& runs, const BoardInfo& info,
                                int16_t statCount, const std::vector<StatSource>& stats,
                                const std::vector<uint8_t>& trailing) {
  std::vector<uint8_t> block;
  ByteWriter w(block);
  std::array<uint8_t, format::kTitleSize> t;
  format::PutTitle(t.data(), title);
  w.Bytes(t);
  w.Bytes(runs.data(), runs.size());
  format::WriteBoardInfo(w, info);
  w.I16(statCount);
  for (const StatSource& s : stats) {
    // Code follows its stat directly, and only when the length is positive; a stat that uses
    // another's program has a negative length and no bytes of its own here.
    format::WriteStat(w, s.record, s.record.programLength);
    if (s.record.programLength > 0) w.Bytes(s.code.data(), s.code.size());
  }
  w.Bytes(trailing.data(), trailing.size());
  return block;
}

// Reads boards from the shared Parser. One Compiler serves a whole source, and the legend is a
// member: a picture uses the last legend read, which may belong to an earlier board, and the
// legend must stand before the rows.
class Compiler {
 public:
  explicit Compiler(Parser& p) : p_(p) {}

  // Collects the settings in any order, then builds the block once they are all known, because the
  // block has a fixed order.
  bool Board(std::vector<uint8_t>& block) {
    // The "board" word has been read.
    const std::string w = p_.Word();
    if (w == "raw") return p_.HexBlock(block);
    if (!w.empty()) return p_.Fail("expected the board title in quotes");
    PString<format::kTitleLength> title;
    if (!p_.StringField(title)) return false;
    BoardInfo info;
    std::vector<uint8_t> tiles, trailing;
    std::vector<StatSource> stats;
    bool haveTiles = false;
    std::optional<int16_t> statCount;
    while (p_.NextLine()) {
      const std::string key = p_.Word();
      if (key == "board" || key == "trailing") {
        // These two words belong to the caller, which has to read the line again to start the next
        // board or the trailing bytes.
        p_.Back();
        break;
      }
      bool handled = false;
      // The result and handled say different things: false means an error that is already
      // recorded, while handled false only means that the key is for the tests below.
      if (!Setting(key, info, handled)) return false;
      if (handled) continue;
      if (key == "legend") {
        if (!Legend()) return false;
      } else if (key == "tiles") {
        // tiles holds run bytes, not cells, whichever of the two keys they come from.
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
        stats.emplace_back();
        if (!Stat(stats.back())) return false;
      } else if (key == "blockTrailing") {
        if (!p_.HexBlock(trailing)) return false;
      } else {
        return p_.Fail("unknown board setting '" + key + "'");
      }
    }
    if (!haveTiles) return p_.Fail("board without tiles");
    // Without a statCount line the count is the number of stats less one: three give 2, none gives
    // -1.
    const auto count = statCount ? *statCount : static_cast<int16_t>(stats.size() - 1);
    block = BlockBytes(title, tiles, info, count, stats, trailing);
    if (block.size() > format::kMaxBlockSize)
      return p_.Fail("the board is larger than a board block can be (32767 bytes)");
    return true;
  }

 private:
  // A line of the board's settings (BoardInfo); handled is false for any other key.
  bool Setting(const std::string& k, BoardInfo& info, bool& handled) {
    handled = true;
    if (k == "maxShots") return p_.Byte(info.maxShots) && p_.Done();
    if (k == "dark") return p_.Byte(info.isDark) && p_.Done();
    if (k == "exits") {
      for (uint8_t& exit : info.exits)
        if (!p_.Byte(exit)) return false;
      return p_.Done();
    }
    if (k == "reenter") return p_.Byte(info.reenterWhenZapped) && p_.Done();
    if (k == "message") return p_.StringField(info.message);
    if (k == "entry") return p_.Byte(info.entryX) && p_.Byte(info.entryY) && p_.Done();
    if (k == "timeLimit") return p_.Int16(info.timeLimit) && p_.Done();
    if (k == "infoReserved") return p_.FixedHex(info.reserved);
    handled = false;
    return true;
  }

  // A new legend replaces the old one entirely, its text element included.
  bool Legend() {
    legend_.clear();
    textElement_.reset();
    if (!p_.Done()) return false;
    while (p_.NextLine()) {
      const std::string w = p_.Word();
      if (w == "end") return p_.Done();
      // For sources written by hand: with this line, a picture character that has no legend entry
      // becomes this element, with the character as its colour byte. WritePicture writes no such
      // line.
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
      // A key given twice keeps its last meaning.
      legend_[key[0]] = t;
    }
    return p_.Fail("legend without 'end'");
  }

  bool Picture(std::vector<uint8_t>& out) {
    if (!p_.Done()) return false;
    std::vector<Tile> cells;
    for (int y = 0; y < format::kBoardHeight; ++y) {
      if (!p_.NextLine()) return p_.Fail("the picture needs 25 rows");
      std::string row = p_.Text();
      const size_t open = row.find('|');
      const size_t close = row.rfind('|');
      // Width is measured between the first and the last bar, so bars at 0 and 61 enclose 60
      // cells. A single bar makes open and close equal and is refused before the subtraction could
      // wrap.
      if (open == std::string::npos || close == open ||
          close - open - 1 != static_cast<size_t>(format::kBoardWidth))
        return p_.Fail("a picture row is |60 characters|");
      for (size_t x = open + 1; x < close; ++x) {
        const uint8_t c = static_cast<uint8_t>(row[x]);
        auto it = legend_.find(c);
        if (it != legend_.end()) {
          cells.push_back(it->second);
        } else if (textElement_) {
          // In a text cell the colour byte is the character shown, so an A in the row is stored as
          // 65.
          cells.push_back({*textElement_, c});
        } else {
          return p_.Fail(std::string("'") + static_cast<char>(c) + "' is not in the legend");
        }
      }
    }
    if (!p_.NextLine() || p_.Word() != "end")
      return p_.Fail("the picture ends with 'end' after 25 rows");
    // The same function that WriteTiles compares with, which is what makes a picture compile back
    // to the runs it came from.
    const std::vector<uint8_t> runs = CanonicalRuns(cells);
    out.insert(out.end(), runs.begin(), runs.end());
    return p_.Done();
  }

  // Each line becomes three bytes in the order the block stores them, with nothing merged or
  // split, so unusual runs come back as they were.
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
      // NextLine never stops on a blank line, so first is a valid position here. It also means
      // that an empty line of code must be written as a bar with nothing after it.
      if (t[first] != '|') {
        const std::string w = p_.Word();
        if (w != "end") return p_.Fail("code lines start with '|'; the code ends with 'end'");
        const std::string opt = p_.Word();
        // Takes off the 13 that was added after the last line; without any code line there is none
        // to remove, and the word is refused.
        if (opt == "noeol" && !code.empty() && code.back() == 13)
          code.pop_back();
        else if (!opt.empty())
          return p_.Fail("unexpected '" + opt + "'");
        return p_.Done();
      }
      // Everything after the bar is code, spaces at the end and "#" included.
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
      if (code.size() > static_cast<size_t>(format::kMaxProgramLength))
        return p_.Fail("a program holds at most 32767 bytes");
    }
  }

  // Reads keys until one that is not a stat's, then steps back so that Board can look at it; there
  // is no "end" line. Keys not given keep the defaults of format::Stat.
  bool Stat(StatSource& out) {
    format::Stat& s = out.record;
    if (!p_.Byte(s.x) || !p_.Byte(s.y) || !p_.Done()) return false;
    while (p_.NextLine()) {
      const std::string key = p_.Word();
      bool ok = true;
      if (key == "cycle") {
        ok = p_.Int16(s.cycle) && p_.Done();
      } else if (key == "step") {
        ok = p_.Int16(s.stepX) && p_.Int16(s.stepY) && p_.Done();
      } else if (key == "params") {
        ok = p_.Byte(s.p1) && p_.Byte(s.p2) && p_.Byte(s.p3) && p_.Done();
      } else if (key == "follower") {
        ok = p_.Int16(s.follower) && p_.Done();
      } else if (key == "leader") {
        ok = p_.Int16(s.leader) && p_.Done();
      } else if (key == "under") {
        ok = p_.Element(s.underElement) && p_.Byte(s.underColour) && p_.Done();
      } else if (key == "programPos") {
        ok = p_.Int16(s.programPos) && p_.Done();
      } else if (key == "programField") {
        ok = p_.FixedHex(s.programField);
      } else if (key == "reserved") {
        ok = p_.FixedHex(s.reserved);
      } else if (key == "uses") {
        long v;
        // Any stat number is kept as written; the game refuses a stat that is not an earlier one.
        ok = p_.Int(1, 32768, v) && p_.Done();
        // 32768 is allowed because its negative still fits in 16 bits.
        s.programLength = static_cast<int16_t>(-v);
      } else if (key == "code") {
        ok = Code(out.code);
        // Code has already refused anything longer than a program may be, so the size fits. An
        // empty code block gives 0, the same as no program.
        s.programLength = static_cast<int16_t>(out.code.size());
      } else {
        p_.Back();
        break;
      }
      if (!ok) return false;
    }
    return true;
  }

  Parser& p_;
  std::map<uint8_t, Tile> legend_;
  std::optional<uint8_t> textElement_;
};

// Works as Compiler::Setting does: false is a recorded error, and handled false leaves the key to
// the caller.
bool WorldInfoField(Parser& p, const std::string& key, WorldInfo& info, bool& handled) {
  handled = true;
  auto word16 = [&p](int16_t& v) { return p.Int16(v) && p.Done(); };
  if (key == "ammo") return word16(info.ammo);
  if (key == "gems") return word16(info.gems);
  if (key == "keys") {
    for (uint8_t& k : info.keys)
      if (!p.Byte(k)) return false;
    return p.Done();
  }
  if (key == "health") return word16(info.health);
  if (key == "currentBoard") return word16(info.currentBoard);
  if (key == "torches") return word16(info.torches);
  if (key == "torchTicks") return word16(info.torchTicks);
  if (key == "energizerTicks") return word16(info.energizerTicks);
  if (key == "reserved1") return p.FixedHex(info.reserved1);
  if (key == "score") return word16(info.score);
  if (key == "name") return p.StringField(info.worldName);
  if (key == "flag") {
    long n;
    if (!p.Int(1, format::kMaxFlags, n)) return false;
    // Flag 1 in the text is element 0 of the array; Int has kept n within the array.
    return p.StringField(info.flags[static_cast<size_t>(n - 1)]);
  }
  if (key == "boardTime") return word16(info.boardTime);
  if (key == "boardTimeStamp") return word16(info.boardTimeStamp);
  if (key == "played") return p.Byte(info.playedFlag) && p.Done();
  if (key == "reserved2") return p.FixedHex(info.reserved2);
  handled = false;
  return true;
}

CompileResult Failed(const Parser& p, FileKind kind) {
  CompileResult r;
  r.kind = kind;
  // The fallback covers a failure for which no message was recorded.
  r.error = p.error().empty() ? "cannot compile" : p.error();
  return r;
}

// The header comes first in the file, but its count is known only after the last board. So the
// board records gather in body, and header, records and trailing bytes are joined at the end.
CompileResult CompileWorld(Parser& p) {
  format::WorldHeader header;  // a new world's: marked, health 100
  std::optional<int16_t> boardCount;
  std::vector<uint8_t> pad, trailing, body;
  ByteWriter records(body);
  int boards = 0;
  Compiler c(p);
  while (p.NextLine()) {
    const std::string key = p.Word();
    bool handled = false;
    if (!WorldInfoField(p, key, header.info, handled)) return Failed(p, FileKind::World);
    if (handled) continue;
    bool ok = true;
    if (key == "raw") {
      CompileResult r;
      r.kind = FileKind::World;
      if (!p.HexBlock(r.bytes)) return Failed(p, FileKind::World);
      // raw stands for the whole file, so its bytes are returned at once and a line after them is
      // an error. The comma records the message and then yields false.
      r.ok = p.AtEnd() || (p.Fail("nothing may follow raw bytes"), false);
      if (!r.ok) return Failed(p, FileKind::World);
      return r;
    } else if (key == "header") {
      const std::string w = p.Word();
      ok = (w == "new" || w == "old" || p.Fail("header is new or old")) && p.Done();
      header.older = w != "new";
    } else if (key == "boardCount") {
      int16_t v;
      ok = p.Int16(v) && p.Done();
      boardCount = v;
    } else if (key == "headerPad") {
      ok = p.HexBlock(pad);
    } else if (key == "board") {
      std::vector<uint8_t> block;
      ok = c.Board(block);
      format::WriteBoardRecord(records, block.data(), block.size());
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
  header.boardCount = boardCount ? *boardCount : static_cast<int16_t>(boards - 1);
  // Tested after the loop, because "header" and "boardCount" may stand in either order.
  if (header.older && header.boardCount < 0) {
    p.Fail("an old header cannot hold a negative board count");
    return Failed(p, FileKind::World);
  }
  // The fields start at a different offset in the two kinds of header, so what is left after them
  // differs too. As "header" may come after "headerPad", the size can be judged only here.
  const size_t padSize = format::kWorldHeaderSize -
                         (header.older ? format::kOlderInfoAt : format::kInfoAt) -
                         format::kWorldInfoSize;
  if (!pad.empty() && pad.size() != padSize) {
    p.Fail("headerPad must hold " + std::to_string(padSize) + " bytes");
    return Failed(p, FileKind::World);
  }
  CompileResult r;
  r.ok = true;
  r.kind = FileKind::World;
  ByteWriter w(r.bytes);
  format::WriteWorldHeader(w, header, pad.empty() ? nullptr : pad.data());
  w.Bytes(body.data(), body.size());
  w.Bytes(trailing.data(), trailing.size());
  return r;
}

// Takes one board and optional trailing bytes. Compiler::Board returns when it meets a second
// "board", and this loop then refuses it.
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
  ByteWriter w(r.bytes);
  format::WriteBoardRecord(w, block.data(), block.size());
  w.Bytes(trailing.data(), trailing.size());
  r.ok = true;
  return r;
}

}  // namespace

// The caller names the kind; the bytes are not examined to find it.
std::string Decompile(const std::vector<uint8_t>& bytes, FileKind kind) {
  return kind == FileKind::World ? DecompileWorld(bytes) : DecompileBoardFile(bytes);
}

// The first line that is neither blank nor a comment names the kind and the version, and the rest
// goes to the compiler for that kind. Errors found before the kind is known are reported as a
// world's.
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
  // The range 1 to 1 accepts a single version, so a source marked with another number is refused
  // before any of it is read.
  if (!p.Int(1, 1, version) || !p.Done()) return Failed(p, kind);
  return kind == FileKind::World ? CompileWorld(p) : CompileBoardFile(p);
}

}  // namespace worldsrc
