// vektohelp: builds the world editor's help file from readable sections.
//
//   vektohelp OUTPUT SECTION...
//
// Each section source is UTF-8 text and becomes one section of the help file,
// in the order given; the first is the contents page the viewer opens on.
// Every character is stored as its code page 437 byte, every section is closed
// by a "#END" line, and lines end in CR LF.
//
// Lines of a source: ":name" labels the next line, ">name;caption" links to a
// label, "$text" is a centred heading, anything else is plain text. A source
// the viewer could not show as written stops the build with a message naming
// the place: a line wider than the window, a character without a code page 437
// byte, a tab, a "#END" line (sections end with their file), a link without
// ";" or to a label that does not exist, a label named twice, or more lines or
// labels than the viewer keeps.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/dos.h"

namespace {

constexpr size_t kMaxLines = 2049;
constexpr size_t kMaxLabels = 1025;
constexpr size_t kTextWidth = 42;     // columns 10..51 of the window
constexpr size_t kCaptionWidth = 40;  // columns 12..51

struct Place {
  std::string file;
  int line = 0;
};

struct Builder {
  std::string out;
  size_t textLines = 0;
  std::map<std::string, Place> labels;
  std::vector<std::pair<std::string, Place>> links;
  bool failed = false;

  void Fail(const Place &at, const std::string &message) {
    std::fprintf(stderr, "%s:%d: %s\n", at.file.c_str(), at.line, message.c_str());
    failed = true;
  }

  void Emit(const std::string &line) {
    out += line;
    out += "\r\n";
  }

  void Line(const Place &at, const std::string &text) {
    if (text.find('\t') != std::string::npos) return Fail(at, "a tab: the window has no tab stops");
    std::string upper = text;
    for (char &c : upper)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (upper == "#END") return Fail(at, "\"#END\" inside a section: a section ends with its file");
    if (!text.empty() && text[0] == ':') {
      const std::string name = text.substr(1);
      if (name.empty()) return Fail(at, "a label without a name");
      if (!labels.emplace(name, at).second)
        return Fail(at, "the label \"" + name + "\" is already used at " + labels[name].file + ":" +
                            std::to_string(labels[name].line));
      Emit(text);
      return;
    }
    if (!text.empty() && text[0] == '>') {
      const size_t semi = text.find(';');
      if (semi == std::string::npos || semi == 1)
        return Fail(at, "a link is written >label;caption");
      if (text.size() - semi - 1 > kCaptionWidth)
        return Fail(at,
                    "the caption is wider than " + std::to_string(kCaptionWidth) + " characters");
      links.push_back({text.substr(1, semi - 1), at});
    } else {
      const size_t width = text.size() - (!text.empty() && text[0] == '$');
      if (width > kTextWidth)
        return Fail(at, "the line is wider than " + std::to_string(kTextWidth) + " characters");
    }
    ++textLines;
    Emit(text);
  }

  void EndSection() {
    ++textLines;
    Emit("#END");
  }

  void Section(const std::string &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      Fail({file, 0}, "cannot be read");
      return;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const Place at{file, number};
      const auto decoded = pc::DecodeUtf8(line);
      if (!decoded) {
        Fail(at, "not UTF-8");
        continue;
      }
      std::string bytes;
      bool ok = true;
      for (char32_t c : *decoded) {
        const auto b = pc::FromUnicode(c);
        if (!b || *b == 0) {
          Fail(at, "a character code page 437 does not have");
          ok = false;
          break;
        }
        bytes += static_cast<char>(*b);
      }
      if (ok) Line(at, bytes);
    }
    EndSection();
  }

  void Check() {
    for (const auto &[target, at] : links)
      if (!labels.count(target)) Fail(at, "a link to \"" + target + "\", which no label names");
    if (textLines > kMaxLines)
      Fail({"help", 0},
           std::to_string(textLines) + " lines: the viewer keeps " + std::to_string(kMaxLines));
    if (labels.size() > kMaxLabels)
      Fail({"help", 0}, std::to_string(labels.size()) + " labels: the viewer keeps " +
                            std::to_string(kMaxLabels));
  }
};

}  // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: vektohelp OUTPUT SECTION...\n");
    return 2;
  }
  Builder b;
  for (int i = 2; i < argc; ++i) b.Section(argv[i]);
  b.Check();
  if (b.failed) return 1;
  // Written whole beside the target and put in place, as the programs write their files.
  pc::Dos dos;
  if (!dos.ReplaceFile(argv[1], std::vector<uint8_t>(b.out.begin(), b.out.end()))) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
    return 1;
  }
  return 0;
}
