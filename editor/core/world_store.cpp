// The world store: the header and tables in the editor's state, one board
// record per board in memory, and the board being edited unpacked. The bytes
// are read and written by the world format; what is the editor's own here is
// what it keeps of a board (the runs, the settings it edits, every stat's bytes
// as they stand) and what it writes in the bytes it does not keep. Every record
// read from a file is checked in full before anything in the editor is
// replaced, so a file that cannot be used leaves the world as it was.
#include "editor/core/world_store.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "editor/dialogs/screen.h"
#include "format/world_format.h"

namespace editor {

namespace {

using format::ByteWriter;
using format::PString;

constexpr uint8_t kPlayerColour = 31;
constexpr int kNewPlayerX = 30, kNewPlayerY = 13;
constexpr int16_t kOversizeMark = -1;  // length word of a record past 32767

// The editor reads what the format allows, and also a board with no stats at
// all (a stat count of -1) and a program shared with any stat: it keeps every
// stat's bytes as they are and renumbers nothing, so such a board is saved as
// it came.
constexpr format::BlockLimits kEditorLimits{-1, format::kMaxStat, false};

// The bytes the editor writes where it keeps nothing: the rest of a title, a
// board's message, entry point and unused bytes, the padding of the names.
constexpr uint8_t kBlank = ' ';

// Its marks in the header bytes the game leaves unused, and its identification
// text after WorldInfo.
constexpr std::array<uint8_t, 2> kMarkAfterTicks{':', ')'};
constexpr int16_t kMarkAfterBoardTime = '4' | '2' << 8;
constexpr std::string_view kIdentification =
    "VEK Tolvane world editor (vekto 1.0). Boards, stats and programs "
    "edited here; play them in ovvek.";

template <int N>
PString<N> PaddedName(std::string_view text, size_t kept = N) {
  PString<N> s;
  s.bytes.fill(kBlank);
  s.Assign(text.substr(0, std::min(text.size(), kept)));
  return s;
}

int StatCell(const StatBytes &s) {
  const int x = s[stat::X], y = s[stat::Y];
  if (x == 0 && y == 0) return kOffBoardCell;
  if (x < 1 || x > kBoardWidth || y < 1 || y > kBoardHeight)
    return -1;  // kept as read, but no cell shows it
  return CellIndex(x, y);
}

// Where stats share a cell, the cell stands for the first of them: the one the
// game finds there, and the player before any stat a file puts on its cell.
void PlaceStats(EditBoard &b) {
  b.statMap.fill(0);
  for (int q = 1; q < kStatTables; ++q) {
    const StatBytes &s = b.statSlots[static_cast<size_t>(q)];
    if (s.size() < kStatRecordBytes) continue;
    const int cell = StatCell(s);
    if (cell >= 0 && b.statMap[static_cast<size_t>(cell)] == 0)
      b.statMap[static_cast<size_t>(cell)] = static_cast<uint8_t>(q);
  }
}

// What is wrong with a block the format's reader refused, in the editor's words
// (its stats counted from 1, as its slots are).
std::string Why(const format::BlockParts &parts) {
  const std::string stat = "stat " + std::to_string(parts.faultStat + 1);
  switch (parts.fault) {
    case format::BlockFault::NoTitle: return "the record is too short for a title";
    case format::BlockFault::TilesCutShort: return "its tiles are cut short";
    case format::BlockFault::InfoCutShort: return "its settings are cut short";
    case format::BlockFault::StatCount:
      if (parts.statCount < kEditorLimits.lowestStatCount) return "its stat count is negative";
      return "it has " + std::to_string(parts.statCount + 1) + " stats; a board holds at most " +
             std::to_string(kMaxStats);
    case format::BlockFault::StatCutShort: return stat + " is cut short";
    case format::BlockFault::ProgramCutShort:
      return "the program of " + stat + " runs past the end of the board";
    case format::BlockFault::SharedNotEarlier:
    case format::BlockFault::None: break;
  }
  return "it cannot be read";
}

// The bytes of a record after its length word. With no board the bytes are
// only checked; with one, they are written into it in place (its stat slots
// keep their room, so switching boards allocates little).
bool DecodeBlock(const uint8_t *data, size_t size, EditBoard *b, std::string &title,
                 std::string &why) {
  format::BlockParts parts;
  // Each stat goes into its slot as the walk checks it.
  const auto keep = [b](int i, const uint8_t *begin, const uint8_t *end) {
    b->statSlots[static_cast<size_t>(i) + 1].assign(begin, end);
  };
  const bool read = b ? format::CheckBlock(data, size, kEditorLimits, parts, b->elementMap.data(),
                                           b->colourMap.data(), keep)
                      : format::CheckBlock(data, size, kEditorLimits, parts);
  if (!read) {
    why = Why(parts);
    return false;
  }
  title = format::TitleText(data, size, kTitleKept);
  if (!b) return true;
  const int total = parts.statCount + 1;
  for (size_t q = static_cast<size_t>(total) + 1; q < b->statSlots.size(); ++q)
    b->statSlots[q].clear();
  b->statSlots[0].clear();
  b->statTotal = total;
  format::BoardInfo info;
  format::GetBoardInfo(data + parts.info, info);
  b->maxShots = info.maxShots;
  b->isDark = info.isDark;
  b->exits = info.exits;
  b->reenterWhenZapped = info.reenterWhenZapped;
  b->timeLimit = info.timeLimit;
  PlaceStats(*b);
  return true;
}

// A record (length word first): the length word bounds the block unless it is
// the mark of an in-memory record too long for it.
bool DecodeRecord(const std::vector<uint8_t> &record, EditBoard *b, std::string &title,
                  std::string &why, size_t &extent) {
  if (record.size() < format::kRecordCountSize) {
    why = "the record has no length";
    return false;
  }
  const int16_t length = format::WordAt(record.data());
  extent = record.size();
  if (length >= 0) {
    extent = format::kRecordCountSize + static_cast<size_t>(length);
    if (extent > record.size()) {
      why = "the record is shorter than its length says";
      return false;
    }
  }
  return DecodeBlock(record.data() + format::kRecordCountSize, extent - format::kRecordCountSize, b,
                     title, why);
}

// The record becomes the current board when it can be used; otherwise why
// says what is wrong with it and nothing changes. A record of the store was
// checked when it came in, so it is read once only.
bool InstallRecord(Editor &e, const std::vector<uint8_t> &record, std::string &why,
                   bool fromStore = false) {
  std::string title;
  size_t extent = 0;
  if (!fromStore && !DecodeRecord(record, nullptr, title, why, extent)) return false;
  if (!DecodeRecord(record, &e.board, title, why, extent)) return false;
  ++e.store.openings;
  const auto k = static_cast<size_t>(e.currentBoardIndex);
  e.boardTitles[k] = std::move(title);
  e.store.openedFromStore = fromStore;
  if (fromStore) {
    e.store.openedRecord.clear();
    e.store.openedCanonical = e.store.canonical[k];
  } else {
    e.store.openedRecord.assign(record.begin(), record.begin() + static_cast<long>(extent));
    e.store.openedCanonical.clear();
  }
  e.boardSizes[k] = static_cast<int32_t>(extent);
  return true;
}

void WriteStat(std::vector<uint8_t> &out, const StatBytes &s) {
  const size_t at = out.size();
  const size_t head = std::min<size_t>(s.size(), kStatRecordBytes);
  out.insert(out.end(), s.begin(), s.begin() + static_cast<long>(head));
  out.resize(at + kStatRecordBytes, 0);
  const size_t text = ProgramTextBytes(s);
  // The length written always matches the text that follows, so the record
  // reads back as it was meant whatever a caller left in the field.
  uint8_t *record = out.data() + at;
  if (text > 0 || format::ProgramLengthOf(record) > 0)
    format::PutWord(record + stat::ProgramLength, static_cast<int16_t>(text));
  if (text > 0)
    out.insert(out.end(), s.begin() + kStatRecordBytes,
               s.begin() + kStatRecordBytes + static_cast<long>(text));
}

// The board's tiles as runs at p.
uint8_t *PutBoardRuns(uint8_t *p, const EditBoard &b) {
  return format::PutRuns(p, [&b](int x, int y) {
    const auto cell = static_cast<size_t>(CellIndex(x, y));
    return format::Tile{b.elementMap[cell], b.colourMap[cell]};
  });
}

// The board's settings as a record: what the editor does not keep of a board
// it has opened (the message, the entry point, the unused bytes) is written as
// spaces.
format::BoardInfo InfoOf(const EditBoard &b) {
  format::BoardInfo info;
  info.maxShots = b.maxShots;
  info.isDark = b.isDark;
  info.exits = b.exits;
  info.reenterWhenZapped = b.reenterWhenZapped;
  info.message.length = 0;
  info.message.bytes.fill(kBlank);
  info.entryX = info.entryY = kBlank;
  info.timeLimit = b.timeLimit;
  info.reserved.fill(kBlank);
  return info;
}

// The bytes of a record before its stats.
constexpr size_t kMostHeadBytes = format::kRecordCountSize + format::kTitleSize +
                                  format::kMostRunBytes + format::kBoardInfoSize + 2;

void ResetBoard(EditBoard &b) {
  b.elementMap.fill(0);
  b.colourMap.fill(0);
  b.statMap.fill(0);
  for (auto &slot : b.statSlots) slot.clear();
  const int cell = CellIndex(kNewPlayerX, kNewPlayerY);
  b.elementMap[static_cast<size_t>(cell)] = common::kPlayer;
  b.colourMap[static_cast<size_t>(cell)] = kPlayerColour;
  StatBytes player(kStatRecordBytes, 0);
  player[stat::X] = kNewPlayerX;
  player[stat::Y] = kNewPlayerY;
  SetStatWord(player, stat::Cycle, 1);
  b.statSlots[1] = std::move(player);
  b.statMap[static_cast<size_t>(cell)] = 1;
  b.statTotal = 1;
  b.maxShots = 255;
  b.isDark = 0;
  b.exits.fill(0);
  b.reenterWhenZapped = 0;
  b.timeLimit = 0;
}

}  // namespace

// ---- Worlds ------------------------------------------------------------------

bool ReadWorldHeader(const std::vector<uint8_t> &head, LoadedWorld &w, std::string &message) {
  format::WorldHeader header;
  const format::HeaderError error = format::ReadWorldHeader(head.data(), head.size(), header);
  // Only the header form with the marker is a world here.
  if (error == format::HeaderError::Truncated || error == format::HeaderError::Incompatible ||
      header.older)
    return false;
  if (error == format::HeaderError::TooManyBoards) {
    message = "The world has " + std::to_string(header.boardCount + 1) +
              " boards; it may have 1 to " + std::to_string(kMaxBoards);
    return false;
  }
  const format::WorldInfo &info = header.info;
  WorldHeader &h = w.header;
  w.boardTotal = header.boardCount + 1;
  h.ammo = info.ammo;
  h.gems = info.gems;
  h.keys = info.keys;
  h.health = info.health;
  h.startBoard = info.currentBoard;
  h.torches = info.torches;
  h.torchTicks = info.torchTicks;
  h.energizerTicks = info.energizerTicks;
  h.score = info.score;
  h.worldName = info.worldName.str();
  for (size_t f = 0; f < h.flags.size(); ++f) h.flags[f] = info.flags[f].str();
  h.boardTime = info.boardTime;
  h.playedFlag = info.playedFlag;
  h.fontFileName = format::FontNameOf(head.data(), head.size());
  return true;
}

bool AddBoardRecord(LoadedWorld &w, int k, std::vector<uint8_t> record, std::string &message) {
  std::string title, why;
  size_t extent = 0;
  if (!DecodeRecord(record, nullptr, title, why, extent)) {
    message = "Board " + std::to_string(k) + ": " + why;
    return false;
  }
  w.titles.push_back(std::move(title));
  w.records.push_back(std::move(record));
  return true;
}

void TakeOver(Editor &e, LoadedWorld &w, const std::string &fileName) {
  e.header = std::move(w.header);
  e.boardTotal = w.boardTotal;
  e.worldFileName = fileName;
  for (size_t k = 0; k < e.store.records.size(); ++k) {
    const bool used = k < w.records.size();
    e.boardSizes[k] = used ? static_cast<int32_t>(w.records[k].size()) : 0;
    e.boardTitles[k] = used ? std::move(w.titles[k]) : std::string();
    e.store.records[k] = used ? std::move(w.records[k]) : std::vector<uint8_t>();
    e.store.canonical[k].clear();
  }
  const int start = e.header.startBoard;
  e.currentBoardIndex = start >= 0 && start < e.boardTotal ? start : 0;
  // Every record was checked already, so this cannot fail.
  std::string why;
  InstallRecord(e, e.store.records[static_cast<size_t>(e.currentBoardIndex)], why, true);
}

std::vector<uint8_t> HeaderBytes(const Editor &e, const std::string &fileName) {
  const WorldHeader &h = e.header;
  format::WorldHeader header;
  header.boardCount = static_cast<int16_t>(e.boardTotal - 1);
  format::WorldInfo &info = header.info;
  info.ammo = h.ammo;
  info.gems = h.gems;
  info.keys = h.keys;
  info.health = h.health;
  info.currentBoard = h.startBoard;
  info.torches = h.torches;
  info.torchTicks = h.torchTicks;
  info.energizerTicks = h.energizerTicks;
  info.reserved1 = kMarkAfterTicks;
  info.score = h.score;
  info.worldName = PaddedName<format::kNameLength>(
      e.config.worldNameIsFileName == 1 ? WorldNameOf(fileName) : h.worldName);
  for (size_t f = 0; f < h.flags.size(); ++f)
    info.flags[f] = PaddedName<format::kNameLength>(h.flags[f]);
  info.boardTime = h.boardTime;
  info.boardTimeStamp = kMarkAfterBoardTime;
  info.playedFlag = h.playedFlag;
  format::SetFontName(info, h.fontFileName);
  std::array<uint8_t, format::kHeaderPadSize> pad;
  pad.fill(kBlank);
  std::copy_n(kIdentification.begin(), std::min(kIdentification.size(), pad.size()), pad.begin());

  std::vector<uint8_t> out;
  out.reserve(format::kWorldHeaderSize);
  ByteWriter w(out);
  format::WriteWorldHeader(w, header, pad.data());
  return out;
}

std::vector<uint8_t> WorldFileBytes(Editor &e) {
  std::vector<uint8_t> bytes = HeaderBytes(e, e.worldFileName);
  const std::vector<uint8_t> current = EncodeBoardRecord(e);
  size_t total = bytes.size() + current.size();
  for (int k = 0; k < e.boardTotal; ++k)
    if (k != e.currentBoardIndex) total += e.store.records[static_cast<size_t>(k)].size();
  bytes.reserve(total);
  for (int k = 0; k < e.boardTotal; ++k) {
    const auto &record =
        k == e.currentBoardIndex ? current : e.store.records[static_cast<size_t>(k)];
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

std::string WorldNameOf(const std::string &fileName) {
  const size_t folder = fileName.find_last_of("/\\");
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || (folder != std::string::npos && dot < folder)) return fileName;
  return fileName.substr(0, dot);
}

// ---- Board records -----------------------------------------------------------

size_t BoardRecordBytes(const Editor &e) {
  const EditBoard &b = e.board;
  std::array<uint8_t, format::kMostRunBytes> runs;
  const auto runBytes = static_cast<size_t>(PutBoardRuns(runs.data(), b) - runs.data());
  size_t stats = 0;
  for (size_t q = 1; q < static_cast<size_t>(kStatTables); ++q) {
    const StatBytes &s = b.statSlots[q];
    if (!s.empty()) stats += kStatRecordBytes + ProgramTextBytes(s);
  }
  return kMostHeadBytes - format::kMostRunBytes + runBytes + stats;
}

size_t ProgramTextBytes(const StatBytes &s) {
  return s.size() > kStatRecordBytes
             ? std::min<size_t>(s.size() - kStatRecordBytes, format::kMaxProgramLength)
             : 0;
}

bool BoardFits(size_t recordBytes) {
  return recordBytes - format::kRecordCountSize <= static_cast<size_t>(kMaxBoardRecordBytes);
}

std::vector<uint8_t> EncodeRuns(const EditBoard &b) {
  std::vector<uint8_t> out(format::kMostRunBytes);
  out.resize(static_cast<size_t>(PutBoardRuns(out.data(), b) - out.data()));
  return out;
}

namespace {

// A board and its title as the editor writes them: the record, length word first.
std::vector<uint8_t> EncodeRecord(const EditBoard &b, const std::string &title) {
  // Everything before the stats is composed in place, then copied out once.
  std::array<uint8_t, kMostHeadBytes> head;
  uint8_t *p = head.data() + format::kRecordCountSize;
  p = format::PutTitle(p, PaddedName<format::kTitleLength>(title, kTitleKept));
  p = PutBoardRuns(p, b);
  p = format::PutBoardInfo(p, InfoOf(b));
  const size_t countAt = static_cast<size_t>(p - head.data());
  p += 2;
  size_t statBytes = 0;
  for (const StatBytes &slot : b.statSlots)
    statBytes += std::max<size_t>(slot.size(), kStatRecordBytes);
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(p - head.data()) + statBytes);
  out.assign(head.data(), p);
  int written = 0;
  for (size_t q = 1; q < static_cast<size_t>(kStatTables); ++q) {
    if (b.statSlots[q].empty()) continue;
    WriteStat(out, b.statSlots[q]);
    ++written;
  }
  // The count says what is there, whatever statTotal claims.
  format::PutWord(out.data() + countAt, static_cast<int16_t>(written - 1));
  const size_t length = out.size() - format::kRecordCountSize;
  format::PutWord(out.data(), length <= static_cast<size_t>(kMaxBoardRecordBytes)
                                  ? static_cast<int16_t>(length)
                                  : kOversizeMark);
  return out;
}

}  // namespace

std::vector<uint8_t> EncodeBoardRecord(Editor &e) {
  const auto k = static_cast<size_t>(e.currentBoardIndex);
  std::vector<uint8_t> out = EncodeRecord(e.board, e.boardTitles[k]);
  e.boardSizes[k] = static_cast<int32_t>(out.size());
  return out;
}

std::vector<uint8_t> EditorsForm(const std::vector<uint8_t> &record) {
  EditBoard opened;
  std::string title, why;
  size_t extent = 0;
  if (!DecodeRecord(record, &opened, title, why, extent)) return {};
  return EncodeRecord(opened, title);
}

bool InstallBoardRecord(Editor &e, const std::vector<uint8_t> &record, std::string &why) {
  return InstallRecord(e, record, why);
}

bool DecodeBoardRecord(Editor &e, const std::vector<uint8_t> &record, std::string &message) {
  std::string why;
  if (!InstallRecord(e, record, why)) {
    message = "The board cannot be used: " + why;
    return false;
  }
  return true;
}

// ---- The board store ---------------------------------------------------------

void StoreCurrentBoard(Editor &e) {
  const auto k = static_cast<size_t>(e.currentBoardIndex);
  if (k >= e.store.records.size()) return;
  std::vector<uint8_t> record = EncodeBoardRecord(e);
  const std::vector<uint8_t> &opened =
      e.store.openedFromStore ? e.store.records[k] : e.store.openedRecord;
  if (!opened.empty() && record != opened) {
    if (e.store.openedCanonical.empty()) e.store.openedCanonical = EditorsForm(opened);
    if (record == e.store.openedCanonical) {
      // Unchanged since it was opened: the record goes back as it came.
      if (!e.store.openedFromStore) e.store.records[k] = e.store.openedRecord;
      e.store.canonical[k] = e.store.openedCanonical;
      e.boardSizes[k] = static_cast<int32_t>(e.store.records[k].size());
      return;
    }
  }
  e.store.canonical[k].clear();
  e.store.records[k] = std::move(record);
  // The store entry now holds exactly this board.
  e.store.openedFromStore = true;
  e.store.openedCanonical.clear();
}

bool OpenBoard(Editor &e, int k) {
  if (k < 0 || k >= e.boardTotal || k >= kBoardTables) return false;
  const int previous = e.currentBoardIndex;
  e.currentBoardIndex = k;
  std::string why;
  if (!InstallRecord(e, e.store.records[static_cast<size_t>(k)], why, true)) {
    e.currentBoardIndex = previous;
    return false;
  }
  return true;
}

void NewEditorWorld(Editor &e) {
  e.currentBoardIndex = 0;
  ResetBoard(e.board);
  ++e.store.openings;
  e.store.openedFromStore = false;
  e.store.openedRecord.clear();
  e.boardTotal = 1;
  for (auto &title : e.boardTitles) title.clear();
  e.boardSizes.fill(0);
  for (auto &record : e.store.records) record.clear();
  e.boardTitles[0] = "Title screen";
  // A new world keeps the font in use, and with it the name of its program.
  WorldHeader header;
  header.health = 100;
  header.fontFileName = e.header.fontFileName;
  e.header = std::move(header);
  e.worldFileName = "UNTITLED.OVV";
  StoreCurrentBoard(e);
}

void ClearCurrentBoard(Editor &e) {
  ResetBoard(e.board);
  ++e.store.openings;
  e.store.openedFromStore = false;
  e.store.openedRecord.clear();
  e.boardTitles[static_cast<size_t>(e.currentBoardIndex)] =
      "Board" + NumberText(e.currentBoardIndex);
}

void DeleteSwapFiles(Editor &e) {
  for (auto &record : e.store.records) std::vector<uint8_t>().swap(record);
  for (auto &record : e.store.canonical) std::vector<uint8_t>().swap(record);
}

void RemoveStatAt(Editor &e, int cell) {
  if (cell < 0 || cell > kOffBoardCell) return;
  EditBoard &b = e.board;
  const uint8_t k = b.statMap[static_cast<size_t>(cell)];
  if (k == 0 || k >= kStatTables) return;
  b.statSlots[k].clear();
  b.statMap[static_cast<size_t>(cell)] = 0;
  --b.statTotal;
  // A stat that shared the cell (as a file may have it) now stands for it, so
  // that none is left on the board with no cell to reach it by.
  for (int q = 1; q < kStatTables; ++q) {
    const StatBytes &s = b.statSlots[static_cast<size_t>(q)];
    if (s.size() >= kStatRecordBytes && StatCell(s) == cell) {
      b.statMap[static_cast<size_t>(cell)] = static_cast<uint8_t>(q);
      return;
    }
  }
}

bool AddStatAt(Editor &e, int cell, const StatBytes &bytes) {
  if (cell < 0 || cell > kOffBoardCell) return false;
  EditBoard &b = e.board;
  for (size_t q = 1; q < static_cast<size_t>(kStatTables); ++q) {
    if (!b.statSlots[q].empty()) continue;
    StatBytes s = bytes;
    if (s.size() < kStatRecordBytes) s.resize(kStatRecordBytes, 0);
    const bool off = cell == kOffBoardCell;
    s[stat::X] = off ? 0 : static_cast<uint8_t>(cell % kBoardWidth + 1);
    s[stat::Y] = off ? 0 : static_cast<uint8_t>(cell / kBoardWidth + 1);
    b.statSlots[q] = std::move(s);
    b.statMap[static_cast<size_t>(cell)] = static_cast<uint8_t>(q);
    ++b.statTotal;
    return true;
  }
  return false;
}

}  // namespace editor
