#include "pc/printer.h"

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pc {

namespace {
constexpr const char* kPrintFile = "OVVPRINT.TXT";
constexpr const char* kPrintCommandVariable = "OVV_PRINT_COMMAND";
}  // namespace

bool SendToPrinter(Dos& dos, const std::string& text, std::string& where) {
  const char* command = std::getenv(kPrintCommandVariable);
  if (command != nullptr && *command != '\0') {
    where = "print command";
    // A command that stops reading must not end the program. The handler that was there comes
    // back whole (signal() would drop the flags of one installed with sigaction, and with them
    // the way it is called).
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous);
    FILE* pipe = popen(command, "w");
    bool ok = pipe != nullptr;
    if (pipe != nullptr) {
      ok = std::fwrite(text.data(), 1, text.size(), pipe) == text.size();
      ok = (pclose(pipe) == 0) && ok;
    }
    sigaction(SIGPIPE, &previous, nullptr);
    return ok;
  }
  where = kPrintFile;
  std::vector<uint8_t> bytes;
  if (dos.Exists(kPrintFile) && !dos.ReadFile(kPrintFile, bytes)) return false;
  bytes.insert(bytes.end(), text.begin(), text.end());
  return dos.ReplaceFile(kPrintFile, bytes);
}

}  // namespace pc
