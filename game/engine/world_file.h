#pragma once
// Loading and saving the game's world through the DOS layer, with the sidebar's indicators and
// the disk error window. The bytes themselves are read and written in game/world.
#include <string>

namespace game {

struct Game;
struct WorldFile;

// Reads name + extension into the world. On any failure the result is false, the error is
// shown (the disk error window, or the sidebar's "This file isn't compatible!") and the world in
// memory is left as it was before the call, valid and usable.
bool LoadWorld(Game& g, const std::string& name, const std::string& extension, bool titleOnly);
// Puts a world file read by ParseWorldBytes into the game in place of the world it held: the
// boards' blocks taken over, the world's info, the current board expanded, the file name set.
void InstallWorld(Game& g, WorldFile& file, const std::string& name);
// Writes the whole world to name + extension. The file is replaced only when every byte could be
// written; a failed save shows the error window and leaves the old file as it was.
void SaveWorld(Game& g, const std::string& name, const std::string& extension);
// Asks for a name in the sidebar, then saves; name is updated to the typed name.
void SaveWorldAs(Game& g, const std::string& prompt, std::string& name,
                 const std::string& extension);
// True, after showing the error window, when the last file operation (g.pc.dos.lastError) failed.
bool CheckIoError(Game& g);
void LoadProgress(Game& g);

}  // namespace game
