#pragma once
// Start-up, the configuration file and dialog, the information screen and the
// way out.
#include <string>

#include "editor/state/editor.h"

namespace editor {

// The program: the launcher mark and the world named on the command line, the
// configuration, the world, then the main loop until the exit sequence. Returns
// the program's exit code.
int StartEditor(Editor &e, const std::string &commandLine);
// VEKTO.CFG of the current directory into the configuration (a file of any
// length but 16 bytes is replaced by the defaults), and back.
void ReadConfig(Editor &e);
void WriteConfig(Editor &e);
// O: the configuration dialog; the file is written when it closes.
void ConfigDialog(Editor &e);
// I: the information screen until a key is pressed.
void InfoScreen(Editor &e);
// The board records forgotten and the screen cleared; unsaved work is not asked
// for.
void ExitEditor(Editor &e);

}  // namespace editor
