// The bytes of world files and board files.
#include <algorithm>

#include "common/file_names.h"
#include "game/world/file_format.h"

namespace game {

namespace {

constexpr int16_t kFormatMarker = -1;

// One board record: a signed 16-bit size, then a block of exactly that size.
bool ReadBoardRecord(ByteReader& r, std::vector<uint8_t>& block, WorldFileError& error) {
  int16_t size = 0;
  if (!r.I16(size)) {
    error = WorldFileError::Truncated;
    return false;
  }
  if (size < 0) {
    error = WorldFileError::BadBoard;
    return false;
  }
  if (!r.Bytes(block, static_cast<size_t>(size))) {
    error = WorldFileError::Truncated;
    return false;
  }
  if (!ValidateBoardBlock(block.data(), block.size())) {
    error = WorldFileError::BadBoard;
    return false;
  }
  return true;
}

}  // namespace

WorldFileError ParseWorldBytes(const std::vector<uint8_t>& bytes, bool titleOnly, WorldFile& out,
                               const std::function<void()>& onBoard) {
  if (bytes.size() < kWorldHeaderSize) return WorldFileError::Truncated;
  ByteReader r(bytes);
  int16_t first = 0;
  r.I16(first);
  int16_t boardCount = first;
  if (first == kFormatMarker) {
    r.I16(boardCount);
  } else if (first < 0) {
    return WorldFileError::Incompatible;
  }
  if (boardCount < 0 || boardCount > kMaxBoard) return WorldFileError::TooManyBoards;

  WorldFile file;
  if (!ReadWorldInfo(r, file.info)) return WorldFileError::Truncated;
  if (titleOnly) {
    boardCount = 0;
    file.info.currentBoard = 0;
    file.info.playedFlag = 1;
  }
  file.boardCount = boardCount;

  r.Seek(kWorldHeaderSize);
  file.boards.resize(static_cast<size_t>(boardCount) + 1);
  for (auto& block : file.boards) {
    if (onBoard) onBoard();
    WorldFileError error = WorldFileError::None;
    if (!ReadBoardRecord(r, block, error)) return error;
  }
  if (file.info.currentBoard < 0 || file.info.currentBoard > boardCount) file.info.currentBoard = 0;
  out = std::move(file);
  return WorldFileError::None;
}

std::vector<uint8_t> WorldBytes(int16_t boardCount, const WorldInfo& info,
                                const std::vector<uint8_t>* boards) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.I16(kFormatMarker);
  w.I16(boardCount);
  WriteWorldInfo(w, info);
  w.Zeros(kWorldHeaderSize - w.size());
  for (int i = 0; i <= boardCount; ++i) {
    const std::vector<uint8_t>& block = boards[i];
    w.I16(static_cast<int16_t>(block.size()));
    w.Bytes(block.data(), block.size());
  }
  return out;
}

std::vector<uint8_t> WorldBytes(const World& world) {
  const auto boardCount = static_cast<int16_t>(std::clamp<int>(world.boardCount, 0, kMaxBoard));
  return WorldBytes(boardCount, world.info, world.boardData.data());
}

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
  w.I16(static_cast<int16_t>(block.size()));
  w.Bytes(block.data(), block.size());
  return out;
}

std::string BareWorldFileName(const std::string& name) { return BareFileName(name); }

}  // namespace game
