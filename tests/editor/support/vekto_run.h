#pragma once
// The real programs, headless, in a scratch folder: run with a script, then read the screen
// dumps and files they left.
#include <string>
#include <vector>

namespace editor_test {

struct ProgramRun {
  explicit ProgramRun(const std::string &name);
  ~ProgramRun();
  ProgramRun(const ProgramRun &) = delete;
  ProgramRun &operator=(const ProgramRun &) = delete;

  std::string Path(const std::string &file) const { return dir + "/" + file; }
  bool Exists(const std::string &file) const;
  std::vector<uint8_t> Read(const std::string &file) const;
  void Write(const std::string &file, const std::vector<uint8_t> &bytes) const;
  void WriteText(const std::string &file, const std::string &text) const;

  // Runs the editor (or the game) in the folder with the script; returns its exit code.
  int Editor(const std::string &script, const std::string &commandLine);
  int Game(const std::string &script, const std::string &commandLine);
  // The program's output (stdout and stderr) of the last run.
  std::string output;

  // Row 1..25 of a screen dump as UTF-8 text, and the attribute at (row, column).
  std::string DumpRow(const std::string &dump, int row) const;
  int DumpAttr(const std::string &dump, int row, int col) const;
  // The row shows the text somewhere.
  bool DumpRowHas(const std::string &dump, int row, const std::string &text) const;

  std::string dir;

 private:
  int Run(const std::string &exe, const std::string &script, const std::string &commandLine);
};

}  // namespace editor_test
