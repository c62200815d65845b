#pragma once
// A real program in a terminal: a tmux pane on a server of its own, in a scratch folder. The pane's
// shell reads the terminal's modes (stty -g) before the program starts and after it ends, so a test
// can compare them. Skipped (Available() false) where tmux is not installed.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class TerminalPane {
 public:
  static bool Available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

  explicit TerminalPane(const std::string& name) {
    static int counter = 0;
    const std::string id = std::to_string(::getpid()) + "_" + std::to_string(counter++);
    socketBase_ = "ovv_" + name + "_" + id;
    socket_ = socketBase_;
    dir = std::filesystem::temp_directory_path() / (name + "_" + id);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~TerminalPane() {
    Tmux("kill-server");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  TerminalPane(const TerminalPane&) = delete;
  TerminalPane& operator=(const TerminalPane&) = delete;

  static std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Polls until ready() holds, for at most thirty seconds (a loaded machine can be slow to start
  // a pane).
  template <class Ready>
  static bool WaitFor(Ready ready) {
    for (int i = 0; i < 3000; ++i) {
      if (ready()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string Tmux(const std::string& args) {
    return Run("env -u TMUX tmux -L " + socket_ + " " + args);
  }
  // A command's output (its errors left out).
  static std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      ::pclose(p);
    }
    return out;
  }
  // What the pane shows now, its lines joined.
  std::string Screen() { return Tmux("capture-pane -p -t t"); }
  // Waits until the pane shows what shows() looks for: a key's effect is seen before the next key
  // is sent, however slow the machine.
  template <class Shows>
  bool WaitForScreen(Shows shows) {
    return WaitFor([&] { return shows(Screen()); });
  }
  bool WaitForText(const std::string& text) {
    return WaitForScreen([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  bool WaitForNoText(const std::string& text) {
    return WaitForScreen([&](const std::string& s) { return s.find(text) == std::string::npos; });
  }
  // Keys (tmux's names) and what the screen shows once the program has taken them, or with
  // shown false no longer shows.
  struct Step {
    std::string keys, text;
    bool shown = true;
  };
  // Sends each step's keys once the screen shows what the step before did (a program that acts
  // on the last of the keys that come together then meets them one at a time, however slow the
  // machine). Empty when every step showed, otherwise the step that did not and the screen.
  std::string Steps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      Tmux("send-keys -t t " + step.keys);
      const bool seen = step.shown ? WaitForText(step.text) : WaitForNoText(step.text);
      if (!seen)
        return "after " + step.keys + ", " + (step.shown ? "not shown: " : "still shown: ") +
               step.text + "\n" + Screen();
    }
    return {};
  }
  std::string Pane(const std::string& format) {
    return Trimmed(Tmux("display-message -p -t t '" + format + "'"));
  }

  // Starts the command line (run in the folder) in a new 100x30 pane, between two readings of the
  // terminal's modes, and waits until it shows a full screen and has taken the terminal over
  // (Ctrl+\ is no longer the terminal's quit character). False if it never did. Every start has a
  // server of its own: a server just told to end may still be going away, and a new session on
  // its socket would meet it.
  bool Start(const std::string& commandLine) {
    Tmux("kill-server");
    socket_ = socketBase_ + "_" + std::to_string(starts_++);
    for (const char* f : {"rc.txt", "before.txt", "after.txt", "shell.pid"})
      std::filesystem::remove(dir / f);
    std::ofstream(dir / "run.sh") << "cd '" << dir.string() << "'\n"
                                  << "ulimit -c 0\n"
                                     // The shell outlives a key that ends the program (the caught
                                     // signals are not passed on as ignored).
                                     "trap true INT QUIT\n"
                                     "stty -g > before.txt\n"
                                     "echo $$ > shell.pid\n"
                                  << commandLine << "\n"
                                  << "echo $? > rc.txt\n"
                                     "stty -g > after.txt\n"
                                     "echo "
                                  << kEndMark << "\n"
                                  << "sleep 60\n";
    Tmux("-f /dev/null new-session -d -s t -x 100 -y 30 'sh " + (dir / "run.sh").string() + "'");
    if (!WaitFor([&] { return Pane("#{alternate_on}") == "1" && Pane("#{pane_pid}") != ""; }))
      return false;
    if (!WaitFor([&] { return std::filesystem::exists(dir / "shell.pid") && ProgramPid() > 0; }))
      return false;
    const std::string tty = Pane("#{pane_tty}");
    return WaitFor(
        [&] { return Run("stty -a -F " + tty).find("quit = <undef>") != std::string::npos; });
  }
  // The program the pane's shell runs.
  pid_t ProgramPid() {
    const std::string shell = Trimmed(Slurp(dir / "shell.pid"));
    if (shell.empty()) return 0;
    std::istringstream children(Slurp("/proc/" + shell + "/task/" + shell + "/children"));
    long pid = 0;
    children >> pid;
    return static_cast<pid_t>(pid);
  }
  static bool Alive(pid_t pid) {
    const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z';
  }
  // The program has ended and the pane shows all it wrote: the shell's mark after it is on the
  // screen, so what the pane says of its modes (full screen, cursor) is final.
  bool Ended() {
    return std::filesystem::exists(dir / "after.txt") && !Slurp(dir / "after.txt").empty() &&
           Tmux("capture-pane -p -t t").find(kEndMark) != std::string::npos;
  }
  bool ProgramEnded() { return std::filesystem::exists(dir / "rc.txt"); }
  std::string ExitCode() { return Trimmed(Slurp(dir / "rc.txt")); }
  std::string ModesBefore() { return Slurp(dir / "before.txt"); }
  std::string ModesAfter() { return Slurp(dir / "after.txt"); }

  std::filesystem::path dir;

 private:
  static std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
  }
  static constexpr const char* kEndMark = "pane-shell-carries-on";
  std::string socketBase_, socket_;
  int starts_ = 0;
};

}  // namespace test_support
