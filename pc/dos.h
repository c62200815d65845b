#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pc {

class Dos;

// A file opened for reading a piece at a time from its start: a world is read board by board
// under its progress bar, and a listing reads only the first bytes of each file.
class DosReader {
 public:
  // The file's size when it was opened.
  long size = 0;
  // Appends up to count more bytes to out (fewer at the end of the file); false when the file
  // could not be read (the Dos's lastError says why).
  bool Read(size_t count, std::vector<uint8_t>& out);
  size_t position() const { return position_; }

 private:
  friend class Dos;
  Dos* dos_ = nullptr;
  // The stream reads ahead in large blocks: a world read board by board costs no more than one
  // read whole.
  std::unique_ptr<char[]> buffer_;
  std::ifstream in_;
  size_t position_ = 0;
};

// DOS error numbers the programs show ("Error # N").
namespace doserr {
constexpr int None = 0, FileNotFound = 2, PathNotFound = 3, AccessDenied = 5,
              InsufficientMemory = 8, InvalidData = 13, WriteFault = 29, ReadFault = 30,
              DiskFull = 39;
}

// DOS-style file access in the current directory (or the directory a name names). Names are
// found case-insensitively, as on a DOS disk: "town.ovv" finds TOWN.OVV. Every write replaces
// the file through a temporary file and a rename, so a failed write never harms the old file.
class Dos {
 public:
  // Where relative names are looked up; empty means the process's current directory.
  std::string root;

  // The path of an existing file matching name case-insensitively, or empty.
  std::string Find(const std::string& name) const;
  bool Exists(const std::string& name) const { return !Find(name).empty(); }
  // Size in bytes, or -1.
  long Size(const std::string& name) const;

  // Whole-file read. On failure returns false and sets lastError. A file larger than
  // kMaxReadBytes (far larger than any file the programs read) fails with InsufficientMemory
  // rather than being read into memory.
  static constexpr long kMaxReadBytes = 64L << 20;
  bool ReadFile(const std::string& name, std::vector<uint8_t>& out);
  // Opens a file for reading in pieces; fails as ReadFile fails. The reader reads ahead in
  // blocks of readAhead bytes (0: the stream's own small ones, for a read of a few bytes).
  static constexpr size_t kReadAhead = 1 << 16;
  bool Open(const std::string& name, DosReader& reader, size_t readAhead = kReadAhead);
  // The first count bytes of a file (all of it when it is shorter).
  bool ReadStart(const std::string& name, size_t count, std::vector<uint8_t>& out);
  // Writes bytes to a new temporary file beside the target (a random name, created exclusively,
  // never through a link, locked by its writer until it is renamed), flushes it to disk and
  // renames it into place; the file keeps its permissions. A file nobody may write is refused
  // with AccessDenied and left as it is. On any failure, a file-size limit included, the
  // temporary is gone and the old file intact. Temporaries of the target left by a writer that
  // is gone (a program killed in the middle of a save) are removed first.
  bool ReplaceFile(const std::string& name, const std::vector<uint8_t>& bytes);
  bool Delete(const std::string& name);

  // Names (as stored on disk) of the files matching a DOS pattern such as "*.OVV", in
  // directory order.
  std::vector<std::string> List(const std::string& pattern) const;

  // Makes a folder (named from the current one, or from the top) the current directory for the
  // names that follow, as DOS's CHDIR does; false, and nothing changed, when there is no such
  // folder.
  bool ChangeDirectory(const std::string& folder);

  // Error of the last operation (0 when it succeeded).
  int lastError = 0;
  // What failed, in words for the error window ("SAVED.OVS is read-only"); may be empty.
  std::string lastErrorText;

  // Tests choose the temporary names here (to plant something under them): given the target's
  // path and the attempt (0, 1, ...), the path to try. Unset: a random name beside the target.
  std::function<std::string(const std::string& target, int attempt)> temporaryNames;

  // Tests inject faults here: given the operation ("read", "write", "delete") and the name,
  // return a DOS error number to fail with, or 0 to go ahead.
  std::function<int(const std::string& op, const std::string& name)> fault;

  // Files only their owner may read (the editor's recovery copies): written mode 0600 whatever
  // the name held before, and the name is taken as given, without a lookup ignoring case.
  bool privateFiles = false;

  // Writes shorter than this many bytes fail with DiskFull when set (a full disk in tests).
  long diskFreeBytes = -1;

 private:
  friend class DosReader;
  std::string PathFor(const std::string& name) const;
  int Inject(const char* op, const std::string& name) const;
  bool Fail(int error, const std::string& what);
};

// True when a DOS pattern ("*.OVV", "BOARD?.TMP") matches a name, ignoring case.
bool MatchesPattern(const std::string& pattern, const std::string& name);

}  // namespace pc
