// The records' bytes and the packed board block.
#include <algorithm>

#include "game/world/file_format.h"

namespace game {

namespace {

constexpr int kCells = kBoardWidth * kBoardHeight;
constexpr int kMaxRun = 255;

}  // namespace

void WriteWorldInfo(ByteWriter& w, const WorldInfo& info) {
  w.I16(info.ammo);
  w.I16(info.gems);
  w.Bytes(info.keys);
  w.I16(info.health);
  w.I16(info.currentBoard);
  w.I16(info.torches);
  w.I16(info.torchTicks);
  w.I16(info.energizerTicks);
  w.Bytes(info.reserved1);
  w.I16(info.score);
  w.String(info.worldName);
  for (const auto& flag : info.flags) w.String(flag);
  w.I16(info.boardTime);
  w.I16(info.boardTimeStamp);
  w.U8(info.playedFlag);
  w.Bytes(info.reserved2);
}

bool ReadWorldInfo(ByteReader& r, WorldInfo& info) {
  WorldInfo v;
  r.I16(v.ammo);
  r.I16(v.gems);
  r.Bytes(v.keys);
  r.I16(v.health);
  r.I16(v.currentBoard);
  r.I16(v.torches);
  r.I16(v.torchTicks);
  r.I16(v.energizerTicks);
  r.Bytes(v.reserved1);
  r.I16(v.score);
  r.String(v.worldName);
  for (auto& flag : v.flags) r.String(flag);
  r.I16(v.boardTime);
  r.I16(v.boardTimeStamp);
  r.U8(v.playedFlag);
  r.Bytes(v.reserved2);
  if (!r.ok()) return false;
  info = v;
  return true;
}

void WriteBoardInfo(ByteWriter& w, const BoardInfo& info) {
  w.U8(info.maxShots);
  w.U8(info.isDark);
  w.Bytes(info.exits);
  w.U8(info.reenterWhenZapped);
  w.String(info.message);
  w.U8(info.entryX);
  w.U8(info.entryY);
  w.I16(info.timeLimit);
  w.Bytes(info.reserved);
}

bool ReadBoardInfo(ByteReader& r, BoardInfo& info) {
  BoardInfo v;
  r.U8(v.maxShots);
  r.U8(v.isDark);
  r.Bytes(v.exits);
  r.U8(v.reenterWhenZapped);
  r.String(v.message);
  r.U8(v.entryX);
  r.U8(v.entryY);
  r.I16(v.timeLimit);
  r.Bytes(v.reserved);
  if (!r.ok()) return false;
  info = v;
  return true;
}

void WriteStat(ByteWriter& w, const Stat& s, int16_t programLength) {
  w.U8(s.x);
  w.U8(s.y);
  w.I16(s.stepX);
  w.I16(s.stepY);
  w.I16(s.cycle);
  w.U8(s.p1);
  w.U8(s.p2);
  w.U8(s.p3);
  w.I16(s.follower);
  w.I16(s.leader);
  w.U8(s.underElement);
  w.U8(s.underColour);
  w.Bytes(s.programField);
  w.I16(s.programPos);
  w.I16(programLength);
  w.Bytes(s.reserved);
}

bool ReadStat(ByteReader& r, Stat& stat) {
  Stat v;
  r.U8(v.x);
  r.U8(v.y);
  r.I16(v.stepX);
  r.I16(v.stepY);
  r.I16(v.cycle);
  r.U8(v.p1);
  r.U8(v.p2);
  r.U8(v.p3);
  r.I16(v.follower);
  r.I16(v.leader);
  r.U8(v.underElement);
  r.U8(v.underColour);
  r.Bytes(v.programField);
  r.I16(v.programPos);
  r.I16(v.programLength);
  r.Bytes(v.reserved);
  if (!r.ok()) return false;
  v.program = std::move(stat.program);
  stat = std::move(v);
  return true;
}

namespace {

// Walks a block from start to end. With a board it also fills the board; the caller has
// checked the block first, so a board is only ever filled from a valid block.
bool WalkBlock(ByteReader& r, Board* board) {
  PString<50> title;
  if (!r.String(title)) return false;
  if (board) board->title = title;

  int cell = 0;
  while (cell < kCells) {
    uint8_t count = 0, element = 0, colour = 0;
    if (!r.U8(count) || !r.U8(element) || !r.U8(colour)) return false;
    const int n = count == 0 ? 256 : count;
    if (board) {
      for (int k = 0; k < n && cell + k < kCells; ++k) {
        const int c = cell + k;
        board->tiles[c % kBoardWidth + 1][c / kBoardWidth + 1] = Tile{element, colour};
      }
    }
    cell += n;
  }

  BoardInfo info;
  int16_t statCount = 0;
  if (!ReadBoardInfo(r, info) || !r.I16(statCount)) return false;
  if (statCount < 0 || statCount > kMaxStat) return false;
  if (board) {
    board->info = info;
    board->statCount = statCount;
  }

  Stat scratch;
  for (int i = 0; i <= statCount; ++i) {
    Stat& s = board ? board->stats[static_cast<size_t>(i)] : scratch;
    if (!ReadStat(r, s)) return false;
    const int length = s.programLength;
    if (length > 0) {
      if (board) {
        auto block = std::make_shared<std::vector<uint8_t>>();
        if (!r.Bytes(*block, static_cast<size_t>(length))) return false;
        s.program = std::move(block);
      } else if (!r.Skip(static_cast<size_t>(length))) {
        return false;
      }
    } else if (length < 0) {
      const int from = -length;
      if (from >= i) return false;  // must name an earlier stat (and never stat 0 itself twice)
      if (board) {
        const Stat& shared = board->stats[static_cast<size_t>(from)];
        s.program = shared.program;
        s.programLength = shared.programLength;
      }
    } else {
      s.program = nullptr;
    }
    if (board) {
      s.x = std::min<uint8_t>(s.x, kBoardWidth + 1);
      s.y = std::min<uint8_t>(s.y, kBoardHeight + 1);
      if (s.follower < -1 || s.follower > kMaxStat) s.follower = -1;
      if (s.leader < -1 || s.leader > kMaxStat) s.leader = -1;
    }
  }
  return true;
}

}  // namespace

bool ValidateBoardBlock(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  return WalkBlock(r, nullptr);
}

bool ReadBoardBlock(const uint8_t* data, size_t size, Board& board) {
  if (!ValidateBoardBlock(data, size)) return false;
  for (auto& s : board.stats) s.program = nullptr;
  ByteReader r(data, size);
  return WalkBlock(r, &board);
}

std::vector<uint8_t> BoardBytes(const Board& board) {
  std::vector<uint8_t> out;
  out.reserve(kPackBufferSize);
  ByteWriter w(out);
  w.String(board.title);

  Tile run = board.tiles[1][1];
  int count = 1;
  for (int c = 1; c < kCells; ++c) {
    const Tile t = board.tiles[c % kBoardWidth + 1][c / kBoardWidth + 1];
    if (t == run && count < kMaxRun) {
      ++count;
      continue;
    }
    w.U8(static_cast<uint8_t>(count));
    w.U8(run.element);
    w.U8(run.colour);
    run = t;
    count = 1;
  }
  w.U8(static_cast<uint8_t>(count));
  w.U8(run.element);
  w.U8(run.colour);

  WriteBoardInfo(w, board.info);
  const int statCount = std::clamp<int>(board.statCount, 0, kMaxStat);
  w.I16(static_cast<int16_t>(statCount));

  // A program left out for size is written as none; later stats sharing it then share none.
  for (int i = 0; i <= statCount; ++i) {
    const Stat& s = board.stats[static_cast<size_t>(i)];
    int length = 0;
    if (s.programLength > 0 && s.program) length = std::min<int>(s.programLength, static_cast<int>(s.program->size()));
    int sharedWith = 0;
    if (length > 0) {
      for (int j = 1; j < i; ++j) {
        const Stat& o = board.stats[static_cast<size_t>(j)];
        if (o.programLength > 0 && o.program == s.program) sharedWith = j;
      }
    }
    if (sharedWith > 0) {
      WriteStat(w, s, static_cast<int16_t>(-sharedWith));
      continue;
    }
    const size_t recordsLeft = static_cast<size_t>(statCount - i + 1) * kStatRecordSize;
    if (length > 0 && w.size() + recordsLeft + static_cast<size_t>(length) > kMaxBlockSize) length = 0;
    WriteStat(w, s, static_cast<int16_t>(length));
    if (length > 0) {
      w.Bytes(s.program->data(), static_cast<size_t>(length));
    }
  }
  return out;
}

}  // namespace game
