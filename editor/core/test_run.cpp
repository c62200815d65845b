// The test run: the world with all its edits goes to the launcher as a test
// world, with a font program and a note of what the real world is called; the
// launcher plays it in the game and starts the editor again on it, and the
// editor takes the real world's names back.
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor/core/commands.h"
#include "editor/core/messages.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "editor/font/font_file.h"

namespace editor {

namespace {

const char kTestWorld[] = "~$TEST$~.OVV";
const char kTestFont[] = "~$TEST$~.COM";
const char kTestNotes[] = "~$TEST$~.VKR";
const char kTestWorldName[] = "~$TEST$~";
constexpr size_t kWorldNameLength = 20;
constexpr size_t kNotesLines = 3;

bool HoldsControl(const std::string &s) {
  for (char c : s)
    if (static_cast<uint8_t>(c) < 32) return true;
  return false;
}

std::vector<uint8_t> NotesBytes(const Editor &e) {
  const std::string text = std::to_string(e.header.startBoard) + "\r\n" + e.header.worldName +
                           "\r\n" + e.worldFileName + "\r\n";
  return {text.begin(), text.end()};
}

// What the notes say about the real world.
struct Notes {
  int16_t startBoard = 0;
  std::string worldName;
  std::string worldFileName;
};

bool ParseBoardNumber(const std::string &s, int16_t &out) {
  if (s.empty() || s.size() > 6) return false;
  size_t digits = s[0] == '-' ? 1 : 0;
  if (digits == s.size()) return false;
  for (size_t i = digits; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  const long value = std::strtol(s.c_str(), nullptr, 10);
  if (value < -32768 || value > 32767) return false;
  out = static_cast<int16_t>(value);
  return true;
}

// Exactly three CR LF lines: a number, a name, a file name. Anything else is
// not trusted, so that a damaged note never points a save at the wrong file.
bool ParseNotes(const std::vector<uint8_t> &bytes, Notes &out) {
  const std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) return false;  // every line ends with CR LF
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (lines.size() != kNotesLines) return false;
  for (const std::string &line : lines)
    if (HoldsControl(line)) return false;
  if (!ParseBoardNumber(lines[0], out.startBoard) || lines[2].empty()) return false;
  out.worldName = lines[1].substr(0, kWorldNameLength);
  out.worldFileName = lines[2];
  return true;
}

void Forget(Editor &e, const char *name) {
  if (e.machine.dos.Exists(name)) e.machine.dos.Delete(name);
}

// Takes back what this test run wrote (never a file it failed to replace).
void AbandonTestRun(Editor &e, const std::string &why,
                    std::initializer_list<const char *> written) {
  for (const char *name : written) Forget(e, name);
  ShowMessage(e, "No test run: " + why);
}

void EndForLauncher(Editor &e) {
  pc::TextScreen &s = e.machine.screen;
  s.visiblePage = kWorkPage;
  s.Clear(0x07, kWorkPage);
  s.Touch();
  DeleteSwapFiles(e);
  e.exitCode = 0;
  e.quit = true;
}

}  // namespace

void TestRun(Editor &e) {
  if (!e.launcherStarted) return;
  // The note holds one name a line.
  if (HoldsControl(e.header.worldName) || HoldsControl(e.worldFileName)) {
    ShowMessage(e,
                "No test run: the world's name holds a control character; "
                "change it in the world information (W) first.");
    return;
  }
  std::string message;
  if (!WriteFontProgram(e, kTestFont, e.font, message)) {
    AbandonTestRun(e, message, {});
    return;
  }
  StoreCurrentBoard(e);
  pc::Dos &dos = e.machine.dos;
  if (!dos.ReplaceFile(kTestNotes, NotesBytes(e))) {
    AbandonTestRun(e, SaveFailure(dos, kTestNotes), {kTestFont});
    return;
  }
  const WorldHeader real = e.header;
  e.header.startBoard = static_cast<int16_t>(e.currentBoardIndex);
  e.header.worldName = kTestWorldName;
  // The test world is written last: the launcher takes it, with the note, as
  // the sign that a test was asked for.
  if (!SaveWorldFile(e, kTestWorld, message)) {
    e.header = real;
    AbandonTestRun(e, message, {kTestNotes, kTestFont});
    return;
  }
  EndForLauncher(e);
}

void ResumeAfterTest(Editor &e) {
  pc::Dos &dos = e.machine.dos;
  // Unless the test world is the world in memory there is no test to come back
  // from: the world is a new one (the test world was missing or unreadable) and
  // must not take the real world's file name, or a save would overwrite it.
  if (!SameIgnoringCase(e.worldFileName, kTestWorld) || !dos.Exists(kTestWorld)) {
    Forget(e, kTestNotes);
    Forget(e, kTestFont);
    PendingMessage(e, std::string("The test world ") + kTestWorld +
                          " could not be opened; the world you tested is as "
                          "it was last saved.");
    return;
  }
  std::string message;
  FontString font{};
  if (ReadFontProgram(e, kTestFont, font, message)) {
    e.font = font;
    LoadFontToAdapter(e);
  } else {
    PendingMessage(e, "The test run's font could not be read: " + message);
  }
  std::vector<uint8_t> bytes;
  Notes notes;
  if (!dos.ReadFile(kTestNotes, bytes) || !ParseNotes(bytes, notes)) {
    // The edits are all in the test world: keep it, under its own name, and
    // drop the note so that the launcher does not start the test again.
    Forget(e, kTestNotes);
    Forget(e, kTestFont);
    PendingMessage(e, std::string("The note ") + kTestNotes +
                          " of the test run is missing or damaged: the world "
                          "stays " +
                          kTestWorld + ". Save it under its own name (S).");
    return;
  }
  e.header.startBoard = notes.startBoard;
  e.header.worldName = notes.worldName;
  e.worldFileName = notes.worldFileName;
  if (!SameIgnoringCase(notes.worldFileName, kTestWorld)) Forget(e, kTestWorld);
  Forget(e, kTestNotes);
  Forget(e, kTestFont);
}

}  // namespace editor
