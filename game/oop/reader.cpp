// Reading program text: characters, words, numbers, directions, labels, targets, flags, kinds.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "game/elements/element_ids.h"
#include "game/engine/board_ops.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/platform/sound.h"

namespace game {

namespace {

constexpr size_t kWordLimit = 20;
constexpr size_t kLineLimit = 255;
constexpr size_t kNormalisedLimit = 50;
constexpr uint8_t kCarriageReturn = 13;

// The names a colour word may take in a kind: entries 1 to 7 of the colour names, normalised.
constexpr std::array<const char*, 7> kKindColourWords = {"BLUE", "GREEN", "CYAN", "RED", "PURPLE", "YELLOW", "WHITE"};

uint8_t Upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }
bool IsWordChar(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' || c == '_'; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool ValidStat(const Game& g, int16_t statId) {
  return statId >= 0 && statId <= std::min<int>(g.world.board.statCount, kMaxStat);
}

int16_t LastStat(const Game& g) { return static_cast<int16_t>(std::clamp<int>(g.world.board.statCount, -1, kMaxStat)); }

uint8_t ProgramByte(const Game& g, int16_t statId, int position) {
  return (*g.world.board.stats[statId].program)[static_cast<size_t>(position)];
}

// Whether a stat is the named object: its program starts with "@" and the word after it, read
// as ReadWord reads it (upper case, at most 20 characters kept), equals the name. Compared in
// place, without disturbing the reader state of the program that is running.
bool NamedAs(const Game& g, int16_t statId, const std::string& name) {
  // Most stats are ruled out by their first byte: looked at before the usable length is worked out.
  const Stat& s = g.world.board.stats[statId];
  if (!s.program || s.programLength <= 0 || s.program->empty() || (*s.program)[0] != '@' || name.empty()) return false;
  const int16_t length = ProgramLength(g, statId);
  if (length < 1) return false;
  const uint8_t* bytes = s.program->data();
  int i = 1;
  while (i < length && bytes[i] == ' ') ++i;
  if (i < length && IsDigit(bytes[i])) return false;
  size_t kept = 0;
  for (; i < length; ++i) {
    const uint8_t c = Upper(bytes[i]);
    if (!IsWordChar(c)) break;
    if (kept < kWordLimit) {
      if (kept >= name.size() || static_cast<uint8_t>(name[kept]) != c) return false;
      ++kept;
    }
  }
  return kept == name.size();
}

std::string UpperText(std::string s) {
  for (char& c : s) c = static_cast<char>(Upper(static_cast<uint8_t>(c)));
  return s;
}

}  // namespace

int16_t ProgramLength(const Game& g, int16_t statId) {
  if (!ValidStat(g, statId)) return 0;
  const Stat& s = g.world.board.stats[statId];
  if (!s.program || s.programLength <= 0) return 0;
  const size_t usable = std::min<size_t>(s.program->size(), static_cast<size_t>(kProgramLimit));
  return static_cast<int16_t>(std::min<size_t>(static_cast<size_t>(s.programLength), usable));
}

void ReadChar(Game& g, int16_t statId, int16_t& position) {
  if (position >= 0 && position < ProgramLength(g, statId)) {
    g.oop.oopChar = ProgramByte(g, statId, position);
    ++position;
  } else {
    g.oop.oopChar = 0;
  }
}

void ReadWord(Game& g, int16_t statId, int16_t& position) {
  std::string& word = g.oop.oopWord;
  word.clear();
  do {
    ReadChar(g, statId, position);
  } while (g.oop.oopChar == ' ');
  g.oop.oopChar = Upper(g.oop.oopChar);
  if (!IsDigit(g.oop.oopChar)) {
    while (IsWordChar(g.oop.oopChar)) {
      if (word.size() < kWordLimit) word += static_cast<char>(g.oop.oopChar);
      ReadChar(g, statId, position);
      g.oop.oopChar = Upper(g.oop.oopChar);
    }
  }
  if (position > 0) --position;
}

// More than five digits, or a value above 32767, gives 32767: a number never wraps negative.
void ReadNumber(Game& g, int16_t statId, int16_t& position) {
  std::string digits;
  do {
    ReadChar(g, statId, position);
  } while (g.oop.oopChar == ' ');
  int32_t value = 0;
  while (IsDigit(g.oop.oopChar)) {
    if (digits.size() < kWordLimit) digits += static_cast<char>(g.oop.oopChar);
    value = std::min<int32_t>(value * 10 + (g.oop.oopChar - '0'), std::numeric_limits<int16_t>::max());
    ReadChar(g, statId, position);
  }
  if (position > 0) --position;
  g.oop.oopValue = digits.empty() ? int16_t{-1} : static_cast<int16_t>(value);
}

void SkipLine(Game& g, int16_t statId, int16_t& position) {
  do {
    ReadChar(g, statId, position);
  } while (g.oop.oopChar != 0 && g.oop.oopChar != kCarriageReturn);
}

std::string ReadRestOfLine(Game& g, int16_t statId, int16_t& position) {
  std::string text;
  ReadChar(g, statId, position);
  while (g.oop.oopChar != 0 && g.oop.oopChar != kCarriageReturn) {
    if (text.size() < kLineLimit) text += static_cast<char>(g.oop.oopChar);
    ReadChar(g, statId, position);
  }
  return text;
}

// Turning words are gathered first and applied innermost first, so that a long chain of them
// in a program costs no stack.
bool ParseDirection(Game& g, int16_t statId, int16_t& position, int16_t& stepX, int16_t& stepY) {
  enum class Turn { Clockwise, CounterClockwise, EitherWay, Opposite };
  std::vector<Turn> turns;
  for (;;) {
    const std::string_view w = g.oop.oopWord;
    if (w == "CW") turns.push_back(Turn::Clockwise);
    else if (w == "CCW") turns.push_back(Turn::CounterClockwise);
    else if (w == "RNDP") turns.push_back(Turn::EitherWay);
    else if (w == "OPP") turns.push_back(Turn::Opposite);
    else break;
    ReadWord(g, statId, position);
  }

  const std::string_view w = g.oop.oopWord;
  const Stat* s = ValidStat(g, statId) ? &g.world.board.stats[statId] : nullptr;
  bool valid = true;
  stepX = 0;
  stepY = 0;
  if (w == "N" || w == "NORTH") stepY = -1;
  else if (w == "S" || w == "SOUTH") stepY = 1;
  else if (w == "E" || w == "EAST") stepX = 1;
  else if (w == "W" || w == "WEST") stepX = -1;
  else if (w == "I" || w == "IDLE") {
  } else if (w == "SEEK") {
    if (s) SeekStep(g, s->x, s->y, stepX, stepY);
  } else if (w == "FLOW") {
    if (s) {
      stepX = s->stepX;
      stepY = s->stepY;
    }
  } else if (w == "RND") {
    RandomStep(g, stepX, stepY);
  } else if (w == "RNDNS") {
    stepY = static_cast<int16_t>(g.pc.random.Next(2) * 2 - 1);
  } else if (w == "RNDNE") {
    if (g.pc.random.Next(2) == 0) stepY = -1;
    else stepX = 1;
  } else {
    valid = false;
  }

  for (auto it = turns.rbegin(); it != turns.rend(); ++it) {
    const int16_t a = stepX, b = stepY;
    Turn t = *it;
    if (t == Turn::EitherWay) t = g.pc.random.Next(2) == 0 ? Turn::Clockwise : Turn::CounterClockwise;
    switch (t) {
      case Turn::Clockwise: stepX = static_cast<int16_t>(-b); stepY = a; break;
      case Turn::CounterClockwise: stepX = b; stepY = static_cast<int16_t>(-a); break;
      case Turn::Opposite: stepX = static_cast<int16_t>(-a); stepY = static_cast<int16_t>(-b); break;
      case Turn::EitherWay: break;
    }
  }
  return valid;
}

bool ReadDirection(Game& g, int16_t statId, int16_t& position, int16_t& stepX, int16_t& stepY) {
  ReadWord(g, statId, position);
  if (ParseDirection(g, statId, position, stepX, stepY)) return true;
  ReportError(g, statId, "Bad Direction");
  return false;
}

int16_t FindLabel(Game& g, int16_t statId, const std::string& text) {
  const int length = ProgramLength(g, statId);
  const int n = static_cast<int>(text.size());
  if (n > length || length == 0) return -1;
  const std::string wanted = UpperText(text);
  const uint8_t* bytes = g.world.board.stats[statId].program->data();
  const uint8_t first = n > 0 ? static_cast<uint8_t>(wanted[0]) : 0;
  const bool caseless = n > 0 && (first < 'a' || first > 'z') && (first < 'A' || first > 'Z');
  for (int i = 0; i + n <= length; ++i) {
    if (caseless) {
      // Labels start with a carriage return: jump from one to the next.
      const void* hit = std::memchr(bytes + i, first, static_cast<size_t>(length - n + 1 - i));
      if (!hit) return -1;
      i = static_cast<int>(static_cast<const uint8_t*>(hit) - bytes);
    }
    int k = 0;
    while (k < n && Upper(bytes[i + k]) == static_cast<uint8_t>(wanted[static_cast<size_t>(k)])) ++k;
    if (k < n) continue;
    const uint8_t next = i + n < length ? Upper(bytes[i + n]) : 0;
    if ((next >= 'A' && next <= 'Z') || next == '_') continue;
    return static_cast<int16_t>(i);
  }
  return -1;
}

bool NextTarget(Game& g, int16_t sender, int16_t& index, const std::string& targetName) {
  const std::string_view name = targetName;
  const int16_t last = LastStat(g);
  if (index < 0) index = 0;
  if (index > last) return false;
  ++index;
  if (name == "ALL") return index <= last;
  if (name == "OTHERS") {
    if (index == sender) ++index;
    return index <= last;
  }
  if (name == "SELF") {
    if (sender > 0 && index <= sender) {
      index = sender;
      return true;
    }
    return false;
  }
  for (; index <= last; ++index) {
    if (NamedAs(g, index, targetName)) return true;
  }
  return false;
}

bool FindLabelInTargets(Game& g, int16_t sender, const std::string& text, int16_t& index, int16_t& position,
                        const std::string& prefix) {
  std::string name, label;
  const size_t colon = text.find(':');
  const bool named = colon != std::string::npos;
  if (named) {
    name = UpperText(text.substr(0, std::min(colon, kWordLimit)));
    label = text.substr(colon + 1, kWordLimit);
    if (!NextTarget(g, sender, index, name)) return false;
  } else {
    label = text;
    if (index >= sender) return false;
    index = sender;
  }
  const bool restart = UpperText(label) == "RESTART";
  for (;;) {
    if (restart) {
      position = 0;
      return true;
    }
    position = FindLabel(g, index, prefix + label);
    if (position >= 0) return true;
    if (!named || !NextTarget(g, sender, index, name)) return false;
  }
}

bool SendMessage(Game& g, int16_t sender, const std::string& text, bool ignoreLock) {
  const bool fromOutside = sender < 0;
  sender = static_cast<int16_t>(std::abs(sender));
  bool selfJumped = false;
  int16_t index = 0, position = 0;
  const std::string prefix = "\r:";
  while (FindLabelInTargets(g, sender, text, index, position, prefix)) {
    if (!ValidStat(g, index)) break;
    Stat& target = g.world.board.stats[index];
    if (target.p2 == 0 || ignoreLock || (index == sender && !fromOutside)) {
      target.programPos = position;
      if (index == sender) selfJumped = true;
    }
  }
  return selfJumped;
}

int16_t FindFlag(Game& g, const std::string& name) {
  for (int slot = kMaxFlags; slot >= 1; --slot) {
    if (g.world.info.flags[static_cast<size_t>(slot - 1)].str() == name) return static_cast<int16_t>(slot);
  }
  return -1;
}

void SetFlag(Game& g, const std::string& name) {
  if (FindFlag(g, name) >= 0) return;
  auto& flags = g.world.info.flags;
  size_t slot = kMaxFlags - 1;
  for (size_t i = 0; i + 1 < kMaxFlags; ++i) {
    if (flags[i].empty()) {
      slot = i;
      break;
    }
  }
  flags[slot] = name;
}

void ClearFlag(Game& g, const std::string& name) {
  const int16_t slot = FindFlag(g, name);
  if (slot >= 1) g.world.info.flags[static_cast<size_t>(slot - 1)] = "";
}

std::string NormaliseName(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const uint8_t c = Upper(static_cast<uint8_t>(ch));
    if (((c >= 'A' && c <= 'Z') || IsDigit(c)) && out.size() < kNormalisedLimit) out += static_cast<char>(c);
  }
  return out;
}

bool ParseKind(Game& g, int16_t statId, int16_t& position, Kind& kind) {
  kind = Kind{};
  ReadWord(g, statId, position);
  for (size_t i = 0; i < kKindColourWords.size(); ++i) {
    if (g.oop.oopWord == kKindColourWords[i]) {
      kind.colour = static_cast<uint8_t>(i + 1 + 8);
      ReadWord(g, statId, position);
      break;
    }
  }
  for (int id = 0; id < kElementCount; ++id) {
    if (NormaliseName(g.elements[static_cast<uint8_t>(id)].name.str()) == g.oop.oopWord) {
      kind.element = static_cast<uint8_t>(id);
      return true;
    }
  }
  return false;
}

uint8_t KindColourOf(const Game& g, const Tile& tile) {
  const uint8_t tableColour = g.elements[tile.element].colour;
  if (tableColour < 240) return tableColour % 8;
  if (tableColour == 254) return static_cast<uint8_t>((tile.colour / 16) % 16 + 8);
  return tile.colour % 16;
}

bool FindTile(Game& g, int16_t& x, int16_t& y, const Kind& kind) {
  if (y < 1) {
    x = 0;
    y = 1;
  }
  for (;;) {
    ++x;
    if (x > kBoardWidth) {
      x = 1;
      ++y;
    }
    if (y > kBoardHeight) return false;
    const Tile& t = g.world.board.tiles[x][y];
    if (t.element != kind.element) continue;
    if (kind.colour == 0 || KindColourOf(g, t) == kind.colour) return true;
  }
}

// The stat is halted first: showing the message replaces the messenger stat, which may move
// the erring stat to another index.
void ReportError(Game& g, int16_t statId, const std::string& text) {
  if (ValidStat(g, statId)) g.world.board.stats[statId].programPos = -1;
  DisplayMessage(g, 200, "ERR: " + text);
  PlaySound(g, 5, std::string("\x50\x0A", 2));
}

}  // namespace game
