// The title screen's command loop, the world and saved-game list, the about window and the
// debug command line.
#include <algorithm>
#include <cctype>
#include <string>

#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/game_loop.h"
#include "game/engine/high_scores.h"
#include "game/engine/sidebar.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/oop/oop.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/world/file_format.h"
#include "game/world/shared.h"

namespace game {

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The file name without its extension (the last four characters, as listed: NAME.OVV).
std::string WithoutExtension(const std::string& file) {
  // TOWN.OVV gives TOWN. A name of four characters or fewer gives an empty string, which
  // PickWorldFile leaves out of its list.
  return file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
}

// The file a played world is read from again: the one its name in the header names. The header
// keeps 20 characters of the name, so when they are the start of the longer name of the file the
// world came from, that file is the one.
std::string WorldFileToPlayAgain(const Game& g) {
  const std::string named = BareWorldFileName(g.world.info.worldName.str());
  const std::string loaded = BareWorldFileName(g.world.fileName.str());
  const bool cut = g.world.info.worldName.str().size() == format::kNameLength &&
                   loaded.size() > named.size() && loaded.compare(0, named.size(), named) == 0;
  return cut ? loaded : named;
}

void Zap(Game& g) {
  const Stat& p = g.world.board.stats[0];
  static constexpr int16_t kNeighbours[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (const auto& d : kNeighbours) {
    const int16_t x = static_cast<int16_t>(p.x + d[0]), y = static_cast<int16_t>(p.y + d[1]);
    // The board's edge ring stays: without it the player could walk off the grid.
    if (!OnPlayfield(x, y)) continue;
    // The old occupant is destroyed before the tile is overwritten, the same order PutTile keeps.
    DestroyAt(g, x, y);
    TileAt(g, x, y).element = kEmpty;
    DrawTile(g, x, y);
  }
}

}  // namespace

void ShowAbout(Game& g) { ShowHelpFile(g, "ABOUT.HLP", "About VEK..."); }

bool PickWorldFile(Game& g, const std::string& extension) {
  TextWindow window;
  InitWindow(window);
  window.title = Upper(extension) != ".OVV" ? "Saved Games" : "VEK Worlds";
  // A line shows as much of a name as the window has room for, and a name may hold spaces: the
  // file chosen is opened by its whole name, never by what the line shows.
  std::vector<std::string> names;
  for (const std::string& file : g.pc.dos.List("*" + extension)) {
    const std::string name = WithoutExtension(file);
    if (name.empty()) continue;
    names.push_back(name);
    AddLine(window, name);
  }
  AddLine(window, "Exit");
  OpenWindow(g, window);
  RunWindow(g, window, false, false);
  CloseWindow(g, window);
  bool loaded = false;
  const int16_t chosen = window.current;
  if (!g.windows.cancelled && chosen >= 1 && chosen < window.lineCount &&
      static_cast<size_t>(chosen) <= names.size()) {
    loaded = LoadWorld(g, names[static_cast<size_t>(chosen - 1)], extension, false);
    DissolveFill(g, 219, 0x44);
  }
  ClearWindow(window);
  return loaded;
}

void DebugCommand(Game& g) {
  ClearSidebarLine(g, 4);
  ClearSidebarLine(g, 5);
  std::string text;
  EditField(g, 63, 5, 0x1E, 0x0F, 11, 2, text);
  text = Upper(text);
  bool minus = false;
  // A sign sets or clears a flag, and the rest of the word is then tried as a command too: "-DARK"
  // clears the flag DARK and also lights the board.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    minus = text[0] == '-';
    text.erase(0, 1);
    if (minus)
      ClearFlag(g, text);
    else
      SetFlag(g, text);
  }
  // Debug mode follows the DEBUG flag and is worked out again after each command, so "+DEBUG"
  // turns it on and "-DEBUG" off.
  g.settings.debugMode = FindFlag(g, "DEBUG") >= 0;

  WorldInfo& w = g.world.info;
  if (text == "HEALTH") {
    w.health = static_cast<int16_t>(w.health + 50);
  } else if (text == "AMMO") {
    w.ammo = static_cast<int16_t>(w.ammo + 5);
  } else if (text == "KEYS") {
    w.keys.fill(1);
  } else if (text == "TORCHES") {
    w.torches = static_cast<int16_t>(w.torches + 3);
  } else if (text == "TIME") {
    // Goes down where the other counters go up.
    w.boardTime = static_cast<int16_t>(w.boardTime - 30);
  } else if (text == "GEMS") {
    w.gems = static_cast<int16_t>(w.gems + 5);
  } else if (text == "DARK") {
    g.world.board.info.isDark = minus ? 0 : 1;
    DrawBoard(g);
  } else if (text == "ZAP") {
    Zap(g);
  }
  PlaySound(g, 10, std::string{0x27, 0x04});
  ClearSidebarLine(g, 4);
  ClearSidebarLine(g, 5);
  UpdateSidebar(g);
}

namespace {

// One title-menu command. Returns true when a game should start; newPass asks for a fresh pass
// of the outer loop (the title board of a new or edited world).
bool TitleCommand(Game& g, uint8_t key, bool& newPass, bool& quit) {
  GameState& st = g.state;
  switch (key) {
    case 'W':
      if (PickWorldFile(g, ".OVV")) {
        st.startBoard = g.world.info.currentBoard;
        newPass = true;
      }
      return false;
    case 'P': {
      bool play = true;
      if (g.world.info.playedFlag && !g.settings.debugMode) {
        play = LoadWorld(g, WorldFileToPlayAgain(g), ".OVV", false);
        st.startBoard = g.world.info.currentBoard;
      }
      if (play) {
        ChangeBoard(g, st.startBoard);
        EnterBoard(g);
      }
      return play;
    }
    case 'A': ShowAbout(g); return false;
    case 'E':
      if (g.settings.editorAllowed && st.runEditor) {
        st.runEditor(g);
        st.startBoard = g.world.info.currentBoard;
        newPass = true;
      }
      return false;
    case 'S':
      SpeedSlider(g, true, 66, 21, "Game Speed:;FS", st.gameSpeed);
      g.input.inputKey = 0;
      return false;
    case 'R':
      if (!PickWorldFile(g, ".OVS")) return false;
      st.startBoard = g.world.info.currentBoard;
      ChangeBoard(g, st.startBoard);
      return true;
    case 'H':
      LoadHighScores(g);
      ShowHighScores(g, 1);
      return false;
    case '|': DebugCommand(g); return false;
    case keys::Escape:
    case 'Q': quit = AskYesNo(g, "Quit VEK? "); return false;
    default: return false;
  }
}

// A game from the current board: paused until the first move.
void Play(Game& g) {
  g.state.playElement = kPlayer;
  g.state.paused = true;
  GameLoop(g, true);
}

// A saved game named on the command line, loaded in place of the title start-up; as a game
// restored with R, it is then played. One that cannot be loaded (the error window has said why)
// leaves the title screen to start as usual, with no start world.
bool RestoreStartGame(Game& g) {
  GameState& st = g.state;
  if (!LoadWorld(g, g.settings.startWorld, ".OVS", false)) {
    g.settings.startWorld.clear();
    NewWorld(g);
    return false;
  }
  st.firstEntry = false;
  st.startBoard = g.world.info.currentBoard;
  ChangeBoard(g, st.startBoard);
  return true;
}

}  // namespace

void TitleMenu(Game& g) {
  GameState& st = g.state;
  bool quit = false;
  st.firstEntry = true;
  st.startBoard = 0;
  bool transition = true;
  if (g.settings.startSavedGame && RestoreStartGame(g)) Play(g);
  do {
    ChangeBoard(g, 0);
    bool newPass = false;
    do {
      st.playElement = kMonitor;
      st.paused = false;
      GameLoop(g, transition);
      transition = false;
      const uint8_t key = static_cast<uint8_t>(std::toupper(g.input.inputKey));
      if (TitleCommand(g, key, newPass, quit)) {
        Play(g);
        newPass = true;
      }
    } while (!newPass && !quit);
    // Back from a game, the editor or another world: the title board is shown afresh, not left
    // under whatever the screen held last.
    transition = true;
  } while (!quit);
}

bool PlayStartWorld(Game& g) {
  GameState& st = g.state;
  // No about window and no title board: a world is loaded whole at once, as P reloads it, and
  // a saved game goes on as R restores it.
  st.firstEntry = false;
  if (g.settings.startSavedGame) {
    if (!RestoreStartGame(g)) return false;
  } else {
    if (!LoadWorld(g, g.settings.startWorld, ".OVV", false)) return false;
    st.startBoard = g.world.info.currentBoard;
    ChangeBoard(g, st.startBoard);
    EnterBoard(g);
  }
  Play(g);
  return true;
}

}  // namespace game
