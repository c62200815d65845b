// World files and board files as the game reads and writes them.
#include <algorithm>

#include "common/file_names.h"
#include "game/world/file_format.h"

namespace game {

namespace {

// One board record: a signed 16-bit size, then a block of exactly that size, within the
// format's limits.
bool ReadBoardRecord(ByteReader& r, std::vector<uint8_t>& block, WorldFileError& error) {
  const uint8_t* data = nullptr;
  size_t size = 0;
  // Each failure maps to its own WorldFileError, and block is untouched until both the size and
  // the contents have passed.
  switch (format::ReadBoardRecord(r, data, size)) {
    case format::RecordError::None: break;
    case format::RecordError::Truncated: error = WorldFileError::Truncated; return false;
    case format::RecordError::NegativeSize: error = WorldFileError::BadBoard; return false;
  }
  if (!ValidateBoardBlock(data, size)) {
    error = WorldFileError::BadBoard;
    return false;
  }
  block.assign(data, data + size);
  return true;
}

}  // namespace

// The file is built in a local WorldFile and moved to out only at the end, so an error return
// leaves out as it was. onBoard may be empty; when set, it runs before each record is read, so
// also for a record that then fails.
WorldFileError ParseWorldBytes(const std::vector<uint8_t>& bytes, bool titleOnly, WorldFile& out,
                               const std::function<void()>& onBoard) {
  format::WorldHeader header;
  switch (format::ReadWorldHeader(bytes.data(), bytes.size(), header)) {
    case format::HeaderError::None: break;
    case format::HeaderError::Truncated: return WorldFileError::Truncated;
    case format::HeaderError::Incompatible: return WorldFileError::Incompatible;
    case format::HeaderError::TooManyBoards: return WorldFileError::TooManyBoards;
  }
  WorldFile file;
  file.info = header.info;
  int16_t boardCount = header.boardCount;
  // Only board 0 is read, so currentBoard must point at it. Later records are not looked at, and
  // damage in them goes unnoticed here.
  if (titleOnly) {
    boardCount = 0;
    file.info.currentBoard = 0;
    file.info.playedFlag = 1;
  }
  file.boardCount = boardCount;

  ByteReader r(bytes);
  r.Seek(kWorldHeaderSize);
  // boardCount is the highest board index, not the number of boards: 3 means boards 0..3, so four
  // records are read.
  file.boards.resize(static_cast<size_t>(boardCount) + 1);
  for (auto& block : file.boards) {
    if (onBoard) onBoard();
    WorldFileError error = WorldFileError::None;
    if (!ReadBoardRecord(r, block, error)) return error;
  }
  // A bad current board does not refuse the file. With boardCount 3, both -1 and 4 become 0, while
  // 3 stays.
  if (file.info.currentBoard < 0 || file.info.currentBoard > boardCount) file.info.currentBoard = 0;
  out = std::move(file);
  return WorldFileError::None;
}

// boards must point to at least boardCount + 1 blocks, because the loop includes boardCount
// itself.
std::vector<uint8_t> WorldBytes(int16_t boardCount, const WorldInfo& info,
                                const std::vector<uint8_t>* boards) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  format::WorldHeader header;
  header.boardCount = boardCount;
  header.info = info;
  format::WriteWorldHeader(w, header);
  for (int i = 0; i <= boardCount; ++i) {
    const std::vector<uint8_t>& block = boards[i];
    format::WriteBoardRecord(w, block.data(), block.size());
  }
  return out;
}

std::vector<uint8_t> WorldBytes(const World& world) {
  // The clamped count goes into the header as well as the loop, so the two agree on how many
  // records follow.
  const auto boardCount = static_cast<int16_t>(std::clamp<int>(world.boardCount, 0, kMaxBoard));
  return WorldBytes(boardCount, world.info, world.boardData.data());
}

// On failure block keeps its old contents. Bytes after the first record are ignored.
bool ParseBoardFile(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& block) {
  ByteReader r(bytes);
  std::vector<uint8_t> read;
  WorldFileError error = WorldFileError::None;
  if (!ReadBoardRecord(r, read, error)) return false;
  block = std::move(read);
  return true;
}

std::vector<uint8_t> BoardFileBytes(const std::vector<uint8_t>& block) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  format::WriteBoardRecord(w, block.data(), block.size());
  return out;
}

std::string BareWorldFileName(const std::string& name) { return BareFileName(name); }

}  // namespace game
