// The whole game program, headless: a two-board world made from nothing in the built-in editor,
// saved, checked byte for byte, and played from the title menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/engine/startup.h"
#include "game/game.h"
#include "game/world/file_format.h"
#include "game/world/shared.h"
#include "pc/keyboard.h"
#include "tests/support/play_script.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/scripted_game.h"
#include "tests/support/test_machine.h"

namespace {

using namespace game;

using testing_support::PlayScript;

int16_t Word(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}

void BuildTheWorld(PlayScript& s) {
  using namespace pc::scan;
  s.Key('k');  // keyboard
  s.Key('c');  // colour
  s.WaitFor("Pick A Command:");
  s.Key('e');
  s.WaitFor("Board Title:");  // a new world has only its title board: the editor adds one
  s.Type("Hall\r");
  s.WaitFor("VEK Editor");

  // A yellow solid wall drawn in draw mode, then a normal wall with the next pattern.
  s.Extended(Up, 2);  // (30, 10)
  s.Key('\t');
  s.Extended(Right, 4);  // plots (30..34, 10)
  s.Key('\t');
  s.Extended(Down);  // (34, 11)
  s.Key('p');
  s.Key(' ');
  // Text in brown (the colour stays yellow: text id 52).
  s.Extended(Down, 5);  // (34, 16)
  s.Extended(F4);
  s.Type("Hi\r");  // (34, 16), (35, 16); the cursor ends on (36, 16)
  // A gem from the item menu.
  s.Extended(Down);  // (36, 17)
  s.Extended(F1);
  s.Key('g');
  // A lion from the creature menu, intelligence shown as 3.
  s.Extended(Right);  // (37, 17)
  s.Extended(F2);
  s.Key('l');
  s.WaitFor("Intelligence?");
  s.Key('3');
  s.Key('\r');
  // An object with a two-line program.
  s.Extended(Right);  // (38, 17)
  s.Extended(F2);
  s.Key('o');
  s.WaitFor("Character?");
  s.Key('\r');
  s.WaitFor("Edit Program");
  s.Type("@guard\r#end");
  s.Key(27);
  // A passage to a new board.
  s.Extended(Right);  // (39, 17)
  s.Extended(F1);
  s.Key('p');
  s.WaitFor("Add New Board");
  s.Extended(Down, 2);
  s.Key('\r');
  s.WaitFor("Board Title:");
  s.Type("Cellar\r");
  // The new board: dark, its north exit back to the hall.
  s.Key('i');
  s.WaitFor("Board Information");
  s.Extended(Down, 2);
  s.Key('\r');
  s.Extended(Down);
  s.Key('\r');
  s.WaitFor("Board to North");
  s.Extended(Down);
  s.Key('\r');
  // Back to the hall, save, leave.
  s.Key('b');
  s.WaitFor("Switch Boards");
  s.Extended(Up);
  s.Key('\r');
  s.Key('s');
  s.WaitFor("Save World:");
  s.Type("TWOROOMS\r");
  s.Key('q');
  s.WaitFor("Pick A Command:");
}

void PlayAndQuit(PlayScript& s) {
  s.Key('p');
  s.WaitFor(" Health:");
  s.Extended(pc::scan::Down);  // the first move ends the pause
  s.Key(27);
  s.WaitFor("End this game? ");
  s.Key('y');
  s.WaitFor("Pick A Command:");
  s.Key('q');
  s.WaitFor("Quit VEK? ");
  s.Key('y');
}

// The world file the editor wrote: its header byte for byte, every board record, and the
// boards as they were built.
void CheckSavedWorld(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no world file";
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), 512u);

  // The header: marker, boardCount, then WorldInfo; zeros to byte 512.
  EXPECT_EQ(Word(file, 0), -1);
  EXPECT_EQ(Word(file, 2), 2);
  EXPECT_EQ(Word(file, 4 + 11), 100);  // health
  EXPECT_EQ(Word(file, 4 + 13), 1);    // currentBoard: the hall
  EXPECT_EQ(file[4 + 25], 8);          // worldName
  EXPECT_EQ(std::string(file.begin() + 30, file.begin() + 38), "TWOROOMS");
  EXPECT_EQ(file[4 + 274], 0);  // not played
  for (size_t i = 279; i < 512; ++i) ASSERT_EQ(file[i], 0) << i;

  WorldFile world;
  ASSERT_EQ(ParseWorldBytes(file, false, world), WorldFileError::None);
  ASSERT_EQ(world.boards.size(), 3u);
  EXPECT_EQ(WorldBytes(world.boardCount, world.info, world.boards.data()), file)
      << "not a plain round trip";
  // Each record's size word matches its block.
  size_t at = 512;
  for (const auto& block : world.boards) {
    ASSERT_EQ(static_cast<size_t>(Word(file, at)), block.size());
    at += 2 + block.size();
  }
  EXPECT_EQ(at, file.size());

  auto hall = std::make_unique<Board>();
  ASSERT_TRUE(ReadBoardBlock(world.boards[1].data(), world.boards[1].size(), *hall));
  EXPECT_EQ(hall->title, "Hall");
  for (int x = 30; x <= 34; ++x) EXPECT_EQ(hall->tiles[x][10], (Tile{kSolid, 0x0E})) << x;
  EXPECT_EQ(hall->tiles[34][11], (Tile{kNormal, 0x0E}));
  EXPECT_EQ(hall->tiles[34][16], (Tile{kTextBrown, 'H'}));
  EXPECT_EQ(hall->tiles[35][16], (Tile{kTextBrown, 'i'}));
  EXPECT_EQ(hall->tiles[36][17], (Tile{kGem, 0x0E}));
  EXPECT_EQ(hall->tiles[37][17], (Tile{kLion, 0x0C}));
  EXPECT_EQ(hall->tiles[38][17], (Tile{kObject, 0x0E}));
  EXPECT_EQ(hall->tiles[39][17], (Tile{kPassage, 0x6F}));
  ASSERT_EQ(hall->statCount, 3);
  EXPECT_EQ(hall->stats[0].x, 30);  // the player where a new board puts it
  EXPECT_EQ(hall->stats[1].x, 37);
  EXPECT_EQ(hall->stats[1].p1, 2);
  EXPECT_EQ(hall->stats[2].x, 38);
  EXPECT_EQ(hall->stats[2].p1, 1);
  ASSERT_TRUE(hall->stats[2].program);
  EXPECT_EQ(std::string(hall->stats[2].program->begin(), hall->stats[2].program->end()),
            "@guard\r#end\r");
  EXPECT_EQ(hall->stats[3].x, 39);
  EXPECT_EQ(hall->stats[3].p3, 2);
  EXPECT_EQ(hall->stats[3].cycle, 0);

  auto cellar = std::make_unique<Board>();
  ASSERT_TRUE(ReadBoardBlock(world.boards[2].data(), world.boards[2].size(), *cellar));
  EXPECT_EQ(cellar->title, "Cellar");
  EXPECT_EQ(cellar->info.isDark, 1);
  EXPECT_EQ(cellar->info.exits[0], 1);
}

TEST(EditorWorld, MadeInTheEditorSavedAndPlayed) {
  testing_support::ScratchDir dir("ovv_editor_world");
  testing_support::ScriptedGame run(dir.path);  // no resource file: no about window
  PlayScript& script = run.script;
  Game& g = run.g;

  BuildTheWorld(script);
  PlayAndQuit(script);
  int code = -1;
  ASSERT_NO_THROW(code = RunGameProgram(g, {}));
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(script.missed.empty()) << "never shown: " << script.missed[0];
  CheckSavedWorld(dir.path / "TWOROOMS.OVV");

  // Played from the title menu: the hall with the player one step down.
  ASSERT_GE(script.screens.size(), 2u);
  const std::string* play = nullptr;
  for (const auto& screen : script.screens)
    if (screen.find(" Health:") != std::string::npos) play = &screen;
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(static_cast<uint8_t>((*play)[9 * 81 + 29]), 219);  // the yellow wall at (30, 10)
  EXPECT_EQ((*play)[15 * 81 + 33], 'H');
}

// The same world made by the game program itself, headless, from the script file.
TEST(EditorWorld, MadeByTheProgramFromAScript) {
  testing_support::ScratchDir dir("ovv_editor_world");
  std::filesystem::copy_file(
      std::filesystem::path(OVV_SOURCE_DIR) / "tests/e2e/editor_world.script",
      dir.path / "editor_world.script");
  std::string command = "cd '" + dir.path.string() + "' && '" + OVV_GAME_EXE +
                        "' --display=none --script editor_world.script >run.log 2>&1";
  int status = std::system(command.c_str());
  std::ifstream log(dir.path / "run.log");
  std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << "the game program failed: " << said;
  CheckSavedWorld(dir.path / "TWOROOMS.OVV");
  // The screen in play: the yellow wall on row 9 and the text on row 15 (UTF-8 in the dump).
  std::ifstream screen(dir.path / "play.screen");
  std::vector<std::string> rows;
  for (std::string row; std::getline(screen, row);) rows.push_back(row);
  ASSERT_GE(rows.size(), 25u);
  EXPECT_NE(rows[9].find("\u2588\u2588\u2588\u2588\u2588"), std::string::npos) << rows[9];
  EXPECT_NE(rows[15].find("Hi"), std::string::npos) << rows[15];
  EXPECT_NE(rows[7].find("Health:"), std::string::npos) << rows[7];
}

}  // namespace
