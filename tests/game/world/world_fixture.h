#pragma once
// A game on a headless machine whose DOS folder is a fresh scratch directory, started with a new
// world; helpers for file bytes and for hand-made board blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/engine/boards.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/world/file_format.h"
#include "game/world/shared.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_machine.h"

namespace world_test {

using namespace game;

class WorldTest : public ::testing::Test {
 protected:
  WorldTest() : g(*m) {
    m->dos.root = dir;
    NewWorld(g);
  }

  std::string Path(const std::string& name) const { return dir + "/" + name; }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  std::vector<uint8_t> Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  std::string Row(int row) { return testing_support::ScreenRow(m->screen, row); }
  // Leaves the error window the next file failure opens.
  void AnswerErrorWindow() { m.Key(27); }

  Board& board() { return g.world.board; }

  const testing_support::ScratchDir scratch{"ovvworld"};
  const std::string dir = scratch.str();
  testing_support::TestMachine m;
  Game g;
};

// A board block written by hand: a title, the given runs, default info and the given stats
// (each a record and the bytes that follow it).
struct BlockStat {
  BlockStat(uint8_t x_ = 1, uint8_t y_ = 1, int16_t length = 0, std::string text_ = "")
      : x(x_), y(y_), programLength(length), text(std::move(text_)) {}
  uint8_t x, y;
  int16_t programLength;
  std::string text;  // written after the record as it is, whatever programLength says
};

inline std::vector<uint8_t> HandBlock(const std::vector<std::array<uint8_t, 3>>& runs,
                                      int16_t statCount, const std::vector<BlockStat>& stats,
                                      const std::string& title = "T") {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.String(PString<50>(title));
  for (const auto& run : runs) w.Bytes(run.data(), 3);
  WriteBoardInfo(w, BoardInfo{});
  w.I16(statCount);
  for (const BlockStat& s : stats) {
    Stat st;
    st.x = s.x;
    st.y = s.y;
    WriteStat(w, st, s.programLength);
    w.Bytes(reinterpret_cast<const uint8_t*>(s.text.data()), s.text.size());
  }
  return out;
}

// Six runs of 250 cells: the whole playfield.
inline std::vector<std::array<uint8_t, 3>> PlainRuns() {
  return std::vector<std::array<uint8_t, 3>>(6, {250, 0, 0});
}

// The programLength fields of a block's stat records, as stored.
inline std::vector<int16_t> StoredProgramLengths(const std::vector<uint8_t>& block) {
  ByteReader r(block);
  r.Skip(kTitleSize);
  int cells = 0;
  while (cells < 1500 && r.ok()) {
    uint8_t count = 0;
    r.U8(count);
    r.Skip(2);
    cells += count == 0 ? 256 : count;
  }
  r.Skip(kBoardInfoSize);
  int16_t statCount = 0;
  r.I16(statCount);
  std::vector<int16_t> lengths;
  for (int i = 0; i <= statCount && r.ok(); ++i) {
    r.Skip(23);
    int16_t length = 0;
    r.I16(length);
    r.Skip(8);
    lengths.push_back(length);
    if (length > 0) r.Skip(static_cast<size_t>(length));
  }
  return lengths;
}

inline Program MakeProgram(const std::string& text) {
  return std::make_shared<std::vector<uint8_t>>(text.begin(), text.end());
}

}  // namespace world_test
