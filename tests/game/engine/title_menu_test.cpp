/*
 * Drives the title menu, the sidebar widgets, the play sidebar, the debug command and the world
 * list with scripted keys, then checks the text screen and the game state they leave behind. Keys
 * are queued before the call that reads them, so a script has to end with whatever closes the
 * widget or menu, such as Enter, Escape or a yes to quitting. The title tests use a fixture that
 * wraps the monitor's tick and shares one global string with it; the other tests use the plain
 * engine fixture.
 */
#include <cctype>
#include <string>

#include "game/elements/elements.h"
#include "game/engine/game_loop.h"
#include "game/engine/sidebar.h"
#include "game/engine/world_file.h"
#include "game/platform/sound.h"
#include "tests/game/engine/engine_fixture.h"
#include "tests/support/scratch_dir.h"

namespace engine_test {
namespace {

using testing_support::ScreenRow;

// Written by WatchingMonitor and read by the tests. It is a global because a tick function is
// given only the game and a stat id; TitleTest empties it so no row is carried over from an
// earlier test.
std::string promptRow;

// The monitor's own tick, which also notes what the prompt row showed while the title ran.
void WatchingMonitor(Game& g, int16_t statId) {
  // Sampled before the real tick gets to act on the key. Each later key overwrites the row, so a
  // test sees the one from the last key.
  if (g.input.inputKey != 0) promptRow = ScreenRow(g.pc.screen, 5);
  TickMonitor(g, statId);
}

// Sets up a title screen with sound, the editor allowed and the player at (30, 13). A test that
// wants other settings changes them before it calls TitleMenu.
class TitleTest : public EngineTest {
 protected:
  TitleTest() {
    InstallSound(g);
    // The wrapper still calls TickMonitor, so the menu works as usual while its prompt row is
    // being recorded.
    g.elements[kMonitor].tick = WatchingMonitor;
    g.settings.editorAllowed = true;
    BoardBuilder(g).PlayerAt(30, 13).Build();
    promptRow.clear();
  }
};

TEST_F(TitleTest, TitleScreenOffersTheMenuAndQuitsOnYes) {
  m.Key('s');  // the speed slider: 7 picks speed 6 (value 6)
  m.Key('7');
  m.Key('\r');
  m.Key('n');  // ends the monitor's wait, does nothing
  m.Key('q');  // quit? no
  m.Key('n');
  m.Key(27);  // quit? yes
  m.Key('Y');
  // Returns only after a quit is confirmed: the first quit above is answered with n, and the menu
  // must go on to take Escape as a second request.
  TitleMenu(g);
  EXPECT_EQ(g.state.gameSpeed, 6);
  EXPECT_EQ(promptRow.substr(62, 15), "Pick A Command:");
  EXPECT_EQ(ScreenRow(m->screen, 1).substr(62, 15), "   OVVEK 1.0   ");
  EXPECT_EQ(ScreenRow(m->screen, 8).substr(69, 8), "Untitled");
  EXPECT_EQ(ScreenRow(m->screen, 11).substr(62, 8), " P  Play");
  EXPECT_EQ(ScreenRow(m->screen, 18).substr(62, 16), " E  World Editor");
  EXPECT_EQ(ScreenRow(m->screen, 21).substr(62, 15), " S  Game Speed:");
  EXPECT_EQ(ScreenRow(m->screen, 23).substr(66, 11), "F....:....S");
  EXPECT_EQ(m->screen.Char(73, 22), 31);  // value 6: column 66 + 6 + 1
  // The title runs with the monitor as the play element, yet the board must hold the player's tile
  // when the menu returns.
  EXPECT_EQ(g.state.playElement, kMonitor);
  EXPECT_EQ(tile(30, 13).element, kPlayer);
}

TEST_F(TitleTest, WithoutTheEditorTheTitleHasNoEditorLine) {
  g.settings.editorAllowed = false;
  g.world.info.worldName = "TOWN";
  m.Key('e');  // not offered: nothing happens
  m.Key('q');
  m.Key('y');
  TitleMenu(g);
  // The whole row is searched, so the editor line may not turn up at another column either.
  EXPECT_EQ(ScreenRow(m->screen, 18).find("World Editor"), std::string::npos);
  EXPECT_EQ(ScreenRow(m->screen, 8).substr(69, 4), "TOWN");
}

TEST_F(TitleTest, PlayStartsPausedAndReturnsToTheTitle) {
  g.elements[kPlayer].tick = [](Game& gg, int16_t) { gg.state.endPlay = true; };
  m.Key('p');
  m.Extended(pc::scan::Right);  // the first move ends the pause
  m.Key('x');                   // read by the first tick of play, which ends it
  m.Key('q');
  m.Key('y');
  TitleMenu(g);
  // One step right of the starting column 30, while entryX below keeps the 30 from before the
  // step.
  EXPECT_EQ(stat(0).x, 31);
  EXPECT_EQ(g.world.info.playedFlag, 1);
  EXPECT_EQ(board().info.entryX, 30);  // EnterBoard ran before play
}

// Play after a game reads the world again by its name; a file name longer than the 20 characters
// the header keeps of it is still read from its own file.
TEST_F(TitleTest, PlayAgainReadsALongNamedWorldFromItsOwnFile) {
  const testing_support::ScratchDir folder{"ovvtitle"};
  m->dos.root = folder.str();
  // 24 characters, so the header's 20 keep only "the_castle_of_doom_p"; a reload by that cut name
  // would look for a file that does not exist.
  const std::string file = "the_castle_of_doom_part2";
  board().title = "Long hall";
  SaveWorld(g, file, ".OVV");
  ASSERT_TRUE(LoadWorld(g, file, ".OVV", false));
  g.world.info.worldName = file;  // kept cut, as the editor saves it
  ASSERT_EQ(g.world.info.worldName.str().size(), 20u);
  g.world.info.playedFlag = 1;
  // A marker that differs from the saved title: "Long hall" can only come back if the world is
  // really read again from its file.
  board().title = "changed in play";
  g.elements[kPlayer].tick = [](Game& gg, int16_t) { gg.state.endPlay = true; };
  m.Key('p');
  m.Extended(pc::scan::Right);
  m.Key('x');
  m.Key('q');
  m.Key('y');
  // Running out of scripted keys is tolerated here, so that the two checks below decide the
  // result.
  try {
    TitleMenu(g);
  } catch (const testing_support::OutOfKeys&) {
  }
  EXPECT_EQ(board().title.str(), "Long hall");
  EXPECT_EQ(g.world.fileName.str(), file);
}

// ---- Sidebar widgets --------------------------------------------------------------------------

TEST_F(EngineTest, SpeedSliderTakesDigitsAndArrows) {
  struct Case {
    std::vector<pc::Key> keys;
    int16_t start, want;
  };
  // Digits count from one and values from zero, so '6' gives 5. The slider's ends are 0 and 8, and
  // an arrow pressed at an end changes nothing.
  const Case cases[] = {
      {{{'6', 0}, {13, 0}}, 0, 5},
      {{{0, pc::scan::Left}, {0, pc::scan::Left}, {13, 0}}, 1, 0},  // stops at the low end
      {{{0, pc::scan::Right}, {27, 0}}, 8, 8},                      // and at the high end
  };
  for (const Case& c : cases) {
    for (const pc::Key& k : c.keys) m.frontend->keys.push_back(k);
    int16_t value = c.start;
    SpeedSlider(g, true, 66, 21, "Game Speed:;FS", value);
    EXPECT_EQ(value, c.want);
    // The pointer stands one row below the caption and one column right of the value: value 5 puts
    // it at column 66 + 5 + 1 = 72, row 22.
    EXPECT_EQ(m->screen.Char(66 + value + 1, 22), 31);
    EXPECT_EQ(m->screen.Attr(66 + value + 1, 22), 0x1F);
  }
  int16_t value = 2;
  // With false the slider is drawn without waiting for a key, and none is queued. A caption
  // without the ";FS" part gets 1 and 9 as its end marks.
  SpeedSlider(g, false, 66, 3, "Plain", value);
  EXPECT_EQ(ScreenRow(m->screen, 5).substr(66, 11), "1....:....9");
}

TEST_F(EngineTest, EditFieldAcceptsByKind) {
  struct Case {
    int16_t kind, width;
    std::string start, typed, want;
  };
  // Kind 0 takes digits only, kind 1 turns letters into capitals, and kind 2 takes text as typed.
  // "my-world" already fills the 8 columns, so what follows it is dropped.
  const Case cases[] = {
      {0, 8, "", "12a3\r", "123"},
      {1, 8, "", "my-world.x\r", "MY-WORLD"},
      {2, 8, "", "a b!\r", "a b!"},
      {2, 4, "", "abcdef\r", "abcd"},   // full: further characters are ignored
      {2, 8, "old", "x\r", "x"},        // a first printable key replaces the text
      {2, 8, "old", "\b\r", "ol"},      // a first editing key keeps it
      {2, 8, "old", "new\x1b", "old"},  // Escape restores it
      {0, 8, "12", "z\r", ""},          // emptied even when the key is refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m.Type(c.typed);
    std::string text = c.start;
    EditField(g, 63, 5, 0x1E, 0x0F, c.width, c.kind, text);
    EXPECT_EQ(text, c.want);
  }
}

TEST_F(EngineTest, AskYesNoTakesOnlyYesForYes) {
  struct Case {
    std::string keys;
    bool want;
  };
  // Escape counts as no. Keys that are no answer are skipped, so "xzy" waits until the y.
  const Case cases[] = {{"y", true}, {"Y", true}, {"n", false}, {"\x1b", false}, {"xzy", true}};
  for (const Case& c : cases) {
    m.Type(c.keys);
    EXPECT_EQ(AskYesNo(g, "Quit? "), c.want);
  }
}

TEST_F(EngineTest, ChoiceAndDirectionPickers) {
  m.Extended(pc::scan::Right);
  m.Extended(pc::scan::Right);
  m.Extended(pc::scan::Right);  // past the last word: stays
  m.Key('\r');
  int16_t value = 0;
  ChoicePicker(g, true, 3, "Pick:", "one two three", value);
  EXPECT_EQ(value, 2);
  // The arrow points at the first letter of the chosen word: "three" begins 8 characters into "one
  // two three".
  EXPECT_EQ(m->screen.Char(63 + 8, 4), 25);

  struct Case {
    int16_t sx, sy;
    pc::Key key;
    int16_t wantX, wantY;
  };
  // The choices run (0,-1), (0,1), (-1,0), (1,0), and an arrow key steps along that order, not in
  // the direction it names: Right from (0,1) gives (-1,0).
  const Case cases[] = {
      {0, -1, {13, 0}, 0, -1},
      {0, 1, {0, pc::scan::Right}, -1, 0},
      {-1, 0, {0, pc::scan::Right}, 1, 0},
      {1, 0, {0, pc::scan::Left}, -1, 0},
  };
  for (const Case& c : cases) {
    m.frontend->keys.push_back(c.key);
    // The picker ends on Enter. The first case is itself an Enter, and a second one would stay
    // queued and end the next case too early.
    if (c.key.ascii != 13) m.Key('\r');
    int16_t sx = c.sx, sy = c.sy;
    DirectionPicker(g, true, 3, "Step:", sx, sy);
    EXPECT_EQ(sx, c.wantX);
    EXPECT_EQ(sy, c.wantY);
  }
}

TEST_F(EngineTest, CharPickerWrapsAroundTheCodeTable) {
  m.Extended(pc::scan::Left);
  m.Key('\t');
  m.Key('\r');
  int16_t value = 0;
  CharPicker(g, true, 63, 3, "Char:", value);
  EXPECT_EQ(value, 8);  // 0 - 1 = 255, + 9 = 264 = 8
  // The row shows the neighbours of the chosen code as well: column 64 holds 4, four before 8.
  EXPECT_EQ(m->screen.Char(64, 5), 4);
}

// ---- The play sidebar -------------------------------------------------------------------------

TEST_F(EngineTest, PlaySidebarShowsTheCounters) {
  BoardBuilder(g).Build();
  g.state.playElement = kPlayer;
  WorldInfo& w = g.world.info;
  // A negative health must be set to 0 in the world's own counter, not just shown as 0.
  w.health = -5;
  w.ammo = 12;
  w.torches = 3;
  w.gems = 7;
  w.score = 250;
  w.torchTicks = 100;  // 100 * 5 / 200 = 2: one bar of four
  w.keys[0] = 1;
  w.keys[6] = 1;
  board().info.timeLimit = 100;
  // The sidebar shows the time left, 100 - 40 = 60, not the time used.
  w.boardTime = 40;
  DrawSidebarFrame(g);
  UpdateSidebar(g);
  EXPECT_EQ(w.health, 0);
  EXPECT_EQ(ScreenRow(m->screen, 6).substr(64, 11), "   Time:60 ");
  EXPECT_EQ(ScreenRow(m->screen, 7).substr(64, 10), " Health:0 ");
  EXPECT_EQ(ScreenRow(m->screen, 8).substr(64, 11), "   Ammo:12 ");
  EXPECT_EQ(ScreenRow(m->screen, 11).substr(64, 12), "  Score:250 ");
  // The quotient 2 lights column 75 and leaves column 76 in the unlit shade.
  EXPECT_EQ(m->screen.Char(75, 9), 177);
  EXPECT_EQ(m->screen.Char(76, 9), 176);
  EXPECT_EQ(m->screen.Attr(72, 12), 0x19);  // key 1
  EXPECT_EQ(m->screen.Char(73, 12), ' ');
  EXPECT_EQ(m->screen.Attr(78, 12), 0x1F);  // key 7: 0x18 + 7
  EXPECT_EQ(ScreenRow(m->screen, 15).substr(65, 8), " SFX On ");
  EXPECT_EQ(ScreenRow(m->screen, 23).substr(62, 8), " Q  Quit");
}

// ---- Debug command ----------------------------------------------------------------------------

TEST_F(EngineTest, DebugWordsChangeTheCounters) {
  struct Case {
    std::string typed;
    int16_t health, ammo, torches, gems, boardTime;
    bool keys;
    uint8_t dark;
  };
  // Each row lists all the counters, so a word that changes one it should not is caught too. They
  // start at health 100 and board time 40, which makes "time" take off 30.
  const Case cases[] = {
      {"health\r", 150, 0, 0, 0, 40, false, 0},  {"ammo\r", 100, 5, 0, 0, 40, false, 0},
      {"torches\r", 100, 0, 3, 0, 40, false, 0}, {"gems\r", 100, 0, 0, 5, 40, false, 0},
      {"time\r", 100, 0, 0, 0, 10, false, 0},    {"keys\r", 100, 0, 0, 0, 40, true, 0},
      {"+dark\r", 100, 0, 0, 0, 40, false, 1},   {"-dark\r", 100, 0, 0, 0, 40, false, 0},
      {"nothing\r", 100, 0, 0, 0, 40, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    BoardBuilder(g).Build();
    // "-dark" starts on a dark board, since on a lit one its effect could not be told from doing
    // nothing.
    board().info.isDark = c.typed == "-dark\r" ? 1 : 0;
    g.world.info = WorldInfo{};
    g.world.info.boardTime = 40;
    m.Type(c.typed);
    DebugCommand(g);
    const WorldInfo& w = g.world.info;
    EXPECT_EQ(w.health, c.health);
    EXPECT_EQ(w.ammo, c.ammo);
    EXPECT_EQ(w.torches, c.torches);
    EXPECT_EQ(w.gems, c.gems);
    EXPECT_EQ(w.boardTime, c.boardTime);
    EXPECT_EQ(w.keys[3] == 1, c.keys);
    EXPECT_EQ(board().info.isDark, c.dark);
  }
}

TEST_F(EngineTest, DebugZapClearsAroundThePlayerButNotTheEdge) {
  BoardBuilder(g)
      .Legend('#', kNormal, 0x0E)
      .Legend('L', kLion, 0x0C, StatInit())
      .Picture({"#L#", "#@#", "###"}, 1, 1)
      .Build();
  m.Type("zap\r");
  DebugCommand(g);
  const std::vector<std::string> want{"# #", "   ", "# #"};
  EXPECT_EQ(testing_support::ReadPicture(g, {{'#', kNormal}, {'@', kPlayer}}, 1, 1, 3, 3)[0],
            want[0]);
  // Stat 0, the player, is the only one left: clearing the lion's tile must also remove its stat.
  EXPECT_EQ(board().statCount, 0);
  EXPECT_EQ(tile(1, 2).element, kEmpty);
  EXPECT_EQ(tile(3, 2).element, kEmpty);
  EXPECT_EQ(tile(2, 3).element, kEmpty);
  EXPECT_EQ(tile(0, 2).element, kBoardEdge);
}

TEST_F(EngineTest, ZapAtTheEdgeLeavesTheRing) {
  // In the corner, two of the four neighbours belong to the edge ring, so zap has to leave them
  // out.
  BoardBuilder(g).PlayerAt(1, 1).Build();
  m.Type("zap\r");
  DebugCommand(g);
  EXPECT_EQ(tile(0, 1).element, kBoardEdge);
  EXPECT_EQ(tile(1, 0).element, kBoardEdge);
}

TEST_F(EngineTest, DebugFlagTurnsTheMemoryDisplayOnAndOff) {
  BoardBuilder(g).Build();
  g.state.playElement = kPlayer;
  struct Case {
    std::string typed;
    bool want;
  };
  // The cases build on each other: "health" must keep the display that "+debug" turned on, and
  // "debug" without a sign must not turn it on again.
  const Case cases[] = {
      {"+debug\r", true}, {"health\r", true}, {"-debug\r", false}, {"debug\r", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m.Type(c.typed);
    DebugCommand(g);
    EXPECT_EQ(g.settings.debugMode, c.want);
    EXPECT_EQ(m->screen.Char(69, 4) == 'm', c.want);
    // Otherwise the 'm' drawn by one case could pass for the display of the next.
    ClearSidebarLine(g, 4);
  }
}

// ---- World list ---------------------------------------------------------------------------------

TEST_F(EngineTest, EscapeInTheWorldListLoadsNothing) {
  m.Key(27);
  g.world.info.worldName = "KEEP";
  EXPECT_FALSE(PickWorldFile(g, ".OVV"));
  EXPECT_EQ(g.world.info.worldName.str(), "KEEP");
}

}  // namespace
}  // namespace engine_test
