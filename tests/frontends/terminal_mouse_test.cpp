// Only builds with the terminal frontend.
#ifdef OVV_HAVE_FRONTENDS
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontends/terminal/terminal_frontend.h"

namespace {

using Kind = pc::MouseEvent::Kind;

struct Want {
  Kind kind;
  int col, row, button, wheel;
};

// The pointer events a terminal of this type gets from these bytes, as the
// editor is given them.
std::vector<pc::MouseEvent> Decode(const std::string &bytes, const char *term) {
  const char *was = std::getenv("TERM");
  const std::string before = was ? was : "";
  setenv("TERM", term, 1);
  int fds[2];
  if (::pipe(fds) != 0) return {};
  if (::write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return {};
  ::close(fds[1]);
  FILE *in = ::fdopen(fds[0], "r");
  FILE *out = std::fopen("/dev/null", "w");
  std::string error;
  auto fe = frontends::CreateTerminalFrontendOn(out, in, error);
  if (!fe) {
    ADD_FAILURE() << error;
    return {};
  }
  pc::Machine machine(std::move(fe));
  machine.mouse.reportEvents = true;
  for (int i = 0; i < 8; ++i) machine.Poll();
  if (was)
    setenv("TERM", before.c_str(), 1);
  else
    unsetenv("TERM");
  return {machine.mouse.events.begin(), machine.mouse.events.end()};
}

void Expect(const std::vector<pc::MouseEvent> &got, const std::vector<Want> &want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].col, want[i].col);
    EXPECT_EQ(got[i].row, want[i].row);
    if (want[i].kind == Kind::Wheel) {
      EXPECT_EQ(got[i].wheel, want[i].wheel);
    } else {
      EXPECT_EQ(got[i].button, want[i].button);
    }
  }
}

struct Case {
  const char *what;
  std::string bytes;
  std::vector<Want> want;
};

// The extended form (ESC [ < button ; column ; row, then M pressed or m
// released, 1-based): each report becomes one event in 0-based cells.
TEST(TerminalMouse, ExtendedReportsBecomePointerEvents) {
  const Case cases[] = {
      {"left press and release",
       "\033[<0;5;3M\033[<0;5;3m",
       {{Kind::Press, 4, 2, 1, 0}, {Kind::Release, 4, 2, 1, 0}}},
      {"right button is button 2", "\033[<2;80;25M", {{Kind::Press, 79, 24, 2, 0}}},
      {"a drag with the left button held",
       "\033[<0;10;4M\033[<32;11;4M\033[<32;13;5M\033[<0;13;5m",
       {{Kind::Press, 9, 3, 1, 0},
        {Kind::Move, 10, 3, 1, 0},
        {Kind::Move, 12, 4, 1, 0},
        {Kind::Release, 12, 4, 1, 0}}},
      {"the wheel turned both ways",
       "\033[<64;20;10M\033[<65;20;10M",
       {{Kind::Wheel, 19, 9, 0, -1}, {Kind::Wheel, 19, 9, 0, 1}}},
      {"outside the 80 by 25 screen: nothing", "\033[<0;90;30M", {}},
      {"a press among typed keys", "a\033[<0;2;2Mb", {{Kind::Press, 1, 1, 1, 0}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Expect(Decode(c.bytes, "xterm"), c.want);
  }
}

// Terminals whose entries name the older form (ESC [ M, then the button, the
// column and the row, each a byte plus 32) give the same events.
TEST(TerminalMouse, OlderReportsBecomePointerEvents) {
  auto report = [](int button, int col, int row) {
    return std::string("\033[M") + char(32 + button) + char(32 + col) + char(32 + row);
  };
  const Case cases[] = {
      {"left press and release",
       report(0, 5, 3) + report(3, 5, 3),
       {{Kind::Press, 4, 2, 1, 0}, {Kind::Release, 4, 2, 1, 0}}},
      {"right press", report(2, 80, 25), {{Kind::Press, 79, 24, 2, 0}}},
      {"a drag",
       report(0, 10, 4) + report(32, 12, 4) + report(3, 12, 4),
       {{Kind::Press, 9, 3, 1, 0}, {Kind::Move, 11, 3, 1, 0}, {Kind::Release, 11, 3, 1, 0}}},
      {"the wheel",
       report(64, 20, 10) + report(65, 20, 10),
       {{Kind::Wheel, 19, 9, 0, -1}, {Kind::Wheel, 19, 9, 0, 1}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Expect(Decode(c.bytes, "screen"), c.want);
  }
}

}  // namespace
#endif
