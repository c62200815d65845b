// StatIndexAt answers from an index kept beside the stat list. Whatever happens to the list, the
// answer must stay the one a plain pass over stats 0..statCount gives: the lowest index standing
// on the cell, or -1.
#include <random>
#include <vector>

#include "game/world/file_format.h"
#include "tests/game/engine/engine_fixture.h"

namespace engine_test {
namespace {

int16_t Reference(const Board& b, int16_t x, int16_t y) {
  const int last = std::min<int>(b.statCount, kStatSlots - 1);
  for (int i = 0; i <= last; ++i)
    if (b.stats[i].x == x && b.stats[i].y == y) return static_cast<int16_t>(i);
  return -1;
}

enum class Op { Add, Remove, Move, SetPos, SetCount, Reread };

struct Step {
  Op op;
  int16_t id = 0, x = 0,
          y = 0;  // Add: x, y; Remove: id; Move/SetPos: id, x, y; SetCount: id is the count
};

class StatIndexTest : public EngineTest {
 protected:
  void Apply(const Step& s) {
    switch (s.op) {
      case Op::Add: AddStat(g, s.x, s.y, kLion, 0x0C, 2, Stat{}); break;
      case Op::Remove: RemoveStat(g, s.id); break;
      case Op::Move: MoveStat(g, s.id, s.x, s.y); break;
      case Op::SetPos:
        SetStatPos(g, s.id, static_cast<uint8_t>(s.x), static_cast<uint8_t>(s.y));
        break;
      case Op::SetCount:
        board().statCount = s.id;
        break;  // as a hostile or hand-built board might have it
      case Op::Reread: {
        const std::vector<uint8_t> block = BoardBytes(board());
        ASSERT_TRUE(ReadBoardBlock(block.data(), block.size(), board()));
        break;
      }
    }
  }

  // Every cell of the grid, a ring just outside it and a few far cells a byte position can name.
  void ExpectExact(const char* when) {
    SCOPED_TRACE(when);
    static const int16_t kFar[][2] = {{200, 3}, {3, 200}, {255, 255}, {62, 0},
                                      {0, 27},  {-1, -1}, {300, 5}};
    int wrong = 0;
    for (int16_t x = -1; x <= kBoardWidth + 2; ++x)
      for (int16_t y = -1; y <= kBoardHeight + 2; ++y)
        if (StatIndexAt(g, x, y) != Reference(board(), x, y) && ++wrong <= 3)
          ADD_FAILURE() << "cell " << x << "," << y << ": " << StatIndexAt(g, x, y)
                        << " instead of " << Reference(board(), x, y);
    for (const auto& f : kFar)
      EXPECT_EQ(StatIndexAt(g, f[0], f[1]), Reference(board(), f[0], f[1])) << f[0] << "," << f[1];
  }
};

struct Script {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(StatIndexTest, StaysExactThroughEveryChangeOfTheList) {
  // Stat 0 is the player at (30, 13); every script starts from it alone.
  const Script scripts[] = {
      {"stacked stats lose their lowest one by one",
       {{Op::Add, 0, 5, 5},
        {Op::Add, 0, 5, 5},
        {Op::Add, 0, 5, 5},
        {Op::Remove, 1},
        {Op::Remove, 1},
        {Op::Remove, 1}}},
      {"the higher of two stacked stats goes first",
       {{Op::Add, 0, 5, 5},
        {Op::Add, 0, 5, 5},
        {Op::Add, 0, 9, 9},
        {Op::Remove, 2},
        {Op::Remove, 1}}},
      {"a removal renumbers the stats on other cells",
       {{Op::Add, 0, 5, 5},
        {Op::Add, 0, 6, 5},
        {Op::Add, 0, 7, 5},
        {Op::Add, 0, 7, 5},
        {Op::Remove, 1},
        {Op::Remove, 2}}},
      {"the lower of two stacked stats steps off and back",
       {{Op::Add, 0, 5, 5},
        {Op::Add, 0, 5, 5},
        {Op::Move, 1, 6, 5},
        {Op::Move, 1, 5, 5},
        {Op::Move, 2, 6, 5}}},
      {"a stat moved onto the player's cell",
       {{Op::Add, 0, 5, 5}, {Op::SetPos, 1, 30, 13}, {Op::Remove, 0}}},
      {"stats put outside the grid and back",
       {{Op::Add, 0, 5, 5},
        {Op::Add, 0, 6, 6},
        {Op::SetPos, 1, 200, 3},
        {Op::SetPos, 2, 200, 3},
        {Op::Remove, 1},
        {Op::SetPos, 1, 255, 255},
        {Op::SetPos, 1, 6, 6},
        {Op::SetPos, 0, 61, 26}}},
      {"statCount written over the index's head",
       {{Op::Add, 0, 5, 5},
        {Op::Add, 0, 6, 5},
        {Op::SetCount, 0},
        {Op::SetCount, 2},
        {Op::SetCount, -1},
        {Op::SetCount, 400},
        {Op::Remove, 151},
        {Op::SetCount, 2},
        {Op::Add, 0, 7, 5}}},
      {"stats past statCount stand where a look-up must not see them",
       {{Op::Add, 0, 5, 5},
        {Op::Add, 0, 6, 5},
        {Op::SetCount, 1},
        {Op::SetPos, 2, 8, 8},
        {Op::SetCount, 2}}},
      {"a board read back from its block",
       {{Op::Add, 0, 5, 5},
        {Op::Add, 0, 5, 5},
        {Op::SetPos, 2, 0, 0},
        {Op::Reread},
        {Op::Remove, 1}}},
  };
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.name);
    BoardBuilder(g).PlayerAt(30, 13).Build();
    ExpectExact("built");
    for (size_t i = 0; i < s.steps.size(); ++i) {
      Apply(s.steps[i]);
      ExpectExact(("step " + std::to_string(i + 1)).c_str());
    }
  }
}

// A long run of random changes on a crowded board, stats often sharing cells.
TEST_F(StatIndexTest, StaysExactThroughRandomChanges) {
  std::mt19937 rng(77);
  BoardBuilder(g).PlayerAt(30, 13).Build();
  auto near = [&] { return static_cast<int16_t>(rng() % 4); };  // a 4x4 corner: many stacks
  for (int n = 0; n < 1500; ++n) {
    const int16_t id = static_cast<int16_t>(rng() % (board().statCount + 2));
    switch (rng() % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
        Apply({Op::Add, 0, static_cast<int16_t>(1 + near()), static_cast<int16_t>(1 + near())});
        break;
      case 4:
      case 5: Apply({Op::Remove, id}); break;
      case 6:
      case 7:
        Apply({Op::Move, id, static_cast<int16_t>(near()), static_cast<int16_t>(near())});
        break;
      case 8:
        Apply({Op::SetPos, id, static_cast<int16_t>(rng() % 70), static_cast<int16_t>(near())});
        break;
      case 9:
        if (rng() % 20 == 0) Apply({Op::Reread});
        break;
    }
    if (n % 10 == 0) ExpectExact(("change " + std::to_string(n)).c_str());
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace engine_test
