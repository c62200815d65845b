// The board dialogs, board transfer and program editing.
#include <fstream>
#include <iterator>
#include <memory>

#include "game/world/file_format.h"
#include "tests/game/editor/editor_fixture.h"

namespace editor_test {
namespace {

class DialogTest : public EditorTest {
 protected:
  // Boards 0..3 with titles in their packed blocks, standing on board 0.
  void FourBoards() {
    BoardBuilder(g).Build();
    g.world.boardCount = 3;
    board().title = "Title Screen";
    const char* titles[] = {"", "Cave", "Town", "Lake"};
    for (int i = 1; i <= 3; ++i) {
      std::string t = titles[i];
      std::vector<uint8_t> block(kTitleSize, 0);
      block[0] = static_cast<uint8_t>(t.size());
      std::copy(t.begin(), t.end(), block.begin() + 1);
      g.world.boardData[static_cast<size_t>(i)] = block;
      g.world.boardSize[static_cast<size_t>(i)] = static_cast<int16_t>(kTitleSize);
    }
  }
  size_t KeysLeft() { return m.frontend->keys.size() + m->keyboard.Pending(); }
};

TEST_F(DialogTest, BoardNamesComeFromTheCurrentBoardOrThePackedTitles) {
  FourBoards();
  EXPECT_EQ(BoardName(g, 0, true), "None");
  EXPECT_EQ(BoardName(g, 0, false), "Title Screen");
  EXPECT_EQ(BoardName(g, 2, true), "Town");
  EXPECT_EQ(BoardName(g, 9, true), "");  // past the last board
  g.world.boardData[1] = {200, 'A'};     // a length byte past the block's end
  EXPECT_EQ(BoardName(g, 1, true), "A");
}

TEST_F(DialogTest, BoardInfoStaysOpenForSettingsAndClosesAfterTheTitle) {
  FourBoards();
  Arrow(pc::scan::Down, 2);
  m.Key('\r');  // dark: the dialog stays
  Arrow(pc::scan::Down, 5);
  m.Key('\r');  // re-enter when zapped: stays
  Arrow(pc::scan::Up, 6);
  m.Key('\r');  // maximum shots
  m.Type("12\r");
  Arrow(pc::scan::Down, 7);
  m.Key('\r');  // time limit
  m.Type("300\r");
  Arrow(pc::scan::Up, 8);
  m.Key('\r');  // the title: asked, then the dialog closes
  m.Type("Hall\r");
  m.Key('x');  // left over
  BoardInfoDialog(g);
  EXPECT_EQ(board().info.isDark, 1);
  EXPECT_EQ(board().info.reenterWhenZapped, 1);
  EXPECT_EQ(board().info.maxShots, 12);
  EXPECT_EQ(board().info.timeLimit, 300);
  EXPECT_EQ(board().title, "Hall");
  EXPECT_TRUE(g.editor.modified);
  EXPECT_EQ(KeysLeft(), 1u);
}

TEST_F(DialogTest, ExitsArePickedAndClearedByEscape) {
  FourBoards();
  board().info.exits = {3, 2, 1, 0};
  Arrow(pc::scan::Down, 3);
  m.Key('\r');    // board to north
  m.Key('\x1b');  // Escape in the picker clears it and ends the dialog
  BoardInfoDialog(g);
  EXPECT_EQ(board().info.exits[0], 0);

  Arrow(pc::scan::Down, 4);
  m.Key('\r');  // board to south, the picker on board 2
  Arrow(pc::scan::Down);
  m.Key('\r');  // Lake
  BoardInfoDialog(g);
  EXPECT_EQ(board().info.exits[1], 3);
  EXPECT_EQ(board().info.exits[2], 1);
}

TEST_F(DialogTest, BoardPickerGivesTheLineOrAddNewBoard) {
  FourBoards();
  Arrow(pc::scan::Down, 2);
  m.Key('\r');
  EXPECT_EQ(BoardPicker(g, "Switch Boards", 1, false), 3);
  Arrow(pc::scan::PgDn);
  m.Key('\r');
  EXPECT_EQ(BoardPicker(g, "Switch Boards", 0, false), 4);  // "Add New Board"
  m.Key('\x1b');
  EXPECT_EQ(BoardPicker(g, "Switch Boards", 2, false), 0);
  EXPECT_TRUE(g.windows.cancelled);
}

TEST_F(DialogTest, APassageToANewBoardAddsItAndTheEditorStandsOnIt) {
  FourBoards();
  F(1);
  m.Key('p');
  Arrow(pc::scan::PgDn);
  m.Key('\r');  // "Add New Board"
  m.Type("Cellar\r");
  RunWithKeys();
  EXPECT_EQ(g.world.boardCount, 4);
  EXPECT_EQ(g.world.info.currentBoard, 4);
  EXPECT_EQ(board().title, "Cellar");
  EXPECT_FALSE(g.editor.copyIsStat);
  EXPECT_EQ(g.editor.copyTile, (Tile{kEmpty, 15}));
  ChangeBoard(g, 0);
  int16_t passage = StatIndexAt(g, 30, 12);
  ASSERT_GT(passage, 0);
  EXPECT_EQ(stat(passage).p3, 4);
  EXPECT_EQ(TileAt(g, 30, 12).element, kPassage);
}

TEST_F(DialogTest, ExportedBoardImportsWithItsContentAndNoExits) {
  BoardBuilder(g)
      .Legend('#', kNormal, 0x0E)
      .Legend('O', kObject, 0x0F, StatInit().Cycle(3).P1(1).Program("#end\r"))
      .Picture({"#O#"}, 10, 10)
      .PlayerAt(5, 5)
      .Build();
  board().title = "Vault";
  board().info.exits = {1, 2, 3, 4};
  board().info.timeLimit = 77;
  m.Key('\r');  // Export, the first choice offered
  m.Type("VAULT\r");
  TransferBoard(g);
  ASSERT_TRUE(std::filesystem::exists(dir / "VAULT.OVB"));
  std::ifstream in(dir / "VAULT.OVB", std::ios::binary);
  std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(file.size(), 2u);
  EXPECT_EQ(file.size(), static_cast<size_t>(file[0] | (file[1] << 8)) + 2);
  EXPECT_EQ(board().info.exits[0], 1);  // exporting changes nothing

  BoardBuilder(g).Build();
  Arrow(pc::scan::Left);
  m.Key('\r');  // Import
  m.Key('\r');  // the name is kept from the export
  TransferBoard(g);
  EXPECT_EQ(board().title, "Vault");
  EXPECT_EQ(tile(10, 10), (Tile{kNormal, 0x0E}));
  EXPECT_EQ(tile(11, 10).element, kObject);
  EXPECT_EQ(board().info.timeLimit, 77);
  EXPECT_EQ(board().info.exits, (std::array<uint8_t, 4>{0, 0, 0, 0}));
  int16_t object = StatIndexAt(g, 11, 10);
  ASSERT_GT(object, 0);
  ASSERT_TRUE(stat(object).program);
  EXPECT_EQ(std::string(stat(object).program->begin(), stat(object).program->end()), "#end\r");
}

TEST_F(DialogTest, ABadBoardFileLeavesTheBoardClearedAndShowsTheError) {
  BoardBuilder(g).Legend('#', kSolid, 0x0E).Picture({"###"}, 3, 3).Build();
  board().title = "Keep?";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> truncated = {200, 0, 1, 2, 3};
  std::vector<uint8_t> garbage(60, 0xFF);
  garbage[0] = 58;
  garbage[1] = 0;
  const Case cases[] = {{"SHORT", truncated}, {"JUNK", garbage}, {"ONE", {7}}};
  for (const Case& c : cases) {
    std::ofstream(dir / (std::string(c.name) + ".OVB"), std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()),
               static_cast<std::streamsize>(c.bytes.size()));
    BoardBuilder(g).Legend('#', kSolid, 0x0E).Picture({"###"}, 3, 3).Build();
    Arrow(pc::scan::Left);
    m.Key('\r');
    m.Type(std::string(c.name) + "\r");
    m.Key('\x1b');  // leaves the error window
    TransferBoard(g);
    EXPECT_EQ(tile(3, 3).element, kEmpty) << c.name;
    EXPECT_EQ(board().statCount, 0) << c.name;
    EXPECT_EQ(g.world.boardSize[0], 0) << c.name;
    EXPECT_EQ(KeysLeft(), 0u) << c.name << ": the error window took the Escape";
  }
}

TEST_F(DialogTest, EditingAProgramKeepsItsTextAndAnEmptyOneLeavesNoProgram) {
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F, StatInit().Cycle(3).P1(1).Program("@guard\r#end\r"))
      .Legend('S', kScroll, 0x0F, StatInit().Cycle(1))
      .Picture({"O S"}, 10, 10)
      .Build();
  m.Key('\x1b');
  EditProgram(g, 1, "Edit Program");
  ASSERT_TRUE(stat(1).program);
  EXPECT_EQ(stat(1).programLength, 12);
  EXPECT_EQ(std::string(stat(1).program->begin(), stat(1).program->end()), "@guard\r#end\r");

  m.Key('\x1b');
  EditProgram(g, 2, "Edit Text of Scroll");
  EXPECT_EQ(stat(2).programLength, 0);
  EXPECT_FALSE(stat(2).program);

  m.Type("#char 3\r");
  m.Key('\x1b');
  EditProgram(g, 2, "Edit Text of Scroll");
  ASSERT_TRUE(stat(2).program);
  EXPECT_EQ(std::string(stat(2).program->begin(), stat(2).program->end()), "#char 3\r");
}

TEST_F(DialogTest, AFailedSaveKeepsTheOldFileAndTheEditorOpen) {
  BoardBuilder(g).Build();
  std::ofstream(dir / "W.OVV", std::ios::binary) << "old world";
  m->dos.fault = [](const std::string& op, const std::string&) {
    return op == "write" ? pc::doserr::DiskFull : 0;
  };
  m.Key(' ');     // a change
  m.Key('q');     // leave?
  m.Key('y');     // save first: yes
  m.Type("W\r");  // as W
  m.Key('\x1b');  // leaves the error window; the editor stays
  m.Key(' ');     // still editing: erases what was plotted
  RunWithKeys();
  EXPECT_FALSE(ranOut);
  EXPECT_EQ(tile(30, 12).element, kEmpty);
  std::ifstream in(dir / "W.OVV", std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "old world");
  EXPECT_EQ(KeysLeft(), 0u);
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

class LoadTest : public DialogTest {
 protected:
  // A world file of one title board and one more board, written as the world writer writes it.
  void WriteWorld(const std::string& name, bool played, const std::string& flag = "") {
    auto b = std::make_unique<Board>();
    b->title = "Start";
    for (int x = 0; x <= 61; ++x)
      for (int y = 0; y <= 26; ++y) b->tiles[x][y] = Tile{kBoardEdge, 0};
    for (int x = 1; x <= 60; ++x)
      for (int y = 1; y <= 25; ++y) b->tiles[x][y] = Tile{kEmpty, 0};
    b->tiles[30][12] = Tile{kPlayer, 0x1F};
    b->tiles[5][5] = Tile{kForest, 0x20};
    b->stats[0].x = 30;
    b->stats[0].y = 12;
    std::vector<uint8_t> blocks[2] = {BoardBytes(*b), BoardBytes(*b)};
    WorldInfo info;
    info.worldName = name;
    info.playedFlag = played ? 1 : 0;
    info.flags[0] = flag;
    auto bytes = WorldBytes(1, info, blocks);
    std::ofstream(dir / (name + ".OVV"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(LoadTest, LoadingAWorldToEditAndRefusingASavedGame) {
  BoardBuilder(g).Build();
  WriteWorld("AAA", false);
  m.Key('l');
  m.Key('\r');  // the first world of the list
  RunWithKeys();
  EXPECT_EQ(g.world.info.worldName, "AAA");
  EXPECT_EQ(tile(5, 5).element, kForest);
  EXPECT_FALSE(g.editor.modified);

  std::filesystem::remove(dir / "AAA.OVV");
  WriteWorld("BBB", true);
  m.Key('l');
  m.Key('\r');  // the saved game: shown as not editable and replaced by a new world
  RunWithKeys();
  EXPECT_EQ(g.world.info.playedFlag, 0);
  EXPECT_EQ(g.world.boardCount, 0);
  EXPECT_EQ(board().title, "Title Screen");
  EXPECT_EQ(tile(5, 5).element, kEmpty);
}

TEST_F(LoadTest, ALockedWorldIsNotEdited) {
  WriteWorld("SHUT", false, "LOCKED");
  BoardBuilder(g).Build();
  m.Key('l');
  m.Key('\r');
  RunWithKeys();
  EXPECT_EQ(g.world.boardCount, 0);
  EXPECT_EQ(board().title, "Title Screen");
  EXPECT_EQ(FindFlag(g, "LOCKED"), -1);
}

TEST_F(DialogTest, TheSidebarShowsTheKeysTheModeAndTheColour) {
  BoardBuilder(g).Build();
  m.Key('\t');
  m.Key('c');
  m.Key('p');
  m.Key('`');  // redraw everything
  m.Key('\t');
  m.Key('\t');  // drawing on again, shown on the next pass without a key
  m.Key('x');   // a key that does nothing here, after the mode line was drawn
  m.Key('x');
  RunWithKeys();
  EXPECT_EQ(ScreenText(62, 1, 15), "  VEK Editor   ");
  EXPECT_EQ(ScreenText(61, 7, 18), " B   Switch Boards");
  EXPECT_EQ(ScreenText(61, 16, 17), "  Tab   Draw Mode");
  EXPECT_EQ(ScreenText(68, 24, 11), "Drawing On ");
  EXPECT_EQ(m->screen.Attr(68, 24), 0x9E);
  EXPECT_EQ(ScreenText(72, 19, 5), "White");
  EXPECT_EQ(m->screen.Char(63, 21), 25);  // pattern 2
  EXPECT_EQ(m->screen.Char(76, 21), 25);  // colour 15
  EXPECT_EQ(m->screen.Char(62, 21), ' ');
  EXPECT_EQ(ScreenText(26, 0, 10), " Untitled ");
}

TEST_F(DialogTest, ATextFileIsEditedAndSaved) {
  m.Key('!');
  m.Type("NOTES\r");
  m.Type("hello");
  m.Key('\x1b');
  RunWithKeys();
  std::ifstream in(dir / "NOTES.TXT");
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.substr(0, 5), "hello");
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

// The "!" command writes a text file only when it was changed, and then with every line it did
// not edit as it was, however long.
TEST_F(DialogTest, ATextFileIsWrittenOnlyWhenChangedAndWithItsLongLinesWhole) {
  const std::string longLine = std::string(30, 'a') + std::string(30, 'b') + std::string(10, 'c');
  const std::string file = "short\n" + longLine + "\n";
  const struct {
    const char* what;
    std::string typed;  // after the file name
    std::string written;
  } cases[] = {
      {"opened and left", "", file},
      {"opened and moved about", "\t", file},  // Tab is no key of the line editor
      {"a short line edited", "X", "Xshort\r\n" + longLine + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(dir / "NOTES.TXT", std::ios::binary) << file;
    m.Key('!');
    m.Type("NOTES\r" + c.typed);
    m.Key('\x1b');
    RunWithKeys();
    std::ifstream in(dir / "NOTES.TXT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.written);
  }
}

// The program editor leaves a program it did not change as it was, and keeps every line whole,
// the lines past the 1024 its window holds too.
TEST_F(DialogTest, AProgramKeepsAllItsLinesAndIsLeftAsItWasWhenNotChanged) {
  const std::string longLine = "@" + std::string(69, 'n');
  const std::string program = longLine + "\r\r#end\rafter the last line";
  std::string many;
  for (int i = 0; i < 1100; ++i) many += "'" + std::to_string(i) + "\r";
  const struct {
    const char* what;
    std::string given;
    int downs;
    std::string typed;
    std::string after;
  } cases[] = {
      {"left as it was", program, 2, "", program},
      {"typed and taken back", program, 0, "x\b", program},
      {"another line edited", program, 2, "x", longLine + "\r\rx#end\r"},
      {"more lines than the window holds", many, 0, "x", "x" + many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BoardBuilder(g)
        .Legend('O', kObject, 0x0F, StatInit().Cycle(3).P1(1).Program(c.given))
        .Picture({"O"}, 10, 10)
        .Build();
    Arrow(pc::scan::Down, c.downs);
    m.Type(c.typed);
    m.Key('\x1b');
    EditProgram(g, 1, "Edit Program");
    ASSERT_TRUE(stat(1).program);
    EXPECT_EQ(std::string(stat(1).program->begin(), stat(1).program->end()), c.after);
    EXPECT_EQ(static_cast<size_t>(stat(1).programLength), c.after.size());
  }
}

TEST_F(DialogTest, AProgramGrownPastItsLimitIsCutAtAWholeLineAndTheUserIsTold) {
  std::string line(50, 'x');
  line += '\r';
  std::string program;
  for (int i = 0; i < 642; ++i) program += line;  // 32742 bytes
  BoardBuilder(g)
      .Legend('O', kObject, 0x0F, StatInit().Cycle(3).P1(1).Program(program))
      .Picture({"O"}, 10, 10)
      .Build();
  for (int i = 0; i < 26; ++i) m.Key('\r');  // 26 new empty lines: one byte too many
  m.Key('\x1b');                             // leaves the line editor
  m.Key('\x1b');                             // leaves the note that the program was cut
  EditProgram(g, 1, "Edit Program");
  EXPECT_EQ(KeysLeft(), 0u);
  ASSERT_TRUE(stat(1).program);
  EXPECT_EQ(stat(1).programLength, 26 + 641 * 51);
  EXPECT_EQ(static_cast<size_t>(stat(1).programLength), stat(1).program->size());
  EXPECT_EQ(stat(1).program->back(), 13);
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

TEST_F(DialogTest, WithEveryBoardTakenNoBoardIsAddedAndNothingPointsPastTheLast) {
  BoardBuilder(g).Build();
  g.world.boardCount = 100;
  board().info.exits[3] = 7;
  Arrow(pc::scan::Down, 6);
  m.Key('\r');  // board to east
  Arrow(pc::scan::PgDn, 8);
  m.Key('\r');  // "Add New Board"
  BoardInfoDialog(g);
  EXPECT_EQ(board().info.exits[3], 7);
  EXPECT_EQ(g.world.boardCount, 100);

  F(1);
  m.Key('p');
  Arrow(pc::scan::PgDn, 8);
  m.Key('\r');  // "Add New Board" again, for a passage
  RunWithKeys();
  EXPECT_FALSE(ranOut);
  EXPECT_EQ(g.world.boardCount, 100);
  EXPECT_EQ(g.world.info.currentBoard, 0);
  EXPECT_EQ(tile(30, 12).element, kEmpty);  // the passage was not kept
  EXPECT_EQ(board().statCount, 0);
}

}  // namespace
}  // namespace editor_test
