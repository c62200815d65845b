#pragma once
// A game with the editor's element table on a small board, driven by scripted keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "game/editor/editor.h"
#include "game/elements/element_table.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/world/shared.h"
#include "pc/keyboard.h"
#include "tests/support/board_builder.h"
#include "tests/support/test_machine.h"

namespace editor_test {

using namespace game;
using testing_support::BoardBuilder;
using testing_support::StatInit;

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : g(*m) {
    BuildElementTable(g, true);
    ResetElementMemory(g);
    ResetEditorState(g);
    g.world.boardCount = 1;
    // The process in the name too: two runs of the suite at once each have their own.
    dir = std::filesystem::temp_directory_path() /
          ("ovv_editor_" + std::to_string(::getpid()) + "_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    m->dos.root = dir.string();
  }
  ~EditorTest() override { std::filesystem::remove_all(dir); }

  // Runs the editor on the current board with the scripted keys, then leaves it without saving.
  void RunWithKeys() {
    m.Key('q');
    m.Key('n');
    try {
      RunEditor(g);
    } catch (const testing_support::OutOfKeys&) {
      ranOut = true;
    }
    // The answer to a question that was not asked is not left for the next run.
    m.frontend->keys.clear();
    m->keyboard.Clear();
  }
  void F(int n) { m.Extended(static_cast<uint8_t>(pc::scan::F1 + n - 1)); }
  void Arrow(uint8_t scan, int times = 1) {
    for (int i = 0; i < times; ++i) m.Extended(scan);
  }

  Board& board() { return g.world.board; }
  Stat& stat(int i) { return g.world.board.stats[static_cast<size_t>(i)]; }
  Tile& tile(int x, int y) { return g.world.board.tiles[x][y]; }
  std::string ScreenText(int column, int row, int length) {
    std::string s;
    for (int i = 0; i < length; ++i) s += static_cast<char>(m->screen.Char(column + i, row));
    return s;
  }

  testing_support::TestMachine m;
  Game g;
  std::filesystem::path dir;
  bool ranOut = false;
};

}  // namespace editor_test
