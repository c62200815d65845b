#pragma once
// The program's outer shell: command line, ovv.cfg, the configuration screen, the exit screen.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace game {

struct Game;

struct Settings {
  std::string startWorld;  // at most 50 characters
  // The start world was named on the command line as a saved game (NAME.OVS, an opened file):
  // it is played at once, as a game restored from the title menu is.
  bool startSavedGame = false;
  bool editorAllowed = true;
  std::string savedGameName = "SAVED";
  std::string boardFileName = "TEMP";
  bool debugMode = false;
  uint8_t savedAttribute = 0x07;
  bool quitRequested = false;  // Escape at a configuration question
  // --play: no questions and no title; the start world is played and the program ends with it.
  bool play = false;
  int16_t loadProgressStep = 0;  // the load indicator's next text
  // A font given on the command line (--font) is shown whatever a world names.
  bool fontFromCommandLine = false;
  // World fonts already told as missing or unusable: each is told once a run.
  std::set<std::string> fontsTold;
  // The program that tells it on standard error (a tool that reads worlds with the game's code
  // tells in its own name).
  std::string programName = "ovvek";
};

// The whole program: start-up, title menu, shut-down. Returns the exit code.
int RunGameProgram(Game& g, const std::vector<std::string>& args);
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
// Draws the configuration screen and asks the two questions; false when either was escaped.
bool RunConfigurationScreen(Game& g);
// What the two questions give when nobody is asked: the keyboard, and colour unless --video
// answered monochrome (a monochrome adapter stays monochrome).
void AnswerOpeningQuestions(Game& g);

}  // namespace game
