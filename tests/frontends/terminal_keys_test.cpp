// Only builds with the terminal frontend.
#ifdef OVV_HAVE_FRONTENDS
#include <curses.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "frontends/terminal/terminal_frontend.h"

namespace {

using frontends::TerminalKey;
using pc::NamedKey;
namespace m = pc::mods;

// Function keys come in blocks of twelve by modifier: 13 is 12 + 1, Shift+F1; 26 is 24 + 2,
// Ctrl+F2; 58 is 48 + 10, Alt+F10.
TEST(TerminalKeys, CursesCodes) {
  struct Case {
    int code;
    NamedKey key;
    uint8_t mods;
  } cases[] = {
      {KEY_UP, NamedKey::Up, 0},
      {KEY_SR, NamedKey::Up, m::Shift},
      {KEY_SF, NamedKey::Down, m::Shift},
      {KEY_SRIGHT, NamedKey::Right, m::Shift},
      {KEY_SLEFT, NamedKey::Left, m::Shift},
      {KEY_NPAGE, NamedKey::PgDn, 0},
      {KEY_PPAGE, NamedKey::PgUp, 0},
      {KEY_DC, NamedKey::Del, 0},
      {KEY_BTAB, NamedKey::Tab, m::Shift},
      {KEY_BACKSPACE, NamedKey::Backspace, 0},
      {KEY_F(1), NamedKey::F1, 0},
      {KEY_F(10), NamedKey::F10, 0},
      {KEY_F(13), NamedKey::F1, m::Shift},
      {KEY_F(26), NamedKey::F2, m::Ctrl},
      {KEY_F(58), NamedKey::F10, m::Alt},
  };
  for (const Case& c : cases) {
    // A fresh key for every case keeps the modifiers of one from passing for those of the next.
    TerminalKey k{};
    ASSERT_TRUE(frontends::CursesKey(c.code, k)) << c.code;
    EXPECT_EQ(k.key, c.key) << c.code;
    EXPECT_EQ(k.modifiers, c.mods) << c.code;
  }
  TerminalKey k{};
  // Codes without a counterpart are refused through the return value, so callers must check it
  // before using the key.
  EXPECT_FALSE(frontends::CursesKey(KEY_F(11), k));
}

// The digit at the end is 1 plus a sum of Shift 1, Alt 2 and Ctrl 4: in kDN6, 6 - 1 = 5 is Shift
// and Ctrl. A missing digit, a 9 or a second digit makes the name unknown, and so does a null
// name.
TEST(TerminalKeys, ModifiedKeyNames) {
  struct Case {
    const char* name;
    bool known;
    NamedKey key;
    uint8_t mods;
  } cases[] = {
      {"kRIT5", true, NamedKey::Right, m::Ctrl}, {"kLFT3", true, NamedKey::Left, m::Alt},
      {"kUP2", true, NamedKey::Up, m::Shift},    {"kDN6", true, NamedKey::Down, m::Shift | m::Ctrl},
      {"kHOM5", true, NamedKey::Home, m::Ctrl},  {"kNXT3", true, NamedKey::PgDn, m::Alt},
      {"kDC5", true, NamedKey::Del, m::Ctrl},    {"kRIT", false, NamedKey::None, 0},
      {"kRIT9", false, NamedKey::None, 0},       {"kRIT55", false, NamedKey::None, 0},
      {"kxOUT", false, NamedKey::None, 0},       {nullptr, false, NamedKey::None, 0},
  };
  for (const Case& c : cases) {
    TerminalKey k{};
    EXPECT_EQ(frontends::ExtendedName(c.name, k), c.known) << (c.name ? c.name : "null");
    if (!c.known) continue;
    EXPECT_EQ(k.key, c.key) << c.name;
    EXPECT_EQ(k.modifiers, c.mods) << c.name;
  }
}

// Control characters typed in the terminal, as the BIOS gives them: Ctrl+\ (which the terminal
// would otherwise turn into a quit signal) and its neighbours past Z included.
TEST(TerminalKeys, ControlCharactersArriveAsBiosKeys) {
  struct Case {
    char typed;
    uint8_t ascii, scan;
  } cases[] = {{0x01, 1, 0x1E},  {0x1A, 26, 0x2C}, {0x1C, 28, 0x2B},
               {0x1D, 29, 0x1B}, {0x1E, 30, 0x07}, {0x1F, 31, 0x0C}};
  // A fixed terminal type keeps the result from depending on the terminal the tests are run in.
  setenv("TERM", "xterm", 1);
  for (const Case& c : cases) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The pipe stands in for the keyboard. Its buffer holds the byte, so it can be written before
    // anything reads.
    ASSERT_EQ(::write(fds[1], &c.typed, 1), 1);
    ::close(fds[1]);
    FILE* in = ::fdopen(fds[0], "r");
    FILE* out = std::fopen("/dev/null", "w");
    std::string error;
    auto fe = frontends::CreateTerminalFrontendOn(out, in, error);
    ASSERT_TRUE(fe) << error;
    pc::Machine machine(std::move(fe));
    // One poll must be enough to bring the waiting byte from the terminal into the machine's
    // keyboard, where Read finds it.
    machine.Poll();
    const auto key = machine.keyboard.Read();
    ASSERT_TRUE(key.has_value()) << int(c.typed);
    // The ascii code is the typed byte unchanged; the scan code has to be looked up, as 0x1C to
    // 0x1F lie on keys with no common order.
    EXPECT_EQ(key->ascii, c.ascii) << int(c.typed);
    EXPECT_EQ(key->scan, c.scan) << int(c.typed);
  }
}

}  // namespace
#endif
