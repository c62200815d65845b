#include "tools/author/tool_files.h"

#include "pc/dos.h"

namespace author {

namespace {

std::string Why(const pc::Dos& dos, const std::string& path, const char* doing) {
  if (!dos.lastErrorText.empty()) return dos.lastErrorText;
  return std::string("cannot ") + doing + " " + path + " (DOS error " +
         std::to_string(dos.lastError) + ")";
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
  pc::Dos dos;
  if (dos.ReadFile(path, bytes)) return true;
  why =
      dos.lastError == pc::doserr::FileNotFound ? path + " does not exist" : Why(dos, path, "read");
  return false;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why) {
  pc::Dos dos;
  if (dos.ReplaceFile(path, bytes)) return true;
  why = Why(dos, path, "write");
  return false;
}

}  // namespace author
