// The item, creature and terrain menus of the sidebar: each places one element
// at the cursor in its standard colour, with a fresh stat where it needs one.
#include "editor/core/menus.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "common/element_ids.h"
#include "editor/core/board_limit.h"
#include "editor/core/board_view.h"
#include "editor/core/stat_editor.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"

namespace editor {

namespace {

using namespace common;

// How an entry's colour is chosen when it is placed. PlacedColour turns the rule into an
// attribute; with defaultColours off, every rule except Own gives currentColour, so the
// differences between the others show only while it is on.
enum class ColourRule {
  Fixed,             // the entry's own attribute
  Current,           // currentColour, whatever defaultColours says
  Own,               // the entry's own attribute, whatever defaultColours says
  WhiteOnCurrentFg,  // 15 on the current foreground mod 8
  WhiteOnCurrentBg,  // 15 on the current background
};

// The values handed to StatTemplate when the tile is placed. An entry without a Template places a
// bare tile and asks for no settings.
struct Template {
  int cycle;
  uint8_t p1, p2, p3;
};

// One menu line. The row serves both for drawing and for matching clicks. The key must be upper
// case, since RunMenu raises the typed key before comparing, and must be unique within its menu,
// since the first match wins.
struct PlacementEntry {
  int row;
  char key;
  std::string_view label;
  uint8_t element;
  ColourRule rule;
  uint8_t attr;  // for ColourRule::Fixed and ColourRule::Own
  std::optional<Template> stat;
  // Negative means no override. 0 is a real character code here, used by Invisible and Hole, so
  // the test has to be for >= 0.
  int preview = -1;  // a character shown instead of the element's glyph
};

struct Heading {
  int row;
  std::string_view text;
};

// The spans do not own their tables; they point at the file-level arrays below, which outlive any
// menu run.
struct PlacementMenu {
  std::span<const Heading> headings;
  std::span<const PlacementEntry> entries;
  int lastRow;
};

// Background in the high four bits, foreground in the low four: Attr(3, 0) is 3 and Attr(9, 15) is
// 249, which sets the top bit as well.
constexpr uint8_t Attr(int fg, int bg) { return static_cast<uint8_t>(16 * bg + fg); }

constexpr ColourRule kFixed = ColourRule::Fixed;
constexpr ColourRule kCurrent = ColourRule::Current;
constexpr ColourRule kOwn = ColourRule::Own;
constexpr ColourRule kOnFg = ColourRule::WhiteOnCurrentFg;
constexpr ColourRule kOnBg = ColourRule::WhiteOnCurrentBg;
constexpr std::nullopt_t kNoStat = std::nullopt;

constexpr char kPlayerKey = 'Z';
// Equals Attr(15, 1). MovePlayerToCursor writes it directly, and the table uses it for the
// preview.
constexpr uint8_t kPlayerColour = 31;

constexpr std::array<Heading, 3> kItemHeadings{
    {{5, "Items:"}, {17, "Conveyors:"}, {20, "Special:"}}};
const std::array<PlacementEntry, 14> kItems{{
    // The player always comes in its own colour.
    {6, kPlayerKey, "Player", kPlayer, kOwn, kPlayerColour, kNoStat},
    {7, 'A', "Ammo", kAmmo, kFixed, Attr(3, 0), kNoStat},
    {8, 'T', "Torch", kTorch, kFixed, Attr(6, 0), kNoStat},
    {9, 'G', "Gem", kGem, kCurrent, 0, kNoStat},
    {10, 'K', "Key", kKey, kCurrent, 0, kNoStat},
    {11, 'D', "Door", kDoor, kOnFg, 0, kNoStat},
    {12, 'S', "Scroll", kScroll, kFixed, Attr(15, 0), Template{1, 0, 0, 0}},
    {13, 'P', "Passage", kPassage, kOnFg, 0, Template{0, 0, 0, 0}},
    {14, 'U', "Duplicator", kDuplicator, kFixed, Attr(15, 0), Template{1, 0, 4, 0}},
    {15, 'B', "Bomb", kBomb, kCurrent, 0, Template{6, 0, 0, 0}},
    {16, 'E', "Energizer", kEnergizer, kFixed, Attr(5, 0), kNoStat},
    {18, '1', "Clockwise", kClockwise, kCurrent, 0, Template{1, 0, 0, 0}},
    {19, '2', "Counter", kCounterClockwise, kCurrent, 0, Template{1, 0, 0, 0}},
    {21, 'X', "Board edge", kBoardEdge, kOnBg, 0, kNoStat},
}};

constexpr std::array<Heading, 4> kCreatureHeadings{
    {{5, "Creatures:"}, {13, "Beasts:"}, {16, "Centipedes:"}, {19, "Projectiles:"}}};
const std::array<PlacementEntry, 13> kCreatures{{
    {6, 'B', "Bear", kBear, kFixed, Attr(6, 0), Template{3, 4, 0, 0}},
    {7, 'R', "Ruffian", kRuffian, kFixed, Attr(5, 0), Template{3, 4, 4, 0}},
    {8, 'O', "Object", kObject, kCurrent, 0, Template{1, 2, 0, 0}},
    {9, 'V', "Slime", kSlime, kCurrent, 0, Template{3, 0, 4, 0}},
    {10, 'Y', "Shark", kShark, kFixed, Attr(7, 1), Template{3, 4, 0, 0}},
    {11, 'G', "Spinning Gun", kSpinningGun, kCurrent, 0, Template{3, 4, 4, 0}},
    {12, 'P', "Pusher", kPusher, kCurrent, 0, Template{4, 0, 0, 0}},
    {14, 'L', "Lion", kLion, kFixed, Attr(12, 0), Template{2, 4, 0, 0}},
    {15, 'T', "Tiger", kTiger, kFixed, Attr(11, 0), Template{2, 4, 4, 0}},
    {17, 'H', "Head", kHead, kCurrent, 0, Template{2, 4, 4, 0}},
    {18, 'S', "Segment", kSegment, kCurrent, 0, Template{2, 0, 0, 0}},
    {20, 'U', "Bullet", kBullet, kFixed, Attr(15, 0), Template{1, 1, 0, 0}},
    {21, 'A', "Star", kStar, kFixed, Attr(15, 0), Template{1, 1, 0, 0}},
}};

constexpr std::array<Heading, 3> kTerrainHeadings{
    {{5, "Terrains:"}, {8, "Walls:"}, {20, "Special:"}}};
const std::array<PlacementEntry, 17> kTerrains{{
    {6, 'W', "Water", kWater, kFixed, Attr(9, 15), kNoStat},
    {7, 'F', "Forest", kForest, kFixed, Attr(0, 2), kNoStat},
    {9, 'S', "Solid", kSolid, kCurrent, 0, kNoStat},
    {10, 'N', "Normal", kNormal, kCurrent, 0, kNoStat},
    {11, 'B', "Breakable", kBreakable, kCurrent, 0, kNoStat},
    {12, 'O', "Boulder", kBoulder, kCurrent, 0, kNoStat},
    {13, '1', "Slider (NS)", kSliderNS, kCurrent, 0, kNoStat},
    {14, '2', "Slider (EW)", kSliderEW, kCurrent, 0, kNoStat},
    {15, 'A', "Fake", kFake, kCurrent, 0, kNoStat},
    {16, 'I', "Invisible", kInvisible, kCurrent, 0, kNoStat, 0},
    {17, 'L', "Blink Wall", kBlinkWall, kCurrent, 0, Template{1, 4, 4, 0}},
    {18, 'T', "Transporter", kTransporter, kCurrent, 0, Template{2, 0, 0, 0}, '<'},
    {19, 'R', "Ricochet", kRicochet, kFixed, Attr(10, 0), kNoStat, '*'},
    {21, 'E', "Hole", kEmpty, kFixed, 0, Template{1, 0, 0, 0}, 0},
    {22, 'M', "Monitor", kMonitor, kOnBg, 0, Template{1, 0, 0, 0}},
    {23, 'V', "Vert. BW Ray", kBlinkRayVertical, kCurrent, 0, kNoStat},
    {24, 'H', "Hori. BW Ray", kBlinkRayHorizontal, kCurrent, 0, kNoStat},
}};

constexpr int kSidebarColumn = 61;
constexpr int kHeadingColumn = 66;
constexpr int kPreviewColumn = 79;
constexpr uint8_t kSidebarAttr = Attr(15, 1);
constexpr uint8_t kHeadingAttr = Attr(11, 1);

// Used for both the preview and the placed tile, so the two agree. With defaultColours on and
// currentColour 30 (foreground 14, background 1), WhiteOnCurrentFg gives 15 on 6, which is 246
// minus 135, that is 111, and WhiteOnCurrentBg gives 15 on 1, which is 31.
uint8_t PlacedColour(const Editor &e, const PlacementEntry &entry) {
  const uint8_t current = e.editing.currentColour;
  // Tested before defaultColours; after it, the player would take the current colour whenever that
  // switch is off.
  if (entry.rule == ColourRule::Own) return entry.attr;
  if (entry.rule == ColourRule::Current || !e.editing.defaultColours) return current;
  switch (entry.rule) {
    case ColourRule::WhiteOnCurrentFg:
      // The foreground with its blink bit folded in as 16, modulo 8, is the
      // low three bits.
      return Attr(15, current & 7);
    // The mask drops the top bit of the attribute: a current colour of 158 has 9 in its high half,
    // which becomes background 1.
    case ColourRule::WhiteOnCurrentBg: return Attr(15, (current >> 4) & 7);
    default: return entry.attr;
  }
}

Glyph PreviewGlyph(const Editor &e, const PlacementEntry &entry) {
  const uint8_t colour = PlacedColour(e, entry);
  if (entry.preview >= 0) return {static_cast<uint8_t>(entry.preview), colour};
  // An object shows the character its template gives it.
  StatBytes stat;
  // For other elements stat stays empty and TileGlyph is given a null pointer instead.
  if (entry.element == kObject && entry.stat)
    stat = StatTemplate(entry.stat->cycle, entry.stat->p1, entry.stat->p2, entry.stat->p3);
  return TileGlyph(e, entry.element, colour, stat.empty() ? nullptr : &stat, 0);
}

void DrawMenu(Editor &e, const PlacementMenu &menu) {
  const std::string blank(20, ' ');
  // Rows 1 to 4 keep the sidebar's title. The next pass of the main loop redraws the whole
  // sidebar, so nothing here restores it.
  for (int row = 5; row <= menu.lastRow; ++row)
    PutText(e, row, kSidebarColumn, blank, kSidebarAttr);
  for (const Heading &h : menu.headings) PutText(e, h.row, kHeadingColumn, h.text, kHeadingAttr);
  for (const PlacementEntry &entry : menu.entries) {
    // The key is a single char with no terminator, so the view's length of 1 is essential.
    MenuEntry(e, entry.row, std::string_view(&entry.key, 1), entry.label);
    const Glyph g = PreviewGlyph(e, entry);
    PutChar(e, entry.row, kPreviewColumn, g.ch, g.attr);
  }
}

// The player leaves its old cell empty and takes the cursor cell, keeping
// slot 1.
void MovePlayerToCursor(Editor &e) {
  EditBoard &b = e.board;
  StatBytes &player = b.statSlots[1];
  // No player stat yet: slot 1 is filled and counted. Otherwise the existing stat is reused and
  // the total stays as it is.
  if (player.empty()) {
    player = StatTemplate(1, 0, 0, 0);
    ++b.statTotal;
  } else {
    const int x = player[stat::X], y = player[stat::Y];
    // Stays -1 when the recorded position is neither on the board nor 0, 0; then no old cell is
    // touched.
    int old = -1;
    if (x >= 1 && x <= kBoardWidth && y >= 1 && y <= kBoardHeight)
      old = CellIndex(x, y);
    else if (x == 0 && y == 0)
      old = kOffBoardCell;
    // The old cell is cleared only if the map still points to slot 1 there, so a stale position
    // cannot wipe another tile.
    if (old >= 0 && b.statMap[old] == 1) {
      b.statMap[old] = 0;
      // The off-board cell has a map entry to release but no tile to blank or draw.
      if (old < kCells) {
        b.elementMap[old] = kEmpty;
        b.colourMap[old] = 0;
        DrawCell(e, x, y);
      }
    }
  }
  const int cell = CellIndex(e.editing.cursorX, e.editing.cursorY);
  // Must come before the map entry becomes 1, or the call would find the player's own slot at this
  // cell.
  RemoveStatAt(e, cell);
  b.elementMap[cell] = kPlayer;
  b.colourMap[cell] = kPlayerColour;
  b.statMap[cell] = 1;
  player[stat::X] = static_cast<uint8_t>(e.editing.cursorX);
  player[stat::Y] = static_cast<uint8_t>(e.editing.cursorY);
}

void Place(Editor &e, const PlacementEntry &entry) {
  EditBoard &b = e.board;
  const int cell = CellIndex(e.editing.cursorX, e.editing.cursorY);
  // The player's cell is not overwritten by any entry, and choosing Player there changes nothing.
  if (HoldsPlayer(b, cell)) return;
  if (entry.key == kPlayerKey && entry.element == kPlayer) {
    MovePlayerToCursor(e);
    return;
  }
  const bool hadStat = StatOfCell(b, cell) != nullptr;
  // At the stat limit a cell that already has a stat can still be replaced, because its old stat
  // is removed before the new one is added.
  if (entry.stat && b.statTotal >= kMaxStats && !hadStat) return;
  // Refused before its settings are asked for, not after.
  BoardSizeGuard guard(e);
  b.elementMap[cell] = entry.element;
  b.colourMap[cell] = PlacedColour(e, entry);
  RemoveStatAt(e, cell);
  if (!entry.stat) return;
  const Template &t = *entry.stat;
  // The size is checked with the new stat in place, and a failed add returns before that check.
  if (!AddStatAt(e, cell, StatTemplate(t.cycle, t.p1, t.p2, t.p3)) || guard.Refused()) return;
  // Hole places an empty tile that carries a stat, and it is the one entry with a stat that opens
  // no settings.
  if (entry.element != kEmpty) StatEditor(e, e.editing.cursorX, e.editing.cursorY);
}

// Takes a single key or click, then returns to the main loop whether or not something was placed.
void RunMenu(Editor &e, const PlacementMenu &menu) {
  DrawMenu(e, menu);
  const pc::Key k = WaitForKey(e);
  // A left click on an entry's row within the sidebar chooses it; any other click closes the menu.
  if (const auto click = TakeClick(e, k)) {
    for (const PlacementEntry &entry : menu.entries)
      if (click->button == 1 && click->row == entry.row && click->col >= kSidebarColumn)
        return Place(e, entry);
    return;
  }
  // Keys with only a scan code, such as F1, close the menu.
  if (k.ascii == 0) return;
  const uint8_t key = UpperCase(k.ascii);
  for (const PlacementEntry &entry : menu.entries)
    if (static_cast<uint8_t>(entry.key) == key) {
      Place(e, entry);
      return;
    }
}

}  // namespace

void ItemMenu(Editor &e) { RunMenu(e, {kItemHeadings, kItems, 21}); }
void CreatureMenu(Editor &e) { RunMenu(e, {kCreatureHeadings, kCreatures, 21}); }
// Reaches row 24, so this menu also covers the sidebar's pattern rows, which the other two leave
// visible.
void TerrainMenu(Editor &e) { RunMenu(e, {kTerrainHeadings, kTerrains, 24}); }

}  // namespace editor
