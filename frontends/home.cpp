/*
 * Decides where a program started with --home works and with which arguments, then moves the
 * process there. PlanHome only looks and computes, while EnterHome makes the folder, changes the
 * current directory, copies the bundled files and rewrites the options. The plan has to come
 * first, because relative paths in the options still refer to the directory the user started in.
 * StartInHome runs the two in that order and prints what they report.
 */
#include "frontends/home.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/file_names.h"
#include "pc/dos.h"
#include "pc/installed_data.h"

namespace frontends {

namespace {

namespace fs = std::filesystem;

constexpr const char* kWorlds = "*.OVV";
// The editor's sample object libraries, for F5 in the player's folder.
constexpr const char* kLibraries = "*.OVL";

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// An error such as a missing path or a folder that may not be read counts as "no file", so a
// mistyped name is passed on as an ordinary argument.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// A name read as a program argument just as it is: one that would pass for an option, a switch
// or the editor's mark is given as a path in the current folder instead.
std::string AsArgument(const std::string& name) {
  const char first = name.empty() ? '\0' : name[0];
  return first == '-' || first == '/' || first == '&' ? "./" + name : name;
}

}  // namespace

std::string PlayerFolder(const std::string& ovvekHome, const std::string& xdgDataHome,
                         const std::string& home) {
  // This variable may be relative and is then taken from the current directory. A relative
  // XDG_DATA_HOME is passed over instead, and HOME is tried next.
  if (!ovvekHome.empty()) return Absolute(ovvekHome);
  if (!xdgDataHome.empty() && xdgDataHome[0] == '/')
    return (fs::path(xdgDataHome) / "ovvek").lexically_normal().string();
  if (!home.empty()) return (fs::path(home) / ".local/share/ovvek").lexically_normal().string();
  return {};
}

HomePlan PlanHome(const Options& options, const std::string& playerFolder,
                  const std::string& defaultWorld) {
  HomePlan plan;
  // Made absolute now, since EnterHome changes the current directory before these files are read.
  plan.script = Absolute(options.script);
  plan.font = Absolute(options.font);
  bool namedWorld = false;
  for (const std::string& arg : options.args) {
    if (IsFile(arg)) {
      // "/tmp/w/A.OVV" gives the folder "/tmp/w" and the argument "A.OVV", which is found there
      // once that folder is current.
      const fs::path path = Absolute(arg);
      plan.folder = path.parent_path().string();
      plan.args.push_back(AsArgument(path.filename().string()));
      namedWorld = true;
      continue;
    }
    // Anything that is not a switch counts as naming a world, even when no such file exists, so
    // the default world is not added beside it.
    namedWorld |= !common::IsSwitchArgument(arg, false);
    plan.args.push_back(arg);
  }
  // An opened file has settled the folder. playerFolder stays false, so EnterHome neither creates
  // the folder nor copies anything into it.
  if (!plan.folder.empty()) return plan;
  plan.folder = playerFolder;
  plan.playerFolder = true;
  if (plan.folder.empty()) plan.error = "no folder to play in: set HOME or OVVEK_HOME";
  if (!namedWorld && !defaultWorld.empty()) plan.args.push_back(defaultWorld);
  return plan;
}

HomePlan PlanHome(const Options& options, const std::string& defaultWorld) {
  return PlanHome(options, PlayerFolder(Env("OVVEK_HOME"), Env("XDG_DATA_HOME"), Env("HOME")),
                  defaultWorld);
}

std::vector<std::string> CopyBundledFiles(const std::string& folder,
                                          const std::vector<std::string>& dataDirs,
                                          const std::string& pattern,
                                          std::vector<std::string>& failures) {
  std::vector<std::string> copied;
  pc::Dos home;
  home.root = folder;
  for (const std::string& dir : dataDirs) {
    pc::Dos data;
    data.root = dir;
    for (const std::string& name : data.List(pattern)) {
      // This test protects the player's own files and also makes the first data folder win: a name
      // copied from it is found here when a later folder offers it again.
      if (home.Exists(name)) continue;
      std::vector<uint8_t> bytes;
      if (data.ReadFile(name, bytes) && home.ReplaceFile(name, bytes)) {
        copied.push_back(name);
      } else {
        failures.push_back(name);
      }
    }
  }
  // A later data folder may have given what an earlier one could not.
  std::erase_if(failures, [&home](const std::string& name) { return home.Exists(name); });
  return copied;
}

bool EnterHome(const HomePlan& plan, Options& options, std::string& error,
               std::vector<std::string>& notes) {
  // Nothing has been touched yet when a plan without a folder is refused.
  if (!plan.error.empty()) {
    error = plan.error;
    return false;
  }
  std::error_code ec;
  if (plan.playerFolder) fs::create_directories(plan.folder, ec);
  // Skipped when the folder could not be created, so that ec still holds the first failure for the
  // message below.
  if (!ec) fs::current_path(plan.folder, ec);
  if (ec) {
    error = "cannot work in " + plan.folder + ": " + ec.message();
    return false;
  }
  if (plan.playerFolder) {
    // Both copies add to this one list, which becomes the notes.
    std::vector<std::string> failures;
    CopyBundledFiles(plan.folder, pc::InstalledDataDirs("ovvek"), kWorlds, failures);
    CopyBundledFiles(plan.folder, pc::InstalledDataDirs("vekto"), kLibraries, failures);
    // A file that could not be copied is missed, not fatal: the others can still be used.
    for (const std::string& name : failures)
      notes.push_back("cannot copy the bundled file " + name + " into " + plan.folder);
  }
  // Set only after every fatal step has passed, so the options are unchanged when this function
  // returns false.
  options.args = plan.args;
  options.script = plan.script;
  options.font = plan.font;
  return true;
}

bool StartInHome(const std::string& program, Options& options, const std::string& defaultWorld) {
  std::string error;
  std::vector<std::string> notes;
  const bool ok = EnterHome(PlanHome(options, defaultWorld), options, error, notes);
  for (const std::string& note : notes)
    std::fprintf(stderr, "%s: %s\n", program.c_str(), note.c_str());
  if (!ok) std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
  return ok;
}

}  // namespace frontends
