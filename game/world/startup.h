#pragma once
// The program's outer shell: command line, ovv.cfg, the configuration screen, the resource file.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Game;

struct Settings {
  std::string startWorld;  // at most 50 characters
  bool editorAllowed = true;
  std::string versionText = "1.0";
  std::string resourceFileName = "OVV.DAT";
  std::string savedGameName = "SAVED";
  std::string boardFileName = "TEMP";
  bool debugMode = false;
  uint8_t savedAttribute = 0x07;
};

// The resource file's directory, read once.
struct ResourceFile {
  bool available = false;
  std::string path;  // where it was found
  std::vector<std::string> names;
  std::vector<int32_t> offsets;
};

// The whole program: start-up, title menu, shut-down. Returns the exit code.
int RunGameProgram(Game& g, const std::vector<std::string>& args);
int16_t FindResource(Game& g, const std::string& name);
void ExitScreen(Game& g);

}  // namespace game
