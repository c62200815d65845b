/*
 * Checks how key presses are queued, how the two shift keys show up in the port and flag state,
 * and how keys with modifiers become BIOS pairs of an ASCII and a scan code. The Keyboard tests
 * drive one object through a sequence in which each step builds on the state left before it. The
 * BiosKeys tests are tables of independent rows, followed by combinations that give no key at all.
 */
#include "pc/keyboard.h"

#include <gtest/gtest.h>

#include "pc/bios_keys.h"

namespace {

TEST(Keyboard, QueueKeepsOrderAndDropsWhenFull) {
  pc::Keyboard kb;
  EXPECT_FALSE(kb.Read().has_value());
  // Twenty keys go in with no read between. The reads below start at 'a' and run on without a gap,
  // so a full queue refuses the new key and keeps the oldest.
  for (int i = 0; i < 20; ++i) kb.Push({static_cast<uint8_t>('a' + i), 0});
  EXPECT_EQ(kb.Pending(), pc::Keyboard::kQueueSize);
  for (size_t i = 0; i < pc::Keyboard::kQueueSize; ++i) {
    auto k = kb.Read();
    ASSERT_TRUE(k.has_value());
    EXPECT_EQ(k->ascii, 'a' + i);
  }
  EXPECT_FALSE(kb.Available());
  kb.Push({0, pc::scan::Up});
  EXPECT_EQ(kb.Read()->scan, pc::scan::Up);
}

// The first argument picks the left key, the second says pressed. A release code is the press code
// with the top bit set: 0x2A gives 0xAA, and 0x36 gives 0xB6.
TEST(Keyboard, ShiftMakeAndBreakReachPort60AndFlags) {
  pc::Keyboard kb;
  kb.ShiftEvent(true, true);
  EXPECT_EQ(kb.Port60(), 0x2A);
  EXPECT_EQ(kb.shiftFlags & pc::shift::Either, pc::shift::Left);
  kb.ShiftEvent(false, true);
  EXPECT_EQ(kb.Port60(), 0x36);
  EXPECT_EQ(kb.shiftFlags & pc::shift::Either, pc::shift::Either);
  // Letting go of the left key while the right is held must clear the left bit alone.
  kb.ShiftEvent(true, false);
  EXPECT_EQ(kb.Port60(), 0xAA);
  EXPECT_EQ(kb.shiftFlags & pc::shift::Either, pc::shift::Right);
  kb.ShiftEvent(false, false);
  EXPECT_EQ(kb.Port60(), 0xB6);
  EXPECT_EQ(kb.shiftFlags, 0);
}

TEST(BiosKeys, CodesAsTheKeyboardGivesThem) {
  using pc::NamedKey;
  namespace m = pc::mods;
  // An ascii of 0 marks a key known by its scan code alone, so both halves are compared.
  struct Case {
    NamedKey key;
    uint8_t mods;
    uint8_t ascii, scan;
  } cases[] = {
      {NamedKey::Up, 0, 0, 0x48},          {NamedKey::Right, m::Shift, 0, 0x4D},
      {NamedKey::Right, m::Ctrl, 0, 0x74}, {NamedKey::Left, m::Alt, 0, 0x9B},
      {NamedKey::Enter, 0, 13, 0x1C},      {NamedKey::Enter, m::Ctrl, 10, 0x1C},
      {NamedKey::Tab, m::Shift, 0, 0x0F},  {NamedKey::Esc, 0, 27, 0x01},
      {NamedKey::Backspace, 0, 8, 0x0E},   {NamedKey::F1, 0, 0, 0x3B},
      {NamedKey::F10, 0, 0, 0x44},         {NamedKey::F1, m::Shift, 0, 0x54},
      {NamedKey::F2, m::Ctrl, 0, 0x5F},    {NamedKey::F3, m::Alt, 0, 0x6A},
      {NamedKey::Del, 0, 0, 0x53},         {NamedKey::PgDn, 0, 0, 0x51},
      {NamedKey::Space, 0, 32, 0x39},
  };
  for (const Case& c : cases) {
    auto k = pc::BiosKey(c.key, c.mods);
    ASSERT_TRUE(k.has_value()) << static_cast<int>(c.key);
    EXPECT_EQ(k->ascii, c.ascii) << static_cast<int>(c.key) << " mods " << int(c.mods);
    EXPECT_EQ(k->scan, c.scan) << static_cast<int>(c.key) << " mods " << int(c.mods);
  }
  EXPECT_FALSE(pc::BiosKey(NamedKey::Space, m::Alt).has_value());
}

TEST(BiosKeys, CharactersWithCtrlAndAlt) {
  namespace m = pc::mods;
  // Ctrl keeps the low five bits of a letter, so 'y' (0x79) and 'Y' (0x59) both give 25. Alt gives
  // ascii 0 and leaves the scan code to tell the key.
  struct Case {
    uint8_t ch, mods;
    uint8_t ascii, scan;
  } cases[] = {
      {'a', 0, 'a', 0x1E},      {'A', 0, 'A', 0x1E},      {'?', 0, '?', 0x35},
      {'1', 0, '1', 0x02},      {'t', m::Alt, 0, 0x14},   {'T', m::Alt, 0, 0x14},
      {'1', m::Alt, 0, 0x78},   {'0', m::Alt, 0, 0x81},   {'y', m::Ctrl, 25, 0x15},
      {'Y', m::Ctrl, 25, 0x15}, {'[', m::Ctrl, 27, 0x1A}, {'a', m::Shift, 'A', 0x1E},
      {0x82, 0, 0x82, 0},  // a character no US key types keeps its code
  };
  for (const Case& c : cases) {
    auto k = pc::BiosCharKey(c.ch, c.mods);
    ASSERT_TRUE(k.has_value()) << c.ch;
    EXPECT_EQ(k->ascii, c.ascii) << c.ch << " mods " << int(c.mods);
    EXPECT_EQ(k->scan, c.scan) << c.ch << " mods " << int(c.mods);
  }
  EXPECT_FALSE(pc::BiosCharKey('.', m::Alt).has_value());
  EXPECT_FALSE(pc::BiosCharKey('.', m::Ctrl).has_value());
}

}  // namespace
