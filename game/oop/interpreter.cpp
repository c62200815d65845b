// Running an object's or a scroll's program: the command loop, every command and condition,
// text windows and placing element kinds.
#include <algorithm>
#include <array>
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

// Zaps the first line of the label in each target: its ":" becomes "'".
void Zap(Game& g, int16_t sender, std::string_view text) {
  if (NamesRestart(text)) return;
  int16_t index = 0, position = 0;
  while (FindLabelInTargets(g, sender, text, index, position, kLabelPrefix))
    Remark(g, index, position, ':', '\'');
}

// Restores the zapped label in each target: the line found and every further line of exactly
// that label become labels again.
void Restore(Game& g, int16_t sender, std::string_view text) {
  if (NamesRestart(text)) return;
  const std::string again = kZappedPrefix + LabelPart(text) + "\r";
  int16_t index = 0, position = 0;
  while (FindLabelInTargets(g, sender, text, index, position, kZappedPrefix)) {
    Remark(g, index, position, '\'', ':');
    for (int at = FindText(g, index, again); at >= 0; at = FindText(g, index, again))
      Remark(g, index, at, '\'', ':');
  }
}

// One call of the interpreter: its state, and the readers on the object's program. The object is
// followed by its cell and program block, because any command that removes stats may move it to
// a lower index or remove it altogether.
struct Runner {
  Runner(Game& game, int16_t statId)
      : g(game),
        id(statId),
        x(game.world.board.stats[statId].x),
        y(game.world.board.stats[statId].y),
        program(game.world.board.stats[statId].program) {}

  // The command loop, then the text it gathered; gives true when a chosen link made the object
  // jump, so the caller runs again.
  bool Pass(const std::string& defaultTitle);
  void Become();
  // Finds the object again after anything that may have removed stats.
  bool Locate();
  int16_t IdOrGone() const { return alive ? id : int16_t{-1}; }
  int16_t& Pos() { return alive ? Self().programPos : deadPosition; }
  Stat& Self() { return g.world.board.stats[id]; }

  // The readers, on the object's program from its position.
  reading::ProgramText Text() const { return reading::ProgramText(g, id); }
  void NextChar() { reading::Char(g, Text(), Pos()); }
  void NextWord() { reading::Word(g, Text(), Pos()); }
  void NextNumber() { reading::Number(g, Text(), Pos()); }
  void SkipToNextLine() { reading::Line(g, Text(), Pos()); }
  bool NextDirection(int16_t& dx, int16_t& dy) { return ReadDirection(g, id, Pos(), dx, dy); }
  bool NextKind(Kind& kind) { return ParseKind(g, id, Pos(), kind); }
  void Error(const std::string& text) { ReportError(g, id, text); }

  void AddText(const std::string& line);
  void Movement(bool retryWhenBlocked);
  void Command();
  bool RunOne(const OopWord& word);
  bool TryStep(int16_t dx, int16_t dy);
  bool ShowText(const std::string& defaultTitle);
  std::string ProgramTitle() const;
  void ReadNextCommandWord();

  Game& g;
  int16_t id;
  uint8_t x = 0, y = 0;
  Program program;
  bool alive = true;
  int16_t deadPosition = -1;

  std::vector<std::string> text;
  bool endOfTurn = false, retry = false, become = false, programEnded = false,
       skipRestOfLine = true;
  Kind becomeKind;
  int commandCount = 0;
};

bool Runner::Locate() {
  if (!alive) return false;
  const auto& stats = g.world.board.stats;
  const auto same = [&](int i) {
    return stats[i].x == x && stats[i].y == y && stats[i].program == program;
  };
  const int last = LastStat(g);
  if (id <= last && same(id)) return true;
  for (int i = 0; i <= last; ++i) {
    if (same(i)) {
      id = static_cast<int16_t>(i);
      return true;
    }
  }
  alive = false;
  return false;
}

void Runner::AddText(const std::string& line) {
  if (text.size() < static_cast<size_t>(kMaxWindowLines)) text.push_back(line);
}

bool Runner::TryStep(int16_t dx, int16_t dy) {
  const int16_t tx = static_cast<int16_t>(x + dx), ty = static_cast<int16_t>(y + dy);
  if (!Walkable(g, tx, ty) && (dx != 0 || dy != 0) && OnPlayfield(tx, ty)) {
    Push(g, tx, ty, dx, dy);
    if (!Locate()) return false;
  }
  if (!Walkable(g, tx, ty)) return false;
  MoveStat(g, id, tx, ty);
  x = static_cast<uint8_t>(tx);
  y = static_cast<uint8_t>(ty);
  return true;
}

// A table of the language's words (commands, conditions, counters) with its names placed by
// their packed keys (WordKey) in a small open hash, so that a word read finds its entry, or
// that it has none, in a probe or two. Names of more than eight characters have no key and are
// compared as text.
template <typename Entry, size_t N>
class WordTable {
 public:
  explicit constexpr WordTable(const Entry (&entries)[N]) : entries_(entries) {
    for (auto& slot : slots_) slot = kFree;
    for (size_t i = 0; i < N; ++i) {
      const uint64_t key = WordKey(entries[i].name);
      if (key == 0) continue;
      size_t at = Hash(key);
      while (slots_[at] != kFree) at = (at + 1) % kSlots;
      slots_[at] = static_cast<uint8_t>(i);
      keys_[at] = key;
    }
  }

  const Entry* Find(const OopWord& word) const {
    return word.key() != 0 ? FindKey(word.key()) : FindLong(word.view());
  }
  // The entry whose name has this key: never one of more than eight characters.
  const Entry* FindKey(uint64_t key) const {
    for (size_t at = Hash(key); slots_[at] != kFree; at = (at + 1) % kSlots)
      if (keys_[at] == key) return &entries_[slots_[at]];
    return nullptr;
  }

 private:
  static constexpr size_t kSlots = 64;  // more than twice the longest table: probes stay short
  static constexpr uint8_t kFree = 0xFF;
  static_assert(N * 2 <= kSlots);
  static constexpr size_t Hash(uint64_t key) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 58);
  }
  const Entry* FindLong(std::string_view word) const {
    if (word.size() <= 8) return nullptr;
    for (const Entry& entry : entries_)
      if (entry.name == word) return &entry;
    return nullptr;
  }

  const Entry (&entries_)[N];
  std::array<uint8_t, kSlots> slots_{};
  std::array<uint64_t, kSlots> keys_{};
};

// The counters of GIVE and TAKE.
struct Counter {
  std::string_view name;
  int16_t WorldInfo::*field;
};
constexpr Counter kCounters[] = {
    {"HEALTH", &WorldInfo::health},   {"AMMO", &WorldInfo::ammo},   {"GEMS", &WorldInfo::gems},
    {"TORCHES", &WorldInfo::torches}, {"SCORE", &WorldInfo::score}, {"TIME", &WorldInfo::boardTime},
};
constexpr WordTable kCounterTable(kCounters);

// GIVE and TAKE: a counter word and an amount above 0. A counter that would go below 0 is left as
// it was, and the rest of the line runs as a command.
bool ChangeCounter(Runner& r, bool take) {
  r.NextWord();
  int16_t* counter = CounterNamed(r.g.world.info, r.g.oop.oopWord.key());
  r.NextNumber();
  const int16_t amount = r.g.oop.oopValue;
  if (!counter || amount <= 0) return false;
  const int16_t value = static_cast<int16_t>(*counter + (take ? -amount : amount));
  if (value < 0) return true;
  *counter = value;
  // Drawn once the run is over (or before a window opens): a loop of counters costs one redraw.
  UpdateSidebarSoon(r.g);
  return false;
}

// The conditions of IF, each telling whether it holds; a word of none of them names a flag.
struct Condition {
  std::string_view name;
  bool (*holds)(Runner& r);
};

// ALIGNED: the object stands in the player's row or column.
bool Aligned(Runner& r) {
  const Stat& player = r.g.world.board.stats[0];
  return r.x == player.x || r.y == player.y;
}

// CONTACT: the object stands beside the player, not across a corner.
bool Contact(Runner& r) {
  const Stat& player = r.g.world.board.stats[0];
  const int dx = r.x - player.x, dy = r.y - player.y;
  return dx * dx + dy * dy == 1;
}

// BLOCKED direction: the cell that way cannot be walked into.
bool Blocked(Runner& r) {
  int16_t dx = 0, dy = 0;
  return r.NextDirection(dx, dy) && !Walkable(r.g, r.x + dx, r.y + dy);
}

// ENERGIZED: the player's energizer is still working.
bool Energized(Runner& r) { return r.g.world.info.energizerTicks > 0; }

// ANY kind: a tile of the kind stands somewhere on the board.
bool Any(Runner& r) {
  Kind kind;
  if (!r.NextKind(kind)) {
    r.Error("Bad Object Kind");
    return false;
  }
  int16_t x = 0, y = 1;
  return FindTile(r.g, x, y, kind);
}

constexpr Condition kConditions[] = {
    {"ALIGNED", Aligned},     {"CONTACT", Contact}, {"BLOCKED", Blocked},
    {"ENERGIZED", Energized}, {"ANY", Any},
};
constexpr WordTable kConditionTable(kConditions);

// IF: any number of NOTs, each turning the condition after them round.
bool ConditionHolds(Runner& r) {
  bool negate = false;
  r.NextWord();
  while (r.g.oop.oopWord.key() == Key("NOT")) {
    negate = !negate;
    r.NextWord();
  }
  const Condition* condition = kConditionTable.Find(r.g.oop.oopWord);
  const bool holds = condition ? condition->holds(r) : FindFlag(r.g, r.g.oop.oopWord) >= 0;
  return holds != negate;
}

// The commands. Each reads its arguments from the program after its word and does what it says;
// it gives true when the rest of the line is to be read as another command.

// #GO direction: a step that way, pushing what stands in it; a blocked step is tried again, whole,
// on the next call. Ends the turn either way.
bool Go(Runner& r) {
  int16_t dx = 0, dy = 0;
  if (!r.NextDirection(dx, dy)) return false;
  if (!r.TryStep(dx, dy)) r.retry = true;
  r.endOfTurn = true;
  return false;
}

// #TRY direction [command]: as #GO, but a blocked step runs the rest of the line instead of
// waiting; only a step taken ends the turn.
bool Try(Runner& r) {
  int16_t dx = 0, dy = 0;
  if (!r.NextDirection(dx, dy)) return false;
  if (r.TryStep(dx, dy)) {
    r.endOfTurn = true;
    return false;
  }
  return r.alive;
}

// #WALK direction: the way the object walks on every tick from now on; IDLE stops it.
bool Walk(Runner& r) {
  int16_t dx = 0, dy = 0;
  if (r.NextDirection(dx, dy)) {
    r.Self().stepX = dx;
    r.Self().stepY = dy;
  }
  return false;
}

// #SET flag.
bool Set(Runner& r) {
  r.NextWord();
  SetFlag(r.g, r.g.oop.oopWord);
  return false;
}

// #CLEAR flag.
bool Clear(Runner& r) {
  r.NextWord();
  ClearFlag(r.g, r.g.oop.oopWord);
  return false;
}

// #IF condition [command]: the rest of the line runs when the condition holds.
bool If(Runner& r) { return ConditionHolds(r); }

// #SHOOT direction: a bullet of the objects' side, with its sound when one could be fired. Ends
// the turn.
bool ShootBullet(Runner& r) {
  int16_t dx = 0, dy = 0;
  if (r.NextDirection(dx, dy) && Shoot(r.g, kBullet, r.x, r.y, dx, dy, 1))
    PlaySound(r.g, 2, std::string("\x30\x01\x26\x01", 4));
  r.endOfTurn = true;
  return false;
}

// #THROWSTAR direction: a star, without a sound. Ends the turn.
bool ThrowStar(Runner& r) {
  int16_t dx = 0, dy = 0;
  if (r.NextDirection(dx, dy)) Shoot(r.g, kStar, r.x, r.y, dx, dy, 1);
  r.endOfTurn = true;
  return false;
}

// #GIVE counter number.
bool Give(Runner& r) { return ChangeCounter(r, false); }

// #TAKE counter number [command]: the rest of the line runs when there is not that much to take.
bool Take(Runner& r) { return ChangeCounter(r, true); }

// #END: the program halts here.
bool End(Runner& r) {
  r.Pos() = -1;
  r.g.oop.oopChar = 0;
  return false;
}

// #ENDGAME: the player's health goes to 0; the player's next tick ends the game.
bool EndGame(Runner& r) {
  r.g.world.info.health = 0;
  return false;
}

// #WAIT: ends the turn.
bool Wait(Runner& r) {
  r.endOfTurn = true;
  return false;
}

// #RESTART: on from the program's first line, at once.
bool Restart(Runner& r) {
  r.Pos() = 0;
  r.skipRestOfLine = false;
  return false;
}

// #ZAP [target:]label: the first line of that label in each target is passed over from now on.
bool ZapLabel(Runner& r) {
  r.NextWord();
  Zap(r.g, r.id, r.g.oop.oopWord);
  return false;
}

// #RESTORE [target:]label: the label's zapped lines are labels again.
bool RestoreLabel(Runner& r) {
  r.NextWord();
  Restore(r.g, r.id, r.g.oop.oopWord);
  return false;
}

// #LOCK: messages from others and from outside are ignored until #UNLOCK.
bool Lock(Runner& r) {
  r.Self().p2 = 1;
  return false;
}

// #UNLOCK.
bool Unlock(Runner& r) {
  r.Self().p2 = 0;
  return false;
}

// #SEND [target:]label: the message to the targets; when this object jumped, it reads on there.
bool Send(Runner& r) {
  r.NextWord();
  if (SendMessage(r.g, r.id, r.g.oop.oopWord, false)) r.skipRestOfLine = false;
  return false;
}

// #BECOME kind: the object is replaced by the kind once this call is over.
bool BecomeKind(Runner& r) {
  Kind kind;
  if (!r.NextKind(kind)) {
    r.Error("Bad #BECOME");
    return false;
  }
  r.become = true;
  r.becomeKind = kind;
  return false;
}

// #PUT direction kind: the kind on the cell that way (never on the bottom row), pushing what
// stands there first.
bool Put(Runner& r) {
  int16_t dx = 0, dy = 0;
  if (!r.NextDirection(dx, dy)) return false;
  Kind kind;
  if ((dx == 0 && dy == 0) || !r.NextKind(kind)) {
    r.Error("Bad #PUT");
    return false;
  }
  const int16_t tx = static_cast<int16_t>(r.x + dx), ty = static_cast<int16_t>(r.y + dy);
  if (tx < 1 || tx > kBoardWidth || ty < 1 || ty > kBoardHeight - 1) return false;
  if (!Walkable(r.g, tx, ty)) Push(r.g, tx, ty, dx, dy);
  PutTile(r.g, tx, ty, kind);
  return false;
}

// #CHANGE kind kind: every tile of the first kind on the board becomes the second.
bool Change(Runner& r) {
  Kind from, to;
  if (!r.NextKind(from) || !r.NextKind(to)) {
    r.Error("Bad #CHANGE");
    return false;
  }
  const uint8_t tableColour = r.g.elements[to.element].colour;
  if (to.colour == 0 && tableColour < 240) to.colour = tableColour;
  int16_t x = 0, y = 1;
  while (FindTile(r.g, x, y, from)) PutTile(r.g, x, y, to);
  return false;
}

// #PLAY music: the rest of the line as a tune, added to what is playing.
bool Play(Runner& r) {
  const std::string tune = CompileTune(ReadRestOfLine(r.g, r.id, r.Pos()));
  if (!tune.empty()) PlaySound(r.g, -1, tune);
  r.skipRestOfLine = false;
  return false;
}

// #CYCLE number: the ticks between the object's turns.
bool Cycle(Runner& r) {
  r.NextNumber();
  if (r.g.oop.oopValue > 0) r.Self().cycle = r.g.oop.oopValue;
  return false;
}

// #CHAR number: the character the object shows, 1 to 255.
bool Char(Runner& r) {
  r.NextNumber();
  const int16_t value = r.g.oop.oopValue;
  if (value < 1 || value > 255) return false;
  r.Self().p1 = static_cast<uint8_t>(value);
  DrawTile(r.g, r.x, r.y);
  return false;
}

// #DIE: the object leaves an empty cell once this call is over.
bool Die(Runner& r) {
  r.become = true;
  r.becomeKind = Kind{kEmpty, 0x0F};
  return false;
}

// #COPY target: the object runs the first target's program from its start (both share it).
bool CopyProgram(Runner& r) {
  r.NextWord();
  int16_t index = 0;
  if (!NextTarget(r.g, r.id, index, r.g.oop.oopWord)) return false;
  const Stat& source = r.g.world.board.stats[index];
  Stat& s = r.Self();
  s.program = source.program;
  s.programLength = source.programLength;
  r.program = s.program;
  r.Pos() = 0;
  return false;
}

struct CommandEntry {
  std::string_view name;
  bool (*run)(Runner& r);
};

constexpr CommandEntry kCommands[] = {
    {"GO", Go},       {"TRY", Try},         {"WALK", Walk},         {"SET", Set},
    {"CLEAR", Clear}, {"IF", If},           {"SHOOT", ShootBullet}, {"THROWSTAR", ThrowStar},
    {"GIVE", Give},   {"TAKE", Take},       {"END", End},           {"ENDGAME", EndGame},
    {"WAIT", Wait},   {"RESTART", Restart}, {"ZAP", ZapLabel},      {"RESTORE", RestoreLabel},
    {"LOCK", Lock},   {"UNLOCK", Unlock},   {"SEND", Send},         {"BECOME", BecomeKind},
    {"PUT", Put},     {"CHANGE", Change},   {"PLAY", Play},         {"CYCLE", Cycle},
    {"CHAR", Char},   {"DIE", Die},         {"COPY", CopyProgram},
};
constexpr WordTable kCommandTable(kCommands);

bool Runner::Pass(const std::string& defaultTitle) {
  text.clear();
  endOfTurn = retry = become = programEnded = false;
  commandCount = 0;
  // Every pass through the loop reads on, and jumps are counted commands, so this is never
  // reached by a program; it only bounds the loop should that ever stop being so.
  long passes = (kCommandLimit + 2L) * (kProgramLimit + 2L);
  int16_t saved = 0;
  do {
    if (!Locate() || --passes < 0) break;
    skipRestOfLine = true;
    saved = Pos();
    NextChar();
    while (g.oop.oopChar == ':') {
      SkipToNextLine();
      NextChar();
    }
    const uint8_t c = g.oop.oopChar;
    if (c == '\'' || c == '@') {
      SkipToNextLine();
    } else if (c == '/' || c == '?') {
      Movement(c == '/');
    } else if (c == '#') {
      Command();
      if (alive && skipRestOfLine) SkipToNextLine();
    } else if (c == kCarriageReturn) {
      if (!text.empty()) AddText("");
    } else if (c == 0) {
      programEnded = true;
    } else {
      AddText(std::string(1, static_cast<char>(c)) + ReadRestOfLine(g, id, Pos()));
    }
  } while (!(programEnded || endOfTurn || retry || become || commandCount > kCommandLimit));

  if (Locate()) {
    // An error halts the object for good; a blocked move is not tried again after one.
    if (retry && Pos() >= 0) Pos() = saved;
    if (g.oop.oopChar == 0) Pos() = -1;
  }
  return ShowText(defaultTitle);
}

void Runner::Movement(bool retryWhenBlocked) {
  if (retryWhenBlocked) retry = true;
  NextWord();
  int16_t dx = 0, dy = 0;
  if (!ParseDirection(g, id, Pos(), dx, dy)) {
    Error("Bad Direction");
    endOfTurn = true;
    return;
  }
  if (dx == 0 && dy == 0 ? true : TryStep(dx, dy)) retry = false;
  if (!Locate()) return;
  NextChar();
  if (g.oop.oopChar != kCarriageReturn && Pos() > 0) --Pos();
  endOfTurn = true;
}

void Runner::ReadNextCommandWord() {
  NextWord();
  if (g.oop.oopWord.key() == Key("THEN")) NextWord();
}

void Runner::Command() {
  ReadNextCommandWord();
  // A command whose condition or counter says so reads the rest of its line as another one.
  while (RunOne(g.oop.oopWord)) {
    if (!Locate()) return;
    ReadNextCommandWord();
  }
  Locate();
}

// Runs one command word; gives true when the rest of the line is to be read as a command.
bool Runner::RunOne(const OopWord& commandWord) {
  if (commandWord.empty()) {
    // Not a command: back to the start of the loop without skipping the line. A "#" that ends
    // the text stops here, or the step back onto it would read it for ever.
    skipRestOfLine = false;
    if (g.oop.oopChar == 0) programEnded = true;
    return false;
  }
  ++commandCount;
  if (const CommandEntry* command = kCommandTable.Find(commandWord)) return command->run(*this);
  // Any other word is a message: a label of this object, or a target and a label. Kept apart
  // from the reader's word, which sending overwrites.
  char kept[kWordLimit];
  const size_t length = std::min(commandWord.size(), sizeof kept);
  std::copy_n(commandWord.view().data(), length, kept);
  const std::string_view word(kept, length);
  if (SendMessage(g, id, word, false))
    skipRestOfLine = false;
  else if (word.find(':') == std::string_view::npos)
    Error("Bad Command " + std::string(word));
  return false;
}

std::string Runner::ProgramTitle() const {
  if (!program) return {};
  const auto& bytes = *program;
  const size_t length = std::min<size_t>(bytes.size(), static_cast<size_t>(kProgramLimit));
  std::string title;
  for (size_t i = 1; i < length && bytes[i] != kCarriageReturn && title.size() < kTitleLimit; ++i)
    title += static_cast<char>(bytes[i]);
  return title;
}

bool Runner::ShowText(const std::string& defaultTitle) {
  if (text.empty()) return false;
  FlushSidebar(g);
  if (text.size() == 1) {
    DisplayMessage(g, kMessageDuration, text[0]);
    return false;
  }
  TextWindow window;
  InitWindow(window);
  const bool named = program && !program->empty() && (*program)[0] == '@';
  window.title = named ? ProgramTitle() : defaultTitle;
  for (const std::string& line : text) AddLine(window, line);
  OpenWindow(g, window);
  RunWindow(g, window, true, false);
  CloseWindow(g, window);
  const std::string link = window.linkResult;
  ClearWindow(window);
  if (link.empty() || !Locate()) return false;
  return SendMessage(g, id, link, false);
}

void Runner::Become() {
  if (!become || !Locate() || id < 1) return;
  const int16_t atX = x, atY = y;
  DamageStat(g, id);
  alive = false;
  PutTile(g, atX, atY, becomeKind);
}

bool ValidStat(const Game& g, int16_t statId) { return statId >= 0 && statId <= LastStat(g); }

}  // namespace

int16_t* CounterNamed(WorldInfo& info, uint64_t key) {
  const Counter* counter = kCounterTable.FindKey(key);
  return counter ? &(info.*counter->field) : nullptr;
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
  if (!ownField) position = runner.alive ? runner.Pos() : int16_t{-1};
  return runner.IdOrGone();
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
