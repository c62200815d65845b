// The records' bytes and the packed board block.
#include <algorithm>
#include <array>
#include <cstring>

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

namespace {

// A stat record is composed in place and written or read in one piece: boards are packed and
// unpacked on every board change, so this is a hot path.
uint8_t* PutU8(uint8_t* p, uint8_t v) {
  *p = v;
  return p + 1;
}
uint8_t* PutI16(uint8_t* p, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u & 0xFF);
  p[1] = static_cast<uint8_t>(u >> 8);
  return p + 2;
}
template <size_t N>
uint8_t* PutBytes(uint8_t* p, const std::array<uint8_t, N>& a) {
  std::memcpy(p, a.data(), N);
  return p + N;
}
const uint8_t* GetU8(const uint8_t* p, uint8_t& v) {
  v = *p;
  return p + 1;
}
const uint8_t* GetI16(const uint8_t* p, int16_t& v) {
  v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
  return p + 2;
}
template <size_t N>
const uint8_t* GetBytes(const uint8_t* p, std::array<uint8_t, N>& a) {
  std::memcpy(a.data(), p, N);
  return p + N;
}

}  // namespace

void WriteStat(ByteWriter& w, const Stat& s, int16_t programLength) {
  std::array<uint8_t, kStatRecordSize> record;
  uint8_t* p = record.data();
  p = PutU8(p, s.x);
  p = PutU8(p, s.y);
  p = PutI16(p, s.stepX);
  p = PutI16(p, s.stepY);
  p = PutI16(p, s.cycle);
  p = PutU8(p, s.p1);
  p = PutU8(p, s.p2);
  p = PutU8(p, s.p3);
  p = PutI16(p, s.follower);
  p = PutI16(p, s.leader);
  p = PutU8(p, s.underElement);
  p = PutU8(p, s.underColour);
  p = PutBytes(p, s.programField);
  p = PutI16(p, s.programPos);
  p = PutI16(p, programLength);
  PutBytes(p, s.reserved);
  w.Bytes(record);
}

bool ReadStat(ByteReader& r, Stat& stat) {
  if (r.remaining() < kStatRecordSize) return r.Skip(kStatRecordSize);
  const uint8_t* p = r.here();
  Stat v;
  p = GetU8(p, v.x);
  p = GetU8(p, v.y);
  p = GetI16(p, v.stepX);
  p = GetI16(p, v.stepY);
  p = GetI16(p, v.cycle);
  p = GetU8(p, v.p1);
  p = GetU8(p, v.p2);
  p = GetU8(p, v.p3);
  p = GetI16(p, v.follower);
  p = GetI16(p, v.leader);
  p = GetU8(p, v.underElement);
  p = GetU8(p, v.underColour);
  p = GetBytes(p, v.programField);
  p = GetI16(p, v.programPos);
  p = GetI16(p, v.programLength);
  GetBytes(p, v.reserved);
  r.Skip(kStatRecordSize);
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

  // The runs are read straight from the buffer: every board change passes through here.
  const uint8_t* runs = r.here();
  const size_t available = r.remaining();
  size_t used = 0;
  int cell = 0, x = 1, y = 1;
  while (cell < kCells) {
    if (available - used < 3) return r.Skip(available + 1);
    const uint8_t count = runs[used], element = runs[used + 1], colour = runs[used + 2];
    used += 3;
    const int n = count == 0 ? 256 : count;
    if (board) {
      const Tile tile{element, colour};
      for (int k = 0; k < n && cell + k < kCells; ++k) {
        board->tiles[x][y] = tile;
        if (++x > kBoardWidth) {
          x = 1;
          ++y;
        }
      }
    }
    cell += n;
  }
  r.Skip(used);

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
  board.statIndex.Invalidate();
  ByteReader r(data, size);
  return WalkBlock(r, &board);
}

namespace {

// Which stat last held each program block, so that finding a block's earlier holder takes one
// look-up rather than a pass over the stats before it.
class BlockHolders {
 public:
  int Last(const void* block) const {
    for (size_t h = Hash(block);; h = (h + 1) % kSlots) {
      if (blocks_[h] == nullptr) return 0;
      if (blocks_[h] == block) return holders_[h];
    }
  }
  void Note(const void* block, int holder) {
    size_t h = Hash(block);
    while (blocks_[h] != nullptr && blocks_[h] != block) h = (h + 1) % kSlots;
    blocks_[h] = block;
    holders_[h] = static_cast<int16_t>(holder);
  }

 private:
  static constexpr size_t kSlots = 512;  // more than twice the stats a board holds
  static size_t Hash(const void* block) {
    const auto v = reinterpret_cast<uintptr_t>(block);
    return static_cast<size_t>((v >> 4) ^ (v >> 13)) % kSlots;
  }
  std::array<const void*, kSlots> blocks_{};
  std::array<int16_t, kSlots> holders_{};
};

}  // namespace

std::vector<uint8_t> BoardBytes(const Board& board) {
  std::vector<uint8_t> out;
  out.reserve(kPackBufferSize);
  ByteWriter w(out);
  w.String(board.title);

  // At most one run per cell.
  std::array<uint8_t, 3 * kCells> runs;
  size_t used = 0;
  Tile run = board.tiles[1][1];
  int count = 1;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = y == 1 ? 2 : 1; x <= kBoardWidth; ++x) {
      const Tile t = board.tiles[x][y];
      if (t == run && count < kMaxRun) {
        ++count;
        continue;
      }
      runs[used++] = static_cast<uint8_t>(count);
      runs[used++] = run.element;
      runs[used++] = run.colour;
      run = t;
      count = 1;
    }
  }
  runs[used++] = static_cast<uint8_t>(count);
  runs[used++] = run.element;
  runs[used++] = run.colour;
  w.Bytes(runs.data(), used);

  WriteBoardInfo(w, board.info);
  const int statCount = std::clamp<int>(board.statCount, 0, kMaxStat);
  w.I16(static_cast<int16_t>(statCount));

  // A program left out for size is written as none; later stats sharing it then share none.
  BlockHolders holders;
  for (int i = 0; i <= statCount; ++i) {
    const Stat& s = board.stats[static_cast<size_t>(i)];
    int length = 0;
    if (s.programLength > 0 && s.program) length = std::min<int>(s.programLength, static_cast<int>(s.program->size()));
    // The last earlier stat (never the player) holding the same block.
    int sharedWith = 0;
    if (length > 0) sharedWith = holders.Last(s.program.get());
    if (i >= 1 && s.programLength > 0 && s.program) holders.Note(s.program.get(), i);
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
