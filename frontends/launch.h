#pragma once
// The options both programs share, and building the machine for the chosen display.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pc/machine.h"

namespace frontends {

struct Options {
  std::string display;  // "sdl", "terminal", "none"; empty picks sdl when a display is there
  std::string script;   // --script FILE (headless)
  bool haveSeed = false;
  uint32_t seed = 0;
  std::string font;   // --font FILE
  std::string video;  // --video=color|mono: the game's video question answered (empty: asked)
  bool home = false;  // --home: work in the player's folder or the opened file's (home.h)
  bool play = false;  // --play: the game goes straight into play of its world (the game only)
  bool help = false;
  bool version = false;
  std::vector<std::string> args;  // what is left for the program itself
  std::string error;              // set when the options cannot be used
};

// "--" ends the options: what follows is the program's own, a name beginning with "-" included.
Options ParseOptions(int argc, char** argv);
// The usage lines and the shared options; programOptions adds lines of the program's own.
std::string UsageText(const std::string& program, const std::string& programArgs,
                      const std::string& programOptions = "");
// Reads a font for --font: a 3584-byte table, or a font program whose table ends one byte
// before the end of the file. False with a message on failure.
bool LoadFont(const std::string& path, std::vector<uint8_t>& table, std::string& error);
// The machine for the options' display (with the font and seed applied), or null with a
// message in error. A window is titled after the program.
std::unique_ptr<pc::Machine> CreateMachine(const Options& options, std::string& error,
                                           const std::string& program = "ovvek");

}  // namespace frontends
