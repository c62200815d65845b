// ovvworld: world and board files to readable text and back, and the tools for world authors:
// checking a world, drawing its boards, mapping how they connect.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/version.h"
#include "game/engine/world_font.h"
#include "tools/author/board_picture.h"
#include "tools/author/png_file.h"
#include "tools/author/quiet_game.h"
#include "tools/author/tool_files.h"
#include "tools/author/world_check.h"
#include "tools/author/world_map.h"
#include "tools/worldsrc/world_source.h"

namespace {

const char* kUsage =
    "usage: ovvworld decompile FILE.OVV|FILE.OVS|FILE.OVB [OUT.txt]\n"
    "       ovvworld compile SOURCE.txt OUT.OVV|OUT.OVB\n"
    "       ovvworld check WORLD.OVV [--json]\n"
    "       ovvworld render WORLD.OVV [--board N|--all] [--scale K] [--sidebar] -o FILE.png\n"
    "       ovvworld map WORLD.OVV -o FILE.svg|FILE.dot\n"
    "       ovvworld --help | --version\n"
    "\n"
    "decompile, compile  a world or board file as readable text, and back to the same bytes\n"
    "check     reads the world as the game does and reports, a line each, what would go wrong\n"
    "          in play: FILE: board N \"Title\" (x,y): error|warning: what to do. Exit status 0\n"
    "          with no error, 1 with one, 2 when the file cannot be read; --json gives each\n"
    "          finding as a JSON object on a line of its own\n"
    "render    draws a board as the game first shows it (the starting board unless --board N;\n"
    "          --all writes FILE-N.png for every board), 480x350 pixels times K (1 to 8), with\n"
    "          the sidebar 640x350\n"
    "map       the boards as a graph of their exits and passages, laid out by Graphviz's dot\n"
    "          for .svg (with a picture of each board), or written as .dot for Graphviz\n"
    "--        ends the options: a world named after it may begin with \"-\"\n";

// 2 answers a wrong command line and a world that check, render or map cannot open; 1 answers the
// other failures, and errors that check finds in a world it could read.
constexpr int kStatusFailed = 1, kStatusUnusable = 2;
constexpr int kMaxScale = 8;

int Usage() {
  std::fputs(kUsage, stderr);
  return kStatusUnusable;
}

// Returns the exit status, so a command can print its message and leave in one return statement.
int Fail(const std::string& what) {
  std::fprintf(stderr, "ovvworld: %s\n", what.c_str());
  return kStatusFailed;
}

// Only s is raised to upper case, so end has to be given in capitals: ".OVB" matches town.ovb,
// while ".ovb" would match nothing.
bool EndsWithIgnoringCase(const std::string& s, const std::string& end) {
  if (s.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[s.size() - end.size() + i])) != end[i])
      return false;
  return true;
}

// value is set only on success. The test for empty text is needed because strtol stops at once on
// "" with *end already the terminator, which would pass as the number 0; "3x" is refused because
// reading stops at the x.
bool Whole(const std::string& text, int low, int high, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

// A file name never begins with "-" unless it comes after "--", which ends the options.
bool LooksLikeAnOption(const std::string& a) { return a.empty() || a[0] == '-'; }

// A command that takes names only takes them all as names; "--" before them is let be, as the
// other commands take it.
std::vector<std::string> Names(std::vector<std::string> args) {
  // Only the first "--" is dropped, so a file that is itself called "--" can be named by writing
  // it twice.
  if (!args.empty() && args[0] == "--") args.erase(args.begin());
  return args;
}

// Compile sends binary data through here too: the string is copied by its size, so zero bytes
// inside it do not cut it short.
int Write(const std::string& path, const std::string& text) {
  std::string why;
  if (!author::WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()), why))
    return Fail(why);
  return 0;
}

int Decompile(const std::vector<std::string>& given) {
  const std::vector<std::string> args = Names(given);
  if (args.empty() || args.size() > 2) return Usage();
  std::vector<uint8_t> bytes;
  std::string why;
  if (!author::ReadWholeFile(args[0], bytes, why)) return Fail(why);
  // The name alone decides: whatever does not end in .OVB, saved games included, is read as a
  // world.
  const auto kind =
      EndsWithIgnoringCase(args[0], ".OVB") ? worldsrc::FileKind::Board : worldsrc::FileKind::World;
  const std::string text = worldsrc::Decompile(bytes, kind);
  if (args.size() == 1) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  return Write(args[1], text);
}

int Compile(const std::vector<std::string>& given) {
  const std::vector<std::string> args = Names(given);
  if (args.size() != 2) return Usage();
  std::vector<uint8_t> source;
  std::string why;
  if (!author::ReadWholeFile(args[0], source, why)) return Fail(why);
  // The first line of the source decides whether a world or a board comes out; the extension of
  // the output name plays no part.
  const worldsrc::CompileResult r = worldsrc::Compile(std::string(source.begin(), source.end()));
  if (!r.ok) {
    // The error reads "line N: ...": shown as SOURCE:N: ..., as compilers do.
    const std::string& e = r.error;
    // The temporary string built from " " + e lives until fprintf has returned, so its c_str() is
    // still valid while it is printed.
    std::fprintf(stderr, "%s:%s\n", args[0].c_str(),
                 e.compare(0, 5, "line ") == 0 ? e.c_str() + 5 : (" " + e).c_str());
    return kStatusFailed;
  }
  return Write(args[1], std::string(r.bytes.begin(), r.bytes.end()));
}

// A world read into the game, for the commands that look at one.
struct OpenWorld {
  author::QuietGame quiet;
  // Kept after the world is installed because UseWorldFont reads the file's bytes again.
  std::vector<uint8_t> bytes;
  int status = 0;  // not 0: the world could not be opened, and this is the exit status

  // A constructor cannot return an exit status, so a failure is printed here and left in status.
  // Callers must test status before they touch quiet.game.
  explicit OpenWorld(const std::string& path) {
    std::string why;
    if (!author::ReadWholeFile(path, bytes, why)) {
      status = Unusable(path, why);
      return;
    }
    if (!author::InstallWorld(*quiet.game, bytes, why)) status = Unusable(path, why);
  }
  // Static so that Check, which never installs the world in a game, reports an unreadable file
  // with the same message and status.
  static int Unusable(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "%s: error: cannot be read: %s\n", path.c_str(), why.c_str());
    return kStatusUnusable;
  }
  // The world's font, as the game shows the world: the font program its header names when it
  // lies beside the world, otherwise the standard font (said on standard error).
  void UseWorldFont(const std::string& path) { game::UseWorldFont(*quiet.game, path, bytes); }
};

// An empty path means that no name has been seen yet, so a second name ends in Usage. After "--"
// even "--json" is taken as the file's name.
int Check(const std::vector<std::string>& args) {
  bool json = false, ended = false;
  std::string path;
  for (const std::string& a : args) {
    if (a == "--" && !ended)
      ended = true;
    else if (a == "--json" && !ended)
      json = true;
    else if (path.empty() && (ended || !LooksLikeAnOption(a)))
      path = a;
    else
      return Usage();
  }
  if (path.empty()) return Usage();
  std::vector<uint8_t> bytes;
  std::string why;
  if (!author::ReadWholeFile(path, bytes, why)) return OpenWorld::Unusable(path, why);
  const author::CheckReport report = author::CheckWorld(bytes);
  if (!report.readable) return OpenWorld::Unusable(path, report.unreadable);
  for (const author::Finding& f : report.findings) {
    const std::string line = json ? author::FindingJson(path, f) : author::FindingLine(path, f);
    std::printf("%s\n", line.c_str());
  }
  // Warnings alone leave the status at 0.
  return report.HasErrors() ? kStatusFailed : 0;
}

struct RenderOptions {
  std::string world, out;
  int board = -1;  // -1: the starting board
  bool all = false, sidebar = false;
  int scale = 1;
};

// Returns false for anything that should show the usage text. An option that takes a value
// consumes the next argument by ++i; when it stands last, hasValue is false and it falls through
// to the final refusal, since a word starting with "-" is no world name.
bool ParseRender(const std::vector<std::string>& args, RenderOptions& o) {
  bool ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (ended) {
      if (!o.world.empty()) return false;
      o.world = a;
    } else if (a == "--") {
      ended = true;
    } else if (a == "--board" && hasValue) {
      // 0 to 100 is only a first sieve; Render compares the number with the world's own last
      // board. As no negative number gets through, -1 can keep its meaning of "not given".
      if (!Whole(args[++i], 0, 100, o.board)) return false;
    } else if (a == "--scale" && hasValue) {
      if (!Whole(args[++i], 1, kMaxScale, o.scale)) return false;
    } else if (a == "-o" && hasValue) {
      o.out = args[++i];
    } else if (a == "--all") {
      o.all = true;
    } else if (a == "--sidebar") {
      o.sidebar = true;
    } else if (o.world.empty() && !LooksLikeAnOption(a)) {
      o.world = a;
    } else {
      return false;
    }
  }
  // --all and --board contradict each other, and a picture needs both a world and an output name.
  return !o.world.empty() && !o.out.empty() && !(o.all && o.board >= 0);
}

int Render(const std::vector<std::string>& args) {
  RenderOptions o;
  if (!ParseRender(args, o)) return Usage();
  OpenWorld world(o.world);
  if (world.status != 0) return world.status;
  // The font has to be in place before the loop, because ScreenPixels draws the characters with
  // g.pc.font.
  world.UseWorldFont(o.world);
  game::Game& g = *world.quiet.game;
  // boardCount is the number of the last board, not how many there are: a world with boards 0, 1
  // and 2 has 2 here.
  const int last = g.world.boardCount;
  if (o.board > last)
    return Fail(o.world + " has no board " + std::to_string(o.board) + " (its last is " +
                std::to_string(last) + ")");
  // Without --all, first and end are the same board and the loop runs once.
  const int first = o.all ? 0 : o.board >= 0 ? o.board : g.world.info.currentBoard;
  const int end = o.all ? last : first;
  // Used for --all only: town.png becomes town-0.png, town-1.png and so on. A single picture goes
  // to the name exactly as given.
  const std::string stem =
      EndsWithIgnoringCase(o.out, ".PNG") ? o.out.substr(0, o.out.size() - 4) : o.out;
  for (int b = first; b <= end; ++b) {
    author::DrawFirstSight(g, static_cast<int16_t>(b), o.sidebar);
    const int columns = o.sidebar ? pc::TextScreen::kColumns : author::kBoardColumns;
    const std::vector<uint8_t> png =
        author::EncodePng(author::ScreenPixels(g.pc.screen, g.pc.font, columns, o.scale));
    if (png.empty()) return Fail("the picture of board " + std::to_string(b) + " cannot be made");
    const std::string out = o.all ? stem + "-" + std::to_string(b) + ".png" : o.out;
    std::string why;
    // Pictures already written stay on disk when a later board fails.
    if (!author::WriteWholeFile(out, png, why)) return Fail(why);
  }
  return 0;
}

int Map(const std::vector<std::string>& args) {
  std::string path, out;
  bool ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--" && !ended)
      ended = true;
    else if (args[i] == "-o" && !ended && i + 1 < args.size())
      out = args[++i];
    else if (path.empty() && (ended || !LooksLikeAnOption(args[i])))
      path = args[i];
    else
      return Usage();
  }
  // The extension of the output chooses the format. A missing -o leaves out empty, which ends in
  // neither extension and so leads to Usage as well.
  const bool svg = EndsWithIgnoringCase(out, ".SVG");
  if (path.empty() || (!svg && !EndsWithIgnoringCase(out, ".DOT"))) return Usage();
  OpenWorld world(path);
  if (world.status != 0) return world.status;
  game::Game& g = *world.quiet.game;
  const author::WorldMap map = author::MapOf(g);
  if (!svg) return Write(out, author::MapDot(map, {}));
  // Only the .svg form holds pictures of the boards, so the font is looked up after the .dot form
  // has returned.
  world.UseWorldFont(path);
  std::string text, why;
  if (!author::MapSvg(g, map, text, why)) return Fail(why);
  return Write(out, text);
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments after the command. With no command the range starts at its own end, so args is
  // empty instead of beginning past the end of argv.
  const std::vector<std::string> args(argv + (argc > 1 ? 2 : argc), argv + argc);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "--version" && args.empty()) {
    std::printf("ovvworld %s\n", common::kVersion);
    return 0;
  }
  if (command == "decompile") return Decompile(args);
  if (command == "compile") return Compile(args);
  if (command == "check") return Check(args);
  if (command == "render") return Render(args);
  if (command == "map") return Map(args);
  return Usage();
}
