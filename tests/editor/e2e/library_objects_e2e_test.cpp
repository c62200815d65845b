// The shipped object library tried the way a world maker would: each object
// placed with F5 in the real editor, the world saved, then played in the real
// game, and what happened read off the screen.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "editor/dialogs/object_library.h"
#include "pc/cp437.h"
#include "tests/editor/support/vekto_run.h"

namespace {

using editor_test::ProgramRun;

std::vector<uint8_t> ShippedLibrary() {
  std::ifstream in(std::string(OVV_BINARY_DIR) + "/share/vekto/STARTER.OVL", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where the editor's cursor and the game's player start on a new board.
constexpr int kStartX = 30, kStartY = 13;

struct Place {
  const char *object;  // its name in the library
  int x, y;
  // Editor keys that place a tile there instead (an item from a menu).
  const char *keys = nullptr;
};

// A check on one screen dump: the text at that row and column (column 0:
// anywhere in the row; row 0: anywhere on the board and sidebar), or, when
// shown is false, that it is not there.
struct Look {
  const char *screen;
  int row, col;
  const char *text;
  bool shown = true;
};

struct Case {
  const char *name;
  std::vector<Place> places;
  // Words of the play (the first must move the player: the game waits paused
  // until a step succeeds): a key name is pressed and then 6 ticks pass; "+N"
  // waits N ticks more; "@name" takes a screen dump.
  const char *play;
  std::vector<Look> looks;
};

std::string Repeat(const std::string &key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "key " + key + "\n";
  return s;
}

// Editor keys that put each object where the case says, then save the world as
// UNTITLED.OVV.
std::string EditorScript(const Case &c, const std::vector<editor::LibraryObject> &library) {
  std::string s = "wait 2\n";
  int x = kStartX, y = kStartY;
  for (const Place &p : c.places) {
    int index = -1;
    for (size_t i = 0; i < library.size(); ++i)
      if (library[i].name == p.object) index = static_cast<int>(i);
    EXPECT_TRUE(p.keys || index >= 0) << p.object << " is in the library";
    s += Repeat(p.x > x ? "Right" : "Left", std::abs(p.x - x));
    s += Repeat(p.y > y ? "Down" : "Up", std::abs(p.y - y));
    x = p.x;
    y = p.y;
    if (p.keys) {
      std::istringstream keys(p.keys);
      for (std::string k; keys >> k;) s += "key " + k + "\n";
      continue;
    }
    s += "key F5\nkey Enter\n" + Repeat("Down", index) + "key Enter\n";
  }
  return s + "key s\nkey Enter\nkey q\nkey y\n";
}

std::string GameScript(const std::string &play) {
  std::string s = "key k\nkey c\nwait 20\nkey p\nwait 10\n";
  std::istringstream words(play);
  for (std::string w; words >> w;) {
    if (w[0] == '@')
      s += "screen " + w.substr(1) + ".txt\n";
    else if (w[0] == '+')
      s += "wait " + w.substr(1) + "\n";
    else
      s += "key " + w + "\nwait 6\n";
  }
  return s;
}

bool LookHolds(const ProgramRun &run, const Look &l) {
  const auto want = pc::DecodeUtf8(l.text);
  if (!want) return false;
  for (int row = l.row ? l.row : 1; row <= (l.row ? l.row : 25); ++row) {
    const auto text = pc::DecodeUtf8(run.DumpRow(std::string(l.screen) + ".txt", row));
    if (!text || (l.col > 0 && static_cast<size_t>(l.col) > text->size())) continue;
    if (l.col == 0 ? text->find(*want) != std::u32string::npos
                   : text->compare(static_cast<size_t>(l.col - 1), want->size(), *want) == 0)
      return true;
  }
  return false;
}

// Board cells are at the screen row and column of their coordinates; the
// message line is row 25, health row 8 and gems row 11 of the sidebar.
const Case kCases[] = {
    {"key opens the door",
     {{"Key", 32, 13}, {"Door", 34, 13}},
     "Right Right @key Right Right Right @door",
     {{"key", 25, 0, "You pick up a key."},
      {"key", 13, 32, " "},
      {"key", 13, 34, "◙"},
      {"door", 25, 0, "The key turns and the door opens."},
      {"door", 13, 34, " "}}},
    {"door stays shut without its key",
     {{"Door", 32, 13}},
     "Right Right @shut Right @again",
     {{"shut", 25, 0, "The door is locked. Find its key."},
      {"shut", 13, 32, "◙"},
      {"again", 13, 32, "◙"},
      {"again", 25, 0, "opens", false}}},
    {"switch opens the gate",
     {{"Gate", 29, 12}, {"Switch", 32, 13}},
     "Left Up @shut Right Right Right +10 @open Right @stuck",
     {{"shut", 25, 0, "The gate is shut. Find its switch."},
      {"shut", 12, 29, "▓"},
      {"shut", 13, 32, "\\"},
      {"open", 25, 0, "Click! Somewhere a gate opens."},
      {"open", 12, 29, " "},
      {"open", 13, 32, "/"},
      {"stuck", 25, 0, "The switch will not move back."}}},
    {"sign talks in a window",
     {{"Sign", 32, 13}},
     "Right Right +10 @read Esc @closed",
     {{"read", 0, 0, "Crossroads"},
      {"read", 0, 0, "North: the inn."},
      {"read", 0, 0, "Keep to the road after dark."},
      {"closed", 0, 0, "North: the inn.", false},
      {"closed", 13, 32, "Γ"}}},
    {"patrol walks to the wall and back",
     {{"Patrol", 55, 13}},
     "Left +16 @east +40 @back",
     {{"east", 13, 60, "☺"}, {"back", 13, 60, " "}, {"back", 13, 55, " "}, {"back", 13, 0, "☺"}}},
    {"chest gives its gems once",
     {{"Chest", 32, 13}},
     "Right Right @open Right @empty",
     {{"open", 25, 0, "You open the chest: 10 gems!"},
      {"open", 11, 0, "Gems:10"},
      {"empty", 25, 0, "The chest is empty."},
      {"empty", 11, 0, "Gems:10"}}},
    {"toll keeper lets a paying player by",
     {{"Toll", 32, 13}, {"Chest", 31, 14}},
     "Right Right @ask Down Enter @poor Down Right Down Enter @paid",
     {{"ask", 0, 0, "Five gems, and you may pass."},
      {"ask", 0, 0, "Pay 5 gems"},
      {"poor", 25, 0, "You have not got 5 gems."},
      {"poor", 13, 32, "☻"},
      {"paid", 25, 0, "Thank you. Pass, friend."},
      {"paid", 11, 0, "Gems:5"},
      {"paid", 13, 32, " "}}},
    {"turret shoots a player in line",
     {{"Turret", 40, 13}},
     "Left +60 @hit",
     {{"hit", 8, 0, "Health:100", false}}},
    {"turret holds fire until the player steps in line",
     {{"Turret", 40, 10}},
     "Left +30 @calm Up Up Up +60 @hit",
     {{"calm", 8, 0, "Health:100"},
      {"calm", 0, 0, "°", false},
      {"calm", 10, 40, "Θ"},
      {"hit", 8, 0, "Health:100", false}}},
    {"crate moves away from the player",
     {{"Crate", 32, 13}},
     "Right Right @once Right Right @twice",
     {{"once", 13, 33, "■"},
      {"once", 13, 32, " "},
      {"twice", 13, 34, "■"},
      {"twice", 13, 32, "☻"}}},
    {"ogre falls to the third shot",
     {{"Ammo", 31, 13, "F1 A"}, {"Ogre", 40, 13}},
     "Right @armed Shift+Right +16 @one Shift+Right +16 @two Shift+Right +16 "
     "@three +20 @gone",
     {{"armed", 9, 0, "Ammo:5"},
      {"one", 25, 0, "Ouch!"},
      {"one", 13, 0, "O"},
      {"two", 25, 0, "Grr!"},
      {"two", 13, 0, "O"},
      {"three", 25, 0, "The ogre falls."},
      {"three", 12, 0, "Score:50"},
      {"gone", 13, 0, "O", false}}},
    {"greeter speaks",
     {{"Greeter", 32, 13}},
     "Right Right +10 @hello",
     {{"hello", 0, 0, "Hello, traveller!"}}},
    {"shopkeeper wants gems",
     {{"Shopkeeper", 32, 13}},
     "Right Right +10 @shop Down Enter @poor",
     {{"shop", 0, 0, "Buy a torch"},
      {"poor", 25, 0, "You have not enough gems."},
      {"poor", 10, 0, "Torches:0"}}},
    {"guard paces north",
     {{"Guard", 40, 13}},
     "Left +20 @moved",
     {{"moved", 13, 40, " "}, {"moved", 0, 40, "Ω"}}},
    {"chaser closes in",
     {{"Chaser", 40, 13}},
     "Left +40 @near",
     {{"near", 13, 40, " "}, {"near", 13, 0, "¥"}}},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class LibraryObjectInPlay : public ::testing::TestWithParam<Case> {};

TEST_P(LibraryObjectInPlay, DoesWhatItSays) {
  const Case &c = GetParam();
  const std::vector<uint8_t> bytes = ShippedLibrary();
  ASSERT_FALSE(bytes.empty()) << "built with the editor";
  ProgramRun run("library-objects");
  run.Write("STARTER.OVL", bytes);
  ASSERT_EQ(run.Editor(EditorScript(c, editor::ParseLibrary(bytes)), "'&'"), 0) << run.output;
  ASSERT_TRUE(run.Exists("UNTITLED.OVV"));
  ASSERT_EQ(run.Game(GameScript(c.play), "UNTITLED"), 0) << run.output;
  for (const Look &l : c.looks) {
    // A missing dump would pass every check that something is not shown.
    ASSERT_TRUE(run.Exists(std::string(l.screen) + ".txt")) << l.screen;
    std::string screen;
    for (int row = 1; row <= 25; ++row)
      screen += run.DumpRow(std::string(l.screen) + ".txt", row) + "\n";
    EXPECT_EQ(LookHolds(run, l), l.shown)
        << l.screen << " row " << l.row << " col " << l.col << (l.shown ? " shows " : " lacks ")
        << "\"" << l.text << "\"\n"
        << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LibraryObjectInPlay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                           std::string name;
                           for (const char *p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
