#include <gtest/gtest.h>

#include "editor/state/editor.h"

namespace {

// Stat words are read and written little-endian, and never outside the bytes
// there are.
TEST(StatBytes, WordsStayInsideTheRecord) {
  editor::StatBytes s(editor::kStatRecordBytes, 0);
  editor::SetStatWord(s, editor::stat::Cycle, -2);
  EXPECT_EQ(s[6], 0xFE);
  EXPECT_EQ(s[7], 0xFF);
  EXPECT_EQ(editor::StatWord(s, editor::stat::Cycle), -2);
  editor::SetStatWord(s, 32, 7);  // one byte short of a word
  EXPECT_EQ(s.size(), 33u);
  EXPECT_EQ(editor::StatWord(s, 32), 0);
  EXPECT_EQ(editor::StatWord(editor::StatBytes{}, 0), 0);
}

}  // namespace
