#include "pc/dos.h"

#include <gtest/gtest.h>

namespace {

TEST(DosPattern, MatchesLikeDos) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.OVV", "town.ovv", true}, {"*.OVV", "town.ovs", false}, {"BOARD?.TMP", "board1.tmp", true},
      {"BOARD?.TMP", "board12.tmp", false}, {"*", "x", true}, {"*.*", "noext", false},
  };
  for (const Case& c : cases) EXPECT_EQ(pc::MatchesPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

}  // namespace
