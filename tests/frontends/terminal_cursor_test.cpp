// The cursor's shape in a terminal: the normal cursor for an underline, the very visible one for
// a block, written as the terminal's own sequences (an xterm's here, into a file). Only builds
// with the terminal frontend.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontends/terminal/terminal_frontend.h"

namespace {

namespace fs = std::filesystem;

TEST(TerminalCursor, UnderlineIsTheNormalCursorAndABlockTheVeryVisibleOne) {
  setenv("TERM", "xterm", 1);
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  const fs::path file =
      fs::temp_directory_path() / ("terminal_cursor_" + std::to_string(::getpid()));
  FILE* out = std::fopen(file.c_str(), "w");
  FILE* in = std::fopen("/dev/null", "r");
  ASSERT_TRUE(out && in);
  std::string error;
  auto fe = frontends::CreateTerminalFrontendOn(out, in, error);
  ASSERT_TRUE(fe) << error;
  pc::Frontend* frontend = fe.get();
  pc::Machine m(std::move(fe));
  size_t seen = 0;
  // What the terminal was sent since the last look.
  auto sent = [&] {
    std::fflush(out);
    std::ifstream read(file, std::ios::binary);
    std::stringstream all;
    all << read.rdbuf();
    const std::string text = all.str().substr(std::min(seen, all.str().size()));
    seen += text.size();
    return text;
  };
  const std::string normal = "\x1b[?12l\x1b[?25h", veryVisible = "\x1b[?12;25h",
                    hidden = "\x1b[?25l";
  struct Step {
    const char* what;
    bool visible;
    int start, end;
    const std::string& expected;
  } steps[] = {
      {"underline", true, 12, 13, normal},       {"block", true, 0, 13, veryVisible},
      {"the lower half", true, 7, 13, normal},   {"all but a line", true, 1, 13, veryVisible},
      {"underline again", true, 12, 13, normal}, {"hidden", false, 0, 13, hidden},
  };
  frontend->Present(m);
  sent();
  for (const Step& s : steps) {
    m.screen.cursorVisible = s.visible;
    m.screen.cursorStart = s.start;
    m.screen.cursorEnd = s.end;
    m.screen.cursorCol = 5;
    m.screen.cursorRow = 3;
    frontend->Present(m);
    const std::string text = sent();
    EXPECT_NE(text.find(s.expected), std::string::npos) << s.what;
    for (const std::string* other : {&normal, &veryVisible, &hidden}) {
      if (other != &s.expected) {
        EXPECT_EQ(text.find(*other), std::string::npos) << s.what;
      }
    }
  }
  frontend->Shutdown();
  std::fclose(in);
  fs::remove(file);
}

}  // namespace
#endif
