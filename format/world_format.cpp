// The one reader and writer of the world format's bytes (the format is told in world_format.h).
#include "format/world_format.h"

#include <algorithm>

#include "common/file_names.h"

namespace format {

// The order of these writes is the file layout, and ReadWorldInfo must mirror it field by field.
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
  // One test covers all the reads above; the fields went into a local copy, so a short input
  // leaves info alone.
  if (!r.ok()) return false;
  info = v;
  return true;
}

void WriteBoardInfo(ByteWriter& w, const BoardInfo& info) {
  // Left uninitialised because PutBoardInfo fills all 86 bytes.
  std::array<uint8_t, kBoardInfoSize> record;
  PutBoardInfo(record.data(), info);
  w.Bytes(record);
}

bool ReadBoardInfo(ByteReader& r, BoardInfo& info) {
  if (r.remaining() < kBoardInfoSize) return r.Skip(kBoardInfoSize);
  GetBoardInfo(r.here(), info);
  return r.Skip(kBoardInfoSize);
}

// ---- The world header --------------------------------------------------------------------

HeaderError ReadWorldHeader(const uint8_t* bytes, size_t size, WorldHeader& header) {
  if (bytes == nullptr || size < kWorldHeaderSize) return HeaderError::Truncated;
  ByteReader r(bytes, size);
  WorldHeader h;
  int16_t first = 0;
  r.I16(first);
  h.boardCount = first;
  // A first word of 5 means an older header with boardCount 5; after the marker the count is the
  // second word.
  if (first == kWorldMarker) {
    r.I16(h.boardCount);
  } else if (first < 0) {
    return HeaderError::Incompatible;
  } else {
    h.older = true;
  }
  // The result can be ignored: at least 512 bytes are present and the fields end by offset 279.
  ReadWorldInfo(r, h.info);
  h.padAt = r.position();
  header = h;
  // Tested after header is assigned, so the caller can still see the count. Only a marked header
  // can be negative here.
  if (h.boardCount < 0 || h.boardCount > kMaxBoard) return HeaderError::TooManyBoards;
  return HeaderError::None;
}

void WriteWorldHeader(ByteWriter& w, const WorldHeader& header, const uint8_t* pad) {
  const size_t start = w.size();
  if (!header.older) w.I16(kWorldMarker);
  w.I16(header.boardCount);
  WriteWorldInfo(w, header.info);
  // Measured from start, as w may already hold bytes: 233 for a marked header, 235 for an older
  // one. A given pad must hold that many.
  const size_t padSize = kWorldHeaderSize - (w.size() - start);
  if (pad)
    w.Bytes(pad, padSize);
  else
    w.Zeros(padSize);
}

std::string FontNameOf(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size <= kFontNameAt || WordAt(bytes) != kWorldMarker) return "";
  std::string name;
  for (size_t i = 0; i <= kFontNameLength && kFontNameAt + i < size; ++i) {
    const uint8_t c = bytes[kFontNameAt + i];
    // Control and high bytes become blanks, so the one search for a blank below refuses them too.
    // The zero byte is kept and ends the loop.
    name += static_cast<char>((c >= 1 && c <= 31) || c >= 128 ? ' ' : c);
    if (c == 0) break;
  }
  if (name.empty() || name.find(' ') != std::string::npos) return "";
  // Drops the ending zero, or the thirteenth character when twelve others came before it.
  name.pop_back();
  return common::BareFileName(name);
}

void SetFontName(WorldInfo& info, std::string_view name) {
  // Works out to 267 - 4 - 261 = 2, so twelve characters exactly fill the rest of the 14 bytes.
  constexpr size_t at = kFontNameAt - kInfoAt - (kWorldInfoSize - sizeof(WorldInfo::reserved2));
  const size_t n = std::min(name.size(), kFontNameLength);
  // Clears the old name first, or the end of a longer one would remain after a shorter one. The
  // two bytes before it stay.
  std::fill(info.reserved2.begin() + at, info.reserved2.end(), 0);
  std::copy_n(name.begin(), n, info.reserved2.begin() + at);
}

// ---- Board records -----------------------------------------------------------------------

RecordError ReadBoardRecord(ByteReader& r, const uint8_t*& block, size_t& size) {
  int16_t count = 0;
  if (!r.I16(count)) return RecordError::Truncated;
  if (count < 0) return RecordError::NegativeSize;
  // Taken before Skip moves the reader past the block. The outputs are set only once the whole
  // block is known to be there; a count of 0 gives an empty block.
  const uint8_t* at = r.here();
  if (!r.Skip(static_cast<size_t>(count))) return RecordError::Truncated;
  block = at;
  size = static_cast<size_t>(count);
  return RecordError::None;
}

void WriteBoardRecord(ByteWriter& w, const uint8_t* block, size_t size) {
  // size must be at most kMaxBlockSize: 32768 would be stored as a negative count, which
  // ReadBoardRecord refuses.
  w.I16(static_cast<int16_t>(size));
  w.Bytes(block, size);
}

// ---- Board blocks ------------------------------------------------------------------------

std::string TitleText(const uint8_t* data, size_t size, size_t kept) {
  if (data == nullptr || size == 0) return "";
  // The smallest bound wins: a length byte of 60 with kept 34 in a 20-byte buffer gives 19
  // characters.
  const size_t n = std::min({static_cast<size_t>(data[0]), kept, size_t{kTitleLength}, size - 1});
  return std::string(data + 1, data + 1 + n);
}

}  // namespace format
