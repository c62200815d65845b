#pragma once
// The program's outer shell: command line, ovv.cfg, the configuration screen, the resource file.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/platform/console.h"

namespace game {

struct Game;

struct Settings {
  std::string startWorld;  // at most 50 characters
  // The start world was named on the command line as a saved game (NAME.OVS, an opened file):
  // it is played at once, as a game restored from the title menu is.
  bool startSavedGame = false;
  bool editorAllowed = true;
  std::string versionText = "1.0";
  std::string resourceFileName = "OVV.DAT";
  std::string savedGameName = "SAVED";
  std::string boardFileName = "TEMP";
  bool debugMode = false;
  uint8_t savedAttribute = 0x07;
  bool quitRequested = false;  // Escape at a configuration question
  // --play: no questions and no title; the start world is played and the program ends with it.
  bool play = false;
  // Where the installed data lives (the resource file is looked for there when it is not in the
  // current directory); empty: the current directory only.
  std::string dataDir;
  ConsoleState console;
  int16_t loadProgressStep = 0;  // the load indicator's next text
  // A font given on the command line (--font) is shown whatever a world names.
  bool fontFromCommandLine = false;
  // World fonts already told as missing or unusable: each is told once a run.
  std::set<std::string> fontsTold;
  // The program that tells it on standard error (a tool that reads worlds with the game's code
  // tells in its own name).
  std::string programName = "ovvek";
};

constexpr int kResourceEntries = 24;
constexpr int kResourceLineLength = 50;
constexpr size_t kResourceDirectorySize = 2 + kResourceEntries * 51 + kResourceEntries * 4;  // 1322

// The resource file's directory, read once.
struct ResourceFile {
  bool available = false;  // the directory has been read
  bool absent = false;     // the file was there but its directory could not be read: never again
  std::string path;        // where it was found (an absolute path)
  std::vector<std::string> names;  // entries 1..count
  std::vector<int32_t> offsets;    // entries 1..count
};

// The whole program: start-up, title menu, shut-down. Returns the exit code.
int RunGameProgram(Game& g, const std::vector<std::string>& args);
// The index (1..) of the last resource entry of that name, ignoring case; 0 when there is none
// or the resource file is unavailable. The first call reads the directory.
int16_t FindResource(Game& g, const std::string& name);
void ExitScreen(Game& g);

// Start-up pieces, each on its own for tests.

// The configuration file's first line: the start world, a leading "*" hiding the editor.
void ApplyConfigurationLine(Settings& settings, const std::string& line);
// Reads "ovv.cfg" from the current directory; a missing file leaves the settings as they are.
void ReadConfiguration(Game& g);
// The command line: "/T" selects the timer-count clock, other switches are ignored, anything
// else names the start world (a four-character extension removed; ".OVS" names a saved game).
// A path that names an existing file, or holds a second "/", is a world and no switch; a world
// named with its folder makes that folder the current directory.
void ApplyCommandLine(Game& g, const std::vector<std::string>& args);
// Reads the resource directory when it has not been read; true when it is available.
bool ReadResourceDirectory(Game& g);
// The lines of resource entry index (1..), up to the line "@" (not included) or the end of the
// file; each line cut to 50 characters. Empty when the entry cannot be read.
std::vector<std::string> ReadResourceEntry(Game& g, int16_t index);
// Draws the configuration screen and asks the two questions; false when either was escaped.
bool RunConfigurationScreen(Game& g);
// What the two questions give when nobody is asked: the keyboard, and colour unless --video
// answered monochrome (a monochrome adapter stays monochrome).
void AnswerOpeningQuestions(Game& g);

}  // namespace game
