#include "pc/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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

// The folder a path lies in ("." for a bare name).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int ErrnoToDos(int e) {
  switch (e) {
    case ENOENT: return doserr::FileNotFound;
    case ENOTDIR: return doserr::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return doserr::AccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return doserr::DiskFull;  // a file-size limit is a disk that is full for us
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

bool Dos::Open(const std::string& name, DosReader& reader, size_t readAhead) {
  reader.dos_ = this;
  reader.position_ = 0;
  reader.size = 0;
  if (reader.in_.is_open()) reader.in_.close();
  reader.in_.clear();
  lastErrorText.clear();
  if ((lastError = Inject("read", name)) != 0) return false;
  const std::string path = Find(name);
  if (path.empty()) {
    lastError = doserr::FileNotFound;
    return false;
  }
  if (readAhead > 0) {
    reader.buffer_.reset(new char[readAhead]);
    reader.in_.rdbuf()->pubsetbuf(reader.buffer_.get(), static_cast<std::streamsize>(readAhead));
  }
  reader.in_.open(path, std::ios::binary);
  if (!reader.in_) {
    lastError = doserr::AccessDenied;
    return false;
  }
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) reader.size = static_cast<long>(info.st_size);
  lastError = 0;
  return true;
}

bool DosReader::Read(size_t count, std::vector<uint8_t>& out) {
  // Straight into out, a block at a time: a file that ends early or keeps growing never makes
  // it larger than what was read.
  constexpr size_t kBlock = 1 << 16;
  while (count > 0 && in_) {
    const size_t at = out.size(), want = std::min(count, kBlock);
    try {
      out.resize(at + want);
    } catch (const std::bad_alloc&) {
      out.resize(at);
      if (dos_) dos_->lastError = doserr::InsufficientMemory;
      return false;
    }
    in_.read(reinterpret_cast<char*>(out.data() + at), static_cast<std::streamsize>(want));
    const auto got = static_cast<size_t>(in_.gcount());
    out.resize(at + got);
    position_ += got;
    count -= got;
  }
  if (in_.bad()) {
    if (dos_) dos_->lastError = doserr::ReadFault;
    return false;
  }
  return true;
}

bool Dos::ReadFile(const std::string& name, std::vector<uint8_t>& out) {
  out.clear();
  DosReader reader;
  if (!Open(name, reader)) return false;
  // A file far larger than any the programs use (or one that keeps growing) is not taken into
  // memory: it is refused as DOS refuses what does not fit.
  if (reader.size > kMaxReadBytes) {
    lastError = doserr::InsufficientMemory;
    return false;
  }
  // Room for the whole file at once, so that a world of a megabyte is not copied as it grows.
  try {
    if (reader.size > 0) out.reserve(static_cast<size_t>(reader.size));
  } catch (const std::bad_alloc&) {
    lastError = doserr::InsufficientMemory;
    return false;
  }
  const bool read = reader.Read(static_cast<size_t>(kMaxReadBytes) + 1, out);
  if (read && static_cast<long>(out.size()) <= kMaxReadBytes) return true;
  if (read) lastError = doserr::InsufficientMemory;
  out.clear();
  out.shrink_to_fit();
  return false;
}

bool Dos::ReadStart(const std::string& name, size_t count, std::vector<uint8_t>& out) {
  out.clear();
  DosReader reader;
  return Open(name, reader, 0) && reader.Read(count, out);
}

namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, as for any new file
constexpr mode_t kPrivateFileMode = 0600;
constexpr int kNameAttempts = 100;

// A temporary is the target's name, this mark and kSuffixLength of these digits.
constexpr char kTemporaryMark[] = ".~";
constexpr size_t kSuffixLength = 8;
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// A name beside the target that no one can guess: what is planted in advance cannot be hit.
std::string TemporaryName(const std::string& target, int attempt) {
  static std::atomic<unsigned> counter{0};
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
  for (size_t i = 0; i < kSuffixLength; ++i, bits /= 36) suffix += kDigits[bits % 36];
  return target + kTemporaryMark + suffix;
}

bool IsTemporaryOf(const std::string& base, const std::string& name) {
  const std::string head = base + kTemporaryMark;
  if (name.size() != head.size() + kSuffixLength || name.compare(0, head.size(), head) != 0)
    return false;
  return name.find_first_not_of(kDigits, head.size()) == std::string::npos;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A writer holds a lock on its temporary from just after creating it until the rename, so a
// temporary whose lock can be taken belongs to a save that ended without finishing (a killed
// program). Where the file system has no locks, nothing is taken for stale.
void RemoveIfStale(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held {};
  struct stat named {};
  if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(path.c_str(), &named) == 0 && SameFile(held, named))
    ::unlink(path.c_str());
  ::close(fd);
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string dir = FolderOf(target), base = BaseName(target);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d))
    if (IsTemporaryOf(base, e->d_name)) stale.push_back(dir + "/" + e->d_name);
  ::closedir(d);
  for (const std::string& path : stale) RemoveIfStale(path);
}

// Takes the writer's lock on a temporary just created. False when a cleaner took the file for
// stale in the moment before (its name is gone): the caller tries another name.
bool HoldAsWriter(int fd, const std::string& path) {
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    return true;  // no locks here: nothing is cleaned either
  }
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
         SameFile(held, named);
}

// A write past the process's file-size limit fails with EFBIG, as a full disk fails, instead of
// ending the program.
void KeepFileSizeLimitAnError() {
  static const bool done = [] {
    IgnoreFileSizeSignal();
    return true;
  }();
  (void)done;
}

// Test hook: OVV_TEST_STALL_SAVE_MS holds every save of the program's own files (not the private
// ones kept beside them) this long with its temporary file written, so that a test can end the
// program in the middle of it.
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
  const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool Dos::Fail(int error, const std::string& what) {
  lastError = error;
  lastErrorText = what;
  return false;
}

bool Dos::ReplaceFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  lastErrorText.clear();
  KeepFileSizeLimitAnError();
  if ((lastError = Inject("write", name)) != 0)
    return Fail(lastError, "Cannot write " + BaseName(name));
  if (diskFreeBytes >= 0 && static_cast<long>(bytes.size()) > diskFreeBytes)
    return Fail(doserr::DiskFull, "No room on disk for " + BaseName(name));
  // Keep the name the file already has on disk, whatever case the caller used.
  std::string target = privateFiles ? std::string() : Find(name);
  if (target.empty()) target = PathFor(name);
  const std::string shown = BaseName(target);

  struct stat old {};
  const bool exists = !privateFiles && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  // A file nobody may write is read-only, to the superuser too, as a read-only file is on DOS.
  if (exists &&
      ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0))
    return Fail(doserr::AccessDenied, shown + " is read-only");

  RemoveStaleTemporaries(target);
  // The temporary is created new (never an existing file, never through a link) beside the
  // target, so the rename stays in one folder and no other save shares it.
  std::string temp;
  std::optional<TrackedTemporary> tracked;
  int fd = -1;
  int openError = EEXIST;
  for (int attempt = 0; attempt < kNameAttempts && fd < 0; ++attempt) {
    temp = temporaryNames ? temporaryNames(target, attempt) : TemporaryName(target, attempt);
    tracked.emplace(temp.c_str());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                privateFiles ? kPrivateFileMode : kNewFileMode);
    if (fd < 0) {
      openError = errno;
      if (openError != EEXIST && openError != ELOOP) break;
      continue;
    }
    if (!HoldAsWriter(fd, temp)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) {
    tracked.reset();
    return Fail(ErrnoToDos(openError), "Cannot create a file beside " + shown);
  }
  // The name goes before the lock does, so no cleaner meets a temporary nobody holds.
  auto abandon = [&](int e, const std::string& what) {
    ::unlink(temp.c_str());
    if (fd >= 0) ::close(fd);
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
  if (!privateFiles) StallForTests();
  if (::fsync(fd) != 0) return abandon(errno, "Cannot flush " + shown + " to disk");
  // Renamed while still held; the data is on disk already, so closing can lose nothing.
  if (std::rename(temp.c_str(), target.c_str()) != 0)
    return abandon(errno, "Cannot replace " + shown);
  ::close(fd);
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
