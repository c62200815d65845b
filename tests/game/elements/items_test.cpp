// Items, terrain and walls: keys and doors, pickups and their hints, terrain, scrolls, lines.
#include "tests/game/elements/elements_fixture.h"

namespace elements_test {
namespace {

// Keys take their number from the low three bits of the colour, doors from the background: key
// 0x09 and door 0x1F both give 1, blue. Number 0, black, matches no key, so such a key cannot be
// taken and such a door never opens. Opening a door uses up the key.
TEST_F(ElementsTest, KeysAndDoors) {
  struct Case {
    const char* name;
    ElementId element;
    uint8_t colour;
    int heldKey;  // 1..7, or 0 for none
    bool tileGone;
    // Compared with all seven slots, so a wrong key gained or lost is noticed too.
    int keyAfter;  // the key number that is held afterwards, 0 for none
    const char* message;
  };
  const Case cases[] = {
      {"a blue key is taken", kKey, 0x09, 0, true, 1, "You now have the Blue key."},
      {"a key already held stays", kKey, 0x09, 1, false, 1, "You already have a Blue key!"},
      {"the key number ignores the bright bit", kKey, 0x06, 0, true, 6,
       "You now have the Yellow key."},
      {"a black key is no key at all", kKey, 0x08, 0, false, 0, ""},
      {"a door opens with the key of its background", kDoor, 0x1F, 1, true, 0,
       "The Blue door is now open."},
      {"without it the door is locked", kDoor, 0x1F, 0, false, 0, "The Blue door is locked!"},
      {"another key does not fit", kDoor, 0x2F, 1, false, 1, "The Green door is locked!"},
      {"a door on black never opens", kDoor, 0x0F, 0, false, 0, "The Black door is locked!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Legend('k', c.element, c.colour).Picture({"@k"}, 10, 10).Build();
    // The world's info outlives the board, so keys from the previous case have to be cleared.
    info().keys = {};
    // Keys are numbered from 1 but stored from 0; the test for 0 keeps "none" from reaching index
    // -1.
    if (c.heldKey) info().keys[c.heldKey - 1] = 1;
    Touch(11, 10, 0, 1, 0);
    EXPECT_EQ(tile(11, 10).element, c.tileGone ? ElementId{kEmpty} : c.element);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(info().keys[k - 1] != 0, k == c.keyAfter) << "key " << k;
    EXPECT_EQ(Message(), c.message);
  }
}

TEST_F(ElementsTest, PickupsCountAndVanish) {
  struct Case {
    const char* name;
    ElementId element;
    // Totals after the pickup, starting from a fresh WorldInfo with health 100 and the rest 0. A
    // gem therefore leaves 101 health and 10 score.
    int16_t ammo, gems, health, score, torches;
    const char* hint;
  };
  const Case cases[] = {
      {"ammo", kAmmo, 5, 0, 100, 0, 0, "Ammunition - 5 shots per container."},
      {"a gem", kGem, 0, 1, 101, 10, 0, "Gems give you Health!"},
      {"a torch", kTorch, 0, 0, 100, 0, 1, ""},
      {"an energizer", kEnergizer, 0, 0, 100, 0, 0, "Energizer - You are invincible"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Legend('i', c.element, 0x0B).Picture({"@i"}, 10, 10).Build();
    info() = WorldInfo{};
    // Makes the hint due again, whatever has been touched before.
    ResetHints(g);
    Touch(11, 10, 0, 1, 0);
    EXPECT_EQ(tile(11, 10).element, kEmpty);
    EXPECT_EQ(info().ammo, c.ammo);
    EXPECT_EQ(info().gems, c.gems);
    EXPECT_EQ(info().health, c.health);
    EXPECT_EQ(info().score, c.score);
    EXPECT_EQ(info().torches, c.torches);
    EXPECT_EQ(Message(), c.hint);
  }
  // Reads what the last case left behind, so the energizer has to stay at the end of the table.
  EXPECT_EQ(info().energizerTicks, 75);
}

TEST_F(ElementsTest, HintsShowOncePerGame) {
  Board().Legend('a', kAmmo, 0x03).Picture({"@aaa"}, 10, 10).Build();
  ResetHints(g);
  Touch(11, 10, 0, 1, 0);
  EXPECT_EQ(Message(), "Ammunition - 5 shots per container.");
  // Empties the message line, so that the next check sees whether the second pickup wrote anything
  // rather than the first one's text.
  DisplayMessage(g, 0, "");
  Touch(12, 10, 0, 1, 0);
  EXPECT_EQ(Message(), "");
  ResetHints(g);
  Touch(13, 10, 0, 1, 0);
  EXPECT_EQ(Message(), "Ammunition - 5 shots per container.");
  // Three containers of 5: ammo counts whether or not its hint is shown. The fixture is new for
  // each test, so the count began at 0.
  EXPECT_EQ(info().ammo, 15);
}

TEST_F(ElementsTest, Terrain) {
  struct Case {
    const char* name;
    ElementId element;
    ElementId after;
  };
  const Case cases[] = {
      {"an invisible wall shows itself as a normal wall", kInvisible, kNormal},
      {"water stays", kWater, kWater},
      {"forest is cleared", kForest, kEmpty},
      {"a fake wall stays (and is walked on)", kFake, kFake},
      {"a solid wall does nothing", kSolid, kSolid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Legend('t', c.element, 0x2C).Picture({"@t"}, 10, 10).Build();
    ResetHints(g);
    // Puts a message up beforehand, so that a cleared line can be told from one that was empty all
    // along.
    DisplayMessage(g, 200, "old news");
    const auto step = Touch(11, 10, 0, 1, 0);
    // The colour survives even where the element changes, as with cleared forest.
    EXPECT_EQ(tile(11, 10), (Tile{c.after, 0x2C}));
    // The toucher keeps its step: touching terrain does not itself cancel the move.
    EXPECT_EQ(step, (std::pair<int16_t, int16_t>{1, 0}));
    if (c.element != kSolid) {
      EXPECT_EQ(Message(), "");  // each of these clears the message line
    }
  }
}

TEST_F(ElementsTest, ScrollColourCycles) {
  // One is added and a result above 15 goes back to 9: 15 gives 16 and so 9, and 0x4F gives 0x50
  // and so 9 as well. At 255 the byte wraps to 0, which is not above 15 and stays.
  const std::pair<uint8_t, uint8_t> cases[] = {{9, 10}, {14, 15}, {15, 9}, {0x4F, 9}, {255, 0}};
  for (auto [before, after] : cases) {
    Board().Legend('S', kScroll, before, StatInit()).Picture({"S"}, 10, 10).Build();
    Tick(1);
    EXPECT_EQ(tile(10, 10).colour, after) << int(before);
  }
}

TEST_F(ElementsTest, ReadingAScrollUsesItUp) {
  // A text of a single line goes to the message line, so no key press is needed to close a window.
  Board().Legend('S', kScroll, 0x0F, StatInit().Program("Hello\r")).Picture({"@S"}, 10, 10).Build();
  Touch(11, 10, 0, 1, 0);
  EXPECT_EQ(board().statCount, 1);  // only the messenger showing the scroll's one line
  EXPECT_EQ(board().info.message.str(), "Hello");
  EXPECT_EQ(tile(11, 10).element, kEmpty);
}

TEST_F(ElementsTest, StatElementsWithoutTheirStat) {
  // Tiles that normally carry a stat, read from a file without one.
  struct Case {
    const char* name;
    ElementId element;
    ElementId after;
  };
  const Case cases[] = {
      {"a scroll reads as empty and is used up", kScroll, kEmpty},
      {"a passage leads nowhere", kPassage, kPassage},
      {"a bomb cannot be lit", kBomb, kBomb},
      {"a transporter sends nothing", kTransporter, kTransporter},
      {"a slime just hardens", kSlime, kBreakable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The legend entry has no StatInit, so the tile is placed without a stat.
    Board().Legend('x', c.element, 0x1E).Picture({"@x  "}, 10, 10).Build();
    info().health = 100;
    // Remembered because a working passage would change it.
    const int16_t board0 = info().currentBoard;
    Touch(11, 10, 0, 1, 0);
    EXPECT_EQ(tile(11, 10).element, c.after);
    // Neither the passage nor the transporter may carry the player off.
    EXPECT_EQ(stat(0).x, 10);
    EXPECT_EQ(board().statCount, 0);
    EXPECT_EQ(info().currentBoard, board0);
    EXPECT_EQ(info().health, 100);
    EXPECT_EQ(Glyph(11, 10), Glyph(11, 10));  // drawing one is safe too
  }
}

TEST_F(ElementsTest, BoardEdgeWithoutAnExitDoesNothing) {
  Board().Picture({"@"}, 30, 1).Build();
  // Zero stands for no exit, here in all four directions.
  board().info.exits = {0, 0, 0, 0};
  // Row 0 is the edge just outside the playfield; the player at (30, 1) walks north into it.
  const auto step = Touch(30, 0, 0, 0, -1);
  EXPECT_EQ(step, (std::pair<int16_t, int16_t>{0, -1}));
  EXPECT_EQ(stat(0).y, 1);
}

// The glyph depends on which of the four neighbours are lines too. The numbers are box-drawing
// characters of code page 437, for instance 217 for the corner joining north and west. One
// neighbour is enough for a full stroke: north alone already gives 179.
TEST_F(ElementsTest, LinesJoinTheirNeighbours) {
  struct Case {
    const char* name;
    std::vector<std::string> picture;  // at (10, 10); the cell asked about is (11, 11)
    uint8_t glyph;
  };
  const Case cases[] = {
      {"alone: a dot", {"   ", " L ", "   "}, 249},
      {"north only", {" L ", " L ", "   "}, 179},
      {"north and south", {" L ", " L ", " L "}, 179},
      {"west and east", {"   ", "LLL", "   "}, 196},
      {"north and west", {" L ", "LL ", "   "}, 217},
      {"south and east", {"   ", " LL", " L "}, 218},
      {"all four", {" L ", "LLL", " L "}, 197},
      {"a wall is no line", {" # ", "#L#", " # "}, 249},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board().Legend('L', kLine, 0x0F).Picture(c.picture, 10, 10).Build();
    EXPECT_EQ(Glyph(11, 11), c.glyph);
  }
  // The board edge counts as a line.
  Board().Legend('L', kLine, 0x0F).Picture({"L"}, 1, 12).Build();
  // Column 0 lies to the west, so the line joins it and turns horizontal.
  EXPECT_EQ(Glyph(1, 12), 196);
  Board().Legend('L', kLine, 0x0F).Picture({"L"}, 1, 1).Build();
  // In the corner both north and west are edge, which gives the same glyph as two real neighbours
  // there.
  EXPECT_EQ(Glyph(1, 1), 217);
}

}  // namespace
}  // namespace elements_test

namespace elements_test {
namespace {

// Builds a tune from numbers, a note followed by its duration. Adding the bytes one at a time also
// keeps a zero, which would end a C string.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s += static_cast<char>(v);
  return s;
}

TEST_F(ElementsTest, TouchSounds) {
  struct Case {
    const char* name;
    ElementId element;
    uint8_t colour;
    int heldKey;
    int16_t priority;
    std::string tune;
  };
  const Case cases[] = {
      {"ammo", kAmmo, 0x03, 0, 2, Bytes({0x30, 1, 0x31, 1, 0x32, 1})},
      {"gem", kGem, 0x0D, 0, 2, Bytes({0x40, 1, 0x37, 1, 0x34, 1, 0x30, 1})},
      {"torch", kTorch, 0x06, 0, 3, Bytes({0x30, 1, 0x39, 1, 0x34, 2})},
      {"a new key", kKey, 0x09, 0, 2, Bytes({0x40, 1, 0x44, 1, 0x47, 1, 0x40, 1, 0x44, 1,
                                             0x47, 1, 0x40, 1, 0x44, 1, 0x47, 1, 0x50, 2})},
      {"a key held", kKey, 0x09, 1, 2, Bytes({0x30, 2, 0x20, 2})},
      {"a door opening", kDoor, 0x1F, 1, 3,
       Bytes({0x30, 1, 0x37, 1, 0x3B, 1, 0x30, 1, 0x37, 1, 0x3B, 1, 0x40, 4})},
      {"a locked door", kDoor, 0x1F, 0, 3, Bytes({0x17, 1, 0x10, 1})},
      {"forest", kForest, 0x20, 0, 3, Bytes({0x39, 1})},
      {"an invisible wall", kInvisible, 0x0E, 0, 3, Bytes({0x12, 1, 0x10, 1})},
      {"a boulder", kBoulder, 0x0E, 0, 2, Bytes({0x15, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The blank behind the item gives the boulder a square to be pushed into.
    Board().Legend('i', c.element, c.colour).Picture({"@i "}, 10, 10).Build();
    info().keys = {};
    if (c.heldKey) info().keys[c.heldKey - 1] = 1;
    // Clears tune and priority, so that what is read below was set by this touch and not by an
    // earlier case.
    StopSound(g);
    Touch(11, 10, 0, 1, 0);
    EXPECT_EQ(g.sound.currentPriority, c.priority);
    EXPECT_EQ(g.sound.tune, c.tune);
  }

  // The energizer's tune: 56 notes of duration 3, the run played six times and once cut short.
  Board().Legend('E', kEnergizer, 0x05).Picture({"@E"}, 10, 10).Build();
  StopSound(g);
  Touch(11, 10, 0, 1, 0);
  EXPECT_EQ(g.sound.currentPriority, 9);
  // Two bytes a note, 56 notes. Asserted because the pieces cut out below need the full length.
  ASSERT_EQ(g.sound.tune.size(), 112u);
  EXPECT_EQ(g.sound.tune.substr(0, 4), Bytes({0x20, 3, 0x23, 3}));
  // The first note stands apart. From byte 2 the run is 8 notes, 16 bytes, so its second round
  // begins at 18.
  EXPECT_EQ(g.sound.tune.substr(2, 16), g.sound.tune.substr(18, 16));
  // Six rounds fill bytes 2 to 97; the shortened seventh, 7 notes in 14 bytes, starts at 98.
  EXPECT_EQ(g.sound.tune.substr(98),
            Bytes({0x23, 3, 0x24, 3, 0x25, 3, 0x35, 3, 0x25, 3, 0x23, 3, 0x20, 3}));
}

}  // namespace
}  // namespace elements_test
