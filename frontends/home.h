#pragma once
// --home: the game and the editor started from the desktop's menu or by opening a file work in
// the player's folder, as ./play.sh and ./edit.sh have them do, or in the opened file's folder.
#include <string>
#include <vector>

#include "frontends/launch.h"

namespace frontends {

// The player's folder: $OVVEK_HOME, else $XDG_DATA_HOME/ovvek (when absolute), else
// $HOME/.local/share/ovvek; empty when none of them is set.
std::string PlayerFolder(const std::string& ovvekHome, const std::string& xdgDataHome,
                         const std::string& home);

// Where a program started with --home works, and the arguments it is then given.
struct HomePlan {
  std::string folder;
  bool playerFolder = false;      // the player's folder: the bundled files are copied in
  std::vector<std::string> args;  // the options' args, a world named by its path now by its name
  std::string script, font;       // the options' files, as absolute paths
  std::string error;
};

// A world named by the path of a file that is there (an opened file) is used in that file's
// folder under its own name; otherwise the player's folder is used, and defaultWorld (when not
// empty) is named when no world is. An argument starting with "/" that is no file and holds no
// second "/" is a switch.
HomePlan PlanHome(const Options& options, const std::string& playerFolder,
                  const std::string& defaultWorld);
// The plan for this process: the player's folder from the environment.
HomePlan PlanHome(const Options& options, const std::string& defaultWorld);

// Copies every file of the data folders that matches pattern ("*.OVV") and that the folder
// lacks (under any case) into it, each written whole before it takes its name; one that is there
// is never touched. The first data folder holding a name gives it. Returns the names copied;
// what could not be, in failures.
std::vector<std::string> CopyBundledFiles(const std::string& folder,
                                          const std::vector<std::string>& dataDirs,
                                          const std::string& pattern,
                                          std::vector<std::string>& failures);

// Makes the plan's folder (with the bundled worlds and the editor's sample object library, for
// the player's folder) the current directory and puts the plan's arguments and files in
// options. False with a message in error when there is no such folder; a bundled file that
// could not be copied is told in notes.
bool EnterHome(const HomePlan& plan, Options& options, std::string& error,
               std::vector<std::string>& notes);

// Both for this process, their messages on standard error after the program's name; false when
// the program cannot go on.
bool StartInHome(const std::string& program, Options& options, const std::string& defaultWorld);

}  // namespace frontends
