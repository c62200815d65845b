/*
 * Reads and writes whole files through the DOS layer and turns its error codes into sentences for
 * the user. Both functions return true on success and otherwise put the reason in why, which they
 * leave alone when all goes well.
 */
#include "tools/author/tool_files.h"

#include <filesystem>
#include <system_error>

#include "pc/dos.h"

namespace author {

namespace {

std::string Why(const pc::Dos& dos, const std::string& path, const char* doing) {
  if (!dos.lastErrorText.empty()) return dos.lastErrorText;
  return std::string("cannot ") + doing + " " + path + " (DOS error " +
         std::to_string(dos.lastError) + ")";
}

// Only plain files are read: a name that is there as something else is told as what it is.
std::string NotAFile(const std::string& path) {
  // With an error code, status does not throw. A folder also exists, so that test comes first; a
  // path whose status cannot be found out ends up as not existing.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) return path + " is a folder, not a file";
  if (std::filesystem::exists(status)) return path + " is not a plain file";
  return path + " does not exist";
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
  pc::Dos dos;
  if (dos.ReadFile(path, bytes)) return true;
  // This code can also mean that the name belongs to a folder or device, so NotAFile looks again.
  // The size limit is shifted by 20 bits to turn bytes into megabytes.
  if (dos.lastError == pc::doserr::FileNotFound)
    why = NotAFile(path);
  else if (dos.lastError == pc::doserr::InsufficientMemory)
    why = path + " is far larger than any file these tools read (over " +
          std::to_string(pc::Dos::kMaxReadBytes >> 20) + " MB)";
  else
    why = Why(dos, path, "read");
  return false;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
  pc::Dos dos;
  if (dos.ReplaceFile(path, bytes)) return true;
  why = Why(dos, path, "write");
  return false;
}

}  // namespace author
