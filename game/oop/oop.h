#pragma once
// The object language: reading programs, flags, messages between objects, running commands.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/oop/word_key.h"
#include "game/world/records.h"

namespace game {

struct Game;

// The names the board's objects answer to (the word after a program's "@"), worked out once from
// the programs and kept while programRevision stays the same, so that finding the objects of a
// name does not read every program.
struct ObjectNames {
  static constexpr int kNameLimit = 20;
  static constexpr int kBuckets = 512;  // more than twice the stat slots: a bucket is always free
  struct Slot {
    uint8_t length = 0;  // 0: the stat answers to no name
    char text[kNameLimit] = {};
    int16_t next = -1;  // the next slot answering to the same name
  };
  bool built = false;
  uint64_t revision = 0;
  std::array<Slot, kStatSlots> slots{};
  std::array<int16_t, kBuckets> first{};  // by hash of the name: the lowest slot of that name
};

// The reader's last word: at most 20 characters, kept with its WordKey.
class OopWord {
 public:
  static constexpr size_t kLimit = 20;
  OopWord() = default;
  OopWord(std::string_view text) { assign(text.data(), text.size()); }  // NOLINT: as a string
  OopWord& operator=(std::string_view text) {
    assign(text.data(), text.size());
    return *this;
  }
  void assign(const char* text, size_t length) {
    size_ = static_cast<uint8_t>(length < kLimit ? length : kLimit);
    std::memcpy(text_, text, size_);
    std::memset(text_ + size_, 0, sizeof text_ - size_);
    key_ = WordKey(view());
  }
  // A word read as three numbers of eight characters each, first character lowest; the first
  // is its key when the word is no longer than eight.
  void assign(uint64_t first, uint64_t second, uint64_t third, size_t length) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(text_, &first, 8);
      std::memcpy(text_ + 8, &second, 8);
      std::memcpy(text_ + 16, &third, 8);
    } else {
      const uint64_t parts[3] = {first, second, third};
      for (size_t i = 0; i < sizeof text_; ++i)
        text_[i] = static_cast<char>(parts[i / 8] >> (8 * (i % 8)));
    }
    size_ = static_cast<uint8_t>(length < kLimit ? length : kLimit);
    key_ = length <= 8 ? first : 0;
  }
  std::string_view view() const { return {text_, size_}; }
  operator std::string_view() const { return view(); }  // NOLINT: as a string
  std::string str() const { return std::string(view()); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint64_t key() const { return key_; }  // WordKey of the word
  friend bool operator==(const OopWord& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const OopWord& w) { return out << w.view(); }

 private:
  char text_[24] = {};
  uint8_t size_ = 0;
  uint64_t key_ = 0;
};

// Where the label lines (a carriage return and ":") of each program block start, worked out
// when a label is first looked for in it and kept while programRevision stays the same.
struct LabelLines {
  uint64_t revision = 0;
  std::unordered_map<const void*, std::vector<int16_t>> byBlock;
};

struct OopState {
  uint8_t oopChar = 0;
  OopWord oopWord;
  int16_t oopValue = -1;
  ObjectNames names;
  LabelLines labels;
};

// An element kind for matching and placing: colour 0 means any colour.
struct Kind {
  uint8_t element = 0;
  uint8_t colour = 0;
};

// Programs are at most this long; a longer block is read only up to here.
constexpr int16_t kProgramLimit = 32767;
// A call stops after the command that takes the count past this.
constexpr int kCommandLimit = 32;

// Reader (position by reference).
void ReadChar(Game& g, int16_t statId, int16_t& position);
void ReadWord(Game& g, int16_t statId, int16_t& position);
void ReadNumber(Game& g, int16_t statId, int16_t& position);
void SkipLine(Game& g, int16_t statId, int16_t& position);
std::string ReadRestOfLine(Game& g, int16_t statId, int16_t& position);
bool ParseDirection(Game& g, int16_t statId, int16_t& position, int16_t& stepX, int16_t& stepY);
int16_t FindLabel(Game& g, int16_t statId, std::string_view text);
bool NextTarget(Game& g, int16_t sender, int16_t& index, std::string_view name);
bool FindLabelInTargets(Game& g, int16_t sender, std::string_view text, int16_t& index,
                        int16_t& position, std::string_view prefix);
bool SendMessage(Game& g, int16_t sender, std::string_view text, bool ignoreLock);
int16_t FindFlag(Game& g, std::string_view name);
void SetFlag(Game& g, std::string_view name);
void ClearFlag(Game& g, std::string_view name);
std::string NormaliseName(const std::string& text);
void ReportError(Game& g, int16_t statId, const std::string& text);

// The usable length of a stat's program: its programLength, but never past the block or
// kProgramLimit; 0 for an index outside the stat list.
int16_t ProgramLength(const Game& g, int16_t statId);
// Reads a direction word and parses it; reports "Bad Direction" when it is none.
bool ReadDirection(Game& g, int16_t statId, int16_t& position, int16_t& stepX, int16_t& stepY);
// Reads an optional colour word and an element name.
bool ParseKind(Game& g, int16_t statId, int16_t& position, Kind& kind);
uint8_t KindColourOf(const Game& g, const Tile& tile);
// The next tile of the kind after (x, y), scanning rows 1..25; start from (0, 1).
bool FindTile(Game& g, int16_t& x, int16_t& y, const Kind& kind);
// Places a kind on a board cell, making a stat when the element has a cycle.
void PutTile(Game& g, int16_t x, int16_t y, const Kind& kind);
// The counter that #GIVE and #TAKE name by the key of their word (HEALTH, AMMO, GEMS, TORCHES,
// SCORE, TIME), or null.
int16_t* CounterNamed(WorldInfo& info, uint64_t key);

// Runs a stat's program from its position (objects and scrolls); name is the window title.
// `position` is normally the stat's own programPos. Stats may be removed while it runs (the
// object itself among them); the object is followed to its new index.
void RunObject(Game& g, int16_t statId, int16_t& position, const std::string& name);
// As RunObject; gives the object's index afterwards, or -1 when it no longer exists.
int16_t RunObjectTracked(Game& g, int16_t statId, int16_t& position, const std::string& name);

// Element operations of the Object.
void TickObject(Game& g, int16_t statId);
void TouchObject(Game& g, int16_t x, int16_t y, int16_t sourceStatId, int16_t& stepX,
                 int16_t& stepY);
uint8_t DrawObject(Game& g, int16_t x, int16_t y);

}  // namespace game
