/*
 * Builds an ordered list of candidate folders, the program's own prefix before the XDG ones, and
 * returns the first that holds the wanted file. Nothing is cached: each call reads the link and
 * the environment again.
 */
#include "pc/installed_data.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pc {

namespace {

constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void AddOnce(std::vector<std::string>& dirs, const std::filesystem::path& dir) {
  // Compared as normalized text, so "/usr//share/x" and "/usr/share/x" count as one; links are not
  // resolved.
  const std::string d = dir.lexically_normal().string();
  if (std::find(dirs.begin(), dirs.end(), d) == dirs.end()) dirs.push_back(d);
}

}  // namespace

std::vector<std::string> DataDirs(const std::string& package, const std::string& exeDir,
                                  const std::string& xdgDataDirs) {
  std::vector<std::string> dirs;
  // "/usr/bin" gives "/usr/share/<package>"; an empty exeDir, as when the link can't be read, adds
  // nothing.
  if (!exeDir.empty() && exeDir[0] == '/')
    AddOnce(dirs, std::filesystem::path(exeDir).parent_path() / "share" / package);
  const std::string list = xdgDataDirs.empty() ? kDefaultDataDirs : xdgDataDirs;
  size_t start = 0;
  while (start <= list.size()) {
    // With no ":" left, find gives npos and min cuts it to the list's length; start then becomes
    // size + 1, which ends the loop.
    const size_t end = std::min(list.find(':', start), list.size());
    const std::string entry = list.substr(start, end - start);
    if (!entry.empty() && entry[0] == '/') AddOnce(dirs, std::filesystem::path(entry) / package);
    start = end + 1;
  }
  return dirs;
}

std::vector<std::string> InstalledDataDirs(const std::string& package) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return DataDirs(package, ec ? std::string() : exe.parent_path().string(), Env("XDG_DATA_DIRS"));
}

std::string FolderHolding(const std::vector<std::string>& dirs, const std::string& file) {
  for (const std::string& dir : dirs) {
    std::error_code ec;
    // With ec given, a folder that can't be examined is passed over instead of throwing.
    if (std::filesystem::is_regular_file(std::filesystem::path(dir) / file, ec)) return dir;
  }
  return {};
}

std::string InstalledDataDir(const std::string& package, const std::string& file) {
  return FolderHolding(InstalledDataDirs(package), file);
}

}  // namespace pc
