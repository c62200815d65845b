/*
 * Checks how the programs read their command line and what they refuse, first by calling the
 * shared functions directly and then by running the built game and editor through a shell. The
 * direct tests turn argument lists into an Options, and hand font files and display choices to the
 * functions that use them, comparing results and error texts. The program tests judge a run by its
 * exit code and its combined output. Files are written to temporary folders named with the process
 * id, so that test processes side by side do not meet.
 */
#include "frontends/launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged
// while it is used. No null pointer is added at the end, so the count passed along is the only
// bound.
std::vector<char*> Argv(std::vector<std::string>& args) {
  std::vector<char*> v;
  for (auto& a : args) v.push_back(a.data());
  return v;
}

TEST(Options, ParsesTheSharedOptions) {
  // A value may follow its option after = or as the next argument. haveSeed tells a given seed of
  // 0 from none. The largest seed is 4294967295, which just fits 32 bits; one more is an error
  // rather than wrapping round to 0. A single dash starts no option, so "-dash.OVV" ends up in
  // rest even without "--".
  struct Case {
    std::vector<std::string> args;
    std::string display, script, font, error;
    bool haveSeed;
    uint32_t seed;
    std::vector<std::string> rest;
  } cases[] = {
      {{"p", "--display=none", "--script", "s.txt", "TOWN"},
       "none",
       "s.txt",
       "",
       "",
       false,
       0,
       {"TOWN"}},
      {{"p", "--display", "terminal", "--seed=42", "/T"}, "terminal", "", "", "", true, 42, {"/T"}},
      {{"p", "--font=F.COM", "--seed", "4294967295"}, "", "", "F.COM", "", true, 4294967295u, {}},
      {{"p", "--seed=4294967296"},
       "",
       "",
       "",
       "--seed needs a number from 0 to 4294967295",
       false,
       0,
       {}},
      {{"p", "--seed=-1"}, "", "", "", "--seed needs a number from 0 to 4294967295", false, 0, {}},
      {{"p", "--seed"}, "", "", "", "--seed needs a value", false, 0, {}},
      {{"p", "--script"}, "", "", "", "--script needs a value", false, 0, {}},
      {{"p", "--colour"}, "", "", "", "unknown option --colour", false, 0, {}},
      // After "--" every argument is the program's own, one that looks like an option too.
      {{"p", "--seed", "3", "--", "--x.OVV", "-dash.OVV"},
       "",
       "",
       "",
       "",
       true,
       3,
       {"--x.OVV", "-dash.OVV"}},
      {{"p", "--", "--play", "--help"}, "", "", "", "", false, 0, {"--play", "--help"}},
      {{"p", "-dash.OVV"}, "", "", "", "", false, 0, {"-dash.OVV"}},
  };
  for (auto& c : cases) {
    auto argv = Argv(c.args);
    auto o = frontends::ParseOptions(static_cast<int>(argv.size()), argv.data());
    // Each case has at least two arguments, so args[1] exists and names the case.
    EXPECT_EQ(o.error, c.error) << c.args[1];
    // After an error the other fields are not looked at, so their values in those cases say
    // nothing.
    if (!c.error.empty()) continue;
    EXPECT_EQ(o.display, c.display);
    EXPECT_EQ(o.script, c.script);
    EXPECT_EQ(o.font, c.font);
    EXPECT_EQ(o.haveSeed, c.haveSeed);
    EXPECT_EQ(o.seed, c.seed);
    EXPECT_EQ(o.args, c.rest);
    EXPECT_FALSE(o.play);
    EXPECT_FALSE(o.help);
  }
  // Kept out of the table because the loop expects play to be false. The odd file names must come
  // through unchanged, both as an option's value and after "--".
  std::vector<std::string> play = {"p", "--play", "--font", "~$TEST$~.COM", "--", "~$TEST$~.OVV"};
  auto argv = Argv(play);
  const frontends::Options o = frontends::ParseOptions(static_cast<int>(argv.size()), argv.data());
  EXPECT_TRUE(o.play);
  EXPECT_EQ(o.font, "~$TEST$~.COM");
  EXPECT_EQ(o.args, std::vector<std::string>{"~$TEST$~.OVV"});
}

TEST(Options, VideoAnswerIsColorOrMono) {
  struct Case {
    std::vector<std::string> args;
    std::string video, error;
  } cases[] = {
      {{"p", "--video=color"}, "color", ""},
      {{"p", "--video", "mono", "TOWN"}, "mono", ""},
      {{"p"}, "", ""},
      {{"p", "--video=colour"}, "", "--video needs color or mono"},
      {{"p", "--video"}, "", "--video needs a value"},
  };
  for (auto& c : cases) {
    auto argv = Argv(c.args);
    auto o = frontends::ParseOptions(static_cast<int>(argv.size()), argv.data());
    // One case holds the program's name alone, so back() is used here: args[1] would be past its
    // end.
    EXPECT_EQ(o.error, c.error) << c.args.back();
    if (c.error.empty()) {
      EXPECT_EQ(o.video, c.video) << c.args.back();
    }
  }
}

// A font file is either the bare table of glyphs or a program with that table inside. LoadFont has
// to give the same bytes for both, and tell a file of neither kind from one it cannot read.
TEST(Options, FontFilesOfBothKinds) {
  const fs::path dir = fs::temp_directory_path() / ("font_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto write = [&](const std::string& name, std::vector<uint8_t> bytes) {
    // The temporary stream closes at the end of the statement, so LoadFont sees the whole file.
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return (dir / name).string();
  };
  std::vector<uint8_t> table(pc::Font::kBytes);
  // The cast keeps the low byte, so i = 37 gives 259 and is stored as 3. As 7 is odd, 256
  // neighbouring bytes all differ, and a table read a few bytes off does not compare equal.
  for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> program(pc::Font::kProgramBytes, 0xEE);
  // The table ends one byte before the end of the program, and all around it is 0xEE, so bytes
  // taken from a wrong place show up in the comparison.
  std::copy(table.begin(), table.end(), program.end() - 1 - pc::Font::kBytes);

  std::vector<uint8_t> got;
  std::string error;
  EXPECT_TRUE(frontends::LoadFont(write("PLAIN.CHR", table), got, error)) << error;
  EXPECT_EQ(got, table);
  // Emptied so that the table left by the first load cannot pass for the result of the second.
  got.clear();
  EXPECT_TRUE(frontends::LoadFont(write("FONT.COM", program), got, error)) << error;
  EXPECT_EQ(got, table);
  EXPECT_FALSE(frontends::LoadFont(write("SHORT.COM", std::vector<uint8_t>(100)), got, error));
  EXPECT_NE(error.find("is not a font"), std::string::npos);
  EXPECT_FALSE(frontends::LoadFont((dir / "MISSING.COM").string(), got, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  fs::remove_all(dir);
}

// Without a display the keys can come only from a script, so none means no machine: the result is
// null and error holds the reason. A display name that is not known ends the same way.
TEST(Options, HeadlessMachineNeedsAScript) {
  frontends::Options o;
  o.display = "none";
  std::string error;
  EXPECT_EQ(frontends::CreateMachine(o, error), nullptr);
  EXPECT_EQ(error, "--display=none needs --script FILE");
  o.display = "vga";
  o.script = "";
  EXPECT_EQ(frontends::CreateMachine(o, error), nullptr);
  EXPECT_NE(error.find("unknown display"), std::string::npos);
}

// The real program, run as a user would run it.
struct Result {
  // -1 when the command could not be started or was ended by a signal, otherwise the exit code.
  int code;
  std::string output;
};
// Collects standard output and errors in one string. The redirection is added at the end of the
// command, so in "cd x && y" it applies to y. The output is read to its end before pclose waits
// for the exit, as a program facing a full, unread pipe would never finish.
Result RunProgram(const std::string& command) {
  Result r{-1, {}};
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf;
  while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Programs, RefuseBadHeadlessRuns) {
  const fs::path dir = fs::temp_directory_path() / ("programs_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "bad.txt") << "key a\n# fine\nfly away\n";
  // No one writes to this pipe, so simply opening it for reading would block.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::string exe = OVV_GAME_EXE;
  struct Case {
    std::string args;
    int code;
    // Looked for anywhere in the output, so the wording around it may change.
    std::string says;
  } cases[] = {
      {"--display=none", 2, "--display=none needs --script FILE"},
      {"--display=none --script " + (dir / "bad.txt").string(), 2,
       "line 3: unknown command \"fly\""},
      {"--display=none --script " + (dir / "missing.txt").string(), 2, "cannot read the script"},
      // Only a plain file is read: a folder or a pipe is no script and no font (a pipe no one
      // writes would be waited on for ever).
      {"--display=none --script " + dir.string(), 2, "cannot read the script"},
      {"--display=none --script " + (dir / "pipe").string(), 2, "cannot read the script"},
      {"--display=none --script " + (dir / "bad.txt").string() + " --font " + dir.string(), 2,
       "cannot read the font"},
      {"--display=none --script " + (dir / "bad.txt").string() + " --font " +
           (dir / "pipe").string(),
       2, "cannot read the font"},
      {"--bogus", 2, "usage: ovvek"},
      {"--help", 0, "--display=sdl|terminal|none"},
      {"--help", 0, "--video=color|mono  answer the opening video question"},
      {"--version", 0, "ovvek 1.0"},
      {"--help", 0, "  --play              play WORLD at once"},
      {"--display=none --script " + (dir / "bad.txt").string() + " --play /T", 2,
       "--play needs the WORLD to play"},
  };
  for (const Case& c : cases) {
    // A run that hangs is stopped after 20 seconds, and timeout's own exit code of 124 then fails
    // the comparison. Input from /dev/null keeps the program from using the terminal the tests run
    // in.
    const Result r = RunProgram("timeout 20 " + exe + " " + c.args + " </dev/null");
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
  // A display named that cannot be reached is said to be so (not to be missing); without a
  // terminal to fall back on, both are told. (The system's message-bus library, which the
  // window's library starts, keeps memory a sanitizer build would count as lost at the end.)
  for (const char* display : {"--display=sdl", ""}) {
    // With WAYLAND_DISPLAY unset, a running Wayland desktop cannot open the window after all, and
    // the X display number is one no ordinary desktop uses.
    const Result r = RunProgram(
        "env -u WAYLAND_DISPLAY DISPLAY=:9999 ASAN_OPTIONS=detect_leaks=0 "
        "timeout 20 " +
        exe + " " + display + " </dev/null");
    EXPECT_EQ(r.code, 2) << display << "\n" << r.output;
    EXPECT_NE(r.output.find("cannot open a window: the display DISPLAY=:9999 cannot be reached"),
              std::string::npos)
        << display << "\n"
        << r.output;
  }
  // A real headless run: answer the configuration questions, look at the title screen.
  std::ofstream(dir / "title.txt")
      << "key c\nkey k\nwait 40\nscreen " << (dir / "title.dump").string() << "\n";
  // The script is named relative to the folder changed to here, while the dump named inside it has
  // a full path.
  const Result title = RunProgram("cd " + dir.string() + " && " + exe +
                                  " --display=none --seed 7 --script title.txt");
  EXPECT_EQ(title.code, 0) << title.output;
  std::ifstream dump(dir / "title.dump");
  std::vector<std::string> lines;
  for (std::string l; std::getline(dump, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 51u);
  // The menu may stand on any of the first 25 lines, so a change of its place does not fail the
  // test.
  bool menu = false;
  for (int i = 0; i < 25; ++i) menu = menu || lines[i].find("P  Play") != std::string::npos;
  EXPECT_TRUE(menu);
  for (int i = 26; i < 51; ++i) EXPECT_EQ(lines[i].size(), 160u);

  const Result editor = RunProgram(std::string(OVV_EDITOR_EXE) + " --version");
  EXPECT_EQ(editor.code, 0);
  // The editor parses the same options but has no play of its own.
  const Result editorPlay = RunProgram(std::string(OVV_EDITOR_EXE) + " --play '&'");
  // The & is in quotes in the command, as the shell would otherwise run the editor in the
  // background and its exit code would be lost.
  EXPECT_EQ(editorPlay.code, 2);
  EXPECT_NE(editorPlay.output.find("--play is an option of the game"), std::string::npos)
      << editorPlay.output;
  // The editor asks no video question: the game's answer to it is refused there.
  const Result editorVideo = RunProgram(std::string(OVV_EDITOR_EXE) + " --video=mono </dev/null");
  EXPECT_EQ(editorVideo.code, 2);
  EXPECT_NE(editorVideo.output.find("--video is the game's option"), std::string::npos)
      << editorVideo.output;
  fs::remove_all(dir);
}

}  // namespace
