#pragma once
// Worlds, saved games and board files on disk.
#include <cstdint>
#include <string>

namespace game {

struct Game;

bool LoadWorld(Game& g, const std::string& name, const std::string& extension, bool titleOnly);
void SaveWorld(Game& g, const std::string& name, const std::string& extension);
// Asks for a name in the sidebar, then saves; name is updated to the typed name.
void SaveWorldAs(Game& g, const std::string& prompt, std::string& name, const std::string& extension);
bool CheckIoError(Game& g);
void LoadProgress(Game& g);

}  // namespace game
