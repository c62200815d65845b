#pragma once
// The one game: every piece of program-wide state, in one object passed by reference.
#include "game/editor/editor.h"
#include "game/elements/element_table.h"
#include "game/elements/elements.h"
#include "game/engine/game_state.h"
#include "game/engine/high_scores.h"
#include "game/engine/sidebar.h"
#include "game/engine/startup.h"
#include "game/oop/oop.h"
#include "game/platform/platform.h"
#include "game/world/records.h"

namespace game {

// Built on the platform's part (the machine, the screen, the input, the sound, the windows), which
// the platform's operations take as all they may see.
struct Game : Platform {
  explicit Game(pc::Machine& machine);

  World world;
  ElementTable elements;
  GameState state;
  BoardOpsState boardOps;
  SidebarState sidebar;
  ElementsState elementsState;
  OopState oop;
  Settings settings;
  EditorState editor;
  HighScores highScores;
};

}  // namespace game
