// Programs expanded from a board block are made a few to an allocation; each must still live,
// change and go away on its own, whatever holds it after the board has let it go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/world/file_format.h"

namespace world_test {
namespace {

using namespace game;

// A block whose stats 1, 3, 5, ... each have a text of their own, shared by the stat after them.
std::vector<uint8_t> BlockWithPrograms(int programs) {
  auto b = std::make_unique<Board>();
  b->statCount = static_cast<int16_t>(programs * 2);
  for (int i = 1; i <= b->statCount; i += 2) {
    const std::string text = "@p" + std::to_string(i) + "\r#end\r";
    const Program p = std::make_shared<std::vector<uint8_t>>(text.begin(), text.end());
    for (int k : {i, i + 1}) {
      b->stats[static_cast<size_t>(k)].program = p;
      b->stats[static_cast<size_t>(k)].programLength = static_cast<int16_t>(p->size());
    }
  }
  return BoardBytes(*b);
}

TEST(BoardBlockPrograms, EachProgramLivesOnItsOwnAfterTheBoardLetsGo) {
  struct Case {
    int programs;
    int keptStat;
    bool keptGoesFirst;  // the kept copy is dropped before the board's own
  };
  const Case cases[] = {{1, 1, false},   {14, 27, false},  {15, 29, false}, {15, 2, false},
                        {60, 61, false}, {75, 150, false}, {15, 29, true},  {75, 1, true}};
  const std::vector<uint8_t> none = BlockWithPrograms(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.programs << " programs, stat " << c.keptStat);
    const std::vector<uint8_t> block = BlockWithPrograms(c.programs);
    auto board = std::make_unique<Board>();
    ASSERT_TRUE(ReadBoardBlock(block.data(), block.size(), *board));
    std::vector<std::weak_ptr<std::vector<uint8_t>>> seen;
    for (int i = 1; i <= board->statCount; ++i)
      seen.push_back(board->stats[static_cast<size_t>(i)].program);

    Program kept = board->stats[static_cast<size_t>(c.keptStat)].program;
    ASSERT_TRUE(kept);
    const std::string text(kept->begin(), kept->end());
    EXPECT_EQ(text, "@p" + std::to_string((c.keptStat - 1) / 2 * 2 + 1) + "\r#end\r");
    EXPECT_EQ(kept.use_count(), 3);  // two stats and the copy

    if (c.keptGoesFirst) {
      const std::weak_ptr<std::vector<uint8_t>> copy = kept;
      kept.reset();
      EXPECT_FALSE(copy.expired());  // the two stats still hold it
    }
    ASSERT_TRUE(ReadBoardBlock(none.data(), none.size(), *board));  // drops every program
    for (size_t k = 0; k < seen.size(); ++k) {
      const bool sharesKept = static_cast<int>(k) / 2 == (c.keptStat - 1) / 2 && !c.keptGoesFirst;
      EXPECT_EQ(seen[k].expired(), !sharesKept) << "stat " << k + 1;
    }
    if (kept) {
      EXPECT_EQ(kept.use_count(), 1);
      kept->push_back('!');  // grows a block nobody else sees
      EXPECT_EQ(std::string(kept->begin(), kept->end()), text + "!");
    }
  }
}

}  // namespace
}  // namespace world_test
