#include "pc/dos.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <new>

namespace pc {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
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
    if (c != '?' && std::toupper(static_cast<unsigned char>(c)) != std::toupper(static_cast<unsigned char>(n[ni])))
      return false;
    ++pi;
    ++ni;
  }
  return ni == n.size();
}

}  // namespace

bool MatchesPattern(const std::string& pattern, const std::string& name) { return MatchFrom(pattern, 0, name, 0); }

std::string Dos::PathFor(const std::string& name) const {
  if (name.empty() || name[0] == '/' || root.empty()) return name;
  return root + "/" + name;
}

int Dos::Inject(const char* op, const std::string& name) const { return fault ? fault(op, name) : 0; }

std::string Dos::Find(const std::string& name) const {
  if (name.empty()) return {};
  const std::string full = PathFor(name);
  if (IsRegularFile(full)) return full;
  const size_t slash = full.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : full.substr(0, slash));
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

bool Dos::ReplaceFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  if ((lastError = Inject("write", name)) != 0) return false;
  if (diskFreeBytes >= 0 && static_cast<long>(bytes.size()) > diskFreeBytes) {
    lastError = doserr::DiskFull;
    return false;
  }
  // Keep the name the file already has on disk, whatever case the caller used.
  std::string target = Find(name);
  if (target.empty()) target = PathFor(name);
  const std::string temp = target + ".~tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    lastError = ErrnoToDos(errno);
    return false;
  }
  const bool wrote = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const int writeErrno = errno;
  const bool flushed = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
  const bool closed = std::fclose(f) == 0;
  if (!wrote || !flushed || !closed) {
    lastError = ErrnoToDos(wrote ? errno : writeErrno);
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    lastError = ErrnoToDos(errno);
    std::remove(temp.c_str());
    return false;
  }
  lastError = 0;
  return true;
}

bool Dos::Delete(const std::string& name) {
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

}  // namespace pc
