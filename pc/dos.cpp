#include "pc/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>

#include "pc/exit_cleanup.h"

namespace pc {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int ErrnoToDos(int e) {
  switch (e) {
    case ENOENT: return doserr::FileNotFound;
    case ENOTDIR: return doserr::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return doserr::AccessDenied;
    case ENOSPC:
    case EDQUOT: return doserr::DiskFull;
    default: return doserr::WriteFault;
  }
}

bool MatchFrom(const std::string& p, size_t pi, const std::string& n, size_t ni) {
  while (pi < p.size()) {
    const char c = p[pi];
    if (c == '*') {
      for (size_t k = ni; k <= n.size(); ++k)
        if (MatchFrom(p, pi + 1, n, k)) return true;
      return false;
    }
    if (ni >= n.size()) return false;
    if (c != '?' && std::toupper(static_cast<unsigned char>(c)) !=
                        std::toupper(static_cast<unsigned char>(n[ni])))
      return false;
    ++pi;
    ++ni;
  }
  return ni == n.size();
}

}  // namespace

bool MatchesPattern(const std::string& pattern, const std::string& name) {
  return MatchFrom(pattern, 0, name, 0);
}

std::string Dos::PathFor(const std::string& name) const {
  if (name.empty() || name[0] == '/' || root.empty()) return name;
  return root + "/" + name;
}

int Dos::Inject(const char* op, const std::string& name) const {
  return fault ? fault(op, name) : 0;
}

std::string Dos::Find(const std::string& name) const {
  if (name.empty()) return {};
  const std::string full = PathFor(name);
  if (IsRegularFile(full)) return full;
  const size_t slash = full.find_last_of('/');
  const std::string dir =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
  const std::string base = slash == std::string::npos ? full : full.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (SameIgnoringCase(e->d_name, base)) {
      std::string candidate = (slash == std::string::npos ? std::string() : dir + "/") + e->d_name;
      if (IsRegularFile(candidate)) {
        found = candidate;
        break;
      }
    }
  }
  ::closedir(d);
  return found;
}

long Dos::Size(const std::string& name) const {
  const std::string path = Find(name);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

bool Dos::ReadFile(const std::string& name, std::vector<uint8_t>& out) {
  out.clear();
  lastErrorText.clear();
  if ((lastError = Inject("read", name)) != 0) return false;
  const std::string path = Find(name);
  if (path.empty()) {
    lastError = doserr::FileNotFound;
    return false;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && info.st_size > kMaxReadBytes) {
    lastError = doserr::InsufficientMemory;
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    lastError = doserr::AccessDenied;
    return false;
  }
  // Read in blocks: a character at a time is slow for a world of a few hundred kilobytes. A
  // file far larger than any the programs use (or one that keeps growing) is not taken into
  // memory: it is refused as DOS refuses what does not fit.
  char block[1 << 16];
  try {
    // Room for the whole file at once, so that a world of a megabyte is not copied as it grows.
    if (info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
    while (in) {
      in.read(block, sizeof block);
      if (static_cast<long>(out.size()) + in.gcount() > kMaxReadBytes) {
        out.clear();
        out.shrink_to_fit();
        lastError = doserr::InsufficientMemory;
        return false;
      }
      out.insert(out.end(), block, block + in.gcount());
    }
  } catch (const std::bad_alloc&) {
    out.clear();
    out.shrink_to_fit();
    lastError = doserr::InsufficientMemory;
    return false;
  }
  if (in.bad()) {
    lastError = doserr::ReadFault;
    return false;
  }
  lastError = 0;
  return true;
}

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr int kNameAttempts = 100;

// A name beside the target that no one can guess: what is planted in advance cannot be hit.
std::string TemporaryName(const std::string& target, int attempt) {
  static std::atomic<unsigned> counter{0};
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  uint64_t bits = 0;
#ifdef __EMSCRIPTEN__
  // The browser's libc declares getrandom without having it; getentropy asks the page's crypto.
  if (::getentropy(&bits, sizeof bits) != 0)
#else
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
#endif
    bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  bits ^= (static_cast<uint64_t>(::getpid()) << 24) ^
          (static_cast<uint64_t>(counter.fetch_add(1)) << 8) ^ static_cast<uint64_t>(attempt);
  std::string suffix;
  for (int i = 0; i < 8; ++i, bits /= 36) suffix += kDigits[bits % 36];
  return target + ".~" + suffix;
}

// Test hook: OVV_TEST_STALL_SAVE_MS holds every save this long with its temporary file written,
// so that a test can end the program in the middle of it.
void StallForTests() {
  const char* v = std::getenv("OVV_TEST_STALL_SAVE_MS");
  const long ms = v ? std::atol(v) : 0L;
  if (ms <= 0) return;
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Best effort: only the superuser may give a file away, and only to a group one belongs to.
void KeepOwner(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) return;
}

// The rename itself reaches the disk only with its folder; a failure here loses nothing.
void SyncFolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool Dos::Fail(int error, const std::string& what) {
  lastError = error;
  lastErrorText = what;
  return false;
}

bool Dos::ReplaceFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  lastErrorText.clear();
  if ((lastError = Inject("write", name)) != 0)
    return Fail(lastError, "Cannot write " + BaseName(name));
  if (diskFreeBytes >= 0 && static_cast<long>(bytes.size()) > diskFreeBytes)
    return Fail(doserr::DiskFull, "No room on disk for " + BaseName(name));
  // Keep the name the file already has on disk, whatever case the caller used.
  std::string target = Find(name);
  if (target.empty()) target = PathFor(name);
  const std::string shown = BaseName(target);

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // A file nobody may write is read-only, to the superuser too, as a read-only file is on DOS.
  if (exists &&
      ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0))
    return Fail(doserr::AccessDenied, shown + " is read-only");

  // The temporary is created new (never an existing file, never through a link) beside the
  // target, so the rename stays in one folder and no other save shares it.
  std::string temp;
  std::optional<TrackedTemporary> tracked;
  int fd = -1;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    temp = temporaryNames ? temporaryNames(target, attempt) : TemporaryName(target, attempt);
    tracked.emplace(temp.c_str());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd < 0 && errno != EEXIST && errno != ELOOP) break;
  }
  if (fd < 0) {
    const int e = errno;
    tracked.reset();
    return Fail(ErrnoToDos(e), "Cannot create a file beside " + shown);
  }
  auto abandon = [&](int e, const std::string& what) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    tracked.reset();
    return Fail(ErrnoToDos(e), what);
  };
  if (exists) {
    // The saved file keeps the owner and the permissions the old one had.
    KeepOwner(fd, old);
    if (::fchmod(fd, old.st_mode & 07777) != 0)
      return abandon(errno, "Cannot keep the permissions of " + shown);
  }
  if (!WriteAll(fd, bytes)) return abandon(errno, "Cannot write " + shown);
  StallForTests();
  if (::fsync(fd) != 0) return abandon(errno, "Cannot flush " + shown + " to disk");
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon(errno, "Cannot write " + shown);
  if (std::rename(temp.c_str(), target.c_str()) != 0)
    return abandon(errno, "Cannot replace " + shown);
  tracked.reset();
  SyncFolderOf(target);
  lastError = 0;
  return true;
}

bool Dos::Delete(const std::string& name) {
  lastErrorText.clear();
  if ((lastError = Inject("delete", name)) != 0) return false;
  const std::string path = Find(name);
  if (path.empty()) {
    lastError = doserr::FileNotFound;
    return false;
  }
  if (std::remove(path.c_str()) != 0) {
    lastError = ErrnoToDos(errno);
    return false;
  }
  lastError = 0;
  return true;
}

std::vector<std::string> Dos::List(const std::string& pattern) const {
  std::vector<std::string> names;
  const std::string dir = root.empty() ? "." : root;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (MatchesPattern(pattern, n) && IsRegularFile(dir + "/" + n)) names.push_back(n);
  }
  ::closedir(d);
  return names;
}

bool Dos::ChangeDirectory(const std::string& folder) {
  if (folder.empty()) return false;
  const std::string path = PathFor(folder);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  root = path;
  return true;
}

}  // namespace pc
