/*
 * Turns the command line into Options, and Options into a machine with its frontend, font and
 * random seed. ParseOptions stops at the first mistake and leaves its message in Options::error;
 * the later steps return null or false with a message instead. CreateMachine does the rest in a
 * fixed order: font, frontend, machine, seed. The build macros decide which displays
 * CreateFrontend can offer, but the headless one is in every build.
 */
#include "frontends/launch.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frontends/none/none_frontend.h"
#include "frontends/none/script.h"
#include "pc/dos.h"
#include "pc/exit_cleanup.h"
#ifdef OVV_HAVE_FRONTENDS
#include "frontends/sdl/sdl_frontend.h"
#include "frontends/terminal/terminal_frontend.h"
#endif
#ifdef OVV_HAVE_WEB
#include "frontends/web/web_frontend.h"
#endif

namespace frontends {

namespace {

// Only digits pass, so signs and blanks are refused. Ten digits at most keep n far below the
// 64-bit limit, and the last test then refuses what does not fit in 32 bits: 4294967295 passes,
// 4294967296 does not. out is written only on success.
bool ParseSeed(const std::string& v, uint32_t& out) {
  if (v.empty() || v.size() > 10) return false;
  uint64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  if (n > 0xFFFFFFFFull) return false;
  out = static_cast<uint32_t>(n);
  return true;
}

// A file named on the command line, read as the programs read theirs: only a plain file, and
// none far larger than any they use (a folder, a pipe or a device is no script and no font).
bool ReadNamedFile(const std::string& path, std::vector<uint8_t>& out) {
  pc::Dos dos;
  return dos.ReadFile(path, out);
}

// The bytes are taken as they are; carriage returns are left for the script parser to drop.
bool ReadText(const std::string& path, std::string& out) {
  std::vector<uint8_t> bytes;
  if (!ReadNamedFile(path, bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

// A variable that is set but empty counts as no display. Only the build with the SDL and terminal
// frontends calls this.
[[maybe_unused]] bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The headless display is handled first, the same way in every build. After it, a script is an
// error for any other choice, an empty display included, so --script alone does not imply
// --display=none.
std::unique_ptr<pc::Frontend> CreateFrontend(const Options& o,
                                             [[maybe_unused]] const std::string& program,
                                             std::string& error) {
  if (o.display == "none") {
    if (o.script.empty()) {
      error = "--display=none needs --script FILE";
      return nullptr;
    }
    std::string text;
    if (!ReadText(o.script, text)) {
      error = "cannot read the script " + o.script;
      return nullptr;
    }
    Script script = ParseScript(text);
    if (!script.ok()) {
      error = o.script + ", " + script.error;
      return nullptr;
    }
    // Reached only with a script that parsed; a bad one returns with the signal handlers as they
    // were.
    pc::InstallExitHandlers(pc::StopSignals::EndAtOnce);
    return CreateNoneFrontend(std::move(script));
  }
  if (!o.script.empty()) {
    error = "--script needs --display=none";
    return nullptr;
  }
  // Before the frontend starts: the libraries it starts leave handlers already there alone.
  pc::InstallExitHandlers(pc::StopSignals::AskToQuit);
#ifdef OVV_HAVE_WEB
  if (o.display.empty() || o.display == "web") return CreateWebFrontend(error);
  error = "this build has only --display=web and --display=none";
  return nullptr;
#elif defined(OVV_HAVE_FRONTENDS)
  // An explicit choice has no fallback: if the window cannot be opened, the error goes back to the
  // caller.
  if (o.display == "sdl") return CreateSdlFrontend(error, program);
  // Ctrl+C and Ctrl+Z are the world editor's replace-all and undo; the game ends and is
  // suspended by them as any terminal program is.
  const bool controlKeysAreKeys = program == "vekto";
  if (o.display == "terminal") return CreateTerminalFrontend(error, controlKeysAreKeys);
  // With no choice made, a window is tried only if a display variable is set, and the terminal is
  // used when that fails. sdlError is kept apart so that the terminal's own message cannot
  // overwrite the reason the window failed.
  if (o.display.empty()) {
    std::string sdlError;
    if (DisplayAvailable()) {
      if (auto fe = CreateSdlFrontend(sdlError, program)) return fe;
    }
    auto fe = CreateTerminalFrontend(error, controlKeysAreKeys);
    // Neither could be had: why the window could not be opened is said first.
    if (!fe && !sdlError.empty()) error = sdlError + "; and " + error;
    return fe;
  }
#else
  // Displays that other builds have get their own message here; any other name falls through to
  // the unknown display error.
  if (o.display.empty() || o.display == "sdl" || o.display == "terminal") {
    error = "this build has only --display=none";
    return nullptr;
  }
#endif
  error = "unknown display \"" + o.display + "\" (use sdl, terminal or none)";
  return nullptr;
}

}  // namespace

Options ParseOptions(int argc, char** argv) {
  Options o;
  bool optionsEnded = false;
  // The loop ends at the first error, so a later argument cannot replace its message.
  for (int i = 1; i < argc && o.error.empty(); ++i) {
    const std::string a = argv[i];
    if (optionsEnded) {
      o.args.push_back(a);
      continue;
    }
    // Matches both "--seed=5" and "--seed 5"; the second form moves i past the value, whatever
    // that word looks like. A flag with nothing after it also returns true, with o.error set, so
    // the chain below does not go on to call it unknown. "--seeds" matches neither form.
    auto value = [&](const std::string& flag, std::string& out) {
      if (a.rfind(flag + "=", 0) == 0) {
        out = a.substr(flag.size() + 1);
        return true;
      }
      if (a != flag) return false;
      if (i + 1 < argc) {
        out = argv[++i];
      } else {
        o.error = flag + " needs a value";
      }
      return true;
    };
    std::string v;
    if (a == "--") {
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--play") {
      o.play = true;
    } else if (a == "--home") {
      o.home = true;
    } else if (value("--display", o.display) || value("--script", o.script) ||
               value("--font", o.font)) {
    } else if (value("--video", o.video)) {
      // The test for an earlier error keeps "needs a value" from being replaced by this message.
      if (o.error.empty() && o.video != "color" && o.video != "mono")
        o.error = "--video needs color or mono";
    } else if (value("--seed", v)) {
      // v is still empty when the value is missing, and parsing it would replace the message
      // already set.
      if (!o.error.empty()) break;
      o.haveSeed = ParseSeed(v, o.seed);
      if (!o.haveSeed) o.error = "--seed needs a number from 0 to 4294967295";
    } else if (a.rfind("--", 0) == 0) {
      // Only words with two dashes are refused. Apart from -h, a word with a single dash goes to
      // the program in args.
      o.error = "unknown option " + a;
    } else {
      o.args.push_back(a);
    }
  }
  // Checked after the loop because --script may come before or after --display. Asking for help or
  // the version is let through, as neither needs a script.
  if (o.error.empty() && o.display == "none" && o.script.empty() && !o.help && !o.version)
    o.error = "--display=none needs --script FILE";
  return o;
}

std::string UsageText(const std::string& program, const std::string& programArgs,
                      const std::string& programOptions) {
  // programOptions is placed as it is between the shared options and the "--" line, so each of its
  // lines must bring its own newline.
  return "usage: " + program +
         " [--display=sdl|terminal|none] [--script FILE] [--seed N] [--font FILE] [--home] " +
         programArgs + "\n       " + program +
         " --help | --version\n"
         "\n"
         "  --display=sdl       a window (the default when a graphical display is available)\n"
         "  --display=terminal  this terminal (80x25 or larger)\n"
         "  --display=none      no display: keys and screen dumps come from --script\n"
         "  --script FILE       the headless script (see the README)\n"
         "  --seed N            start the random numbers from N (otherwise from the clock)\n"
         "  --font FILE         show the screen in this font (a font program or a 3584-byte "
         "table)\n"
         "  --home              work in the player's folder (~/.local/share/ovvek or "
         "$OVVEK_HOME),\n"
         "                      or in the folder of the file named, as the desktop's menu does\n" +
         programOptions +
         "  --                  ends the options (a name beginning with \"-\" may follow)\n";
}

bool LoadFont(const std::string& path, std::vector<uint8_t>& table, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadNamedFile(path, bytes)) {
    error = "cannot read the font " + path;
    return false;
  }
  // An empty table means the file is not a font of either accepted size. The caller's table is
  // replaced even then.
  table = pc::Font::TableOfFile(bytes);
  if (!table.empty()) return true;
  error = path + " is not a font: it must be a font program of " +
          std::to_string(pc::Font::kProgramBytes) + " bytes or a table of " +
          std::to_string(pc::Font::kBytes) + " bytes";
  return false;
}

std::unique_ptr<pc::Machine> CreateMachine(const Options& options, std::string& error,
                                           const std::string& program) {
  std::vector<uint8_t> font;
  // The font comes before the frontend, so an unusable font is reported before any window opens or
  // the terminal is taken over.
  if (!options.font.empty() && !LoadFont(options.font, font, error)) return nullptr;
  std::unique_ptr<pc::Frontend> frontend = CreateFrontend(options, program, error);
  if (!frontend) return nullptr;
  auto machine = std::make_unique<pc::Machine>(std::move(frontend));
  // Without --font the vector is empty and the machine keeps the font it was built with.
  if (!font.empty()) machine->font.Set(font.data());
  if (options.haveSeed) {
    machine->random.Seed(options.seed);
  } else {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    // The low 32 bits of the clock in microseconds, with the process id mixed into the upper half,
    // so that two programs started at the same instant normally get different seeds.
    machine->random.Seed(static_cast<uint32_t>(micros) ^ (static_cast<uint32_t>(::getpid()) << 16));
  }
  return machine;
}

}  // namespace frontends
