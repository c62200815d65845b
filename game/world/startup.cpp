/*
 * Returns exit code 0 at once, using neither the game nor the arguments.
 */
#include "game/world/startup.h"

#include "game/game.h"

namespace game {

int RunGameProgram(Game&, const std::vector<std::string>&) { return 0; }

}  // namespace game
