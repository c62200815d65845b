// ovvfades: builds the Fade tool's FADES.DAT from its readable source.
//
//   ovvfades SOURCE OUTPUT
//
// The source is UTF-8 text. Lines starting with "#" are notes for the source's readers and are
// not shipped; blank lines are skipped. A line starting with "*" is a comment that the shipped
// file keeps. Every other line names a fade (at most 20 characters) and is followed by its ten
// picture rows, each written between two "|" so that trailing spaces survive editors; a row
// holds exactly ten of the shade characters the tool knows: full, dark, medium and light shade,
// and space. The output is code page 437 with CR LF line ends. A source that breaks any of this
// stops the build with a message naming the line.
#include <cstdio>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "tools/cp437.h"

namespace {

constexpr size_t kRows = 10;
constexpr size_t kWidth = 10;
constexpr size_t kMaxName = 20;
const std::string kShades = "\xDB\xB2\xB1\xB0 ";

bool Fail(const std::string& where, const std::string& what) {
  std::fprintf(stderr, "ovvfades: %s: %s\n", where.c_str(), what.c_str());
  return false;
}

using Line = tools::SourceLine;

// The source's lines, blank lines and "#" comments left out.
bool ReadSource(const std::string& path, std::vector<Line>& lines) {
  std::vector<Line> all;
  if (!tools::ReadCp437Lines(path, "ovvfades", all)) return false;
  for (Line& line : all)
    if (!line.text.empty() && line.text[0] != '#') lines.push_back(std::move(line));
  return true;
}

bool Row(const Line& line, std::string& row) {
  const std::string& t = line.text;
  if (t.size() != kWidth + 2 || t.front() != '|' || t.back() != '|')
    return Fail(line.where, "a picture row is ten characters between two \"|\"");
  row = t.substr(1, kWidth);
  if (row.find_first_not_of(kShades) != std::string::npos)
    return Fail(line.where, "only the four shades and space make a picture");
  return true;
}

bool Build(const std::vector<Line>& lines, std::string& out) {
  int fades = 0;
  for (size_t i = 0; i < lines.size();) {
    const Line& head = lines[i++];
    out += head.text + "\r\n";
    if (head.text[0] == '*') continue;
    if (head.text.size() > kMaxName)
      return Fail(head.where, "a fade's name is at most 20 characters");
    if (head.text[0] == '|') return Fail(head.where, "a picture row where a fade's name belongs");
    for (size_t r = 0; r < kRows; ++r, ++i) {
      if (i >= lines.size()) return Fail(head.where, "the fade has fewer than ten rows");
      std::string row;
      if (!Row(lines[i], row)) return false;
      out += row + "\r\n";
    }
    ++fades;
  }
  if (fades == 0) return Fail("source", "no fade");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ovvfades SOURCE OUTPUT\n");
    return 2;
  }
  std::vector<Line> lines;
  std::string out;
  if (!ReadSource(argv[1], lines) || !Build(lines, out)) return 1;
  // Written whole beside the target and put in place, as the programs write their files.
  pc::Dos dos;
  if (!dos.ReplaceFile(argv[2], std::vector<uint8_t>(out.begin(), out.end())))
    return Fail(argv[2], "cannot be written") ? 0 : 1;
  return 0;
}
