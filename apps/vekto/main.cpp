#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/core/commands.h"
#include "editor/core/editor.h"
#include "frontends/launch.h"

namespace {

const char kEditorHelp[] =
    "\n"
    "Starts the world editor on WORLD.OVV (or a new world). Its launcher vekto-launch (which\n"
    "./edit.sh starts) passes the mark \"&\" that lets the editor hand test runs (Alt+T) to\n"
    "the game; without it the editor warns first and goes on when you press Y.\n"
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
    "Files: worlds (*.OVV), boards (*.OVB) and VEKTO.CFG live in the current directory.\n";

// The installed data beside the program: <dir of the executable>/../share/ovvek.
std::string InstalledDataDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return {};
  return (exe.parent_path().parent_path() / "share" / "ovvek").string();
}

}  // namespace

int main(int argc, char** argv) {
  frontends::Options options = frontends::ParseOptions(argc, argv);
  if (options.error.empty() && !options.video.empty())
    options.error = "--video is the game's option; the editor asks no video question";
  const std::string usage = frontends::UsageText("vekto", "[&][WORLD.OVV]") + kEditorHelp;
  if (options.help) {
    std::fputs(usage.c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::puts("vekto 1.0");
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "vekto: %s\n%s", options.error.c_str(), usage.c_str());
    return 2;
  }
  std::string error;
  std::unique_ptr<pc::Machine> machine = frontends::CreateMachine(options, error, "vekto");
  if (!machine) {
    std::fprintf(stderr, "vekto: %s\n", error.c_str());
    return 2;
  }
  std::string commandLine;
  for (const std::string& a : options.args) commandLine += (commandLine.empty() ? "" : " ") + a;
  auto editor = std::make_unique<editor::Editor>(*machine);
  editor->dataDir = InstalledDataDir();
  return editor::StartEditor(*editor, commandLine);
}
