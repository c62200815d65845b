#pragma once
// Where the programs find the data installed with them (the resource file, the editor's help,
// the fade pictures, the bundled worlds), wherever they were installed: share/<package> of the
// prefix the running program belongs to first, so that a program always finds the data of its
// own version, then the share folders of XDG_DATA_DIRS.
#include <string>
#include <vector>

namespace pc {

// The folders that may hold a package's installed data, in the order they are searched:
// <prefix>/share/<package>, where the program's folder exeDir is <prefix>/bin (or
// <prefix>/games, or the build tree's apps), then <dir>/<package> for each absolute dir of
// xdgDataDirs (a ":" list;
// "/usr/local/share:/usr/share" when it is empty). Relative entries are ignored, as they would
// make the data depend on the folder the program was started in. No folder is given twice.
std::vector<std::string> DataDirs(const std::string& package, const std::string& exeDir,
                                  const std::string& xdgDataDirs);
// The same for the running program: its folder from /proc/self/exe, and $XDG_DATA_DIRS.
std::vector<std::string> InstalledDataDirs(const std::string& package);
// The first of dirs holding a file of that name; empty when none does.
std::string FolderHolding(const std::vector<std::string>& dirs, const std::string& file);
// The first installed data folder of the package that holds file; empty when none does.
std::string InstalledDataDir(const std::string& package, const std::string& file);

}  // namespace pc
