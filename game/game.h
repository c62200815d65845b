/*
 * Gathers the state records that the subsystems declare in their own headers, so that engine,
 * editor and interpreter functions reach them through one Game& instead of globals.
 */
#pragma once
// The one game: every piece of program-wide state, in one object passed by reference.
#include "game/editor/editor.h"
#include "game/editor/high_scores.h"
#include "game/elements/element_table.h"
#include "game/elements/elements.h"
#include "game/engine/game_state.h"
#include "game/engine/sidebar.h"
#include "game/engine/startup.h"
#include "game/oop/oop.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/platform/video.h"
#include "game/world/records.h"
#include "pc/machine.h"

namespace game {

struct Game {
  explicit Game(pc::Machine& machine) : pc(machine) {}
  // Copying is ruled out, so a parameter that lacks its & fails to compile instead of working on a
  // second game.
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Held by reference, not owned: the machine must outlive the Game.
  pc::Machine& pc;

  World world;
  ElementTable elements;
  GameState state;
  BoardOpsState boardOps;
  SidebarState sidebar;
  ElementsState elementsState;
  OopState oop;
  VideoState video;
  InputState input;
  SoundState sound;
  WindowState windows;
  Settings settings;
  ResourceFile resources;
  EditorState editor;
  HighScores highScores;
};

}  // namespace game
