// The key table the window and the page share: each key reaches the game as the
// same BIOS code whichever way the frontend names it.
#include "frontends/common/key_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#ifdef OVV_HAVE_FRONTENDS
#include <SDL.h>
#endif

namespace {

using frontends::NamedKeyForName;
using frontends::NamedKeyForUsage;
using pc::NamedKey;

// A set's insert reports false for a value it already holds, so a repeated name or usage fails at
// the second entry. Either would make a lookup depend on the table's order.
TEST(KeyTable, NamesAndUsagesAreEachGivenOnce) {
  std::set<std::string> names;
  std::set<uint16_t> usages;
  for (const auto &k : frontends::KeyTable()) {
    EXPECT_TRUE(names.insert(std::string(k.name)).second) << k.name;
    EXPECT_TRUE(usages.insert(k.usage).second) << k.name;
    // None is what the lookups answer for a key they do not know, so an entry with it could not be
    // told from a missing one.
    EXPECT_NE(k.key, NamedKey::None) << k.name;
  }
}

TEST(KeyTable, BrowserKeyNames) {
  // Num Lock matters just for the keypad keys that also type a character: Numpad8 is Up without it
  // and None with it, while ArrowUp and NumpadEnter stay the same. Names must match exactly, so
  // "arrowup" finds nothing.
  struct Case {
    const char *name;
    bool numLock;
    NamedKey want;
  };
  const Case cases[] = {
      {"ArrowUp", false, NamedKey::Up},       {"ArrowUp", true, NamedKey::Up},
      {"PageDown", true, NamedKey::PgDn},     {"Enter", false, NamedKey::Enter},
      {"NumpadEnter", true, NamedKey::Enter}, {"Escape", false, NamedKey::Esc},
      {"F10", false, NamedKey::F10},          {"Numpad8", false, NamedKey::Up},
      {"Numpad8", true, NamedKey::None},      {"NumpadDecimal", false, NamedKey::Del},
      {"Numpad5", false, NamedKey::None},     {"KeyA", false, NamedKey::None},
      {"arrowup", false, NamedKey::None},     {"", false, NamedKey::None},
  };
  for (const Case &c : cases)
    EXPECT_EQ(NamedKeyForName(c.name, c.numLock), c.want)
        << c.name << (c.numLock ? " with Num Lock" : "");
}

#ifdef OVV_HAVE_FRONTENDS
// The window looks keys up by SDL's scancode, the key's place on the keyboard.
TEST(KeyTable, SdlKeysThroughTheirScancodes) {
  // SDL numbers its scancodes after the USB keyboard usages, so the table's usage column can be
  // searched with them directly. The keypad's 8 is Up or None depending on Num Lock, and A and the
  // space bar have no named key at all.
  struct Case {
    SDL_Scancode scancode;
    bool numLock;
    NamedKey want;
  };
  const Case cases[] = {
      {SDL_SCANCODE_UP, false, NamedKey::Up},
      {SDL_SCANCODE_DOWN, false, NamedKey::Down},
      {SDL_SCANCODE_LEFT, false, NamedKey::Left},
      {SDL_SCANCODE_RIGHT, false, NamedKey::Right},
      {SDL_SCANCODE_HOME, false, NamedKey::Home},
      {SDL_SCANCODE_END, false, NamedKey::End},
      {SDL_SCANCODE_PAGEUP, false, NamedKey::PgUp},
      {SDL_SCANCODE_PAGEDOWN, false, NamedKey::PgDn},
      {SDL_SCANCODE_INSERT, false, NamedKey::Ins},
      {SDL_SCANCODE_DELETE, false, NamedKey::Del},
      {SDL_SCANCODE_RETURN, false, NamedKey::Enter},
      {SDL_SCANCODE_KP_ENTER, true, NamedKey::Enter},
      {SDL_SCANCODE_ESCAPE, false, NamedKey::Esc},
      {SDL_SCANCODE_TAB, false, NamedKey::Tab},
      {SDL_SCANCODE_BACKSPACE, false, NamedKey::Backspace},
      {SDL_SCANCODE_F1, false, NamedKey::F1},
      {SDL_SCANCODE_F10, false, NamedKey::F10},
      {SDL_SCANCODE_KP_8, false, NamedKey::Up},
      {SDL_SCANCODE_KP_8, true, NamedKey::None},
      {SDL_SCANCODE_KP_1, false, NamedKey::End},
      {SDL_SCANCODE_KP_9, false, NamedKey::PgUp},
      {SDL_SCANCODE_KP_0, false, NamedKey::Ins},
      {SDL_SCANCODE_KP_PERIOD, false, NamedKey::Del},
      {SDL_SCANCODE_A, false, NamedKey::None},
      {SDL_SCANCODE_SPACE, false, NamedKey::None},
  };
  for (const Case &c : cases) {
    // The cast loses nothing, as SDL's scancodes all lie below 512.
    EXPECT_EQ(NamedKeyForUsage(static_cast<uint16_t>(c.scancode), c.numLock), c.want)
        << SDL_GetScancodeName(c.scancode);
  }
}
#endif

}  // namespace
