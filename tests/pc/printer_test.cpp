// Printing through a command: the program's own SIGPIPE handler is there again afterwards, as
// it was installed (a handler that takes the signal's details must still be called with them).
#include "pc/printer.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pc/dos.h"

namespace {

void DetailedHandler(int, siginfo_t*, void*) {}

TEST(Printer, APrintCommandLeavesTheSigpipeHandlerAsItWas) {
  struct sigaction mine {
  }, before{}, after{};
  mine.sa_sigaction = DetailedHandler;
  mine.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&mine.sa_mask);
  ASSERT_EQ(sigaction(SIGPIPE, &mine, &before), 0);
  ::setenv("OVV_PRINT_COMMAND", "cat >/dev/null", 1);
  pc::Dos dos;
  dos.root = std::filesystem::temp_directory_path().string();
  std::string where;
  EXPECT_TRUE(pc::SendToPrinter(dos, "a page\r\n", where));
  EXPECT_EQ(where, "print command");
  ::unsetenv("OVV_PRINT_COMMAND");
  ASSERT_EQ(sigaction(SIGPIPE, &before, &after), 0);
  EXPECT_TRUE(after.sa_flags & SA_SIGINFO);
  EXPECT_EQ(after.sa_sigaction, &DetailedHandler);
}

}  // namespace
