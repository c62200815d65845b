#pragma once
#include <array>
#include <cstdint>

#include "game/world/shared.h"

namespace game {

struct Game;

using TickProc = void (*)(Game& g, int16_t statId);
using TouchProc = void (*)(Game& g, int16_t x, int16_t y, int16_t sourceStatId, int16_t& stepX,
                           int16_t& stepY);
using DrawProc = uint8_t (*)(Game& g, int16_t x, int16_t y);

// The default operations: no tick, no touch, and "?" for an element that draws itself but
// has no drawing of its own.
void TickNone(Game& g, int16_t statId);
void TouchNone(Game& g, int16_t x, int16_t y, int16_t sourceStatId, int16_t& stepX, int16_t& stepY);
uint8_t DrawUnknown(Game& g, int16_t x, int16_t y);

struct ElementDef {
  uint8_t glyph = 32;
  uint8_t colour = 255;
  bool destructible = false;
  bool pushable = false;
  bool visibleInDark = false;
  bool placeableOnTop = false;
  bool walkable = false;
  bool hasDrawProc = false;
  DrawProc draw = DrawUnknown;
  int16_t cycle = -1;
  TickProc tick = TickNone;
  TouchProc touch = TouchNone;
  int16_t editorCategory = 0;
  uint8_t editorKey = 0;
  PString<20> name;
  PString<20> categoryHeading;
  PString<20> param1Prompt;
  PString<20> param2Prompt;
  PString<20> bulletTypePrompt;
  PString<20> boardPrompt;
  PString<20> stepPrompt;
  PString<20> textLabel;
  int16_t scoreValue = 0;
};

constexpr int kEditorPatternCount = 5;

// The element table: 256 rows so that any element byte read from a file indexes safely; rows
// 54..255 keep the defaults.
struct ElementTable {
  std::array<ElementDef, 256> defs{};
  std::array<uint8_t, kEditorPatternCount> editorPatterns{};
  const ElementDef& operator[](uint8_t id) const { return defs[id]; }
  ElementDef& operator[](uint8_t id) { return defs[id]; }
};

// Fills the table: defaults, every row, the editor pattern list; the editor variant shows
// invisible walls and sets forceVisible.
void BuildElementTable(Game& g, bool editorVariant);

}  // namespace game
