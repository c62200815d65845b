#pragma once
// The world editor's state: one instance per run, passed by reference to every
// operation, so that each test builds a fresh one. The editor never holds a
// whole world: the header and the tables of titles and sizes live here, the
// board being edited is unpacked into `board`, and every board's record is kept
// byte for byte in the board store until the next save.
//
// This folder is the lowest of the editor: every other folder builds on it and
// it on none of them. In this file: the board's sizes and a stat's byte
// offsets; the configuration (EditorConfig); the board being edited
// (EditBoard), the world header (WorldHeader) and a pattern slot; the records
// the Editor is made of, each with the files that keep it; the Editor.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/element_ids.h"
#include "format/world_format.h"
#include "pc/font.h"
#include "pc/machine.h"

namespace editor {

constexpr int kBoardWidth = format::kBoardWidth;
constexpr int kBoardHeight = format::kBoardHeight;
constexpr int kCells = format::kCells;             // 1500
constexpr int kOffBoardCell = kCells;              // statMap entry of a stat at column 0, row 0
constexpr int kMaxStats = format::kMaxStat + 1;    // stat slots 1..151; slot 1 is the player
constexpr int kStatTables = kMaxStats + 1;         // slots 0..151
constexpr int kMaxBoards = format::kMaxBoard + 1;  // the board switcher adds boards up to this
constexpr int kBoardTables = 201;                  // room of the title and size tables
constexpr int kStatRecordBytes = format::kStatRecordSize;
constexpr long kMaxProgramBytes = format::kMaxProgramLength;
constexpr int kTitleKept = 34;                // title characters the editor keeps
constexpr int kFontBytes = pc::Font::kBytes;  // 3584: the font string

// Cell index (0-based) of a board column 1..60 and row 1..25.
constexpr int CellIndex(int x, int y) { return (y - 1) * kBoardWidth + (x - 1); }

// Offsets (0-based) into a stat's raw bytes: its 33-byte record in file order
// (where the world format puts each field), then its program.
namespace stat = format::stat;

// A stat as the editor keeps it: the 33 record bytes followed by the program
// text when its programLength is positive. An empty vector is an empty slot.
using StatBytes = std::vector<uint8_t>;

int16_t StatWord(const StatBytes &s,
                 int offset);  // little-endian; 0 when out of range
void SetStatWord(StatBytes &s, int offset,
                 int16_t value);  // ignored when out of range

// The content of VEKTO.CFG.
struct EditorConfig {
  uint8_t worldNameIsFileName = 1;
  uint8_t enterGrabs = 1;
  uint8_t charForEmpty = 0;
  uint8_t charForInvisible = 176;
  std::string standardBoard;  // at most 12 characters; empty = none
};

// The board being edited, unpacked.
struct EditBoard {
  std::array<uint8_t, kCells> elementMap{};
  std::array<uint8_t, kCells> colourMap{};       // for text elements: the character shown
  std::array<uint8_t, kCells + 1> statMap{};     // 0 = no stat, k = slot k
  std::array<StatBytes, kStatTables> statSlots;  // slot 0 unused
  int statTotal = 1;                             // filled slots, the player included
  uint8_t maxShots = 255;
  uint8_t isDark = 0;
  std::array<uint8_t, 4> exits{};  // north, south, west, east
  uint8_t reenterWhenZapped = 0;
  int16_t timeLimit = 0;
};

// The world header as the editor keeps it.
struct WorldHeader {
  int16_t ammo = 0;
  int16_t gems = 0;
  std::array<uint8_t, 7> keys{};
  int16_t health = 100;
  int16_t startBoard = 0;  // the starting board (currentBoard in the file)
  int16_t torches = 0;
  int16_t torchTicks = 0;
  int16_t energizerTicks = 0;
  int16_t score = 0;
  std::string worldName = "UNTITLED";  // at most 20 characters
  std::array<std::string, 10> flags;   // at most 20 characters each
  int16_t boardTime = 0;
  uint8_t playedFlag = 0;
  std::string fontFileName;  // font program of the world, at most 12 characters;
                             // empty = none
};

// One slot of the nine-slot pattern buffer.
struct PatternSlot {
  uint8_t element = 0;
  uint8_t colour = 0;
  StatBytes stat;  // empty = no stat
};

// ---- The records of the editor's state, each with the files that keep it ----

// This run of the editor: how it was started, where its data lives and the
// code it ends with (start-up; the test run sets the code).
struct Session {
  bool launcherStarted = true;  // started by VEKTO.BAT: test runs and font loads work
  // Where the installed data lives (FADES.DAT is looked for there when it is
  // not in the current directory); empty: the current directory only.
  std::string dataDir;
  int exitCode = 0;
};

// What the main loop keeps from one pass to the next
// (editor/core/main_loop.cpp; the cursor keys read shiftHeld).
struct MainLoopState {
  // A Shift key is down, as the keyboard port last said; it is forgotten when
  // a pass comes more than 0.1 s after the one before.
  bool shiftHeld = false;
  double lastPassSeconds = 0;
  bool quit = false;  // the loop ends (confirmed quit, test run)
};

// Where the cursor is and what the editing commands plot there (the main
// loop's commands, editor/core/editing.cpp and the tools).
struct EditingState {
  int cursorX = 30;
  int cursorY = 13;
  bool drawMode = false;
  bool defaultColours = true;
  uint8_t currentColour = 15;
  int pattern = 0;  // 0..5 built in, 7..15 buffer slots 1..9
  std::array<PatternSlot, 9> buffer;
};

// The board store: every board's record, byte for byte as in a world file
// (length word first), kept in memory, so that two editors in one folder never
// meet and nothing is left behind however a run ends; and what the current
// board was opened from (editor/core/world_store.cpp; the undo history and the
// board size guard look in).
struct BoardStore {
  std::array<std::vector<uint8_t>, kBoardTables> records;
  // The record the current board was opened from, and how the editor itself
  // would write that board (empty until needed): a board left as it was goes
  // back into the store byte for byte, bytes the editor does not keep
  // included. canonical[k] keeps the editor's own form of a record that is not
  // in it, so that switching to such a board and back costs no more than with
  // any other.
  // (A board opened from the store is compared with its record, which holds
  // the opened record until the board is stored again.)
  bool openedFromStore = false;
  std::vector<uint8_t> openedRecord;
  std::vector<uint8_t> openedCanonical;
  std::array<std::vector<uint8_t>, kBoardTables> canonical;
  // Counts the boards put into `board` whole (opened, loaded, new, cleared):
  // while it stands, `board` is the same board edited in place.
  uint64_t openings = 0;
};

// What the last key read stands for when it is not a key (editor/dialogs/screen.cpp).
struct KeyInput {
  // The pointer events of the pointer's key (pc::scan::Mouse).
  std::vector<pc::MouseEvent> pointerEvents;
  // The text of the paste's key (pc::scan::Paste).
  std::string pastedText;
};

// Messages found before the screen was ready (start-up), shown once it is
// (editor/dialogs/messages.cpp).
struct MessageState {
  std::vector<std::string> pending;
};

// The font editor's character and the font program name it offers for saving,
// kept between its openings; the name is not the world's font file
// (editor/font/font_editor.cpp).
struct FontEditorState {
  int currentChar = 0;
  std::string fileName;
};

// The music test player's level display, kept for the whole run: its style
// (1..6; 0 = not chosen yet; negative once the user stopped a tune) and the
// level of each of its sixteen channels, -1..12 (editor/music/music_player.cpp).
struct MusicPlayerState {
  int vuMode = 0;
  std::array<int8_t, 16> vuLevels{};
};

// A stroke drawn with the left button held on the board (editor/core/mouse.cpp;
// the undo history takes a stroke as one step).
struct MouseStroke {
  bool drawing = false;
  int lastX = 0, lastY = 0;  // the last cell drawn
  int count = 0;             // strokes so far
};

// Kept by editor/core/undo.cpp and editor/core/recovery.cpp; created on first
// use.
struct UndoHistory;
struct RecoveryKeeper;

struct Editor {
  explicit Editor(pc::Machine &m) : machine(m) {}
  pc::Machine &machine;

  Session session;
  EditorConfig config;  // VEKTO.CFG
  MainLoopState loop;
  EditingState editing;

  // The world.
  std::string worldFileName;
  int boardTotal = 1;
  int currentBoardIndex = 0;
  std::array<std::string, kBoardTables> boardTitles;
  std::array<int32_t, kBoardTables> boardSizes{};
  WorldHeader header;
  BoardStore store;
  EditBoard board;
  // The current font string and the standard font read at start-up.
  std::array<uint8_t, kFontBytes> font{};
  std::array<uint8_t, kFontBytes> standardFont{};

  KeyInput input;
  MessageState messages;
  FontEditorState fontEditor;
  MusicPlayerState music;
  MouseStroke stroke;
  // Every change to the world since the start, for Ctrl+Z and Ctrl+Y.
  std::shared_ptr<UndoHistory> undo;
  // The copy of unsaved work kept outside the world's folder.
  std::shared_ptr<RecoveryKeeper> recovery;
};

}  // namespace editor
