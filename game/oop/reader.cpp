// Reading program text: characters, words, numbers, directions, labels, targets, flags, kinds.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "game/engine/board_ops.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/oop/program_reading.h"
#include "game/oop/word_key.h"
#include "game/platform/sound.h"
#include "game/world/shared.h"

namespace game {

namespace {

using reading::kWordLimit;
// Characters past this many are still read, so that the position reaches the next line, but they
// are dropped from the text.
constexpr size_t kLineLimit = 255;
constexpr size_t kNormalisedLimit = 50;
using reading::kCarriageReturn;

// The names a colour word may take in a kind: entries 1 to 7 of the colour names, normalised.
constexpr std::array<const char*, 7> kKindColourWords = {"BLUE",   "GREEN",  "CYAN", "RED",
                                                         "PURPLE", "YELLOW", "WHITE"};

using reading::IsDigit;
using reading::IsWordChar;
using reading::Upper;

// statCount is itself a valid index, so both bounds are inclusive. The second bound keeps an
// overlarge count from indexing past the stat array.
bool ValidStat(const Game& g, int16_t statId) {
  return statId >= 0 && statId <= std::min<int>(g.world.board.statCount, kMaxStat);
}

// A negative count gives -1, which makes NextTarget fail at once, even for index 0.
int16_t LastStat(const Game& g) {
  return static_cast<int16_t>(std::clamp<int>(g.world.board.statCount, -1, kMaxStat));
}

#ifdef OVV_CHECK_INDEXES
// Whether a stat is the named object: its program starts with "@" and the word after it, read
// as ReadWord reads it (upper case, at most 20 characters kept), equals the name. Compared in
// place, without disturbing the reader state of the program that is running.
bool NamedAs(const Game& g, int16_t statId, const std::string& name) {
  // Most stats are ruled out by their first byte: looked at before the usable length is worked out.
  const Stat& s = g.world.board.stats[statId];
  if (!s.program || s.programLength <= 0 || s.program->empty() || (*s.program)[0] != '@' ||
      name.empty())
    return false;
  // From here on only the usable length counts, so a programLength larger than the block cannot
  // carry the comparison past its end.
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
      // The first character that differs, or one more than the name has, settles it. Characters
      // past the twentieth are read over without being compared.
      if (kept >= name.size() || static_cast<uint8_t>(name[kept]) != c) return false;
      ++kept;
    }
  }
  return kept == name.size();
}
#endif

// The name a slot's program answers to, as NamedAs reads it; empty when none.
std::string_view SlotName(const Stat& s, char (&text)[ObjectNames::kNameLimit]) {
  // The result is a view into the caller's buffer, so it lasts only as long as that buffer. For a
  // name in the index, the buffer is the slot's own text.
  if (!s.program || s.programLength <= 0 || s.program->empty() || (*s.program)[0] != '@') return {};
  const size_t length = std::min({s.program->size(), static_cast<size_t>(s.programLength),
                                  static_cast<size_t>(kProgramLimit)});
  const uint8_t* bytes = s.program->data();
  size_t i = 1;
  while (i < length && bytes[i] == ' ') ++i;
  // ReadWord yields an empty word before a digit, so "@2BOB" names nothing.
  if (i < length && IsDigit(bytes[i])) return {};
  size_t kept = 0;
  for (; i < length; ++i) {
    const uint8_t c = Upper(bytes[i]);
    if (!IsWordChar(c)) break;
    if (kept < kWordLimit) text[kept++] = static_cast<char>(c);
  }
  return {text, kept};
}

// This is the 32-bit FNV-1a hash. It only picks the bucket where probing starts; SlotIs decides
// whether a name really matches.
uint32_t NameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

bool SlotIs(const ObjectNames::Slot& slot, std::string_view name) {
  return slot.length == name.size() && std::memcmp(slot.text, name.data(), name.size()) == 0;
}

// The bucket of the name: where its lowest slot is recorded, or the free bucket it would take.
int NameBucket(const ObjectNames& names, std::string_view name) {
  // Collisions are settled by linear probing, wrapping at the end of the table. The loop stops
  // only at the same name or a free bucket, so the table needs more buckets than there are
  // distinct names.
  int b = static_cast<int>(NameHash(name) % ObjectNames::kBuckets);
  for (;;) {
    const int16_t slot = names.first[static_cast<size_t>(b)];
    if (slot < 0 || SlotIs(names.slots[static_cast<size_t>(slot)], name)) return b;
    b = (b + 1) % ObjectNames::kBuckets;
  }
}

// Every slot of the list is read, also those past statCount, so that stats coming and going at
// the end of the list (shots, mostly, which have no program) do not call for a new reading.
const ObjectNames& Names(Game& g) {
  ObjectNames& names = g.oop.names;
  // The index is rebuilt only when programRevision has moved. Code that changes a program or its
  // owner must change the revision too, or lookups go on using the old names.
  if (names.built && names.revision == programRevision) return names;
  names.first.fill(-1);
  // An entry is read only after its bucket in names.first has been filled, so the zeros it starts
  // with are never followed as links.
  std::array<int16_t, ObjectNames::kBuckets> last{};
  for (int i = 0; i < kStatSlots; ++i) {
    ObjectNames::Slot& slot = names.slots[static_cast<size_t>(i)];
    const std::string_view name = SlotName(g.world.board.stats[static_cast<size_t>(i)], slot.text);
    slot.length = static_cast<uint8_t>(name.size());
    slot.next = -1;
    if (name.empty()) continue;
    const size_t b = static_cast<size_t>(NameBucket(names, name));
    // The first slot with a name heads its bucket and later ones are appended to the chain. As i
    // only rises, each chain is in ascending order, which the searches for the lowest stat depend
    // on.
    if (names.first[b] < 0)
      names.first[b] = static_cast<int16_t>(i);
    else
      names.slots[static_cast<size_t>(last[b])].next = static_cast<int16_t>(i);
    last[b] = static_cast<int16_t>(i);
  }
  names.built = true;
  names.revision = programRevision;
  return names;
}

// The lowest stat from `from` on that answers to the name, or -1.
int16_t NamedFrom(Game& g, int16_t from, std::string_view name) {
  // Indexed names are cut to kWordLimit characters, so a longer one could not match.
  if (name.empty() || name.size() > kWordLimit) return -1;
  const ObjectNames& names = Names(g);
  // Walking on from the stat found last (a message to every object of a name) is one step.
  int16_t i = -1;
  // With BOB in slots 3, 7 and 9, a search from 4 looks at slot 3, sees the same name and takes
  // its link to 7 without hashing.
  const ObjectNames::Slot* last = from > 0 ? &names.slots[static_cast<size_t>(from - 1)] : nullptr;
  if (last && SlotIs(*last, name))
    i = last->next;
  else
    i = names.first[static_cast<size_t>(NameBucket(names, name))];
  while (i >= 0 && i < from) i = names.slots[static_cast<size_t>(i)].next;
  // The slot may lie past statCount, since the index covers the whole list; NextTarget checks it
  // against the last live stat.
  return i;
}

}  // namespace

int16_t ProgramLength(const Game& g, int16_t statId) { return reading::UsableLength(g, statId); }

// At either end of the program this sets oopChar to 0 and leaves the position where it was.
void ReadChar(Game& g, int16_t statId, int16_t& position) {
  reading::Char(g, reading::ProgramText(g, statId), position);
}

// The result goes to oopWord, in upper case, and the character that ended it to oopChar. The
// reader steps back after that character, so the next read within the text meets it again.
void ReadWord(Game& g, int16_t statId, int16_t& position) {
  reading::Word(g, reading::ProgramText(g, statId), position);
}

// Without a digit oopValue becomes -1, which tells a missing number from a written 0.
void ReadNumber(Game& g, int16_t statId, int16_t& position) {
  reading::Number(g, reading::ProgramText(g, statId), position);
}

// The carriage return is consumed, so the position ends at the start of the next line.
void SkipLine(Game& g, int16_t statId, int16_t& position) {
  reading::Line(g, reading::ProgramText(g, statId), position);
}

// Unlike ReadWord this keeps case and spaces. It consumes the carriage return but leaves it out of
// the text, and an empty line gives an empty string.
std::string ReadRestOfLine(Game& g, int16_t statId, int16_t& at) {
  const reading::ProgramText program(g, statId);
  int position = at;
  std::string text;
  uint8_t c = program.Next(position);
  while (c != 0 && c != kCarriageReturn) {
    if (text.size() < kLineLimit) text += static_cast<char>(c);
    c = program.Next(position);
  }
  at = static_cast<int16_t>(position);
  g.oop.oopChar = c;
  return text;
}

// Turning words are gathered first and applied innermost first, so that a long chain of them
// in a program costs no stack.
bool ParseDirection(Game& g, int16_t statId, int16_t& position, int16_t& stepX, int16_t& stepY) {
  // The first word must already be in oopWord; the function reads further words only after a
  // turning word. On return oopWord holds the last word read, which is the faulty one when the
  // result is false.
  enum class Turn { Clockwise, CounterClockwise, EitherWay, Opposite };
  std::vector<Turn> turns;
  for (;;) {
    const uint64_t key = g.oop.oopWord.key();
    if (key == Key("CW"))
      turns.push_back(Turn::Clockwise);
    else if (key == Key("CCW"))
      turns.push_back(Turn::CounterClockwise);
    else if (key == Key("RNDP"))
      turns.push_back(Turn::EitherWay);
    else if (key == Key("OPP"))
      turns.push_back(Turn::Opposite);
    else
      break;
    ReadWord(g, statId, position);
  }

  const uint64_t key = g.oop.oopWord.key();
  const Stat* s = ValidStat(g, statId) ? &g.world.board.stats[statId] : nullptr;
  bool valid = true;
  stepX = 0;
  stepY = 0;
  if (key == Key("N") || key == Key("NORTH"))
    stepY = -1;
  else if (key == Key("S") || key == Key("SOUTH"))
    stepY = 1;
  else if (key == Key("E") || key == Key("EAST"))
    stepX = 1;
  else if (key == Key("W") || key == Key("WEST"))
    stepX = -1;
  else if (key == Key("I") || key == Key("IDLE")) {
  } else if (key == Key("SEEK")) {
    if (s) SeekStep(g, s->x, s->y, stepX, stepY);
  } else if (key == Key("FLOW")) {
    // FLOW repeats the stat's own current step, so it gives no movement for a stat whose step is
    // zero.
    if (s) {
      stepX = s->stepX;
      stepY = s->stepY;
    }
  } else if (key == Key("RND")) {
    RandomStep(g, stepX, stepY);
  } else if (key == Key("RNDNS")) {
    // A draw of 0 gives -1, north, and a draw of 1 gives 1, south.
    stepY = static_cast<int16_t>(g.pc.random.Next(2) * 2 - 1);
  } else if (key == Key("RNDNE")) {
    if (g.pc.random.Next(2) == 0)
      stepY = -1;
    else
      stepX = 1;
  } else {
    valid = false;
  }

  // For "OPP CW N" the step starts as (0, -1), CW makes it (1, 0) and OPP then makes it (-1, 0),
  // which is west.
  for (auto it = turns.rbegin(); it != turns.rend(); ++it) {
    // Both parts are copied first because a quarter turn swaps them, and stepX is overwritten
    // before stepY is worked out.
    const int16_t a = stepX, b = stepY;
    Turn t = *it;
    // Each RNDP draws its own random number here, after any draw made by the direction word.
    // Moving the draw to where the word is read would change the sequence of random results.
    if (t == Turn::EitherWay)
      t = g.pc.random.Next(2) == 0 ? Turn::Clockwise : Turn::CounterClockwise;
    switch (t) {
      case Turn::Clockwise:
        stepX = static_cast<int16_t>(-b);
        stepY = a;
        break;
      case Turn::CounterClockwise:
        stepX = b;
        stepY = static_cast<int16_t>(-a);
        break;
      case Turn::Opposite:
        stepX = static_cast<int16_t>(-a);
        stepY = static_cast<int16_t>(-b);
        break;
      case Turn::EitherWay: break;
    }
  }
  return valid;
}

// On failure the stat has already been halted and the message shown, so a caller only has to stop.
bool ReadDirection(Game& g, int16_t statId, int16_t& position, int16_t& stepX, int16_t& stepY) {
  ReadWord(g, statId, position);
  if (ParseDirection(g, statId, position, stepX, stepY)) return true;
  ReportError(g, statId, "Bad Direction");
  return false;
}

namespace {

int16_t FindLabelByScan(Game& g, int16_t statId, std::string_view text);

// The label lines of the stat's program block, from the whole block (a stat may use less of it).
const std::vector<int16_t>& LabelLinesOf(Game& g, int16_t statId) {
  // Lists are kept by the block's address, so stats sharing one program block share one list. A
  // revision change drops them all, which also keeps a list from outliving its block and being
  // taken for another at the same address.
  LabelLines& labels = g.oop.labels;
  if (labels.revision != programRevision) {
    labels.byBlock.clear();
    labels.revision = programRevision;
  }
  const std::vector<uint8_t>& block = *g.world.board.stats[statId].program;
  auto [it, added] = labels.byBlock.try_emplace(&block);
  if (added) {
    const size_t size = std::min(block.size(), static_cast<size_t>(kProgramLimit));
    // The search stops one byte short of the end so that block[i + 1] can be read. After a hit the
    // loop moves on by one byte, so in two carriage returns followed by ":" the second is still
    // found.
    for (size_t i = 0; i + 1 < size; ++i) {
      const void* hit = std::memchr(block.data() + i, kCarriageReturn, size - 1 - i);
      if (!hit) break;
      i = static_cast<size_t>(static_cast<const uint8_t*>(hit) - block.data());
      if (block[i + 1] == ':') it->second.push_back(static_cast<int16_t>(i));
    }
  }
  return it->second;
}

// A label line holding the text: the first one, as a search of the whole text would find it.
int16_t FindOnLabelLines(Game& g, int16_t statId, std::string_view text, int length) {
  const int n = static_cast<int>(text.size());
  const uint8_t* bytes = g.world.board.stats[statId].program->data();
  for (const int16_t i : LabelLinesOf(g, statId)) {
    // The positions ascend, so once one leaves no room for the text within this stat's length,
    // none of the later ones can.
    if (i + n > length) break;
    // The first two characters, carriage return and colon, are already known to match at every
    // listed position.
    int k = 2;
    while (k < n &&
           Upper(bytes[i + k]) == Upper(static_cast<uint8_t>(text[static_cast<size_t>(k)])))
      ++k;
    if (k < n) continue;
    // A letter or underscore after the match means a longer label: TOUCH does not match
    // ":TOUCHED". A digit does not count as a continuation, so TOUCH is found at ":TOUCH2".
    const uint8_t next = i + n < length ? Upper(bytes[i + n]) : 0;
    if ((next >= 'A' && next <= 'Z') || next == '_') continue;
    return i;
  }
  return -1;
}

}  // namespace

// The result is the position of the text's first character, for a label the carriage return before
// its colon, or -1. Case is ignored. Texts starting with a carriage return and colon use the
// cached lines; others, such as zapped labels, are scanned for.
int16_t FindLabel(Game& g, int16_t statId, std::string_view text) {
  const int length = ProgramLength(g, statId);
  const int n = static_cast<int>(text.size());
  if (n > length || length == 0) return -1;
  if (n >= 2 && text[0] == '\r' && text[1] == ':') {
    // Only a label line can hold such a text.
    const int16_t found = FindOnLabelLines(g, statId, text, length);
#ifdef OVV_CHECK_INDEXES
    const int16_t scanned = FindLabelByScan(g, statId, text);
    if (found != scanned) {
      std::fprintf(stderr, "label lines out of date: found %d, a scan %d\n", found, scanned);
      std::abort();
    }
#endif
    return found;
  }
  return FindLabelByScan(g, statId, text);
}

namespace {

int16_t FindLabelByScan(Game& g, int16_t statId, std::string_view text) {
  const int length = ProgramLength(g, statId);
  const int n = static_cast<int>(text.size());
  if (n > length || length == 0) return -1;
  // The text in upper case; labels and the prefixes before them are short.
  char shortText[64];
  std::string longText;
  char* wanted = shortText;
  // Longer texts go to the heap instead of being cut, so a text of any length is compared whole.
  if (text.size() > sizeof shortText) {
    longText.assign(text);
    wanted = longText.data();
  }
  for (int k = 0; k < n; ++k)
    wanted[k] = static_cast<char>(Upper(static_cast<uint8_t>(text[static_cast<size_t>(k)])));
  const uint8_t* bytes = g.world.board.stats[statId].program->data();
  const uint8_t first = n > 0 ? static_cast<uint8_t>(wanted[0]) : 0;
  // memchr looks for one exact byte, so it can stand in for the caseless comparison only when the
  // first character is not a letter.
  const bool caseless = n > 0 && (first < 'a' || first > 'z') && (first < 'A' || first > 'Z');
  // The last start tried is length - n: with 100 bytes and a text of 7 that is 93, whose match
  // would end on byte 99. The same bound limits the memchr below.
  for (int i = 0; i + n <= length; ++i) {
    if (caseless) {
      // Labels start with a carriage return: jump from one to the next.
      const void* hit = std::memchr(bytes + i, first, static_cast<size_t>(length - n + 1 - i));
      if (!hit) return -1;
      i = static_cast<int>(static_cast<const uint8_t*>(hit) - bytes);
    }
    int k = 0;
    while (k < n && Upper(bytes[i + k]) == static_cast<uint8_t>(wanted[k])) ++k;
    if (k < n) continue;
    const uint8_t next = i + n < length ? Upper(bytes[i + n]) : 0;
    if ((next >= 'A' && next <= 'Z') || next == '_') continue;
    return static_cast<int16_t>(i);
  }
  return -1;
}

}  // namespace

// The index is the caller's cursor: it starts at 0 and must be passed back unchanged to get the
// next target. It is advanced before any test, so stat 0 is never a target. Names are compared as
// given, so they must be in upper case.
bool NextTarget(Game& g, int16_t sender, int16_t& index, std::string_view name) {
  const uint64_t key = WordKey(name);
  const int16_t last = LastStat(g);
  if (index < 0) index = 0;
  if (index > last) return false;
  ++index;
  if (key == Key("ALL")) return index <= last;
  if (key == Key("OTHERS")) {
    if (index == sender) ++index;
    return index <= last;
  }
  if (key == Key("SELF")) {
    // SELF answers once. For sender 5 the first call goes from 0 to 1 and on to 5; the next
    // arrives at 6 and fails.
    if (sender > 0 && index <= sender) {
      index = sender;
      return true;
    }
    return false;
  }
  const int16_t found = NamedFrom(g, index, name);
#ifdef OVV_CHECK_INDEXES
  int16_t scanned = index;
  while (scanned <= last && !NamedAs(g, scanned, std::string(name))) ++scanned;
  // A slot past the last live stat counts as not found, and last + 1 is where the scan ends when
  // nothing matches.
  if ((found >= 0 && found <= last ? found : last + 1) != scanned) {
    std::fprintf(stderr, "object names out of date: \"%s\" from %d found %d, a scan %d\n",
                 std::string(name).c_str(), index, found, scanned);
    std::abort();
  }
#endif
  if (found < 0 || found > last) {
    // Leaving the index past the end makes a repeated call fail at the first check.
    index = static_cast<int16_t>(last + 1);
    return false;
  }
  index = found;
  return true;
}

// Call it repeatedly with the same index to visit each target that has the label. Targets lacking
// it are passed over, and the index and position describe the match when the result is true.
bool FindLabelInTargets(Game& g, int16_t sender, std::string_view text, int16_t& index,
                        int16_t& position, std::string_view prefix) {
  char name[kWordLimit];
  size_t nameLength = 0;
  std::string_view label;
  const size_t colon = text.find(':');
  const bool named = colon != std::string_view::npos;
  if (named) {
    // The name is cut to the length ReadWord keeps, since object names are stored at that length.
    nameLength = std::min(colon, kWordLimit);
    for (size_t i = 0; i < nameLength; ++i)
      name[i] = static_cast<char>(Upper(static_cast<uint8_t>(text[i])));
    label = text.substr(colon + 1, kWordLimit);
    if (!NextTarget(g, sender, index, std::string_view(name, nameLength))) return false;
  } else {
    label = text;
    // A label without a name concerns the sender alone. The first call moves the index to it and
    // the second stops here, which is what ends the loop in SendMessage. Sender 0 gets no target.
    if (index >= sender) return false;
    index = sender;
  }
  // RESTART needs no label line: any target matches it at position 0, whatever the prefix, so its
  // program begins again from the top.
  bool restart = label.size() == 7;
  for (size_t i = 0; restart && i < 7; ++i)
    restart = Upper(static_cast<uint8_t>(label[i])) == "RESTART"[i];
  // The prefix and the label, searched for together.
  std::string wanted;
  wanted.reserve(prefix.size() + label.size());
  wanted.append(prefix).append(label);
  for (;;) {
    if (restart) {
      position = 0;
      return true;
    }
    position = FindLabel(g, index, wanted);
    if (position >= 0) return true;
    if (!named || !NextTarget(g, sender, index, std::string_view(name, nameLength))) return false;
  }
}

// A negative sender means the message comes from outside the program: -5 addresses stat 5, but
// without its right to pass its own lock. The result tells whether the sender's own position was
// changed, so that a running program can go on from there.
bool SendMessage(Game& g, int16_t sender, std::string_view text, bool ignoreLock) {
  const bool fromOutside = sender < 0;
  sender = static_cast<int16_t>(std::abs(sender));
  bool selfJumped = false;
  int16_t index = 0, position = 0;
  while (FindLabelInTargets(g, sender, text, index, position, "\r:")) {
    if (!ValidStat(g, index)) break;
    Stat& target = g.world.board.stats[index];
    // A nonzero p2 locks the stat against messages. An object's message to itself passes the lock,
    // and ignoreLock passes it for every target.
    if (target.p2 == 0 || ignoreLock || (index == sender && !fromOutside)) {
      target.programPos = position;
      if (index == sender) selfJumped = true;
    }
  }
  return selfJumped;
}

// The result is a slot number counted from 1, or -1. The comparison is exact, case included, and
// if a name stood twice the higher slot would be found.
int16_t FindFlag(Game& g, std::string_view name) {
  for (int slot = kMaxFlags; slot >= 1; --slot) {
    if (g.world.info.flags[static_cast<size_t>(slot - 1)] == name)
      return static_cast<int16_t>(slot);
  }
  return -1;
}

void SetFlag(Game& g, std::string_view name) {
  if (FindFlag(g, name) >= 0) return;
  auto& flags = g.world.info.flags;
  // The last slot is the fallback: with every earlier slot taken, a new flag goes there and
  // replaces whatever it held.
  size_t slot = kMaxFlags - 1;
  for (size_t i = 0; i + 1 < kMaxFlags; ++i) {
    if (flags[i].empty()) {
      slot = i;
      break;
    }
  }
  flags[slot] = name;
}

void ClearFlag(Game& g, std::string_view name) {
  const int16_t slot = FindFlag(g, name);
  // The slot number counts from 1, hence the subtraction. Emptying the slot makes it available to
  // SetFlag again.
  if (slot >= 1) g.world.info.flags[static_cast<size_t>(slot - 1)] = "";
}

// Everything but letters and digits is dropped, so "Red Gem-2" becomes "REDGEM2". This lets a name
// with spaces be written as one program word.
std::string NormaliseName(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const uint8_t c = Upper(static_cast<uint8_t>(ch));
    if (((c >= 'A' && c <= 'Z') || IsDigit(c)) && out.size() < kNormalisedLimit)
      out += static_cast<char>(c);
  }
  return out;
}

namespace {

// NormaliseName(text) == word, without building the name.
bool NormalisedNameIs(std::string_view text, std::string_view word) {
  size_t kept = 0;
  for (const char ch : text) {
    const uint8_t c = Upper(static_cast<uint8_t>(ch));
    // Characters past the limit are ignored, as NormaliseName drops them, so the two agree on long
    // names too.
    if (!((c >= 'A' && c <= 'Z') || IsDigit(c)) || kept >= kNormalisedLimit) continue;
    if (kept >= word.size() || static_cast<uint8_t>(word[kept]) != c) return false;
    ++kept;
  }
  return kept == word.size();
}

}  // namespace

bool ParseKind(Game& g, int16_t statId, int16_t& position, Kind& kind) {
  kind = Kind{};
  ReadWord(g, statId, position);
  for (size_t i = 0; i < kKindColourWords.size(); ++i) {
    if (g.oop.oopWord == kKindColourWords[i]) {
      // The colour names count from 1 and 8 picks the bright shade: BLUE gives 9 and WHITE 15. A
      // kind without a colour word keeps 0, which FindTile takes as any colour.
      kind.colour = static_cast<uint8_t>(i + 1 + 8);
      ReadWord(g, statId, position);
      break;
    }
  }
  const std::string_view word = g.oop.oopWord;
  // The lowest matching element wins. An empty word also matches, if some element's name has no
  // letters or digits, so success does not prove that a word was written.
  for (int id = 0; id < kElementCount; ++id) {
    if (NormalisedNameIs(g.elements[static_cast<uint8_t>(id)].name.view(), word)) {
      kind.element = static_cast<uint8_t>(id);
      return true;
    }
  }
  return false;
}

uint8_t KindColourOf(const Game& g, const Tile& tile) {
  const uint8_t tableColour = g.elements[tile.element].colour;
  if (tableColour < 240) return tableColour % 8;
  // These elements carry their colour in the background half: a tile colour of 0x1F gives 1 + 8 =
  // 9, the value ParseKind gives for BLUE.
  if (tableColour == 254) return static_cast<uint8_t>((tile.colour / 16) % 16 + 8);
  return tile.colour % 16;
}

// x and y are a cursor holding the tile tested last; the search goes on after it along the row,
// then down. Start with y at 0 for the whole board, and pass the found position back for the next
// match. On failure y is one past the last row.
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
