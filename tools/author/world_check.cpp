/*
 * Checks a world for things that will not work in play and words each as a finding with its board,
 * cell and severity. CheckWorld loads the bytes into a QuietGame and hands it to a WorldChecker,
 * which first surveys all boards for passages and exits, then opens them one after another for the
 * single checks, and at the end looks for boards that cannot be reached. The checks share the
 * game's one current board, so each depends on Open having been called for the right one.
 * FindingLine and FindingJson turn the findings into output.
 */
#include "tools/author/world_check.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>

#include "format/world_format.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/oop/program_check.h"
#include "game/world/file_format.h"
#include "tools/author/quiet_game.h"
#include "tools/author/words.h"
#include "tools/worldsrc/element_names.h"

namespace author {

namespace {

using game::ProgramProblem;
using Kinds = game::ProgramProblemKind;

std::string Number(int n) { return std::to_string(n); }

// What a program problem means and what to do about it.
std::string ProblemText(const ProgramProblem& p) {
  // The word's meaning depends on the kind: a direction, a command, an element, a counter, a name
  // or a label. It may be empty where the line ends too early, which some kinds word differently.
  const std::string& w = p.word;
  const std::string halts = "the game stops it with \"ERR: " + p.gameMessage + "\"";
  switch (p.kind) {
    case Kinds::BadDirection:
      return halts + ": " +
             (w.empty() ? "the line ends where a direction belongs" : w + " is no direction") +
             "; write N, S, E, W, I, SEEK, FLOW, RND, RNDNS or RNDNE, turned by CW, CCW, RNDP or "
             "OPP before it";
    case Kinds::BadCommand:
      return halts + ": " + w +
             " is neither a command nor a label of this program; correct the command, or add the "
             "label line :" +
             w;
    case Kinds::BadKind:
      return halts + ": " + (w.empty() ? "no element is named" : w + " names no element") +
             "; write an element's name (GEM, BOULDER, LION, ...), with BLUE, GREEN, CYAN, RED, "
             "PURPLE, YELLOW or WHITE before it for a colour";
    case Kinds::IdlePut:
      return halts + ": #PUT needs the direction of a neighbouring cell, not " + w;
    case Kinds::BadNumber:
      return "#" + w + " needs " +
             (w == "CHAR"    ? "a character code from 1 to 255"
              : w == "CYCLE" ? "a number from 1 up"
                             : "a number above 0") +
             ", and the game does nothing with this line; write one";
    case Kinds::BadCounter:
      return "the game has no counter " + (w.empty() ? std::string("without a name") : w) +
             ", so this line gives or takes nothing; use HEALTH, AMMO, GEMS, TORCHES, SCORE or "
             "TIME";
    case Kinds::EmptyKind:
      return "#" + w +
             " names no element, which the game takes as the board's edge; name the element meant";
    case Kinds::NoTarget:
      return "no object on this board answers to " + w +
             ", so this line reaches nobody; give one the name with @" + w +
             " on its first line, or correct the name";
    case Kinds::NoLabel:
      return "no program it is sent to has the label :" + w +
             ", so this line does nothing; add the label or correct it";
    case Kinds::ZappedLabel:
      // The message tells two cases apart: if empty, the line merely does nothing, otherwise the
      // game stops the program with it.
      return "the label " + w + " stands only zapped ('" + w + "), so until a #RESTORE " + w +
             (p.gameMessage.empty() ? " this line does nothing" : " " + halts) +
             "; restore it first, or write it as :" + w;
  }
  return {};
}

// What stops an object, and commands that can do nothing as written, are errors; what may have
// been meant (a name, a label, a zapped label, the board's edge) is a warning.
Severity SeverityOf(const ProgramProblem& p) {
  // Kinds not listed fall to Error, so a newly added kind that is only doubtful has to be entered
  // here.
  switch (p.kind) {
    case Kinds::EmptyKind:
    case Kinds::NoTarget:
    case Kinds::NoLabel:
    case Kinds::ZappedLabel: return Severity::Warning;
    default: return Severity::Error;
  }
}

// The program lengths of a block's stat records as stored: a negative one names the stat whose
// program is shared, which the board in memory no longer tells.
std::vector<int16_t> StoredProgramLengths(const std::vector<uint8_t>& block) {
  // The list is in the order of the records, so an index is a stat number. A block that fails the
  // format check gives an empty list, and CheckShared then has nothing to report.
  std::vector<int16_t> lengths;
  format::BlockParts parts;
  if (!format::CheckBlock(block.data(), block.size(), format::BlockLimits{}, parts)) return lengths;
  format::ForEachStat(block.data(), parts,
                      [&lengths](int, const uint8_t* record, const uint8_t*, size_t) {
                        lengths.push_back(format::ProgramLengthOf(record));
                      });
  return lengths;
}

// Walks through the boards of the world installed in the given game, unpacking each into the
// game's current board. That changes the game, so it should not be one in use for anything else at
// the same time.
class WorldChecker {
 public:
  // The board count serves as the number of the last board, with board 0 besides. The starting
  // board is read here, before Run opens any other.
  explicit WorldChecker(game::Game& g)
      : g_(g), last_(g.world.boardCount), start_(g.world.info.currentBoard) {}
  std::vector<Finding> Run();

 private:
  // Refers to whichever board was opened last; references taken from it describe another board
  // after the next Open.
  game::Board& B() { return g_.world.board; }
  bool Exists(int board) const { return board >= 0 && board <= last_; }
  void Open(int board);
  void Survey();
  void CheckStats();
  void CheckUnstatted();
  void CheckShared();
  void CheckPrograms();
  void CheckPassages();
  void CheckExits();
  void CheckSize();
  void CheckReach();
  std::string StatName(int16_t statId);
  void Add(int x, int y, Severity severity, std::string text);

  game::Game& g_;
  int last_;
  int start_;
  // Number and title of the open board, which Add copies into each finding.
  int board_ = 0;
  std::string title_;
  // Both tables are indexed by board number and filled by Survey: the colour bytes of the passages
  // on a board, and the existing boards it leads to.
  std::vector<std::set<uint8_t>> passageColours_;
  std::vector<std::set<int>> leadsTo_;
  std::vector<Finding> findings_;
};

// Survey has to come first, as CheckPassages looks up the colours on other boards and CheckReach
// follows the ways it collected.
std::vector<Finding> WorldChecker::Run() {
  Survey();
  for (int b = 0; b <= last_; ++b) {
    Open(b);
    CheckExits();
    CheckSize();
    CheckStats();
    CheckUnstatted();
    CheckShared();
    CheckPassages();
    CheckPrograms();
  }
  CheckReach();
  // Orders by board, then findings about the whole board before those with a cell, then by row and
  // column. The sort is stable, so several findings on one cell keep the order of the checks, and
  // those of CheckReach, added last, move up to their boards.
  std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
    if (a.board != b.board) return a.board < b.board;
    if (a.HasCell() != b.HasCell()) return !a.HasCell();
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  // Moves the list out of the checker, so Run is meant for one call on each checker.
  return std::move(findings_);
}

// The board as the game expands it on arrival.
void WorldChecker::Open(int board) {
  game::UnpackBoard(g_, static_cast<int16_t>(board));
  board_ = board;
  // Reads the title of the current board, so it must follow the unpacking.
  title_ = TitleText(g_);
}

// Where each board's passages and exits lead, and the colours of the passages on it.
void WorldChecker::Survey() {
  passageColours_.assign(static_cast<size_t>(last_) + 1, {});
  leadsTo_.assign(static_cast<size_t>(last_) + 1, {});
  for (int b = 0; b <= last_; ++b) {
    Open(b);
    auto& leads = leadsTo_[static_cast<size_t>(b)];
    // An exit of 0 means there is none, whereas a passage below may lead to board 0. Boards that
    // do not exist are left out, which keeps each entry a valid index for CheckReach.
    for (const uint8_t exit : B().info.exits)
      if (exit != 0 && Exists(exit)) leads.insert(exit);
    for (int16_t x = 1; x <= game::kBoardWidth; ++x)
      for (int16_t y = 1; y <= game::kBoardHeight; ++y) {
        const game::Tile& t = B().tiles[x][y];
        if (t.element != game::kPassage) continue;
        // The colour counts even if the passage has no stat: such a passage leads nowhere but is
        // still recorded as one to arrive at.
        passageColours_[static_cast<size_t>(b)].insert(t.colour);
        const int16_t id = game::StatIndexAt(g_, x, y);
        if (id >= 0 && Exists(B().stats[id].p3)) leads.insert(B().stats[id].p3);
      }
  }
}

// Names the stat by the element on its cell, as in "object (stat 3)", since the element is stored
// in the tile and not in the stat.
std::string WorldChecker::StatName(int16_t statId) {
  const game::Stat& s = B().stats[statId];
  const uint8_t element = game::TileAt(g_, s.x, s.y).element;
  return Lower(worldsrc::ElementName(element)) + " (stat " + Number(statId) + ")";
}

void WorldChecker::CheckStats() {
  // Maps a cell to the first stat found on it. The loop includes statCount itself, because the
  // count leaves out stat 0.
  std::map<int, int16_t> onCell;
  for (int16_t i = 0; i <= B().statCount; ++i) {
    const game::Stat& s = B().stats[i];
    if (s.x == 0 && s.y == 0) continue;  // the bottom line's message, off the board
    if (!game::OnPlayfield(s.x, s.y)) {
      Add(0, 0, Severity::Error,
          "stat " + Number(i) + " stands at (" + Number(s.x) + "," + Number(s.y) +
              "), on the board's edge outside the playfield; move it onto the board or remove it");
      continue;
    }
    // The key is unique because x stays below 100: (5,12) gives 1205. try_emplace keeps the
    // earlier entry, so each further stat on the cell is compared with the lowest one.
    const auto [first, added] = onCell.try_emplace(s.y * 100 + s.x, i);
    if (!added) {
      Add(s.x, s.y, Severity::Error,
          "stats " + Number(first->second) + " and " + Number(i) +
              " both stand here, and the game knows only stat " + Number(first->second) +
              " here; move stat " + Number(i) + " to a cell of its own or remove it");
    }
    // The player may stand on anything: the game puts the player there when play starts or
    // goes on there.
    const uint8_t element = B().tiles[s.x][s.y].element;
    // A negative cycle marks an element that takes no stat. Stat 0, the player, is exempt.
    if (i > 0 && g_.elements[element].cycle < 0) {
      Add(s.x, s.y, Severity::Error,
          "stat " + Number(i) + " stands on " + worldsrc::ElementName(element) +
              ", an element that takes no stat, so the game never runs it; put the element it "
              "belongs to here or remove the stat");
    }
  }
}

// Elements that act only through a stat, standing here without one.
void WorldChecker::CheckUnstatted() {
  for (int16_t y = 1; y <= game::kBoardHeight; ++y)
    for (int16_t x = 1; x <= game::kBoardWidth; ++x) {
      const uint8_t element = B().tiles[x][y].element;
      // Passes over elements that need no stat and cells where one is found. Passages get their
      // own wording because what they lose is the destination.
      if (g_.elements[element].cycle < 0 || game::StatIndexAt(g_, x, y) >= 0) continue;
      if (element == game::kPassage) {
        Add(x, y, Severity::Warning,
            "this passage has no stat, so it leads nowhere; place it again to give it a "
            "destination board");
      } else {
        Add(x, y, Severity::Warning,
            "this " + worldsrc::ElementName(element) +
                " has no stat, so it never acts; place it again to give it one, or use a plain "
                "tile if it is only for show");
      }
    }
}

// Sharing shows only in the stored block, and whether it led to a program only in the unpacked
// board, so the two are compared stat by stat. A stored -3 with no program in memory means that
// stat 3 had none to share.
void WorldChecker::CheckShared() {
  const std::vector<int16_t> stored =
      StoredProgramLengths(g_.world.boardData[static_cast<size_t>(board_)]);
  for (size_t i = 0; i < stored.size(); ++i) {
    const game::Stat& s = B().stats[i];
    if (stored[i] >= 0 || s.program) continue;
    Add(s.x, s.y, Severity::Error,
        "stat " + Number(static_cast<int>(i)) + " shares the program of stat " +
            Number(-stored[i]) +
            ", which has none, so it runs nothing; give it a program of its "
            "own or share one that exists");
  }
}

void WorldChecker::CheckPrograms() {
  // Stats that share a program hold the same pointer, so its problems are reported once, at the
  // first object or scroll that has it.
  std::set<const void*> read;
  for (int16_t i = 0; i <= B().statCount; ++i) {
    const game::Stat& s = B().stats[i];
    const uint8_t element = game::TileAt(g_, s.x, s.y).element;
    if (element != game::kObject && element != game::kScroll) continue;
    // The element test above comes first on purpose: a stat of another kind must not mark a
    // program as read before an object using it is seen.
    if (!s.program || !read.insert(s.program.get()).second) continue;
    for (const ProgramProblem& p : game::CheckProgram(g_, i)) {
      Add(s.x, s.y, SeverityOf(p),
          StatName(i) + ", line " + Number(p.line) + " \"" + Utf8(p.lineText) +
              "\": " + ProblemText(p));
    }
  }
}

void WorldChecker::CheckPassages() {
  for (int16_t i = 0; i <= B().statCount; ++i) {
    const game::Stat& s = B().stats[i];
    if (!game::OnPlayfield(s.x, s.y)) continue;
    const game::Tile& t = B().tiles[s.x][s.y];
    // With several stats on one cell only the one the game finds there counts, so a passage is
    // reported once and with the destination it really uses.
    if (t.element != game::kPassage || game::StatIndexAt(g_, s.x, s.y) != i) continue;
    // A passage keeps the number of its destination board in p3.
    const int to = s.p3;
    if (!Exists(to)) {
      Add(s.x, s.y, Severity::Warning,
          "this passage leads to board " + Number(to) +
              ", which the world does not have (its "
              "last board is " +
              Number(last_) +
              "), so the player stays; set its destination to a "
              "board that exists");
    } else if (!passageColours_[static_cast<size_t>(to)].count(t.colour)) {
      // The whole colour byte is looked up, so 0x1F is matched by 0x1F but not by 0x1E, while the
      // wording names the background colour alone, here blue.
      Add(s.x, s.y, Severity::Warning,
          "this " + PassageColour(t.colour) + " passage leads to board " + Number(to) +
              ", which has no " + PassageColour(t.colour) +
              " passage to arrive at, so the "
              "player arrives where it last stood there; add one there, or recolour this one");
    }
  }
}

void WorldChecker::CheckExits() {
  // The names stand in the same order as the exits in the board's info, so one index serves both.
  for (size_t k = 0; k < kExitNames.size(); ++k) {
    const int to = B().info.exits[k];
    if (to == 0 || Exists(to)) continue;
    Add(0, 0, Severity::Error,
        std::string("the ") + kExitNames[k] + " exit leads to board " + Number(to) +
            ", which the world does not have (its last board is " + Number(last_) +
            "); set it to a board that exists, or to 0 for no exit");
  }
}

// The game packs a board on every change of board, and leaves out program texts that would take
// the block past what its record can hold; the editor refuses to save such a board.
void WorldChecker::CheckSize() {
  // Packs the board as the game would and reads the result back; a program that was there before
  // and is missing afterwards did not fit.
  const std::vector<uint8_t> packed = game::BoardBytes(B());
  auto back = std::make_unique<game::Board>();
  if (!game::ReadBoardBlock(packed.data(), packed.size(), *back)) return;
  // Starts from the packed size and adds the length of each program left out: 19000 bytes with
  // programs of 800 and 700 missing make 20500.
  size_t needed = packed.size();
  int lost = 0;
  for (int i = 0; i <= B().statCount; ++i) {
    const game::Stat& s = B().stats[static_cast<size_t>(i)];
    // Only a positive length stands for text of the stat's own, so a shared program is not added a
    // second time.
    if (s.programLength > 0 && s.program && !back->stats[static_cast<size_t>(i)].program) {
      needed += static_cast<size_t>(s.programLength);
      ++lost;
    }
  }
  if (lost == 0) return;
  Add(0, 0, Severity::Error,
      "the board takes " + Number(static_cast<int>(needed)) + " bytes, more than the " +
          Number(static_cast<int>(format::kMaxBlockSize)) +
          " a board record holds: the editor cannot save it, and the "
          "game leaves " +
          Number(lost) +
          " program(s) out whenever the player leaves it; move "
          "objects or program text to another board");
}

void WorldChecker::CheckReach() {
  // A breadth-first walk from the starting board. Boards are marked when they are queued, not when
  // they are taken out, so each is queued at most once and ways that lead in circles come to an
  // end.
  std::vector<bool> reached(static_cast<size_t>(last_) + 1, false);
  std::deque<int> next = {start_};
  reached[static_cast<size_t>(start_)] = true;
  while (!next.empty()) {
    const int b = next.front();
    next.pop_front();
    for (const int to : leadsTo_[static_cast<size_t>(b)]) {
      if (reached[static_cast<size_t>(to)]) continue;
      reached[static_cast<size_t>(to)] = true;
      next.push_back(to);
    }
  }
  // Board 0 is the title screen: it is shown, not reached.
  for (int b = 1; b <= last_; ++b) {
    if (reached[static_cast<size_t>(b)]) continue;
    // Opened again because Add takes the board's number and title from the open board, which is
    // still the last one of Run's loop.
    Open(b);
    Add(0, 0, Severity::Warning,
        "no exit or passage leads here from the starting board " + Number(start_) +
            ", so no player sees this board; add a way to it, or remove it");
  }
}

// A finding about the board as a whole is passed as (0,0), which is no playfield cell, since those
// count from 1.
void WorldChecker::Add(int x, int y, Severity severity, std::string text) {
  findings_.push_back(Finding{board_, title_, x, y, severity, std::move(text)});
}

std::string Json(const std::string& s) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

const char* SeverityWord(Severity s) { return s == Severity::Error ? "error" : "warning"; }

}  // namespace

// Warnings alone leave this false.
bool CheckReport::HasErrors() const {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::Error; });
}

// If the bytes are refused, the reason is in unreadable and no findings are made, so a caller must
// look at readable before taking an empty list for a good result.
CheckReport CheckWorld(const std::vector<uint8_t>& bytes) {
  CheckReport report;
  QuietGame quiet;
  if (!InstallWorld(*quiet.game, bytes, report.unreadable)) return report;
  report.readable = true;
  report.findings = WorldChecker(*quiet.game).Run();
  return report;
}

// Gives, for example, W.OVV: board 2 "Mill" (5,12): error: and the text. The cell is left out for
// findings about the whole board.
std::string FindingLine(const std::string& file, const Finding& f) {
  std::string line = file + ": board " + Number(f.board) + " " + Quoted(f.title);
  if (f.HasCell()) line += " (" + Number(f.x) + "," + Number(f.y) + ")";
  return line + ": " + SeverityWord(f.severity) + ": " + f.text;
}

// The fields are the same for each finding; where there is no cell, x and y are null and not
// missing, so a reader can rely on the keys.
std::string FindingJson(const std::string& file, const Finding& f) {
  const std::string x = f.HasCell() ? Number(f.x) : "null";
  const std::string y = f.HasCell() ? Number(f.y) : "null";
  return "{\"file\":" + Json(file) + ",\"board\":" + Number(f.board) +
         ",\"title\":" + Json(f.title) + ",\"x\":" + x + ",\"y\":" + y + ",\"severity\":\"" +
         SeverityWord(f.severity) + "\",\"text\":" + Json(f.text) + "}";
}

}  // namespace author
