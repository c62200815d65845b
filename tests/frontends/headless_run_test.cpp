// The headless frontend driving a machine, with a tiny program standing in for the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontends/none/none_frontend.h"
#include "pc/machine.h"
#include "pc/screen_dump.h"

namespace {

namespace fs = std::filesystem;

// Thrown from onQuit to leave the program from deep inside a machine call, carrying the exit code
// to Until.
struct Quit {
  int code;
};

// The machine owns the frontend. The plain pointer is taken before the move, which empties fe, and
// is valid as long as the machine lives. The script's state is checked first for the same reason:
// it is moved into the frontend.
struct ScriptRun {
  explicit ScriptRun(const std::string& scriptText) {
    auto script = frontends::ParseScript(scriptText);
    EXPECT_TRUE(script.ok()) << script.error;
    auto fe = std::make_unique<frontends::NoneFrontend>(std::move(script));
    frontend = fe.get();
    frontend->messages = &messages;
    machine = std::make_unique<pc::Machine>(std::move(fe));
    machine->onQuit = [](int code) { throw Quit{code}; };
  }
  // Runs the program until the machine quits; returns the exit code.
  template <class Program>
  int Until(Program program) {
    try {
      // The loop has no other way out than an exception, so a script that never made the machine
      // quit would hang the test. Other exceptions pass through to the test framework.
      for (;;) program(*machine);
    } catch (const Quit& q) {
      return q.code;
    }
  }
  frontends::NoneFrontend* frontend;
  std::unique_ptr<pc::Machine> machine;
  std::string messages;
};

// Echoes each key on row 0 (characters as they are, extended keys as '^'), marks Shift with
// 'S' on row 1, and idles when there is nothing to read.
void EchoProgram(pc::Machine& m, int& col) {
  // Poll comes before Read so that a key due now can be seen in this pass. One key is taken per
  // pass, and Idle is skipped after it, so time is let pass only once nothing is waiting.
  m.Poll();
  if (auto k = m.keyboard.Read()) {
    m.screen.Put(col, 0, k->ascii ? k->ascii : '^', 0x1F);
    // The shift state is taken together with the key, since the script releases Shift again
    // afterwards.
    m.screen.Put(col, 1, (m.keyboard.shiftFlags & pc::shift::Either) ? 'S' : '-', 0x07);
    ++col;
    return;
  }
  m.Idle();
}

std::string TempPath(const std::string& name) {
  return (fs::temp_directory_path() / ("headless_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

// A file that can't be opened gives an empty string, so a missing screen shows up as a failed
// comparison.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Line(const std::string& dump, int n) {
  std::istringstream in(dump);
  std::string line;
  for (int i = 0; i <= n; ++i) std::getline(in, line);
  return line;
}

TEST(HeadlessRun, KeysArriveInOrderAndScreensShowTheReaction) {
  const std::string first = TempPath("first.txt"), second = TempPath("second.txt");
  ScriptRun run("key a\nscreen " + first + "\ntype bc\nkey Shift+Right\nkey Up\nscreen " + second +
                "\n");
  int col = 0;
  EXPECT_EQ(run.Until([&](pc::Machine& m) { EchoProgram(m, col); }), frontends::exitcode::Done);
  // The first screen already has the echo of a but not yet b, though the script goes on at once: a
  // screen waits for the reaction to the keys before it and holds back those after it.
  EXPECT_EQ(Line(ReadAll(first), 0).substr(0, 3), "a  ");
  const std::string dump = ReadAll(second);
  EXPECT_EQ(Line(dump, 0).substr(0, 5), "abc^^");
  EXPECT_EQ(Line(dump, 1).substr(0, 5), "---S-");  // Shift held only while Shift+Right was read
  EXPECT_EQ(Line(dump, 26).substr(0, 12), "1F1F1F1F1F00");
  EXPECT_EQ(run.machine->keyboard.Port60(), 0xAA);  // and released afterwards
  EXPECT_EQ(run.machine->keyboard.shiftFlags, 0);
  fs::remove(first);
  fs::remove(second);
}

TEST(HeadlessRun, WaitLetsTicksPassInVirtualTime) {
  ScriptRun run("wait 5\nkey x\nwait 100\n");
  uint64_t readAt = 0;
  const int code = run.Until([&](pc::Machine& m) {
    m.Poll();
    if (m.keyboard.Read()) readAt = m.clock.Ticks();
    m.Idle();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readAt, 6u);  // five ticks of waiting, then the tick in which the key came
  // The key was read in tick 6, and the last wait adds 100.
  EXPECT_EQ(run.machine->clock.Ticks(), 106u);
}

TEST(HeadlessRun, DelayAndWaitTicksAlsoStepTheScript) {
  ScriptRun run("key a\nkey b\n");
  std::vector<uint64_t> reads;
  // This program never calls Idle, so the script has to move on during the calls it does make;
  // otherwise the second key would not come.
  const int code = run.Until([&](pc::Machine& m) {
    m.Poll();
    if (m.keyboard.Read()) reads.push_back(m.clock.Ticks());
    m.Delay(110);  // two ticks
    m.WaitTicks(3);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(reads.size(), 2u);
}

TEST(HeadlessRun, AProgramThatNeverReadsIsStopped) {
  ScriptRun run("key a\nkey b\n");
  // The limit is set before the machine runs. The program idles without reading, so key a stays
  // waiting and the message names its line, not the line of key b.
  run.frontend->stuckLimitTicks = 50;
  const int code = run.Until([](pc::Machine& m) { m.Idle(); });
  EXPECT_EQ(code, frontends::exitcode::Stuck);
  EXPECT_NE(run.messages.find("script line 1"), std::string::npos) << run.messages;
  EXPECT_LE(run.machine->clock.Ticks(), 52u);
}

TEST(HeadlessRun, AnUnwritableScreenFileStopsTheRun) {
  // The path passes the parser, which the constructor checks; the failure comes when the screen is
  // written, and still names the script line.
  ScriptRun run("screen /nonexistent-dir/x/screen.txt\nkey a\n");
  const int code = run.Until([](pc::Machine& m) { m.Idle(); });
  EXPECT_EQ(code, frontends::exitcode::BadScript);
  EXPECT_NE(run.messages.find("line 1: cannot write"), std::string::npos) << run.messages;
}

TEST(ScreenDump, CharactersAsUnicodeThenAttributesInHex) {
  pc::TextScreen s;
  s.Clear(0x1E);
  s.Put(0, 0, 0x02, 0x1F);  // the face
  s.Put(1, 0, 0xB2, 0x80);  // dark shade, blinking
  s.Put(79, 24, 'Z', 0x4F);
  s.Put(2, 0, 0, 0x00);  // blank cells show as spaces
  // Later writes go to page 1 while page 0 stays visible, so the Q must not replace the face in
  // the dump.
  s.writePage = 1;
  s.Put(0, 0, 'Q', 0x07);  // not the visible page
  const std::string dump = pc::DumpScreen(s);
  std::istringstream in(dump);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // 25 lines of text, an empty one and 25 of attributes. The test stops here if lines are missing,
  // as it indexes up to 50 below.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0].substr(0, 7), "\xE2\x98\xBB\xE2\x96\x93 ");
  // The length is in bytes: the face and the shade take three each in UTF-8, the other 78 cells
  // one each.
  EXPECT_EQ(lines[0].size(), 3 + 3 + 78u);
  EXPECT_EQ(lines[24], std::string(79, ' ') + "Z");
  EXPECT_TRUE(lines[25].empty());
  EXPECT_EQ(lines[26].substr(0, 8), "1F80001E");
  EXPECT_EQ(lines[26].size(), 160u);
  // Two digits a cell make 160, so 156 is where cell 78 starts: the cleared 1E, then the 4F of the
  // Z.
  EXPECT_EQ(lines[50].substr(156), "1E4F");
}

}  // namespace
