/*
 * Starts the world editor along one of two paths. Without --home the process makes its own
 * machine, builds an Editor on it and gives StartEditor the arguments joined into one line. With
 * --home it makes neither: the parsed options are written out again as arguments and the launcher
 * takes the place of this process. The game's --video and --play are refused before either path is
 * taken, but help and version are answered ahead of any refusal.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "common/version.h"
#include "editor/core/startup.h"
#include "editor/state/editor.h"
#include "frontends/home.h"
#include "frontends/launch.h"
#include "pc/installed_data.h"

namespace {

const char kEditorHelp[] =
    "\n"
    "Starts the world editor on WORLD.OVV (or a new world). Its launcher vekto-launch (which\n"
    "./edit.sh starts) passes the mark \"&\" that lets the editor hand test runs (Alt+T) to\n"
    "the game; without it the editor warns first and goes on when you press Y. A test run\n"
    "plays the board being edited at once; quitting play comes back to the editor as it was,\n"
    "Ctrl+Z undoing the edits made before the test. Test-run files (~$TEST$~.*) found beside\n"
    "a world are offered with a question, never taken up unasked.\n"
    "\n"
    "Keys: arrows move (Shift+arrow draws), Space plots, Tab draw mode, G grab, 1-9 buffer\n"
    "slots, p/P patterns, C colour, D default colours, F1 items, F2 creatures, F3 terrains,\n"
    "F4 text, F5 object library, Enter edit the tile, X fill, Ctrl+C replace all, F fade tool,\n"
    "B boards, A board info, W world info, T transfer, L load, S save, N new, Z clear board,\n"
    "O options, M clean colours, F9/F10 mark fake walls/stats, H help, I info, Alt+C font\n"
    "editor, Alt+T test run, Q or Esc quit (unsaved changes are not kept).\n"
    "Ctrl+Z undo, Ctrl+Y redo; the mouse moves the cursor, draws (left), grabs (right) and\n"
    "steps the pattern (wheel). Unsaved work is kept in ~/.local/share/vekto/recovery until\n"
    "it is saved, and offered back after a crash.\n"
    "Files: worlds (*.OVV), boards (*.OVB) and VEKTO.CFG live in the current directory.\n"
    "With --home the editor is started through its launcher, in the player's folder or in the\n"
    "folder of the world named.\n";

// --home: the editor works in the player's folder (or the named world's) through the launcher
// installed beside it, which gives it the mark and carries out its test runs. Returns only when
// the launcher cannot be started.
int RunThroughLauncher(frontends::Options& options) {
  if (!frontends::StartInHome("vekto", options, "")) return 2;
  std::error_code ec;
  // On Linux this link names the running binary wherever it was started from, so an editor at
  // /opt/x/vekto finds /opt/x/vekto-launch.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string launcher = (exe.parent_path() / "vekto-launch").string();
  // By convention the first argument is the program's own path; the launcher's options start after
  // it.
  std::vector<std::string> args = {launcher};
  // Only options that were given are passed on; the others stay for the launcher to settle.
  if (!options.display.empty()) args.push_back("--display=" + options.display);
  // The flag decides, not the number, so a seed of 0 is passed on too.
  if (options.haveSeed) args.insert(args.end(), {"--seed", std::to_string(options.seed)});
  if (!options.script.empty()) args.insert(args.end(), {"--script", options.script});
  if (!options.font.empty()) args.insert(args.end(), {"--font", options.font});
  // Whatever the world is called, the launcher takes it as the world.
  args.push_back("--");
  args.insert(args.end(), options.args.begin(), options.args.end());
  // execv wants a null-terminated array of writable pointers. These point into the strings of
  // args, so they are collected after its last insertion: a growing vector moves its strings and
  // would leave them dangling.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(launcher.c_str(), argv.data());
  std::fprintf(stderr, "vekto: cannot start the launcher %s: %s\n", launcher.c_str(),
               std::strerror(errno));
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  frontends::Options options = frontends::ParseOptions(argc, argv);
  // Set only while there is no earlier error, as for --play below, so the first mistake is the one
  // reported: --video=mono with --play complains of --video alone.
  if (options.error.empty() && !options.video.empty())
    options.error = "--video is the game's option; the editor asks no video question";
  const std::string usage = frontends::UsageText("vekto", "[&][WORLD.OVV]") + kEditorHelp;
  if (options.help) {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("vekto %s\n", common::kVersion);
    return 0;
  }
  if (options.error.empty() && options.play)
    options.error = "--play is an option of the game (ovvek), not of the editor";
  if (!options.error.empty()) {
    std::fprintf(stderr, "vekto: %s\n%s", options.error.c_str(), usage.c_str());
    return 2;
  }
  // Taken before a machine is made, so this process has opened no frontend when the launcher
  // replaces it.
  if (options.home) return RunThroughLauncher(options);
  std::string error;
  std::unique_ptr<pc::Machine> machine = frontends::CreateMachine(options, error, "vekto");
  if (!machine) {
    std::fprintf(stderr, "vekto: %s\n", error.c_str());
    return 2;
  }
  // The editor takes one line, not a list: the arguments MY and WORLD.OVV become "MY WORLD.OVV",
  // with no space in front of the first. No arguments give an empty line.
  std::string commandLine;
  for (const std::string& a : options.args) commandLine += (commandLine.empty() ? "" : " ") + a;
  auto editor = std::make_unique<editor::Editor>(*machine);
  // The fade pictures are installed with the game's data.
  editor->session.dataDir = pc::InstalledDataDir("ovvek", "FADES.DAT");
  return editor::StartEditor(*editor, commandLine);
}
