#include "editor/core/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "common/bytes.h"
#include "pc/dos.h"

#include "editor/core/board_view.h"
#include "editor/core/undo.h"
#include "editor/core/world_files.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/messages.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

// Copies follow the world at most this often while changes keep coming.
constexpr auto kWriteInterval = std::chrono::milliseconds(500);
// A web page has no second thread: there each copy is written as it is handed over (into the
// page's memory, which the page keeps in the browser's storage).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWriterThread = false;
#else
constexpr bool kWriterThread = true;
#endif
constexpr uint64_t kNeverClean = ~uint64_t{0};
constexpr mode_t kFolderMode = 0700;

// A copy ends with the absolute path of its world, the path's length (4 bytes, little-endian)
// and this mark: a world reader stops after the boards and never sees them.
constexpr char kCopyMark[] = "VEKTOREC";
constexpr size_t kMarkBytes = sizeof kCopyMark - 1, kLengthBytes = 4;
constexpr size_t kTailBytes = kLengthBytes + kMarkBytes;
constexpr size_t kMaxPathBytes = 4096;
// The names one world's copy may take: a copy of another world at the first (a world whose path
// has the same hash) keeps its name.
constexpr int kCopyNames = 8;
// Larger than any world: what is larger is not a copy.
constexpr long kMaxCopyBytes = pc::Dos::kMaxReadBytes;
const char kNotKept[] = "Unsaved work is not kept: ";

std::string Env(const char *name) {
  const char *v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

bool IsAbsolute(const std::string &path) { return !path.empty() && path[0] == '/'; }

uint64_t Fnv1a(const std::string &s) {
  return common::Fnv1a(common::kFnvStart, reinterpret_cast<const uint8_t *>(s.data()), s.size());
}

std::string BaseName(const std::string &path) { return fs::path(path).filename().string(); }

// Every missing folder on the way is made for this user alone.
bool MakeFolders(const std::string &folder, int &error) {
  std::string path;
  for (const fs::path &part : fs::path(folder)) {
    path = path.empty() || path == "/" ? path + part.string() : path + "/" + part.string();
    // A folder already there is not made again: some systems answer a mkdir of the root
    // with another error than EEXIST (a web page's file system does).
    struct stat st {};
    if (part.empty() || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) continue;
    if (::mkdir(path.c_str(), kFolderMode) == 0 || errno == EEXIST) continue;
    error = errno;
    return false;
  }
  return true;
}

// The open copy, never through a link; -1 when it cannot be opened as a file.
int OpenCopy(const std::string &path, struct stat &st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxCopyBytes) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadAt(int fd, uint8_t *to, size_t n, off_t at) {
  while (n > 0) {
    const ssize_t got = ::pread(fd, to, n, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got;
    n -= static_cast<size_t>(got);
    at += got;
  }
  return true;
}

// The length of the world path that ends a copy of size bytes, given its last kTailBytes; 0
// when it ends with none.
size_t RecordedLength(const uint8_t *tail, uint64_t size) {
  if (size < kTailBytes || std::memcmp(tail + kLengthBytes, kCopyMark, kMarkBytes) != 0) return 0;
  const size_t length = tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<size_t>(tail[3]) << 24;
  return length <= kMaxPathBytes && length <= size - kTailBytes ? length : 0;
}

// The world path a copy records, read from its end alone; false when it records none.
bool CopyOwner(int fd, off_t size, std::string &worldPath) {
  uint8_t tail[kTailBytes];
  if (size < static_cast<off_t>(kTailBytes) || !ReadAt(fd, tail, kTailBytes, size - kTailBytes))
    return false;
  const size_t length = RecordedLength(tail, static_cast<uint64_t>(size));
  if (length == 0) return false;
  worldPath.resize(length);
  return ReadAt(fd, reinterpret_cast<uint8_t *>(worldPath.data()), length,
                size - static_cast<off_t>(kTailBytes + length));
}

// What lies at one of a world's copy names.
enum class Found { Nothing, ThisWorlds, AnotherWorlds, Unreadable, NotAFile };

Found Examine(const std::string &path, const std::string &worldPath) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? Found::Nothing : Found::Unreadable;
  if (!S_ISREG(st.st_mode)) return Found::NotAFile;
  const int fd = OpenCopy(path, st);
  if (fd < 0) return Found::Unreadable;
  std::string owner;
  const bool recorded = CopyOwner(fd, st.st_size, owner);
  ::close(fd);
  if (!recorded) return Found::Unreadable;
  return owner == worldPath ? Found::ThisWorlds : Found::AnotherWorlds;
}

bool ReadCopy(const std::string &path, std::vector<uint8_t> &bytes) {
  struct stat st {};
  const int fd = OpenCopy(path, st);
  if (fd < 0) return false;
  bytes.resize(static_cast<size_t>(st.st_size));
  const bool read = ReadAt(fd, bytes.data(), bytes.size(), 0);
  ::close(fd);
  return read;
}

std::string CopyName(const std::string &worldPath, int k) {
  char name[40];
  const auto hash = static_cast<unsigned long long>(Fnv1a(worldPath));
  if (k == 0)
    std::snprintf(name, sizeof name, "%016llx.OVV", hash);
  else
    std::snprintf(name, sizeof name, "%016llx-%d.OVV", hash, k);
  return name;
}

// A name beside the copy that says it could not be read, and that no copy name takes.
std::string AsideName(const std::string &path) {
  const std::string stem = path.substr(0, path.size() - 4);  // less ".OVV"
  struct stat st {};
  for (int n = 1;; ++n) {
    const std::string aside =
        stem + ".unreadable" + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".OVV";
    if (::lstat(aside.c_str(), &st) != 0) return aside;
  }
}

// A world file's identity on disk: changes when it is saved.
std::string Stamp(const std::string &path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
         std::to_string(st.st_mtim.tv_nsec);
}

std::string FindAbsoluteWorldPath(Editor &e) {
  const std::string found = e.machine.dos.Find(e.worldFileName);
  std::string path = found;
  if (path.empty()) {
    const std::string &root = e.machine.dos.root;
    path = root.empty() || e.worldFileName.rfind('/', 0) == 0 ? e.worldFileName
                                                              : root + "/" + e.worldFileName;
  }
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (p.empty()) p = fs::path(path);
  if (!found.empty()) return p.string();
  // DOS names: a world not on disk yet is one world whatever the case it is
  // given in. (On disk, TOWN.OVV and town.ovv may be two.)
  std::string name = p.filename().string();
  for (char &c : name) c = static_cast<char>(UpperCase(static_cast<uint8_t>(c)));
  return (p.parent_path() / name).string();
}

std::string WhenText(const std::string &path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "an earlier run";
  std::tm t{};
  localtime_r(&st.st_mtime, &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &t);
  return text;
}

}  // namespace

struct RecoveryKeeper {
  struct Job {
    std::string path;
    std::vector<uint8_t> bytes;
    bool remove = false;
  };

  RecoveryKeeper() : writer(PrivateWriter()) {
    if (kWriterThread) worker = std::thread([this] { Run(); });
  }
  static pc::Dos PrivateWriter() {
    pc::Dos dos;
    dos.privateFiles = true;
    return dos;
  }
  ~RecoveryKeeper() {
    if (!worker.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop = true;
    }
    wake.notify_all();
    worker.join();
  }

  // A newer job for a path replaces one still waiting for it.
  void Post(Job job) {
    if (!worker.joinable()) {
      std::string failed = Do(job);
      std::lock_guard<std::mutex> lock(mutex);
      if (!failed.empty()) failure = std::move(failed);
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      for (Job &j : jobs)
        if (j.path == job.path) {
          j = std::move(job);
          wake.notify_all();
          return;
        }
      jobs.push_back(std::move(job));
    }
    wake.notify_all();
  }

  // Why a copy was not written, once.
  std::string TakeFailure() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::exchange(failure, {});
  }

  void Flush() {
    if (!worker.joinable()) return;
    std::unique_lock<std::mutex> lock(mutex);
    flushing = true;
    wake.notify_all();
    idle.wait(lock, [this] { return jobs.empty() && !busy; });
    flushing = false;
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || !jobs.empty(); });
      if (jobs.empty() && stop) return;
      Job job = std::move(jobs.front());
      jobs.pop_front();
      busy = true;
      lock.unlock();
      std::string failed = Do(job);
      lock.lock();
      if (!failed.empty()) failure = std::move(failed);
      busy = false;
      idle.notify_all();
      // Changes coming fast are gathered into the next copy.
      wake.wait_for(lock, kWriteInterval, [this] { return stop || flushing; });
    }
  }

  // Writes or removes one copy; why a copy could not be written.
  std::string Do(const Job &job) {
    if (job.remove) {
      ::unlink(job.path.c_str());
      return {};
    }
    if (!writer.ReplaceFile(job.path, job.bytes)) return WriteFailure(writer, BaseName(job.path));
    return {};
  }

  // Of the main thread.
  bool prepared = false;
  bool off = false;  // no copies this run (the folder was refused)
  std::string folder;
  bool started = false;
  bool failureShown = false;
  std::string path;       // the copy of the world now edited
  std::string worldFile;  // that world's file, for its stamp
  std::string stamp;
  uint64_t cleanVersion = 0;    // the world as saved (or loaded)
  uint64_t writtenVersion = 0;  // the world the copy holds
  bool written = false;
  bool restored = false;
  // The world's absolute path for its name in its folder (found once).
  std::string pathOfName, pathOfRoot, absolutePath;

  // Of the writer: copies go through the one safe save path, for this user's eyes only.
  pc::Dos writer;
  std::string failure;  // why the last copy was not written (under the mutex)

  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Job> jobs;
  bool busy = false, stop = false, flushing = false;
  std::thread worker;
};

namespace {

RecoveryKeeper &Keeper(Editor &e) {
  if (!e.recovery) e.recovery = std::make_shared<RecoveryKeeper>();
  return *e.recovery;
}

std::string AbsoluteWorldPath(Editor &e) {
  RecoveryKeeper &k = Keeper(e);
  if (k.absolutePath.empty() || k.pathOfName != e.worldFileName ||
      k.pathOfRoot != e.machine.dos.root) {
    k.pathOfName = e.worldFileName;
    k.pathOfRoot = e.machine.dos.root;
    k.absolutePath = FindAbsoluteWorldPath(e);
  }
  return k.absolutePath;
}

// The world file's stamp where it lies, whatever the case of its name.
std::string WorldStamp(Editor &e) { return Stamp(e.machine.dos.Find(e.worldFileName)); }

void Remove(RecoveryKeeper &k) {
  if ((k.written || k.restored) && !k.path.empty()) k.Post({k.path, {}, true});
  k.written = false;
  k.restored = false;
}

// The world is as on disk from here on (a start, a load, a save, a new name).
void Follow(Editor &e, RecoveryKeeper &k, const std::string &world) {
  k.path = RecoveryPath(e);
  k.worldFile = world;
  k.stamp = WorldStamp(e);
  k.cleanVersion = WorldVersion(e);
}

// A headless run is a script's: it has no window to close and no one whose
// work could be lost, and a copy it left would stop the next run at the
// question. It keeps one only where a folder for it is given.
bool RecoveryWanted(const Editor &e) {
  return e.machine.clock.RealTime() || !Env("VEKTO_RECOVERY_DIR").empty();
}

// Once a run: the folder is made ready, or copies are off. why says what was refused.
bool Prepare(RecoveryKeeper &k, std::string &why) {
  if (!k.prepared) {
    k.prepared = true;
    k.folder = UsableRecoveryFolder(why);
    k.off = k.folder.empty();
  }
  return !k.off;
}

// A copy that cannot be read back is renamed, kept for the user and never offered again.
void PutAside(Editor &e, const std::string &path, const std::string &why) {
  const std::string aside = AsideName(path);
  std::string text = "The unsaved work in " + BaseName(path) + " cannot be read back (" + why + ")";
  if (std::rename(path.c_str(), aside.c_str()) == 0)
    text += "; it is kept as " + BaseName(aside) + " in " + fs::path(path).parent_path().string();
  else
    text += "; it could not be put aside (" + std::string(std::strerror(errno)) + ")";
  ShowMessage(e, text + ".");
}

// Looks at every name the world's copy may take: what cannot be read is put aside, what is not
// a file is said. Returns this world's copy, or empty.
std::string LookAtCopies(Editor &e, RecoveryKeeper &k, const std::string &worldPath) {
  std::string offered;
  for (int n = 0; n < kCopyNames; ++n) {
    const std::string path = k.folder + "/" + CopyName(worldPath, n);
    switch (Examine(path, worldPath)) {
      case Found::ThisWorlds:
        if (offered.empty()) offered = path;
        break;
      case Found::Unreadable: PutAside(e, path, "it does not say whose world it holds"); break;
      case Found::NotAFile:
        ShowMessage(e, path + " is not a file: it is left alone, and no copy is kept there.");
        break;
      case Found::Nothing:
      case Found::AnotherWorlds: break;
    }
  }
  return offered;
}

}  // namespace

std::string RecoveryFolder() {
  const std::string forced = Env("VEKTO_RECOVERY_DIR");
  if (!forced.empty()) return forced;
  // A relative name would be found from the folder the editor works in, the
  // world's own: it is passed over, as for any data folder of the desktop.
  const std::string data = Env("XDG_DATA_HOME");
  if (IsAbsolute(data)) return data + "/vekto/recovery";
  const std::string home = Env("HOME");
  if (!IsAbsolute(home)) return {};
  return home + "/.local/share/vekto/recovery";
}

std::string UsableRecoveryFolder(std::string &why) {
  const std::string folder = RecoveryFolder();
  if (folder.empty()) {
    why = std::string(kNotKept) +
          "HOME is not set to an absolute path (VEKTO_RECOVERY_DIR or XDG_DATA_HOME can name a "
          "folder for it).";
    return {};
  }
  if (!IsAbsolute(folder)) {
    why = kNotKept + folder + " (VEKTO_RECOVERY_DIR) is not an absolute path.";
    return {};
  }
  int error = 0;
  struct stat st {};
  if (!MakeFolders(folder, error) || ::stat(folder.c_str(), &st) != 0) {
    why = kNotKept + folder + " cannot be made (" + std::strerror(error ? error : errno) + ").";
    return {};
  }
  if (!S_ISDIR(st.st_mode)) {
    why = kNotKept + folder + " is not a folder.";
    return {};
  }
  // Another user could read the copies there, or plant files under their names.
  if (st.st_uid != ::geteuid()) {
    why = kNotKept + folder + " belongs to another user.";
    return {};
  }
  if (st.st_mode & (S_IWGRP | S_IWOTH)) {
    why = std::string(kNotKept) + "others may write in " + folder + ".";
    return {};
  }
  return folder;
}

std::string RecoveryPath(Editor &e) {
  const std::string folder = RecoveryFolder();
  if (folder.empty()) return {};
  const std::string worldPath = AbsoluteWorldPath(e);
  std::string free;
  for (int n = 0; n < kCopyNames; ++n) {
    const std::string path = folder + "/" + CopyName(worldPath, n);
    const Found found = Examine(path, worldPath);
    if (found == Found::ThisWorlds) return path;
    if (found == Found::Nothing && free.empty()) free = path;
  }
  return free;
}

std::vector<uint8_t> RecoveryCopyBytes(std::vector<uint8_t> world, const std::string &worldPath) {
  const size_t length = std::min(worldPath.size(), kMaxPathBytes);
  world.insert(world.end(), worldPath.begin(), worldPath.begin() + static_cast<long>(length));
  for (size_t i = 0; i < kLengthBytes; ++i)
    world.push_back(static_cast<uint8_t>(length >> (8 * i)));
  world.insert(world.end(), kCopyMark, kCopyMark + kMarkBytes);
  return world;
}

bool SplitRecoveryCopy(const std::vector<uint8_t> &copy, std::vector<uint8_t> &world,
                       std::string &worldPath) {
  if (copy.size() < kTailBytes) return false;
  const size_t length = RecordedLength(copy.data() + copy.size() - kTailBytes, copy.size());
  if (length == 0) return false;
  const auto worldEnd = copy.end() - static_cast<long>(kTailBytes + length);
  worldPath.assign(worldEnd, worldEnd + static_cast<long>(length));
  world.assign(copy.begin(), worldEnd);
  return true;
}

void BeginEditingSession(Editor &e) {
  e.machine.mouse.reportEvents = true;
  if (!RecoveryWanted(e)) return;
  RecoveryKeeper &k = Keeper(e);
  // A closed window ends the program at once: the copy is brought up to date
  // first.
  // The machine may outlive this editor (another one is started on it after
  // a test run): the hook holds the keeper weakly, never the editor.
  e.machine.onQuit = [keeper = std::weak_ptr<RecoveryKeeper>(e.recovery),
                      quit = e.machine.onQuit](int code) {
    if (const auto k = keeper.lock()) k->Flush();
    if (quit) quit(code);
  };
  std::string why;
  if (!Prepare(k, why)) {
    ShowMessage(e, why);
    return;
  }
  const std::string worldPath = AbsoluteWorldPath(e);
  const std::string copy = LookAtCopies(e, k, worldPath);
  if (copy.empty()) {
    if (RecoveryPath(e).empty())
      ShowMessage(e, kNotKept + std::string("every name for this world's copy in ") + k.folder +
                         " is taken.");
    return;
  }
  if (!AskYesNoBox(e, "Restore unsaved work from " + WhenText(copy) + "? (Y/N)")) {
    ::unlink(copy.c_str());
    return;
  }
  std::vector<uint8_t> bytes, world;
  std::string owner, message;
  const std::string name = e.worldFileName;
  if (!ReadCopy(copy, bytes) || !SplitRecoveryCopy(bytes, world, owner) || owner != worldPath) {
    PutAside(e, copy, "it cannot be read");
  } else if (!LoadWorldBytes(e, world, name, message)) {
    PutAside(e, copy, message.empty() ? "it holds no world" : message);
  } else {
    k.restored = true;
    // The world's font may not be there: said as a load says it.
    if (!message.empty()) ShowMessage(e, message);
  }
  e.worldFileName = name;
  DrawBoardView(e);
}

void StartRecoveryCopy(Editor &e) {
  if (!RecoveryWanted(e)) return;
  RecoveryKeeper &k = Keeper(e);
  std::string why;
  if (k.started || !Prepare(k, why)) return;
  k.started = true;
  Follow(e, k, AbsoluteWorldPath(e));
  if (k.restored) {
    // The copy holds this world; it is not on disk anywhere else.
    k.cleanVersion = kNeverClean;
    k.writtenVersion = WorldVersion(e);
    k.written = true;
    k.restored = false;
  }
}

// A copy that could not be written is said once a run: the world itself is still saved as ever.
void SayWhyNotWritten(Editor &e, RecoveryKeeper &k) {
  const std::string failed = k.TakeFailure();
  if (failed.empty() || k.failureShown) return;
  k.failureShown = true;
  ShowMessage(e, "The copy of unsaved work could not be written: " + failed + ".");
}

void KeepRecoveryCopy(Editor &e) {
  if (!RecoveryWanted(e)) return;
  RecoveryKeeper &k = Keeper(e);
  StartRecoveryCopy(e);
  if (!k.started) return;
  const std::string world = AbsoluteWorldPath(e);
  if (world != k.worldFile) {
    Remove(k);
    Follow(e, k, world);
  } else if (const std::string s = WorldStamp(e); s != k.stamp) {
    k.stamp = s;
    k.cleanVersion = WorldVersion(e);
  }
  if (e.loop.quit) {
    Remove(k);
    k.Flush();
    return;
  }
  const uint64_t version = WorldVersion(e);
  if (version == k.cleanVersion) {
    Remove(k);
    return;
  }
  if (k.path.empty() || (k.written && version == k.writtenVersion)) return;
  k.Post({k.path, RecoveryCopyBytes(WorldFileBytes(e), world), false});
  k.writtenVersion = version;
  k.written = true;
  // A script's run sees the copy's fate at the edit that made it, not whenever the disk is done.
  if (!e.machine.clock.RealTime()) k.Flush();
  SayWhyNotWritten(e, k);
}

void FlushRecovery(Editor &e) {
  if (e.recovery) e.recovery->Flush();
}

std::optional<uint64_t> SavedWorldVersion(Editor &e) {
  if (!RecoveryWanted(e) || !e.recovery) return std::nullopt;
  const RecoveryKeeper &k = *e.recovery;
  if (!k.started) return WorldVersion(e);
  if (k.cleanVersion == kNeverClean) return std::nullopt;
  return k.cleanVersion;
}

void KeepUnsavedWork(Editor &e, std::optional<uint64_t> savedVersion) {
  if (!RecoveryWanted(e)) return;
  RecoveryKeeper &k = Keeper(e);
  StartRecoveryCopy(e);
  k.cleanVersion = savedVersion.value_or(kNeverClean);
  KeepRecoveryCopy(e);
  k.Flush();
}

}  // namespace editor
