// The test run: the world with all its edits goes to the launcher as a test
// world, with a font program and a note of what the real world is called; the
// launcher plays it in the game and starts the editor again on it, and the
// editor takes the real world's names back. What the editor knows besides the
// world waits meanwhile in the launcher's own folder (test_run.h).
#include "editor/core/test_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/file_names.h"
#include "editor/core/board_view.h"
#include "editor/core/recovery.h"
#include "editor/core/undo.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/messages.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/font/font_file.h"

namespace editor {

namespace {

const char kTestWorld[] = "~$TEST$~.OVV";
const char kTestFont[] = "~$TEST$~.COM";
const char kTestNotes[] = "~$TEST$~.VKR";
const char kTestWorldName[] = "~$TEST$~";
// The high scores the game keeps for a world of the test world's name: a test run's own.
const char kTestHighScores[] = "~$TEST$~.OH";
constexpr size_t kWorldNameLength = 20;
constexpr size_t kNotesLines = 3;
// Far more than a history of 64 MB and its pattern slots take.
constexpr off_t kMaxCarriedBytes = off_t{256} << 20;
constexpr size_t kShownNameLength = 20;

bool HoldsControl(const std::string &s) {
  for (char c : s)
    if (static_cast<uint8_t>(c) < 32) return true;
  return false;
}

// A name of a file in the folder the editor works in: no path, no "..".
bool InThisFolder(const std::string &name) {
  return !name.empty() && common::BareFileName(name) == name;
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
  // Over the board, not over what is left of the save's progress display.
  DrawBoardView(e);
  ShowMessage(e, "No test run: " + why);
}

void EndForLauncher(Editor &e) {
  pc::TextScreen &s = e.machine.screen;
  s.visiblePage = kWorkPage;
  s.Clear(0x07, kWorkPage);
  s.Touch();
  DeleteSwapFiles(e);
  e.session.exitCode = 0;
  e.loop.quit = true;
}

std::string Shown(const std::string &name) {
  return name.size() <= kShownNameLength ? name : name.substr(0, kShownNameLength - 3) + "...";
}

// When a file of the folder was last written, for the user to know it by.
std::string WrittenAt(Editor &e, const char *name) {
  const std::string path = e.machine.dos.Find(name);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return "an unknown time";
  std::tm t{};
  localtime_r(&st.st_mtime, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &t);
  return text;
}

// ---- What is carried across a test run ----

// Everything but the world, which the test world holds.
struct Carried {
  uint64_t handOver = 0;  // fingerprint of the three hand-over files
  std::string folder;     // where they lie
  int cursorX = 30, cursorY = 13;
  uint8_t colour = 15;
  int pattern = 0;
  bool drawMode = false, defaultColours = true;
  std::array<PatternSlot, 9> buffer;
  std::optional<uint64_t> savedVersion;
  std::vector<uint8_t> history;
};

constexpr uint8_t kCarriedMagic[4] = {'V', 'K', 'T', 'R'};
constexpr uint8_t kCarriedFormat = 1;

// The launcher's folder: absolute, this user's, open to no one else. Empty
// when none is given; why says what is wrong with one that is given.
std::string CarryFolder(std::string &why) {
  why.clear();
  const char *v = std::getenv(kTestRunFolderVariable);
  if (!v || !*v) return {};
  struct stat st {};
  if (v[0] != '/' || ::lstat(v, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 077) != 0) {
    why = std::string("the launcher's folder ") + v + " is not one of this user's own";
    return {};
  }
  return v;
}

std::string ThisFolder(Editor &e) {
  std::error_code ec;
  const std::string &root = e.machine.dos.root;
  const std::filesystem::path absolute = std::filesystem::absolute(root.empty() ? "." : root, ec);
  return std::filesystem::weakly_canonical(absolute, ec).string();
}

uint64_t HandOverFingerprint(Editor &e) {
  uint64_t hash = common::kFnvStart;
  for (const char *name : {kTestWorld, kTestNotes, kTestFont}) {
    std::vector<uint8_t> bytes;
    const bool there = e.machine.dos.ReadFile(name, bytes);
    const uint64_t size = there ? bytes.size() : ~uint64_t{0};
    hash = common::Fnv1a(hash, reinterpret_cast<const uint8_t *>(&size), sizeof size);
    hash = common::Fnv1a(hash, bytes.data(), bytes.size());
  }
  return hash;
}

std::vector<uint8_t> CarriedBytes(const Carried &c) {
  std::vector<uint8_t> out;
  common::ByteWriter w(out);
  w.Bytes(kCarriedMagic, sizeof kCarriedMagic);
  w.U8(kCarriedFormat);
  w.U64(c.handOver);
  w.Block({c.folder.begin(), c.folder.end()});
  for (int v :
       {c.cursorX, c.cursorY, int(c.colour), c.pattern, int(c.drawMode), int(c.defaultColours)})
    w.U8(static_cast<uint8_t>(v));
  for (const PatternSlot &s : c.buffer) {
    w.U8(s.element);
    w.U8(s.colour);
    w.Block(s.stat);
  }
  w.U8(c.savedVersion ? 1 : 0);
  w.U64(c.savedVersion.value_or(0));
  w.Block(c.history);
  w.U64(common::Fnv1a(common::kFnvStart, out.data(), out.size()));
  return out;
}

// A slot's stat is a whole record followed by exactly its program.
bool SoundStat(const StatBytes &s) {
  if (s.empty()) return true;
  if (s.size() < static_cast<size_t>(kStatRecordBytes)) return false;
  const int16_t program = StatWord(s, stat::ProgramLength);
  return s.size() == static_cast<size_t>(kStatRecordBytes + (program > 0 ? program : 0));
}

bool ParseCarried(const std::vector<uint8_t> &bytes, Carried &c) {
  if (bytes.size() < 8) return false;
  const size_t body = bytes.size() - 8;
  uint64_t sum = 0;
  common::ByteReader tail(bytes.data() + body, 8);
  if (!tail.U64(sum) || sum != common::Fnv1a(common::kFnvStart, bytes.data(), body)) return false;
  common::ByteReader r(bytes.data(), body);
  uint8_t magic[sizeof kCarriedMagic] = {}, format = 0;
  std::vector<uint8_t> folder;
  uint8_t v[6] = {};
  if (!r.Bytes(magic, sizeof magic) ||
      !std::equal(std::begin(magic), std::end(magic), kCarriedMagic) || !r.U8(format) ||
      format != kCarriedFormat || !r.U64(c.handOver) || !r.Block(folder) || !r.Bytes(v, sizeof v))
    return false;
  c.folder.assign(folder.begin(), folder.end());
  c.cursorX = v[0];
  c.cursorY = v[1];
  c.colour = v[2];
  c.pattern = v[3];
  c.drawMode = v[4] != 0;
  c.defaultColours = v[5] != 0;
  if (c.cursorX < 1 || c.cursorX > kBoardWidth || c.cursorY < 1 || c.cursorY > kBoardHeight ||
      c.pattern > 15 || c.pattern == 6 || v[4] > 1 || v[5] > 1)
    return false;
  for (PatternSlot &s : c.buffer)
    if (!r.U8(s.element) || !r.U8(s.colour) || !r.Block(s.stat) || !SoundStat(s.stat)) return false;
  uint8_t hasVersion = 0;
  uint64_t version = 0;
  if (!r.U8(hasVersion) || hasVersion > 1 || !r.U64(version) || !r.Block(c.history)) return false;
  if (hasVersion == 1) c.savedVersion = version;
  return r.ok() && r.remaining() == 0;
}

Carried Capture(Editor &e) {
  Carried c;
  c.cursorX = e.editing.cursorX;
  c.cursorY = e.editing.cursorY;
  c.colour = e.editing.currentColour;
  c.pattern = e.editing.pattern;
  c.drawMode = e.editing.drawMode;
  c.defaultColours = e.editing.defaultColours;
  c.buffer = e.editing.buffer;
  c.savedVersion = SavedWorldVersion(e);
  c.history = UndoHistoryBytes(e);
  return c;
}

void ApplyCarried(Editor &e, const Carried &c) {
  e.editing.cursorX = c.cursorX;
  e.editing.cursorY = c.cursorY;
  e.editing.currentColour = c.colour;
  e.editing.pattern = c.pattern;
  e.editing.drawMode = c.drawMode;
  e.editing.defaultColours = c.defaultColours;
  e.editing.buffer = c.buffer;
}

// Reads and removes the state a test run left in the launcher's folder. False
// when there is none or it cannot be used (why then says what is wrong).
bool TakeCarried(Carried &c, std::string &why) {
  why.clear();
  std::string folderWhy;
  const std::string folder = CarryFolder(folderWhy);
  if (folder.empty()) return false;
  const std::string path = folder + "/" + kTestRunCarriedFile;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) why = "it could not be opened";
    ::unlink(path.c_str());
    return false;
  }
  std::vector<uint8_t> bytes;
  struct stat st {};
  // Only a plain file of this user's, written once by the editor, is read.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            st.st_nlink == 1 && st.st_size <= kMaxCarriedBytes;
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  ::unlink(path.c_str());
  if (!ok || !ParseCarried(bytes, c)) {
    why = "it is damaged";
    return false;
  }
  return true;
}

// The world as a save would write it is the file on disk.
bool SameAsOnDisk(Editor &e) {
  std::vector<uint8_t> disk;
  return e.machine.dos.ReadFile(e.worldFileName, disk) && disk == WorldFileBytes(e);
}

// Hand-over files that this launcher's test run did not leave: offered, never
// taken up unasked, and only for a world of this folder.
bool OfferFoundTestRun(Editor &e) {
  pc::Dos &dos = e.machine.dos;
  const bool worldThere = dos.Exists(kTestWorld);
  if (!worldThere && !dos.Exists(kTestNotes)) return false;
  const std::string left = "; its files are left as they are.";
  if (!worldThere) {
    PendingMessage(e, std::string("The note ") + kTestNotes + " of a test run (" +
                          WrittenAt(e, kTestNotes) + ") is here without its test world" + left);
    return false;
  }
  const std::string run =
      std::string("The test run here (") + kTestWorld + ", " + WrittenAt(e, kTestWorld) + ")";
  std::vector<uint8_t> bytes;
  Notes notes;
  if (!dos.ReadFile(kTestNotes, bytes) || !ParseNotes(bytes, notes)) {
    PendingMessage(e, run + " has no sound note " + kTestNotes + " of the world it tests" + left);
    return false;
  }
  if (!InThisFolder(notes.worldFileName)) {
    PendingMessage(e,
                   "A test run found here is not taken up: its note names a world outside "
                   "this folder (" +
                       notes.worldFileName + "). Its files (" + kTestWorld + ", " +
                       WrittenAt(e, kTestWorld) + ") are left as they are.");
    return false;
  }
  if (!AskYesNoBox(e, "Resume the test run of " + Shown(notes.worldFileName) + " from " +
                          WrittenAt(e, kTestWorld) + "? (Y/N)"))
    return false;
  std::string message;
  if (!LoadWorldFile(e, kTestWorld, message)) {
    PendingMessage(e, std::string("The test world ") + kTestWorld + " could not be opened" +
                          (message.empty() ? "" : ": " + message));
    return false;
  }
  e.worldFileName = kTestWorld;
  return ResumeAfterTest(e);
}

// Hand-over files already here are not this editor's (it removes its own when it comes back):
// they are written over only when the user says so.
bool MayReplaceHandOver(Editor &e) {
  for (const char *name : {kTestWorld, kTestNotes, kTestFont}) {
    if (!e.machine.dos.Exists(name)) continue;
    if (AskYesNoBox(e, std::string("Replace the test-run files here (from ") + WrittenAt(e, name) +
                           ")? (Y/N)"))
      return true;
    ShowMessage(e, std::string("No test run: the test-run files here (") + kTestWorld + ", " +
                       kTestNotes + ", " + kTestFont + ") are left as they are.");
    return false;
  }
  return true;
}

}  // namespace

void TestRun(Editor &e) {
  if (!e.session.launcherStarted) return;
  // The note holds one name a line.
  if (HoldsControl(e.header.worldName) || HoldsControl(e.worldFileName)) {
    ShowMessage(e,
                "No test run: the world's name holds a control character; "
                "change it in the world information (W) first.");
    return;
  }
  // Coming back takes only a file of this folder from the note.
  if (!InThisFolder(e.worldFileName)) {
    ShowMessage(e, "No test run: " + e.worldFileName +
                       " is not a file of the folder the editor works in; save the world "
                       "here (S) first.");
    return;
  }
  std::string message;
  const std::string carryFolder = CarryFolder(message);
  if (!message.empty()) {
    AbandonTestRun(e, message, {});
    return;
  }
  if (!MayReplaceHandOver(e)) return;
  // Taken before the test world's names are put in.
  Carried carried = Capture(e);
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
  if (!SaveWorldFile(e, kTestWorld, message)) {
    e.header = real;
    AbandonTestRun(e, message, {kTestNotes, kTestFont});
    return;
  }
  // Written last: the launcher takes it as the sign that a test was asked for.
  if (!carryFolder.empty()) {
    carried.handOver = HandOverFingerprint(e);
    carried.folder = ThisFolder(e);
    const std::string path = carryFolder + "/" + kTestRunCarriedFile;
    if (!dos.ReplaceFile(path, CarriedBytes(carried))) {
      e.header = real;
      AbandonTestRun(e, SaveFailure(dos, path), {kTestWorld, kTestNotes, kTestFont});
      return;
    }
  }
  EndForLauncher(e);
}

bool ResumeAfterTest(Editor &e) {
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
    return false;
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
  const bool sound = dos.ReadFile(kTestNotes, bytes) && ParseNotes(bytes, notes);
  if (!sound || !InThisFolder(notes.worldFileName)) {
    // The edits are all in the test world: keep it, under its own name, and
    // drop the note so that it is not offered again.
    Forget(e, kTestNotes);
    Forget(e, kTestFont);
    PendingMessage(
        e, std::string("The note ") + kTestNotes + " of the test run " +
               (sound ? "names " + notes.worldFileName + ", which is not a file of this folder"
                      : std::string("is missing or damaged")) +
               ": the world stays " + kTestWorld + ". Save it under its own name (S).");
    return false;
  }
  e.header.startBoard = notes.startBoard;
  e.header.worldName = notes.worldName;
  e.worldFileName = notes.worldFileName;
  if (!SameIgnoringCase(notes.worldFileName, kTestWorld)) {
    Forget(e, kTestWorld);
    Forget(e, kTestHighScores);
  }
  Forget(e, kTestNotes);
  Forget(e, kTestFont);
  return true;
}

TestRunReturn TakeUpTestRun(Editor &e, const std::string &named) {
  TestRunReturn back;
  Carried carried;
  std::string why;
  const bool haveCarried = TakeCarried(carried, why);
  // This launcher's own test run, its files as the editor left them: no
  // question.
  if (haveCarried && SameIgnoringCase(named, kTestWorld) &&
      SameIgnoringCase(e.worldFileName, kTestWorld) && carried.folder == ThisFolder(e) &&
      carried.handOver == HandOverFingerprint(e)) {
    back.resumed = ResumeAfterTest(e);
    if (back.resumed) {
      ApplyCarried(e, carried);
      back.carried = true;
      back.history = std::move(carried.history);
      back.savedVersion = carried.savedVersion;
    }
    return back;
  }
  if (!why.empty())
    PendingMessage(e, "What the editor kept across the test run could not be used: " + why + ".");
  back.resumed = OfferFoundTestRun(e);
  return back;
}

void SettleAfterTest(Editor &e, const TestRunReturn &back) {
  if (!back.resumed) return;
  const bool kept = back.carried && RestoreUndoHistory(e, back.history);
  if (back.carried && !kept)
    ShowMessage(e,
                "The history of undo could not be carried across the test run: it starts "
                "afresh here.");
  std::optional<uint64_t> saved;
  if (kept && back.savedVersion)
    saved = back.savedVersion;
  else if (SameAsOnDisk(e))
    saved = WorldVersion(e);
  KeepUnsavedWork(e, saved);
}

}  // namespace editor
