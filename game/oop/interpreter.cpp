// Running an object's or a scroll's program: the command loop, every command and condition,
// text windows and placing element kinds.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/elements/elements.h"
#include "game/engine/board_ops.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/oop/program_reading.h"
#include "game/oop/word_key.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/world/shared.h"

namespace game {

namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr size_t kTitleLimit = 50;
constexpr size_t kWordLimit = 20;  // the reader keeps no longer words
constexpr int16_t kMessageDuration = 200;
const std::string kLabelPrefix = "\r:";
const std::string kZappedPrefix = "\r'";

bool Walkable(const Game& g, int x, int y) {
  if (x < 0 || x > kBoardWidth + 1 || y < 0 || y > kBoardHeight + 1) return false;
  return g.elements[g.world.board.tiles[x][y].element].walkable;
}

int LastStat(const Game& g) { return std::clamp<int>(g.world.board.statCount, -1, kMaxStat); }

uint8_t Upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

// The first place the text stands in a program, ignoring case; -1 when it does not.
int FindText(const Game& g, int16_t statId, const std::string& text) {
  const int length = ProgramLength(g, statId);
  if (length == 0) return -1;
  const auto& bytes = *g.world.board.stats[statId].program;
  const int n = static_cast<int>(text.size());
  for (int i = 0; i + n <= length; ++i) {
    int k = 0;
    while (k < n && Upper(bytes[static_cast<size_t>(i + k)]) ==
                        Upper(static_cast<uint8_t>(text[static_cast<size_t>(k)])))
      ++k;
    if (k == n) return i;
  }
  return -1;
}

// Changes the mark after the carriage return at `at` (a label line's ":" or "'"), but only when
// the bytes there really are such a line start: a RESTART "label" gives position 0, which is not.
void Remark(Game& g, int16_t statId, int at, uint8_t from, uint8_t to) {
  const int length = ProgramLength(g, statId);
  if (at < 0 || at + 1 >= length) return;
  auto& bytes = *g.world.board.stats[statId].program;
  if (bytes[static_cast<size_t>(at)] != kCarriageReturn ||
      bytes[static_cast<size_t>(at) + 1] != from)
    return;
  bytes[static_cast<size_t>(at) + 1] = to;
  ProgramsChanged();  // the label lines known of this program are not what they were
}

std::string LabelPart(std::string_view text) {
  const size_t colon = text.find(':');
  return std::string(colon == std::string_view::npos ? text : text.substr(colon + 1, 20));
}

// RESTART names the start of a program, not a label line: there is nothing to zap or restore.
bool NamesRestart(std::string_view text) {
  std::string label = LabelPart(text);
  for (char& c : label) c = static_cast<char>(Upper(static_cast<uint8_t>(c)));
  return label == "RESTART";
}

// One call of the interpreter. The object is followed by its cell and program block, because
// any command that removes stats may move it to a lower index or remove it altogether.
class Runner {
 public:
  Runner(Game& g, int16_t statId)
      : g_(g),
        id_(statId),
        x_(g.world.board.stats[statId].x),
        y_(g.world.board.stats[statId].y),
        program_(g.world.board.stats[statId].program) {}

  // Steps 1 to 5; gives true when a chosen link made the object jump, so the caller runs again.
  bool Pass(const std::string& defaultTitle);
  void Become();
  // Finds the object again after anything that may have removed stats.
  bool Locate();
  bool alive() const { return alive_; }
  int16_t id() const { return alive_ ? id_ : int16_t{-1}; }
  int16_t& Pos() { return alive_ ? Self().programPos : deadPosition_; }

 private:
  Stat& Self() { return g_.world.board.stats[id_]; }
  // The readers, on the object's program from its position.
  reading::ProgramText Text() const { return reading::ProgramText(g_, id_); }
  void NextChar() { reading::Char(g_, Text(), Pos()); }
  void NextWord() { reading::Word(g_, Text(), Pos()); }
  void NextNumber() { reading::Number(g_, Text(), Pos()); }
  void SkipToNextLine() { reading::Line(g_, Text(), Pos()); }
  void AddText(const std::string& line);
  void Movement(bool retryWhenBlocked);
  void Command();
  bool RunOne(const OopWord& word);
  bool TryStep(int16_t dx, int16_t dy);
  bool Condition();
  bool Counter(uint64_t key, int16_t amount, bool take);
  void Zap(std::string_view text);
  void Restore(std::string_view text);
  void Change();
  void Put();
  void Copy(std::string_view name);
  bool ShowText(const std::string& defaultTitle);
  std::string ProgramTitle() const;
  void ReadNextCommandWord();

  Game& g_;
  int16_t id_;
  uint8_t x_ = 0, y_ = 0;
  Program program_;
  bool alive_ = true;
  int16_t deadPosition_ = -1;

  std::vector<std::string> text_;
  bool endOfTurn_ = false, retry_ = false, become_ = false, programEnded_ = false,
       skipRestOfLine_ = true;
  Kind becomeKind_;
  int commandCount_ = 0;
};

bool Runner::Locate() {
  if (!alive_) return false;
  const auto& stats = g_.world.board.stats;
  const auto same = [&](int i) {
    return stats[i].x == x_ && stats[i].y == y_ && stats[i].program == program_;
  };
  const int last = LastStat(g_);
  if (id_ <= last && same(id_)) return true;
  for (int i = 0; i <= last; ++i) {
    if (same(i)) {
      id_ = static_cast<int16_t>(i);
      return true;
    }
  }
  alive_ = false;
  return false;
}

void Runner::AddText(const std::string& line) {
  if (text_.size() < static_cast<size_t>(kMaxWindowLines)) text_.push_back(line);
}

bool Runner::Pass(const std::string& defaultTitle) {
  text_.clear();
  endOfTurn_ = retry_ = become_ = programEnded_ = false;
  commandCount_ = 0;
  // Every pass through the loop reads on, and jumps are counted commands, so this is never
  // reached by a program; it only bounds the loop should that ever stop being so.
  long passes = (kCommandLimit + 2L) * (kProgramLimit + 2L);
  int16_t saved = 0;
  do {
    if (!Locate() || --passes < 0) break;
    skipRestOfLine_ = true;
    saved = Pos();
    NextChar();
    while (g_.oop.oopChar == ':') {
      SkipToNextLine();
      NextChar();
    }
    const uint8_t c = g_.oop.oopChar;
    if (c == '\'' || c == '@') {
      SkipToNextLine();
    } else if (c == '/' || c == '?') {
      Movement(c == '/');
    } else if (c == '#') {
      Command();
      if (alive_ && skipRestOfLine_) SkipToNextLine();
    } else if (c == kCarriageReturn) {
      if (!text_.empty()) AddText("");
    } else if (c == 0) {
      programEnded_ = true;
    } else {
      AddText(std::string(1, static_cast<char>(c)) + ReadRestOfLine(g_, id_, Pos()));
    }
  } while (!(programEnded_ || endOfTurn_ || retry_ || become_ || commandCount_ > kCommandLimit));

  if (Locate()) {
    // An error halts the object for good; a blocked move is not tried again after one.
    if (retry_ && Pos() >= 0) Pos() = saved;
    if (g_.oop.oopChar == 0) Pos() = -1;
  }
  return ShowText(defaultTitle);
}

void Runner::Movement(bool retryWhenBlocked) {
  if (retryWhenBlocked) retry_ = true;
  NextWord();
  int16_t dx = 0, dy = 0;
  if (!ParseDirection(g_, id_, Pos(), dx, dy)) {
    ReportError(g_, id_, "Bad Direction");
    endOfTurn_ = true;
    return;
  }
  if (dx == 0 && dy == 0 ? true : TryStep(dx, dy)) retry_ = false;
  if (!Locate()) return;
  NextChar();
  if (g_.oop.oopChar != kCarriageReturn && Pos() > 0) --Pos();
  endOfTurn_ = true;
}

bool Runner::TryStep(int16_t dx, int16_t dy) {
  const int16_t tx = static_cast<int16_t>(x_ + dx), ty = static_cast<int16_t>(y_ + dy);
  if (!Walkable(g_, tx, ty) && (dx != 0 || dy != 0) && OnPlayfield(tx, ty)) {
    Push(g_, tx, ty, dx, dy);
    if (!Locate()) return false;
  }
  if (!Walkable(g_, tx, ty)) return false;
  MoveStat(g_, id_, tx, ty);
  x_ = static_cast<uint8_t>(tx);
  y_ = static_cast<uint8_t>(ty);
  return true;
}

void Runner::ReadNextCommandWord() {
  NextWord();
  if (g_.oop.oopWord.key() == Key("THEN")) NextWord();
}

void Runner::Command() {
  ReadNextCommandWord();
  // A command whose condition or counter says so reads the rest of its line as another one.
  while (RunOne(g_.oop.oopWord)) {
    if (!Locate()) return;
    ReadNextCommandWord();
  }
  Locate();
}

// Runs one command word; gives true when the rest of the line is to be read as a command.
bool Runner::RunOne(const OopWord& commandWord) {
  // Kept apart from the reader's word, which the command's own reading overwrites.
  char commandText[kWordLimit];
  const size_t commandLength = std::min(commandWord.size(), sizeof commandText);
  std::copy_n(commandWord.view().data(), commandLength, commandText);
  const std::string_view word(commandText, commandLength);
  const uint64_t key = commandWord.key();
  if (word.empty()) {
    // Not a command: back to the start of the loop without skipping the line. A "#" that ends
    // the text stops here, or the step back onto it would read it for ever.
    skipRestOfLine_ = false;
    if (g_.oop.oopChar == 0) programEnded_ = true;
    return false;
  }
  ++commandCount_;
  Stat& s = Self();
  int16_t dx = 0, dy = 0;

  if (key == Key("GO")) {
    if (!ReadDirection(g_, id_, Pos(), dx, dy)) return false;
    if (!TryStep(dx, dy)) retry_ = true;
    endOfTurn_ = true;
  } else if (key == Key("TRY")) {
    if (!ReadDirection(g_, id_, Pos(), dx, dy)) return false;
    if (TryStep(dx, dy)) {
      endOfTurn_ = true;
      return false;
    }
    return alive_;
  } else if (key == Key("WALK")) {
    if (ReadDirection(g_, id_, Pos(), dx, dy)) {
      s.stepX = dx;
      s.stepY = dy;
    }
  } else if (key == Key("SET")) {
    NextWord();
    SetFlag(g_, g_.oop.oopWord);
  } else if (key == Key("CLEAR")) {
    NextWord();
    ClearFlag(g_, g_.oop.oopWord);
  } else if (key == Key("IF")) {
    return Condition();
  } else if (key == Key("SHOOT")) {
    if (ReadDirection(g_, id_, Pos(), dx, dy) && Shoot(g_, kBullet, x_, y_, dx, dy, 1))
      PlaySound(g_, 2, std::string("\x30\x01\x26\x01", 4));
    endOfTurn_ = true;
  } else if (word == "THROWSTAR") {
    if (ReadDirection(g_, id_, Pos(), dx, dy)) Shoot(g_, kStar, x_, y_, dx, dy, 1);
    endOfTurn_ = true;
  } else if (key == Key("GIVE") || key == Key("TAKE")) {
    NextWord();
    const uint64_t counter = g_.oop.oopWord.key();
    NextNumber();
    return Counter(counter, g_.oop.oopValue, key == Key("TAKE"));
  } else if (key == Key("END")) {
    Pos() = -1;
    g_.oop.oopChar = 0;
  } else if (key == Key("ENDGAME")) {
    g_.world.info.health = 0;
  } else if (key == Key("WAIT")) {
    endOfTurn_ = true;
  } else if (key == Key("RESTART")) {
    Pos() = 0;
    skipRestOfLine_ = false;
  } else if (key == Key("ZAP")) {
    NextWord();
    Zap(g_.oop.oopWord);
  } else if (key == Key("RESTORE")) {
    NextWord();
    Restore(g_.oop.oopWord);
  } else if (key == Key("LOCK")) {
    s.p2 = 1;
  } else if (key == Key("UNLOCK")) {
    s.p2 = 0;
  } else if (key == Key("SEND")) {
    NextWord();
    if (SendMessage(g_, id_, g_.oop.oopWord, false)) skipRestOfLine_ = false;
  } else if (key == Key("BECOME")) {
    Kind kind;
    if (ParseKind(g_, id_, Pos(), kind)) {
      become_ = true;
      becomeKind_ = kind;
    } else {
      ReportError(g_, id_, "Bad #BECOME");
    }
  } else if (key == Key("PUT")) {
    Put();
  } else if (key == Key("CHANGE")) {
    Change();
  } else if (key == Key("PLAY")) {
    const std::string tune = CompileTune(ReadRestOfLine(g_, id_, Pos()));
    if (!tune.empty()) PlaySound(g_, -1, tune);
    skipRestOfLine_ = false;
  } else if (key == Key("CYCLE")) {
    NextNumber();
    if (g_.oop.oopValue > 0) s.cycle = g_.oop.oopValue;
  } else if (key == Key("CHAR")) {
    NextNumber();
    if (g_.oop.oopValue >= 1 && g_.oop.oopValue <= 255) {
      s.p1 = static_cast<uint8_t>(g_.oop.oopValue);
      DrawTile(g_, x_, y_);
    }
  } else if (key == Key("DIE")) {
    become_ = true;
    becomeKind_ = Kind{kEmpty, 0x0F};
  } else if (key == Key("COPY")) {
    NextWord();
    Copy(g_.oop.oopWord);
  } else {
    if (SendMessage(g_, id_, word, false))
      skipRestOfLine_ = false;
    else if (word.find(':') == std::string_view::npos)
      ReportError(g_, id_, "Bad Command " + std::string(word));
  }
  return false;
}

bool Runner::Condition() {
  bool negate = false;
  NextWord();
  while (g_.oop.oopWord.key() == Key("NOT")) {
    negate = !negate;
    NextWord();
  }
  // The reader's word: the branches that read on have no use for it any more.
  const std::string_view word = g_.oop.oopWord;
  const uint64_t key = g_.oop.oopWord.key();
  const Stat& player = g_.world.board.stats[0];
  bool result = false;
  if (key == Key("ALIGNED")) {
    result = x_ == player.x || y_ == player.y;
  } else if (key == Key("CONTACT")) {
    const int dx = x_ - player.x, dy = y_ - player.y;
    result = dx * dx + dy * dy == 1;
  } else if (key == Key("BLOCKED")) {
    int16_t dx = 0, dy = 0;
    result = ReadDirection(g_, id_, Pos(), dx, dy) && !Walkable(g_, x_ + dx, y_ + dy);
  } else if (word == "ENERGIZED") {
    result = g_.world.info.energizerTicks > 0;
  } else if (key == Key("ANY")) {
    Kind kind;
    if (ParseKind(g_, id_, Pos(), kind)) {
      int16_t x = 0, y = 1;
      result = FindTile(g_, x, y, kind);
    } else {
      ReportError(g_, id_, "Bad Object Kind");
    }
  } else {
    result = FindFlag(g_, word) >= 0;
  }
  return result != negate;
}

bool Runner::Counter(uint64_t key, int16_t amount, bool take) {
  int16_t* counter = CounterNamed(g_.world.info, key);
  if (!counter || amount <= 0) return false;
  const int16_t value = static_cast<int16_t>(*counter + (take ? -amount : amount));
  if (value < 0) return true;
  *counter = value;
  // Drawn once the run is over (or before a window opens): a loop of counters costs one redraw.
  UpdateSidebarSoon(g_);
  return false;
}

void Runner::Zap(std::string_view text) {
  if (NamesRestart(text)) return;
  int16_t index = 0, position = 0;
  while (FindLabelInTargets(g_, id_, text, index, position, kLabelPrefix))
    Remark(g_, index, position, ':', '\'');
}

void Runner::Restore(std::string_view text) {
  if (NamesRestart(text)) return;
  const std::string again = kZappedPrefix + LabelPart(text) + "\r";
  int16_t index = 0, position = 0;
  while (FindLabelInTargets(g_, id_, text, index, position, kZappedPrefix)) {
    Remark(g_, index, position, '\'', ':');
    for (int at = FindText(g_, index, again); at >= 0; at = FindText(g_, index, again))
      Remark(g_, index, at, '\'', ':');
  }
}

void Runner::Put() {
  int16_t dx = 0, dy = 0;
  if (!ReadDirection(g_, id_, Pos(), dx, dy)) return;
  Kind kind;
  if ((dx == 0 && dy == 0) || !ParseKind(g_, id_, Pos(), kind)) {
    ReportError(g_, id_, "Bad #PUT");
    return;
  }
  const int16_t tx = static_cast<int16_t>(x_ + dx), ty = static_cast<int16_t>(y_ + dy);
  if (tx < 1 || tx > kBoardWidth || ty < 1 || ty > kBoardHeight - 1) return;
  if (!Walkable(g_, tx, ty)) Push(g_, tx, ty, dx, dy);
  PutTile(g_, tx, ty, kind);
}

void Runner::Change() {
  Kind from, to;
  if (!ParseKind(g_, id_, Pos(), from) || !ParseKind(g_, id_, Pos(), to)) {
    ReportError(g_, id_, "Bad #CHANGE");
    return;
  }
  const uint8_t tableColour = g_.elements[to.element].colour;
  if (to.colour == 0 && tableColour < 240) to.colour = tableColour;
  int16_t x = 0, y = 1;
  while (FindTile(g_, x, y, from)) PutTile(g_, x, y, to);
}

void Runner::Copy(std::string_view name) {
  int16_t index = 0;
  if (!NextTarget(g_, id_, index, name)) return;
  const Stat& source = g_.world.board.stats[index];
  Stat& s = Self();
  s.program = source.program;
  s.programLength = source.programLength;
  program_ = s.program;
  Pos() = 0;
}

std::string Runner::ProgramTitle() const {
  if (!program_) return {};
  const auto& bytes = *program_;
  const size_t length = std::min<size_t>(bytes.size(), static_cast<size_t>(kProgramLimit));
  std::string title;
  for (size_t i = 1; i < length && bytes[i] != kCarriageReturn && title.size() < kTitleLimit; ++i)
    title += static_cast<char>(bytes[i]);
  return title;
}

bool Runner::ShowText(const std::string& defaultTitle) {
  if (text_.empty()) return false;
  FlushSidebar(g_);
  if (text_.size() == 1) {
    DisplayMessage(g_, kMessageDuration, text_[0]);
    return false;
  }
  TextWindow window;
  InitWindow(window);
  const bool named = program_ && !program_->empty() && (*program_)[0] == '@';
  window.title = named ? ProgramTitle() : defaultTitle;
  for (const std::string& line : text_) AddLine(window, line);
  OpenWindow(g_, window);
  RunWindow(g_, window, true, false);
  CloseWindow(g_, window);
  const std::string link = window.linkResult;
  ClearWindow(window);
  if (link.empty() || !Locate()) return false;
  return SendMessage(g_, id_, link, false);
}

void Runner::Become() {
  if (!become_ || !Locate() || id_ < 1) return;
  const int16_t x = x_, y = y_;
  DamageStat(g_, id_);
  alive_ = false;
  PutTile(g_, x, y, becomeKind_);
}

bool ValidStat(const Game& g, int16_t statId) { return statId >= 0 && statId <= LastStat(g); }

}  // namespace

int16_t* CounterNamed(WorldInfo& info, uint64_t key) {
  if (key == Key("HEALTH")) return &info.health;
  if (key == Key("AMMO")) return &info.ammo;
  if (key == Key("GEMS")) return &info.gems;
  if (key == Key("TORCHES")) return &info.torches;
  if (key == Key("SCORE")) return &info.score;
  if (key == Key("TIME")) return &info.boardTime;
  return nullptr;
}

int16_t RunObjectTracked(Game& g, int16_t statId, int16_t& position, const std::string& name) {
  if (!ValidStat(g, statId)) return -1;
  Stat& start = g.world.board.stats[statId];
  // Callers pass the stat's own position field; the run keeps it there, following the stat.
  const bool ownField = &position == &start.programPos;
  if (!ownField) start.programPos = position;
  Runner runner(g, statId);
  while (runner.Pass(name)) {
  }
  FlushSidebar(g);
  runner.Become();
  runner.Locate();
  if (!ownField) position = runner.alive() ? runner.Pos() : int16_t{-1};
  return runner.id();
}

void RunObject(Game& g, int16_t statId, int16_t& position, const std::string& name) {
  RunObjectTracked(g, statId, position, name);
}

void PutTile(Game& g, int16_t x, int16_t y, const Kind& kind) {
  if (!OnPlayfield(x, y)) return;
  Tile& tile = g.world.board.tiles[x][y];
  if (tile.element == kPlayer) return;
  const ElementDef& def = g.elements[kind.element];
  uint8_t colour = 0;
  if (def.colour < 240) {
    colour = def.colour;
  } else {
    colour = kind.colour;
    if (colour == 0) colour = tile.colour;
    if (colour == 0) colour = 15;
    if (def.colour == 254) colour = static_cast<uint8_t>((colour - 8) * 16 + 15);
  }
  if (tile.element == kind.element) {
    tile.colour = colour;
  } else {
    DestroyAt(g, x, y);
    if (def.cycle >= 0)
      AddStat(g, x, y, kind.element, colour, def.cycle, Stat{});
    else
      g.world.board.tiles[x][y] = Tile{kind.element, colour};
  }
  DrawTile(g, x, y);
}

}  // namespace game
