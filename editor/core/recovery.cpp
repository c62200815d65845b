#include "editor/core/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "editor/core/commands.h"
#include "editor/core/messages.h"
#include "editor/core/mouse.h"
#include "editor/core/undo.h"
#include "editor/core/world_store.h"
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

std::string Env(const char *name) {
  const char *v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

uint64_t Fnv1a(const std::string &s) {
  uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

// Writes through a temporary file and a rename: a copy is whole or absent.
bool WriteWhole(const std::string &path, const std::vector<uint8_t> &bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const std::string temp = path + ".~tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const bool ok = done == bytes.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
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
  // DOS names: TOWN.OVV and town.ovv are one world.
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

  RecoveryKeeper() {
    if (kWriterThread) worker = std::thread([this] { Run(); });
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
      Do(job);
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
      Do(job);
      lock.lock();
      busy = false;
      idle.notify_all();
      // Changes coming fast are gathered into the next copy.
      wake.wait_for(lock, kWriteInterval, [this] { return stop || flushing; });
    }
  }

  static void Do(const Job &job) {
    if (job.remove) {
      ::unlink(job.path.c_str());
    } else {
      WriteWhole(job.path, job.bytes);
    }
  }

  // Of the main thread.
  bool started = false;
  std::string path;       // the copy of the world now edited
  std::string worldFile;  // that world's file, for its stamp
  std::string stamp;
  uint64_t cleanVersion = 0;    // the world as saved (or loaded)
  uint64_t writtenVersion = 0;  // the world the copy holds
  bool written = false;
  bool restored = false;
  // The world's absolute path for its name in its folder (found once).
  std::string pathOfName, pathOfRoot, absolutePath;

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
  if (k.written || k.restored) k.Post({k.path, {}, true});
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

bool AskRestore(Editor &e, const std::string &when) {
  const std::string question = "Restore unsaved work from " + when + "? (Y/N)";
  const int width = static_cast<int>(question.size()) + 4;
  const int left = std::max(1, 31 - width / 2);
  CopyPage(e, kWorkPage, kSavedPage);
  DrawBox(e, 11, left, 13, left + width, 9, 8, 0, 1);
  PutText(e, 12, left + 2, question, 0x1E);
  for (;;) {
    const pc::Key k = WaitForKey(e);
    if (auto click = TakeClick(e, k)) {
      // The Y and the N of the question.
      const int y = left + 2 + static_cast<int>(question.size()) - 4;
      if (click->row == 12 && click->col == y) return true;
      if (click->row == 12 && click->col == y + 2) return false;
      continue;
    }
    const uint8_t c = UpperCase(k.ascii);
    if (c == 'Y') return true;
    if (c == 'N' || c == 27) return false;
  }
}

}  // namespace

std::string RecoveryFolder() {
  const std::string forced = Env("VEKTO_RECOVERY_DIR");
  if (!forced.empty()) return forced;
  const std::string data = Env("XDG_DATA_HOME");
  if (!data.empty()) return data + "/vekto/recovery";
  const std::string home = Env("HOME");
  return (home.empty() ? std::string("/tmp") : home) + "/.local/share/vekto/recovery";
}

std::string RecoveryPath(Editor &e) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.OVV",
                static_cast<unsigned long long>(Fnv1a(AbsoluteWorldPath(e))));
  return RecoveryFolder() + "/" + name;
}

// A headless run is a script's: it has no window to close and no one whose
// work could be lost, and a copy it left would stop the next run at the
// question. It keeps one only where a folder for it is given.
bool RecoveryWanted(const Editor &e) {
  return e.machine.clock.RealTime() || !Env("VEKTO_RECOVERY_DIR").empty();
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
  const std::string path = RecoveryPath(e);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return;
  if (!AskRestore(e, WhenText(path))) {
    ::unlink(path.c_str());
    CopyPage(e, kSavedPage, kWorkPage);
    return;
  }
  const std::string name = e.worldFileName;
  std::string message;
  if (LoadWorldFile(e, path, message)) {
    e.worldFileName = name;
    k.restored = true;
  } else {
    ShowMessage(e, "The unsaved work could not be read back: " +
                       (message.empty() ? "it is not a world" : message));
  }
  DrawBoardView(e);
}

void StartRecoveryCopy(Editor &e) {
  if (!RecoveryWanted(e)) return;
  RecoveryKeeper &k = Keeper(e);
  if (k.started) return;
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

void KeepRecoveryCopy(Editor &e) {
  if (!RecoveryWanted(e)) return;
  RecoveryKeeper &k = Keeper(e);
  StartRecoveryCopy(e);
  const std::string world = AbsoluteWorldPath(e);
  if (world != k.worldFile) {
    Remove(k);
    Follow(e, k, world);
  } else if (const std::string s = WorldStamp(e); s != k.stamp) {
    k.stamp = s;
    k.cleanVersion = WorldVersion(e);
  }
  if (e.quit) {
    Remove(k);
    k.Flush();
    return;
  }
  const uint64_t version = WorldVersion(e);
  if (version == k.cleanVersion) {
    Remove(k);
    return;
  }
  if (k.written && version == k.writtenVersion) return;
  k.Post({k.path, WorldFileBytes(e), false});
  k.writtenVersion = version;
  k.written = true;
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
