// From program start to the title menu, and from the title menu back to the operating system.
#include "game/engine/startup.h"

#include <algorithm>
#include <cctype>

#include "common/file_names.h"
#include "game/engine/board_ops.h"
#include "game/engine/boards.h"
#include "game/engine/sidebar.h"
#include "game/game.h"
#include "game/platform/input.h"
#include "game/platform/sound.h"
#include "game/platform/text_window.h"
#include "game/platform/video.h"
#include "game/world/shared.h"
#include "pc/installed_data.h"

namespace game {

namespace {

constexpr size_t kMaxNameLength = 50;
constexpr const char* kConfigurationFile = "ovv.cfg";
constexpr const char* kSavedGameExtension = ".OVS";

// The cast to unsigned char matters: toupper is undefined for negative values, which bytes above
// 127 become where char is signed.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Cp(int code) { return std::string(1, static_cast<char>(code)); }

void WriteCentredRule(Game& g, int row) {
  ConsoleGotoXY(g, 1, row);
  ConsoleWrite(g, Cp(196) + std::string(78, static_cast<char>(205)) + Cp(196));
}

void DrawConfigurationScreen(Game& g) {
  using namespace console_colour;
  ConsoleWindow(g, 1, 1, 80, 25);
  ConsoleTextBackground(g, Black);
  ConsoleTextColour(g, LightGrey);
  ConsoleClear(g);

  ConsoleGotoXY(g, 1, 2);
  ConsoleTextColour(g, White);
  ConsoleWrite(g, std::string(33, ' ') + Cp(178) + Cp(177) + Cp(176) + "  VEK  " + Cp(176) +
                      Cp(177) + Cp(178));
  ConsoleGotoXY(g, 1, 3);
  ConsoleTextColour(g, Yellow);
  ConsoleWrite(g, "                        Ovalund Version 1.0");
  ConsoleGotoXY(g, 1, 4);
  ConsoleWrite(g, "                  A game of many worlds, made by its players");

  ConsoleTextColour(g, Blue);
  WriteCentredRule(g, 7);
  WriteCentredRule(g, 24);
  ConsoleGotoXY(g, 30, 7);
  ConsoleTextColour(g, White);
  ConsoleWrite(g, " Game Configuration ");

  ConsoleGotoXY(g, 1, 25);
  ConsoleWrite(g, " Free to play, share and build on");
  ConsoleGotoXY(g, 60, 25);
  ConsoleWrite(g, "Press ___ to quit ");
  ConsoleGotoXY(g, 66, 25);
  ConsoleSetAttribute(g, 0x70);
  ConsoleWrite(g, "ESC");
}

// The exit screen writes past WriteAt, on the screen the game leaves behind: a monochrome one
// shows its texts without colour too. Black stays black: it only erases.
uint8_t ExitColour(const Game& g, uint8_t colour) {
  return g.video.monochrome && colour != 0 ? MonochromeAttribute(colour) : colour;
}

// Also runs when the player quit at the configuration screen and RunGame was skipped. The
// attribute put back is the one RunGameProgram saved before anything was drawn.
void ShutDown(Game& g) {
  RemoveSound(g);
  StopSound(g);
  RestoreVideo(g);
  SetBorder(g, 0);
  ConsoleSetAttribute(g, g.settings.savedAttribute);
  ConsoleWindow(g, 1, 1, 80, 25);
  ConsoleClear(g);
}

// Returns the exit code: 1 when --play could not load its world.
int RunGame(Game& g) {
  SetVideoMode(g, 80, 1);
  SetWindowArea(g, 5, 3, 50, 18);
  HideCursor(g);
  ConsoleWindow(g, 1, 1, 80, 25);
  ConsoleClear(g);
  g.state.gameSpeed = 4;
  g.settings.debugMode = false;
  g.settings.savedGameName = "SAVED";
  g.settings.boardFileName = "TEMP";
  BuildDissolveOrder(g);
  NewWorld(g);
  if (g.settings.play) return PlayStartWorld(g) ? 0 : 1;
  TitleMenu(g);
  return 0;
}

}  // namespace

// "*TOWN" hides the editor and gives the start world TOWN. Only one star is removed, and a line
// without one leaves editorAllowed as it was.
void ApplyConfigurationLine(Settings& settings, const std::string& line) {
  std::string name = line;
  if (!name.empty() && name[0] == '*') {
    settings.editorAllowed = false;
    name.erase(0, 1);
  }
  settings.startWorld = name.substr(0, kMaxNameLength);
}

void ReadConfiguration(Game& g) {
  std::vector<uint8_t> bytes;
  // Only a failed read leaves the settings alone; a file that is there but empty passes on an
  // empty line and so clears startWorld.
  if (!g.pc.dos.ReadFile(kConfigurationFile, bytes)) return;
  std::string line;
  for (uint8_t b : bytes) {
    if (b == '\r' || b == '\n' || b == 26) break;  // 26 ends a DOS text file
    line += static_cast<char>(b);
  }
  ApplyConfigurationLine(g.settings, line);
}

namespace {

bool IsSwitch(Game& g, const std::string& arg) {
  return common::IsSwitchArgument(arg, !arg.empty() && g.pc.dos.Exists(arg));
}

// A world named with its folder is played in that folder under its bare name, so that its saved
// games and high scores go beside it and a new game finds it there again. A folder that is not
// there leaves the name as it was given (and the world unread).
std::string EnterWorldFolder(Game& g, const std::string& world) {
  const size_t slash = world.find_last_of('/');
  if (slash == std::string::npos || slash + 1 == world.size()) return world;
  const std::string folder = slash == 0 ? "/" : world.substr(0, slash);
  // The help texts of the folder the game was started in are still the ones shown.
  ReadResourceDirectory(g);
  return g.pc.dos.ChangeDirectory(folder) ? world.substr(slash + 1) : world;
}

}  // namespace

void ApplyCommandLine(Game& g, const std::vector<std::string>& args) {
  const std::string* world = nullptr;
  for (const std::string& arg : args) {
    if (IsSwitch(g, arg)) {
      if (Upper(arg) == "/T") g.sound.useTimerClock = true;
    } else {
      world = &arg;  // a later world replaces an earlier one
    }
  }
  if (world == nullptr) return;
  std::string name = EnterWorldFolder(g, *world);
  const bool extension = name.size() > 4 && name[name.size() - 4] == '.';
  g.settings.startSavedGame =
      extension && Upper(name.substr(name.size() - 4)) == kSavedGameExtension;
  if (extension) name.resize(name.size() - 4);
  g.settings.startWorld = name.substr(0, kMaxNameLength);
}

void AnswerOpeningQuestions(Game& g) {
  g.input.joystickEnabled = false;
  g.input.mouseEnabled = false;
  g.video.monochrome = g.video.startMode == video_mode::Monochrome || g.video.presetAnswer == 'M';
}

bool RunConfigurationScreen(Game& g) {
  DrawConfigurationScreen(g);
  // Rows 8 to 23 lie between the rules in rows 7 and 24, so clearing this window for the questions
  // keeps the heading and the footer.
  ConsoleWindow(g, 1, 8, 80, 23);
  ConsoleSetAttribute(g, console_colour::Yellow);
  ConsoleClear(g);
  if (!ChooseController(g)) return false;
  ConsoleTextColour(g, console_colour::LightGreen);
  return ChooseVideoMode(g);
}

int RunGameProgram(Game& g, const std::vector<std::string>& args) {
  InitVideo(g);
  InstallSound(g);
  InitInput(g);
  // The resource directory is read afresh; where the file is looked for stays as it was set.
  const std::string dataDir = g.resources.dataDir;
  g.resources = ResourceFile{};
  g.resources.dataDir =
      dataDir.empty() ? pc::InstalledDataDir("ovvek", g.resources.fileName) : dataDir;
  g.settings.savedAttribute = ConsoleAttribute(g);

  g.settings.quitRequested = false;

  ReadConfiguration(g);
  DetectControllers(g);
  if (g.settings.play)
    AnswerOpeningQuestions(g);
  else
    g.settings.quitRequested = !RunConfigurationScreen(g);
  ApplyCommandLine(g, args);

  int code = 0;
  if (!g.settings.quitRequested) code = RunGame(g);

  ShutDown(g);
  // Whoever asked for play at once is waiting for the program to end: no screen to read first.
  if (!g.settings.play) ExitScreen(g);
  ShowCursor(g);
  return code;
}

void ExitScreen(Game& g) {
  const std::string name = "END" + std::to_string(g.pc.random.Next(4) + 1) + ".MSG";
  bool shown = false;
  const ResourceFile& res = g.resources;
  if (res.available) {
    for (size_t i = 0; i < res.names.size(); ++i) {
      if (res.names[i] != name) continue;
      shown = true;
      int row = 0;
      uint8_t colour = 15;
      for (const std::string& line : ReadResourceEntry(g, static_cast<int16_t>(i + 1))) {
        if (line.empty()) {
          --colour;
        } else {
          for (size_t c = 0; c < line.size(); ++c) {
            g.pc.screen.Put(static_cast<int>(c), row, static_cast<uint8_t>(line[c]),
                            ExitColour(g, colour), 0);
          }
        }
        ++row;
      }
    }
  }
  if (!shown) return;
  const std::string prompt = "Press any key to exit...";
  for (size_t c = 0; c < prompt.size(); ++c) {
    g.pc.screen.Put(28 + static_cast<int>(c), 24, static_cast<uint8_t>(prompt[c]),
                    ExitColour(g, 0x1F), 0);
  }
  // The cursor waits after the prompt, where the key is asked for.
  ConsoleGotoXY(g, 28 + static_cast<int>(prompt.size()) + 1, 25);
  ConsoleTextColour(g, console_colour::LightGrey);
  ConsoleReadKey(g);
  for (size_t c = 0; c < prompt.size(); ++c)
    g.pc.screen.Put(28 + static_cast<int>(c), 24, ' ', 0, 0);
  ConsoleWindow(g, 1, 1, 80, 25);
  ConsoleGotoXY(g, 1, 23);
}

}  // namespace game
