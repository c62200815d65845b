/*
 * Each run starts a built program through the shell inside the object's own temporary folder, then
 * leaves its results there to be read. Tests put input files in the folder first, call the editor
 * or the game, and afterwards look at the exit code, the captured output and the dumps. The folder
 * outlives single runs, so a later run sees the files of an earlier one, and it goes away with the
 * object.
 */
#include "tests/editor/support/vekto_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace editor_test {

namespace {

std::string Slurp(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

}  // namespace

ProgramRun::ProgramRun(const std::string &name) {
  static int counter = 0;
  // The process id keeps test processes running side by side apart, the counter keeps objects
  // within one process apart. A folder left by an earlier process with the same id is emptied
  // before use.
  dir = (std::filesystem::temp_directory_path() /
         ("vekto-run-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
            .string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
}

ProgramRun::~ProgramRun() {
  // With an error code remove_all reports a failed cleanup there instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

bool ProgramRun::Exists(const std::string &file) const {
  return std::filesystem::exists(Path(file));
}

std::vector<uint8_t> ProgramRun::Read(const std::string &file) const {
  std::ifstream in(Path(file), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ProgramRun::Write(const std::string &file, const std::vector<uint8_t> &bytes) const {
  std::ofstream out(Path(file), std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void ProgramRun::WriteText(const std::string &file, const std::string &text) const {
  std::ofstream(Path(file), std::ios::binary) << text;
}

int ProgramRun::Editor(const std::string &script, const std::string &commandLine) {
  return Run(OVV_EDITOR_EXE, script, commandLine);
}

int ProgramRun::Game(const std::string &script, const std::string &commandLine) {
  // An empty resource file: the game opens on its title board with no window over it.
  if (!Exists("OVV.DAT")) WriteText("OVV.DAT", "");
  return Run(OVV_GAME_EXE, script, commandLine);
}

int ProgramRun::Run(const std::string &exe, const std::string &script,
                    const std::string &commandLine) {
  WriteText("script.txt", script);
  // The cd comes first, so script.txt, the output file and relative names in commandLine all
  // resolve in the scratch folder. commandLine is unquoted on purpose: the shell splits it into
  // arguments.
  const std::string command = "cd '" + dir + "' && '" + exe +
                              "' --display=none --seed 1 --script script.txt " + commandLine +
                              " >run-output.txt 2>&1";
  const int status = std::system(command.c_str());
  output = Slurp(Path("run-output.txt"));
  std::filesystem::remove(Path("run-output.txt"));
  std::filesystem::remove(Path("script.txt"));
  // -1 means there was no normal exit status, for instance when the shell could not be started.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ProgramRun::DumpRow(const std::string &dump, int row) const {
  const std::vector<std::string> lines = Lines(Slurp(Path(dump)));
  return row >= 1 && static_cast<size_t>(row) <= lines.size() ? lines[static_cast<size_t>(row - 1)]
                                                              : std::string();
}

bool ProgramRun::DumpRowHas(const std::string &dump, int row, const std::string &text) const {
  return DumpRow(dump, row).find(text) != std::string::npos;
}

int ProgramRun::DumpAttr(const std::string &dump, int row, int col) const {
  const std::vector<std::string> lines = Lines(Slurp(Path(dump)));
  // Attributes follow the 25 text rows and one line between, so row 1 is at index 26. Each column
  // takes two hex digits: column 3 is read from offset 4. A missing dump or a short line gives -1.
  const size_t at = 25 + 1 + static_cast<size_t>(row - 1);
  if (at >= lines.size() || col < 1 || static_cast<size_t>(col * 2) > lines[at].size()) return -1;
  return std::stoi(lines[at].substr(static_cast<size_t>(col - 1) * 2, 2), nullptr, 16);
}

}  // namespace editor_test
