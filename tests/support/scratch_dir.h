#pragma once
// A folder of a test's own under the system's temporary folder, and a file read whole.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace testing_support {

// Empty when made, removed with all it holds when it goes. Its name carries the tag, the process
// and a count, so that two runs of the suite at once, and two folders of one process, never meet.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag) : path(NewPath(tag)) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  // A test may have taken the folder's permissions away: they come back first.
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string str() const { return path.string(); }

  const std::filesystem::path path;

 private:
  static std::filesystem::path NewPath(const std::string& tag) {
    static int count = 0;
    return std::filesystem::temp_directory_path() /
           (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(count++));
  }
};

// The bytes of a file as a string; empty when it cannot be read.
inline std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace testing_support
