// Start-up, the configuration file and its dialog, the information screen and
// the orderly exit.
#include "editor/core/startup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/file_names.h"
#include "editor/core/board_view.h"
#include "editor/core/main_loop.h"
#include "editor/core/recovery.h"
#include "editor/core/test_run.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/messages.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/font/font_file.h"

namespace editor {

namespace {

const char kConfigFile[] = "VEKTO.CFG";
constexpr long kConfigBytes = 16;
constexpr size_t kBoardNameBytes = 12;

std::string Trim(const std::string &s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The editor was started without its launcher: three lines of warning; only Y
// goes on.
bool LauncherWarning(Editor &e) {
  pc::TextScreen &s = e.machine.screen;
  s.Clear(0x07, kWorkPage);
  DrawBox(e, 1, 11, 5, 70, 12, 6, 0, 4);
  const uint8_t attr = ComposeColour(14, 4);
  PutText(e, 2, 14, "If you have Windows XP or 2000 press [Y] to continue,", attr);
  PutText(e, 3, 14, "otherwise please run VEKTO.BAT to start the editor...", attr);
  PutText(e, 4, 14, "Press any other key to exit...", attr);
  s.cursorCol = 0;
  s.cursorRow = 6;
  return UpperCase(WaitForKey(e).ascii) == 'Y';
}

// A standard board whose name is longer than its 12-character field follows
// the four settings whole, so the file grows past its 16 bytes only then.
constexpr size_t kLongestBoardName = 255;
constexpr std::string_view kBoardExtension = ".OVB";

std::vector<uint8_t> ConfigBytes(const EditorConfig &c) {
  std::vector<uint8_t> bytes = {c.worldNameIsFileName, c.enterGrabs, c.charForEmpty,
                                c.charForInvisible};
  std::string name = c.standardBoard.substr(0, kLongestBoardName);
  if (name.size() < kBoardNameBytes) name.resize(kBoardNameBytes, ' ');
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

// The long form: a bare name of a board file, longer than the field, with
// nothing a name of the folder would not have.
bool LongBoardName(const std::string &name) {
  if (name.size() <= kBoardNameBytes || name.size() > kLongestBoardName) return false;
  if (common::BareFileName(name) != name || name.find(' ') != std::string::npos) return false;
  return SameIgnoringCase(std::string_view(name).substr(name.size() - kBoardExtension.size()),
                          kBoardExtension);
}

// The conventional memory the editor's machine has left, in kilobytes: what a
// PC of 640 KB keeps free once the program and the world it holds are in. The
// figure depends on the world alone, so the screen is the same on every run.
constexpr long kConventionalKilobytes = 640;
constexpr long kProgramKilobytes = 96;

long FreeKilobytes(const Editor &e) {
  size_t held = 0;
  for (const auto &record : e.store.records) held += record.size();
  const long used = kProgramKilobytes + static_cast<long>((held + 1023) / 1024);
  return std::max(0L, kConventionalKilobytes - used);
}

void PrepareScreen(Editor &e) {
  pc::TextScreen &s = e.machine.screen;
  s.columns = 80;
  s.cursorVisible = false;
  s.cursorCol = 0;
  s.cursorRow = 0;
  for (int page : {kWorkPage, kVisiblePage, kSavedPage, kCleanPage}) s.Clear(0x0F, page);
}

// The world named on the command line, a new world when there is none or it
// cannot be read.
void OpenStartWorld(Editor &e, const std::string &name) {
  if (!name.empty()) e.worldFileName = name;
  if (!e.worldFileName.empty()) {
    std::string message;
    const std::string fileName = e.worldFileName;
    if (LoadWorldFile(e, fileName, message)) {
      e.worldFileName = fileName;
      // Loaded, with what could not be (its font).
      if (!message.empty()) PendingMessage(e, message);
      return;
    }
    const bool missing = !e.machine.dos.Exists(fileName);
    NewEditorWorld(e);
    // A name that does not exist yet is the world the user is about to make;
    // a file that is there but is not a world keeps its name out of reach of
    // the next save.
    if (missing) {
      e.worldFileName = fileName;
    } else {
      PendingMessage(e, message.empty() ? fileName + " is not a world file." : message);
    }
  } else {
    NewEditorWorld(e);
  }
  if (!e.config.standardBoard.empty()) {
    std::string message;
    if (!ReadBoardFile(e, e.config.standardBoard, message) && !message.empty())
      PendingMessage(e, message);
  }
  StoreCurrentBoard(e);
}

// A world named without an extension is the .OVV of that name, as the game
// takes it, unless a file of that very name is there: a new world under the
// bare name would be saved over the world it hides.
std::string StartWorldName(Editor &e, const std::string &name) {
  if (name.empty() || e.machine.dos.Exists(name)) return name;
  return NameWithExtension(name, ".OVV");
}

}  // namespace

int StartEditor(Editor &e, const std::string &commandLine) {
  std::string name;
  if (!commandLine.empty() && commandLine[0] == '&') {
    name = Trim(commandLine.substr(1));
  } else {
    // Without the launcher mark the whole line names the world: no character
    // of a name is taken for a mark that is not there.
    name = Trim(commandLine);
    if (!LauncherWarning(e)) {
      e.machine.screen.Clear(0x07, kWorkPage);
      ShowWorkPage(e);
      return 0;
    }
    e.session.launcherStarted = false;
  }
  name = StartWorldName(e, name);
  ReadStandardFont(e);
  e.font = e.standardFont;
  e.config = EditorConfig{};
  ReadConfig(e);
  OpenStartWorld(e, name);

  PrepareScreen(e);
  SetFontVideoMode(e);
  LoadFontToAdapter(e);
  DrawBoardView(e);
  // The questions and messages of the start come over the whole screen.
  DrawSidebar(e);
  ShowWorkPage(e);
  // Back from a test run, or hand-over files found beside the world: the
  // screen is ready for the question that may come.
  const TestRunReturn back = TakeUpTestRun(e, name);
  if (back.resumed) DrawBoardView(e);
  ShowPendingMessages(e);
  BeginEditingSession(e);
  SettleAfterTest(e, back);
  // The program editor takes a paste whole.
  e.machine.clipboard.takesPastes = true;
  e.loop.lastPassSeconds = SecondsOfDay(e);
  while (MainLoopPass(e)) {
  }
  ExitEditor(e);
  return e.session.exitCode;
}

void ReadConfig(Editor &e) {
  pc::Dos &dos = e.machine.dos;
  std::vector<uint8_t> bytes;
  const long size = dos.Size(kConfigFile);
  const bool longForm = size > kConfigBytes && size <= static_cast<long>(4 + kLongestBoardName) &&
                        dos.ReadFile(kConfigFile, bytes) &&
                        bytes.size() == static_cast<size_t>(size) &&
                        LongBoardName(std::string(bytes.begin() + 4, bytes.end()));
  if (!longForm && (size != kConfigBytes || !dos.ReadFile(kConfigFile, bytes) ||
                    bytes.size() != static_cast<size_t>(kConfigBytes))) {
    e.config = EditorConfig{};
    dos.ReplaceFile(kConfigFile, ConfigBytes(e.config));
    return;
  }
  EditorConfig c;
  c.worldNameIsFileName = bytes[0];
  c.enterGrabs = bytes[1];
  c.charForEmpty = bytes[2];
  c.charForInvisible = bytes[3];
  c.standardBoard = TrimRight(std::string(bytes.begin() + 4, bytes.end()));
  e.config = c;
}

void WriteConfig(Editor &e) {
  if (!e.machine.dos.ReplaceFile(kConfigFile, ConfigBytes(e.config)))
    ShowMessage(e, "The configuration was not saved: " + SaveFailure(e.machine.dos, kConfigFile));
}

void ConfigDialog(Editor &e) {
  static const int kRows[] = {10, 11, 13, 16, 18};
  constexpr int kRowCount = 5;
  const uint8_t frameBg = 1;
  const uint8_t labelAttr = ComposeColour(11, 1);
  const uint8_t valueAttr = ComposeColour(15, 1);
  int selected = 0;
  for (;;) {
    DrawBox(e, 7, 11, 19, 50, 9, 8, 0, frameBg);
    DrawBox(e, 12, 44, 14, 48, 0, 8, 9, frameBg);
    DrawBox(e, 15, 44, 17, 48, 0, 8, 9, frameBg);
    CentreText(e, 8, "Configuration:", valueAttr);
    PutText(e, 10, 15, "[ ] World name is filename", labelAttr);
    PutText(e, 11, 15, "Standard board:", labelAttr);
    PutText(e, 13, 15, "Char for empty:", labelAttr);
    PutText(e, 16, 15, "Char for invisible:", labelAttr);
    PutText(e, 18, 15, "[ ] [Enter] grabs", labelAttr);
    if (e.config.worldNameIsFileName == 1) PutChar(e, 10, 16, 251, valueAttr);
    if (e.config.enterGrabs == 1) PutChar(e, 18, 16, 251, valueAttr);
    PutChar(e, 13, 46, e.config.charForEmpty, 0x07);
    PutChar(e, 16, 46, e.config.charForInvisible, 0x07);

    bool redraw = false;
    while (!redraw) {
      const std::string &board = e.config.standardBoard;
      const int shown = static_cast<int>(std::min(board.size(), kBoardNameBytes));
      PutText(e, 11, 37, std::string(kBoardNameBytes, ' '), valueAttr);
      PutText(e, 11, 49 - shown, ShownName(board, shown), valueAttr);
      for (int r : kRows) PutChar(e, r, 13, ' ', valueAttr);
      PutChar(e, kRows[selected], 13, 16, 27);
      pc::Key k = WaitForKey(e);
      if (const auto click = TakeClick(e, k)) {
        // A row is chosen as Space chooses it; outside the box is Esc.
        const bool inside =
            click->row >= 7 && click->row <= 19 && click->col >= 11 && click->col <= 50;
        const auto row = std::find(std::begin(kRows), std::end(kRows), click->row);
        k = {};
        if (click->button == 1 && !inside)
          k = {27, 0};
        else if (click->button == 1 && row != std::end(kRows)) {
          selected = static_cast<int>(row - std::begin(kRows));
          k = {' ', 0};
        }
      }
      if (IsScan(k, pc::scan::Down)) {
        selected = std::min(selected + 1, kRowCount - 1);
      } else if (IsScan(k, pc::scan::Up)) {
        selected = std::max(selected - 1, 0);
      } else if (IsChar(k, 27)) {
        DrawBoardView(e);
        WriteConfig(e);
        return;
      } else if (IsChar(k, ' ') || IsChar(k, 13)) {
        switch (kRows[selected]) {
          case 10: e.config.worldNameIsFileName = e.config.worldNameIsFileName == 1 ? 0 : 1; break;
          case 11: {
            // Only a name the next start reads back may be kept: a long name the
            // reader refuses would cost the file all four settings.
            const std::string picked = TrimRight(FilePicker(e, "*.OVB"));
            if (picked.size() > kBoardNameBytes && !LongBoardName(picked))
              ShowMessage(e,
                          "A standard board named in more than 12 characters may hold no "
                          "blank: rename " +
                              picked + " to use it.");
            else
              e.config.standardBoard = picked;
            break;
          }
          case 13: e.config.charForEmpty = CharacterPicker(e, e.config.charForEmpty); break;
          case 16: e.config.charForInvisible = CharacterPicker(e, e.config.charForInvisible); break;
          default: e.config.enterGrabs = e.config.enterGrabs == 1 ? 0 : 1; break;
        }
        redraw = true;
      }
    }
  }
}

void InfoScreen(Editor &e) {
  CopyPage(e, kWorkPage, kSavedPage);
  DrawBox(e, 5, 10, 21, 51, 9, 8, 0, 1);
  const uint8_t text = ComposeColour(11, 1);
  // A long file name of the folder (or a world named after one) is cut with
  // the mark inside the box.
  constexpr size_t kInside = 40;
  const auto fitted = [](const std::string &line) {
    return line.size() > kInside ? ShownName(line, static_cast<int>(kInside)) : line;
  };
  CentreText(e, 6, "VEK Tolvane world editor, version 1.0", ComposeColour(15, 1));
  CentreText(e, 8, "Free Conventional Memory:" + NumberText(FreeKilobytes(e)) + " kb", text);
  CentreText(e, 10, fitted("Current World File: " + e.worldFileName), text);
  CentreText(e, 11, fitted("Current World Name: " + e.header.worldName), text);
  CentreText(e, 12, "Current Board Title: ", text);
  CentreText(e, 13, e.boardTitles[e.currentBoardIndex], text);
  CentreText(e, 14, "Boards:" + NumberText(e.boardTotal), text);
  CentreText(e, 15, "Objects:" + NumberText(e.board.statTotal) + "/151", text);
  CentreText(e, 16, "BoardNumber:" + NumberText(e.currentBoardIndex), text);
  CentreText(e, 17,
             "Cursor Position: (" + std::to_string(e.editing.cursorX) + "," +
                 NumberText(e.editing.cursorY) + ")",
             text);
  WaitForKey(e);
  CopyPage(e, kSavedPage, kWorkPage);
}

void ExitEditor(Editor &e) {
  DeleteSwapFiles(e);
  pc::TextScreen &s = e.machine.screen;
  s.Clear(0x07, kWorkPage);
  s.visiblePage = kWorkPage;
  s.Touch();
  e.machine.Poll();
}

}  // namespace editor
