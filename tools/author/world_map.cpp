/*
 * Turns a loaded world into a graph of its boards and, with Graphviz's dot, into an SVG that needs
 * no other file. MapOf unpacks the boards one after another into the game's single current board
 * and gathers titles and links. MapDot makes graph text from that result alone, without the game.
 * MapSvg needs a map made from the same game: it draws each board on the game's screen, puts the
 * pictures and the graph in a scratch folder, runs dot there and swaps the picture paths in the
 * result for the pictures' bytes.
 */
#include "tools/author/world_map.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>

#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "pc/base64.h"
#include "tools/author/board_picture.h"
#include "tools/author/png_file.h"
#include "tools/author/quiet_game.h"
#include "tools/author/tool_files.h"
#include "tools/author/words.h"

// POSIX leaves this declaration to the program; RunDot passes it on so that dot inherits this
// process's environment.
extern char** environ;

namespace author {

namespace {

constexpr int kPictureShrink = 4;  // a node's picture: a quarter of the board's width and height

// Nodes and arrows both take their names here, so they meet: with five boards, 4 gives "b4" and 9
// gives "missing9".
std::string NodeOf(const WorldMap& map, int board) {
  const bool exists = board >= 0 && board < static_cast<int>(map.titles.size());
  return (exists ? "b" : "missing") + std::to_string(board);
}

std::string Html(const std::string& s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// A folder of our own for dot's input and output, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ovvworld-XXXXXX";
    // mkdtemp writes the name it made over the X's in pattern. On failure path_ stays empty, which
    // MapSvg tests.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still used it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

bool RunDot(const std::string& in, const std::string& out, std::string& why) {
  std::vector<std::string> args = {"dot", "-Tsvg", "-o", out, in};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, "dot", nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself, so errno is not consulted here.
  if (spawned != 0) {
    why = spawned == ENOENT
              ? "an SVG map is laid out by Graphviz's dot, which is not installed (on Debian: "
                "apt-get install graphviz); a .dot map needs no Graphviz"
              : "Graphviz's dot cannot be started";
    return false;
  }
  int status = 0;
  // A signal can interrupt the wait; without another try, status would still be 0 and read as
  // success.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  why = "Graphviz's dot failed to lay out the map";
  return false;
}

}  // namespace

WorldMap MapOf(game::Game& g) {
  WorldMap map;
  map.start = g.world.info.currentBoard;
  // boardCount is the number of the last board, so the loop includes it and titles gets boardCount
  // + 1 entries.
  const int last = g.world.boardCount;
  std::set<std::tuple<int, int, std::string>> seen;
  const auto link = [&](int from, int to, std::string label) {
    // Two blue passages from board 2 to board 5 make one link; a blue and a red one make two.
    if (seen.emplace(from, to, label).second) map.links.push_back({from, to, std::move(label)});
  };
  for (int b = 0; b <= last; ++b) {
    game::UnpackBoard(g, static_cast<int16_t>(b));
    const game::Board& board = g.world.board;
    map.titles.push_back(TitleText(g));
    // Exit value 0 means no exit, whereas a passage to board 0 does become a link.
    for (size_t k = 0; k < kExitNames.size(); ++k)
      if (board.info.exits[k] != 0) link(b, board.info.exits[k], kExitNames[k]);
    for (int16_t i = 0; i <= board.statCount; ++i) {
      const game::Stat& s = board.stats[i];
      // The playfield test comes first because x and y index the tiles below. Where stats share a
      // cell, only the one StatIndexAt finds counts.
      if (!game::OnPlayfield(s.x, s.y) || game::StatIndexAt(g, s.x, s.y) != i) continue;
      const game::Tile& t = board.tiles[s.x][s.y];
      if (t.element != game::kPassage) continue;
      link(b, s.p3, PassageColour(t.colour) + " passage");
    }
  }
  // Leaves the game on the starting board, not on the last one read.
  game::UnpackBoard(g, static_cast<int16_t>(map.start));
  return map;
}

std::string MapDot(const WorldMap& map, const std::vector<std::string>& pictures) {
  std::string dot =
      "digraph world {\n"
      "  graph [fontname=\"Helvetica\", nodesep=0.4, ranksep=0.7];\n"
      "  node [shape=box, style=rounded, fontname=\"Helvetica\", fontsize=11];\n"
      "  edge [fontname=\"Helvetica\", fontsize=9];\n"
      "  start [shape=plaintext, label=\"start\"];\n"
      "  start -> " +
      NodeOf(map, map.start) + " [style=bold];\n";
  for (size_t b = 0; b < map.titles.size(); ++b) {
    const std::string name = std::to_string(b) + ": " + map.titles[b];
    std::string label = Quoted(name);
    // A label with a picture is Graphviz's HTML-like kind, so its text goes through Html instead
    // of Quoted.
    if (b < pictures.size() && !pictures[b].empty())
      label = "<<TABLE BORDER=\"0\" CELLBORDER=\"0\" CELLSPACING=\"2\"><TR><TD><IMG SRC=\"" +
              Html(pictures[b]) + "\"/></TD></TR><TR><TD>" + Html(name) + "</TD></TR></TABLE>>";
    dot += "  " + NodeOf(map, static_cast<int>(b)) + " [label=" + label +
           (static_cast<int>(b) == map.start ? ", penwidth=2" : "") + "];\n";
  }
  // A set, so that several links to the same absent board share one node.
  std::set<int> missing;
  for (const MapLink& l : map.links)
    if (l.to < 0 || l.to >= static_cast<int>(map.titles.size())) missing.insert(l.to);
  for (const int b : missing)
    dot += "  " + NodeOf(map, b) + " [label=\"board " + std::to_string(b) +
           " (not in the world)\", style=\"rounded,dashed\", color=red, fontcolor=red];\n";
  for (const MapLink& l : map.links)
    dot += "  " + NodeOf(map, l.from) + " -> " + NodeOf(map, l.to) + " [label=" + Quoted(l.label) +
           "];\n";
  return dot + "}\n";
}

bool MapSvg(game::Game& g, const WorldMap& map, std::string& svg, std::string& why) {
  ScratchFolder folder;
  if (folder.path().empty()) {
    why = "no folder for Graphviz's files can be made";
    return false;
  }
  std::vector<std::string> pictures;
  std::vector<std::vector<uint8_t>> pngs;
  for (size_t b = 0; b < map.titles.size(); ++b) {
    // Must come before ScreenPixels, which reads what this leaves on the screen.
    DrawFirstSight(g, static_cast<int16_t>(b), false);
    pngs.push_back(
        EncodePng(Shrunk(ScreenPixels(g.pc.screen, g.pc.font, kBoardColumns, 1), kPictureShrink)));
    pictures.push_back(folder.path() + "/board" + std::to_string(b) + ".png");
    if (!WriteWholeFile(pictures.back(), pngs.back(), why)) return false;
  }
  const std::string in = folder.path() + "/map.dot", out = folder.path() + "/map.svg";
  const std::string dot = MapDot(map, pictures);
  if (!WriteWholeFile(in, std::vector<uint8_t>(dot.begin(), dot.end()), why) ||
      !RunDot(in, out, why))
    return false;
  std::vector<uint8_t> laidOut;
  if (!ReadWholeFile(out, laidOut, why)) return false;
  svg.assign(laidOut.begin(), laidOut.end());
  // dot refers to each picture by its path; the SVG carries the picture itself instead.
  for (size_t b = 0; b < pictures.size(); ++b) {
    // The quotes make the match cover a whole attribute value.
    const std::string from = "\"" + Html(pictures[b]) + "\"";
    const std::string to =
        "\"data:image/png;base64," + pc::Base64(pngs[b].data(), pngs[b].size()) + "\"";
    // The search resumes behind the inserted data, so the long base64 text is not scanned again.
    for (size_t at = svg.find(from); at != std::string::npos; at = svg.find(from, at + to.size()))
      svg.replace(at, from.size(), to);
  }
  return true;
}

}  // namespace author
