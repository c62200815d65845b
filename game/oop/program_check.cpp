// Reading a program line by line with the interpreter's readers, to find what would go wrong.
#include "game/oop/program_check.h"

#include <algorithm>
#include <string_view>

#include "game/game.h"
#include "game/oop/oop.h"
#include "game/oop/program_reading.h"
#include "game/oop/word_key.h"
#include "game/platform/text_window.h"

namespace game {

namespace {

using reading::kCarriageReturn;
using Kinds = ProgramProblemKind;

// One walk over one program. It follows the interpreter's loop character by character, but where
// the interpreter would jump, halt or wait it goes on with the next line, so that every line is
// read once; where a condition or a blocked move would decide whether the rest of a line runs, it
// reads the rest as if it does.
class ProgramWalk {
 public:
  ProgramWalk(Game& g, int16_t statId) : g_(g), id_(statId), length_(ProgramLength(g, statId)) {}
  std::vector<ProgramProblem> Run();

 private:
  // What the main loop does after a command: skip the rest of its line, or read on from where
  // the command's reading stopped.
  enum class After { SkipLine, ReadOn, End };

  reading::ProgramText Text() const { return reading::ProgramText(g_, id_); }
  void NextChar() { reading::Char(g_, Text(), pos_); }
  void NextWord() { reading::Word(g_, Text(), pos_); }
  void NextNumber() { reading::Number(g_, Text(), pos_); }
  void SkipToNextLine() { reading::Line(g_, Text(), pos_); }
  void ReadNextCommandWord();

  void Movement();
  void TextLine(const std::string& line);
  After Command();
  bool CheckOne(const OopWord& word);
  bool Direction(int16_t& dx, int16_t& dy);
  bool ParsedKind(std::string_view command, const char* errorText);
  bool Condition();
  bool Counter(std::string_view command, bool take);
  void Message(std::string_view text, bool zappedWillDo);
  void Report(Kinds kind, std::string gameMessage, std::string_view word);

  Game& g_;
  int16_t id_;
  int length_;
  int16_t pos_ = 0;
  int16_t statement_ = 0;  // where the statement being read began
  After after_ = After::SkipLine;
  std::vector<ProgramProblem> problems_;
};

std::vector<ProgramProblem> ProgramWalk::Run() {
  // A walk that flows along a step gives it a way to go, so that only #PUT I is taken as idle.
  Stat& self = g_.world.board.stats[id_];
  const int16_t stepX = self.stepX, stepY = self.stepY;
  self.stepX = 1;
  self.stepY = 0;
  while (pos_ >= 0 && pos_ < length_) {
    statement_ = pos_;
    NextChar();
    const uint8_t c = g_.oop.oopChar;
    if (c == ':' || c == '\'' || c == '@') {
      SkipToNextLine();
    } else if (c == '/' || c == '?') {
      Movement();
    } else if (c == '#') {
      const After after = Command();
      if (after == After::End) break;
      if (after == After::SkipLine) SkipToNextLine();
    } else if (c == 0) {
      break;
    } else if (c != kCarriageReturn) {
      TextLine(static_cast<char>(c) + ReadRestOfLine(g_, id_, pos_));
    }
    if (pos_ <= statement_) break;  // nothing more to read
  }
  Stat& walked = g_.world.board.stats[id_];
  walked.stepX = stepX;
  walked.stepY = stepY;
  return std::move(problems_);
}

void ProgramWalk::ReadNextCommandWord() {
  NextWord();
  if (g_.oop.oopWord.key() == Key("THEN")) NextWord();
}

void ProgramWalk::Movement() {
  NextWord();
  int16_t dx = 0, dy = 0;
  if (!ParseDirection(g_, id_, pos_, dx, dy)) {
    Report(Kinds::BadDirection, "Bad Direction", g_.oop.oopWord);
    SkipToNextLine();
    return;
  }
  // As the interpreter does: a second movement on the line is read as the next statement.
  NextChar();
  if (g_.oop.oopChar != kCarriageReturn && pos_ > 0) --pos_;
}

// A line of text: a "!" line is a link, and choosing it sends its label as a message.
void ProgramWalk::TextLine(const std::string& line) {
  if (line[0] != '!') return;
  std::string label = LinkLabel(line.substr(0, kMaxWindowLineLength));
  if (label.empty() || label[0] == '-') return;  // none, or a help file's name
  for (char& ch : label) ch = static_cast<char>(reading::Upper(static_cast<uint8_t>(ch)));
  Message(label, false);
}

ProgramWalk::After ProgramWalk::Command() {
  ReadNextCommandWord();
  for (;;) {
    const OopWord word = g_.oop.oopWord;
    // Not a command: a "#" before a digit or a sign is read on from there, one that ends the
    // text ends it.
    if (word.empty()) return g_.oop.oopChar == 0 ? After::End : After::ReadOn;
    after_ = After::SkipLine;
    if (!CheckOne(word)) return after_;
    ReadNextCommandWord();
  }
}

// Reads one command's words as the interpreter does; true when the rest of the line may run as
// another command.
bool ProgramWalk::CheckOne(const OopWord& commandWord) {
  const uint64_t key = commandWord.key();
  const std::string_view word = commandWord.view();
  int16_t dx = 0, dy = 0;
  if (key == Key("GO") || key == Key("WALK") || key == Key("SHOOT") || word == "THROWSTAR") {
    Direction(dx, dy);
    return false;
  }
  if (key == Key("TRY")) return Direction(dx, dy);  // the rest runs when the way is blocked
  if (key == Key("IF")) return Condition();
  if (key == Key("GIVE") || key == Key("TAKE")) return Counter(word, key == Key("TAKE"));
  if (key == Key("SET") || key == Key("CLEAR")) {
    NextWord();
    return false;
  }
  if (key == Key("END") || key == Key("ENDGAME") || key == Key("WAIT") || key == Key("RESTART") ||
      key == Key("LOCK") || key == Key("UNLOCK") || key == Key("DIE"))
    return false;
  if (key == Key("ZAP") || key == Key("RESTORE") || key == Key("SEND")) {
    NextWord();
    const OopWord target = g_.oop.oopWord;
    if (!target.empty()) Message(target, key != Key("SEND"));
    return false;
  }
  if (key == Key("BECOME")) {
    ParsedKind(word, "Bad #BECOME");
    return false;
  }
  if (key == Key("PUT")) {
    if (!Direction(dx, dy)) return false;
    if (dx == 0 && dy == 0) {
      Report(Kinds::IdlePut, "Bad #PUT", g_.oop.oopWord);
      return false;
    }
    ParsedKind(word, "Bad #PUT");
    return false;
  }
  if (key == Key("CHANGE")) {
    if (ParsedKind(word, "Bad #CHANGE")) ParsedKind(word, "Bad #CHANGE");
    return false;
  }
  if (key == Key("PLAY")) {
    ReadRestOfLine(g_, id_, pos_);
    after_ = After::ReadOn;
    return false;
  }
  if (key == Key("CYCLE") || key == Key("CHAR")) {
    NextNumber();
    const int16_t v = g_.oop.oopValue;
    if (v < 1 || (key == Key("CHAR") && v > 255)) Report(Kinds::BadNumber, "", word);
    return false;
  }
  if (key == Key("COPY")) {
    NextWord();
    int16_t index = 0;
    if (!NextTarget(g_, id_, index, g_.oop.oopWord)) Report(Kinds::NoTarget, "", g_.oop.oopWord);
    return false;
  }
  // Any other word is a message: to a label of the object itself, or to "name:label".
  if (word.find(':') != std::string_view::npos) {
    Message(word, false);
    return false;
  }
  int16_t index = 0, position = 0;
  if (FindLabelInTargets(g_, id_, word, index, position, "\r:")) return false;
  index = 0;
  // A label that stands only zapped is found once a #RESTORE has run; before that the word
  // stops the object as any unknown word does.
  const Kinds kind = FindLabelInTargets(g_, id_, word, index, position, "\r'") ? Kinds::ZappedLabel
                                                                               : Kinds::BadCommand;
  Report(kind, "Bad Command " + std::string(word), word);
  return false;
}

bool ProgramWalk::Direction(int16_t& dx, int16_t& dy) {
  NextWord();
  if (ParseDirection(g_, id_, pos_, dx, dy)) return true;
  Report(Kinds::BadDirection, "Bad Direction", g_.oop.oopWord);
  return false;
}

bool ProgramWalk::ParsedKind(std::string_view command, const char* errorText) {
  Kind kind;
  if (!ParseKind(g_, id_, pos_, kind)) {
    Report(Kinds::BadKind, errorText, g_.oop.oopWord);
    return false;
  }
  if (g_.oop.oopWord.empty()) Report(Kinds::EmptyKind, "", command);
  return true;
}

bool ProgramWalk::Condition() {
  NextWord();
  while (g_.oop.oopWord.key() == Key("NOT")) NextWord();
  const uint64_t key = g_.oop.oopWord.key();
  if (key == Key("BLOCKED")) {
    int16_t dx = 0, dy = 0;
    return Direction(dx, dy);
  }
  if (key == Key("ANY")) return ParsedKind("ANY", "Bad Object Kind");
  return true;  // ALIGNED, CONTACT, ENERGIZED or a flag
}

bool ProgramWalk::Counter(std::string_view command, bool take) {
  NextWord();
  const OopWord counter = g_.oop.oopWord;
  NextNumber();
  if (!CounterNamed(g_.world.info, counter.key())) {
    Report(Kinds::BadCounter, "", counter);
    return false;
  }
  if (g_.oop.oopValue <= 0) {
    Report(Kinds::BadNumber, "", command);
    return false;
  }
  // What follows a #TAKE runs when the counter is too low; after a #GIVE only past 32767.
  return take;
}

void ProgramWalk::Message(std::string_view text, bool zappedWillDo) {
  const size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view name = text.substr(0, colon);
    int16_t index = 0;
    if (!NextTarget(g_, id_, index, name)) {
      Report(Kinds::NoTarget, "", name);
      return;
    }
  }
  const std::string_view label = colon == std::string_view::npos ? text : text.substr(colon + 1);
  int16_t index = 0, position = 0;
  if (FindLabelInTargets(g_, id_, text, index, position, "\r:")) return;
  index = 0;
  const bool zapped = FindLabelInTargets(g_, id_, text, index, position, "\r'");
  if (zapped && zappedWillDo) return;
  Report(zapped ? Kinds::ZappedLabel : Kinds::NoLabel, "", label);
}

void ProgramWalk::Report(Kinds kind, std::string gameMessage, std::string_view word) {
  const std::vector<uint8_t>& bytes = *g_.world.board.stats[id_].program;
  const auto begin = bytes.begin();
  const auto end = begin + length_;
  auto lineStart = begin + std::clamp<int>(statement_, 0, length_);
  while (lineStart > begin && *(lineStart - 1) != kCarriageReturn) --lineStart;
  ProgramProblem p;
  p.kind = kind;
  p.gameMessage = std::move(gameMessage);
  p.line = 1 + static_cast<int>(std::count(begin, lineStart, kCarriageReturn));
  p.lineText.assign(lineStart, std::find(lineStart, end, kCarriageReturn));
  p.word = std::string(word);
  problems_.push_back(std::move(p));
}

}  // namespace

std::vector<ProgramProblem> CheckProgram(Game& g, int16_t statId) {
  if (statId < 0 || statId > std::min<int>(g.world.board.statCount, kMaxStat)) return {};
  if (ProgramLength(g, statId) == 0) return {};
  return ProgramWalk(g, statId).Run();
}

}  // namespace game
