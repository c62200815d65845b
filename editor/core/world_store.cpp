// The world store: the header and tables in the editor's state, one board
// record per board in memory, and the board being edited unpacked. Every
// record read from a file is checked in full before anything in the editor is
// replaced, so a file that cannot be used leaves the world as it was.
#include "editor/core/world_store.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/bytes.h"
#include "common/file_names.h"
#include "editor/dialogs/messages.h"
#include "editor/dialogs/page_keeper.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/font/font_file.h"

namespace editor {

namespace {

using common::ByteReader;
using common::ByteWriter;

constexpr size_t kHeaderBytes = 512;
constexpr size_t kLengthWordBytes = 2;
constexpr int kTitleField = 50;       // the title's room in a record
constexpr int kNameField = 20;        // world name and flags
constexpr int kFontNameField = 12;    // font file name in the header padding
constexpr int kMessageAndEntry = 61;  // message (1 + 58), entryX, entryY
constexpr int kReservedBytes = 16;
constexpr int kMaxRun = 255;
constexpr int kMaxRecordLength = kMaxBoardRecordBytes;
// After the tiles: maxShots, isDark, four exits, reenterWhenZapped, the
// message and the entry, timeLimit, the reserved bytes and the stat count.
constexpr size_t kBoardSettingsBytes = 7 + kMessageAndEntry + 2 + kReservedBytes + 2;
constexpr int kMaxProgram = 32767;
constexpr int16_t kOversizeMark = -1;  // length word of a record past 32767
constexpr uint8_t kPlayerColour = 31;
constexpr int kNewPlayerX = 30, kNewPlayerY = 13;
constexpr int kBarCells = 40;
constexpr int kBarRow = 14, kBarColumn = 11;
constexpr uint8_t kBarColour = 0x08;
constexpr uint8_t kGlyphDone = 178, kGlyphToDo = 176;

constexpr std::string_view kIdentification =
    "VEK Tolvane world editor (vekto 1.0). Boards, stats and programs "
    "edited here; play them in ovvek.";

std::string Cut(const std::string &s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

void PutPadded(ByteWriter &w, const std::string &text, size_t width, uint8_t pad) {
  const size_t n = std::min(text.size(), width);
  w.Bytes(reinterpret_cast<const uint8_t *>(text.data()), n);
  if (width > n) w.Bytes(std::vector<uint8_t>(width - n, pad).data(), width - n);
}

void PutName(ByteWriter &w, const std::string &name, size_t width) {
  const std::string cut = Cut(name, width);
  w.U8(static_cast<uint8_t>(cut.size()));
  PutPadded(w, cut, width, ' ');
}

// A length byte and width characters; the first length of them are the text.
bool GetName(ByteReader &r, size_t width, size_t kept, std::string &out) {
  uint8_t length = 0;
  if (!r.U8(length) || r.remaining() < width) return false;
  const size_t n = std::min<size_t>({length, width, kept});
  out.assign(reinterpret_cast<const char *>(r.here()), n);
  return r.Skip(width);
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

// Where the tile runs starting at runs end, or nullptr when they go past
// available bytes. A count of 0 stands for 256 cells, as the game reads it.
const uint8_t *RunsEnd(const uint8_t *runs, size_t available) {
  const uint8_t *p = runs;
  const uint8_t *const end = runs + available / 3 * 3;
  const auto count = [](const uint8_t *run) { return ((run[0] + 255) & 255) + 1; };
  int cell = 0;
  while (cell < kCells) {
    // Four runs at a time while all four end before the last cell: a busy
    // board is mostly runs of one cell, and a world is checked whole.
    if (end - p >= 12) {
      const int four = count(p) + count(p + 3) + count(p + 6) + count(p + 9);
      if (cell + four < kCells) {
        cell += four;
        p += 12;
        continue;
      }
    }
    if (p == end) return nullptr;
    cell += count(p);
    p += 3;
  }
  return p;
}

// RunsEnd, writing the cells of the runs into the board on the way.
const uint8_t *FillRuns(const uint8_t *runs, size_t available, EditBoard &b) {
  const uint8_t *p = runs;
  const uint8_t *const end = runs + available / 3 * 3;
  for (int cell = 0; cell < kCells; p += 3) {
    if (p == end) return nullptr;
    // Most runs of a busy board are one cell long.
    if (p[0] == 1) {
      b.elementMap[static_cast<size_t>(cell)] = p[1];
      b.colourMap[static_cast<size_t>(cell)] = p[2];
      ++cell;
      continue;
    }
    const int n = std::min(p[0] == 0 ? 256 : p[0], kCells - cell);
    std::fill_n(b.elementMap.begin() + cell, n, p[1]);
    std::fill_n(b.colourMap.begin() + cell, n, p[2]);
    cell += n;
  }
  return p;
}

// The bytes of a record after its length word. With no board the bytes are
// only checked; with one, a board already checked is written into it in place
// (its stat slots keep their room, so switching boards allocates little).
bool DecodeBlock(const uint8_t *data, size_t size, EditBoard *b, std::string &title,
                 std::string &why) {
  ByteReader r(data, size);
  if (!GetName(r, kTitleField, kTitleKept, title)) {
    why = "the record is too short for a title";
    return false;
  }
  // The runs are read straight from the bytes: a board has up to 1500 of them.
  const uint8_t *runs = r.here();
  const size_t available = r.remaining();
  const uint8_t *end = b ? FillRuns(runs, available, *b) : RunsEnd(runs, available);
  if (!end) {
    why = "its tiles are cut short";
    return false;
  }
  const auto used = static_cast<size_t>(end - runs);
  r.Skip(used);
  uint8_t maxShots = 0, isDark = 0, reenter = 0;
  std::array<uint8_t, 4> exits{};
  int16_t timeLimit = 0, statCount = 0;
  r.U8(maxShots);
  r.U8(isDark);
  r.Bytes(exits);
  r.U8(reenter);
  r.Skip(kMessageAndEntry);
  r.I16(timeLimit);
  r.Skip(kReservedBytes);
  r.I16(statCount);
  if (!r.ok()) {
    why = "its settings are cut short";
    return false;
  }
  if (statCount < -1) {
    why = "its stat count is negative";
    return false;
  }
  if (statCount >= kMaxStats) {
    why = "it has " + std::to_string(statCount + 1) + " stats; a board holds at most " +
          std::to_string(kMaxStats);
    return false;
  }
  const int total = statCount + 1;
  // Walked on a pointer of its own: the reader's state would be stored back
  // at every step.
  const uint8_t *p = r.here();
  size_t left = r.remaining();
  for (int q = 1; q <= total; ++q) {
    if (left < kStatRecordBytes) {
      why = "stat " + std::to_string(q) + " is cut short";
      return false;
    }
    const auto length =
        static_cast<int16_t>(p[stat::ProgramLength] | p[stat::ProgramLength + 1] << 8);
    const size_t bytes = kStatRecordBytes + (length > 0 ? static_cast<size_t>(length) : 0);
    if (left < bytes) {
      why = "the program of stat " + std::to_string(q) + " runs past the end of the board";
      return false;
    }
    if (b) b->statSlots[static_cast<size_t>(q)].assign(p, p + bytes);
    p += bytes;
    left -= bytes;
  }
  if (b) {
    for (size_t q = static_cast<size_t>(total) + 1; q < b->statSlots.size(); ++q)
      b->statSlots[q].clear();
    b->statSlots[0].clear();
    b->statTotal = total;
    b->maxShots = maxShots;
    b->isDark = isDark;
    b->exits = exits;
    b->reenterWhenZapped = reenter;
    b->timeLimit = timeLimit;
    PlaceStats(*b);
  }
  return true;
}

// A record (length word first): the length word bounds the block unless it is
// the mark of an in-memory record too long for it.
bool DecodeRecord(const std::vector<uint8_t> &record, EditBoard *b, std::string &title,
                  std::string &why, size_t &extent) {
  if (record.size() < kLengthWordBytes) {
    why = "the record has no length";
    return false;
  }
  const auto length = static_cast<int16_t>(record[0] | record[1] << 8);
  extent = record.size();
  if (length >= 0) {
    extent = kLengthWordBytes + static_cast<size_t>(length);
    if (extent > record.size()) {
      why = "the record is shorter than its length says";
      return false;
    }
  }
  return DecodeBlock(record.data() + kLengthWordBytes, extent - kLengthWordBytes, b, title, why);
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
  ++e.boardOpenings;
  const auto k = static_cast<size_t>(e.currentBoardIndex);
  e.boardTitles[k] = std::move(title);
  e.openedFromStore = fromStore;
  if (fromStore) {
    e.openedRecord.clear();
    e.openedCanonical = e.storeCanonical[k];
  } else {
    e.openedRecord.assign(record.begin(), record.begin() + static_cast<long>(extent));
    e.openedCanonical.clear();
  }
  e.boardSizes[k] = static_cast<int32_t>(extent);
  return true;
}

void WriteStat(std::vector<uint8_t> &out, const StatBytes &s) {
  const size_t at = out.size();
  const size_t head = std::min<size_t>(s.size(), kStatRecordBytes);
  out.insert(out.end(), s.begin(), s.begin() + static_cast<long>(head));
  out.resize(at + kStatRecordBytes, 0);
  const size_t text =
      s.size() > kStatRecordBytes ? std::min<size_t>(s.size() - kStatRecordBytes, kMaxProgram) : 0;
  // The length written always matches the text that follows, so the record
  // reads back as it was meant whatever a caller left in the field.
  const size_t lengthAt = at + stat::ProgramLength;
  const auto length = static_cast<int16_t>(out[lengthAt] | out[lengthAt + 1] << 8);
  if (text > 0 || length > 0) {
    out[lengthAt] = static_cast<uint8_t>(text & 0xFF);
    out[lengthAt + 1] = static_cast<uint8_t>(text >> 8);
  }
  if (text > 0)
    out.insert(out.end(), s.begin() + kStatRecordBytes,
               s.begin() + kStatRecordBytes + static_cast<long>(text));
}

void AppendRuns(const EditBoard &b, std::vector<uint8_t> &out) {
  const size_t start = out.size();
  out.resize(start + 3 * static_cast<size_t>(kCells));
  uint8_t *p = out.data() + start;
  int count = 0;
  uint8_t element = b.elementMap[0], colour = b.colourMap[0];
  for (size_t cell = 0; cell < static_cast<size_t>(kCells); ++cell) {
    const uint8_t el = b.elementMap[cell], co = b.colourMap[cell];
    if (count > 0 && (el != element || co != colour || count == kMaxRun)) {
      *p++ = static_cast<uint8_t>(count);
      *p++ = element;
      *p++ = colour;
      count = 0;
    }
    element = el;
    colour = co;
    ++count;
  }
  *p++ = static_cast<uint8_t>(count);
  *p++ = element;
  *p++ = colour;
  out.resize(static_cast<size_t>(p - out.data()));
}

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

// Everything a world file puts into the editor, gathered before any of it is
// taken over.
struct LoadedWorld {
  WorldHeader header;
  int boardTotal = 0;
  std::vector<std::vector<uint8_t>> records;
  std::vector<std::string> titles;
};

bool ReadHeader(ByteReader &r, LoadedWorld &w, std::string &message) {
  WorldHeader &h = w.header;
  int16_t boardCount = 0;
  r.Skip(kLengthWordBytes);
  r.I16(boardCount);
  if (boardCount < 0 || boardCount >= kMaxBoards) {
    message = "The world has " + std::to_string(boardCount + 1) + " boards; it may have 1 to " +
              std::to_string(kMaxBoards);
    return false;
  }
  w.boardTotal = boardCount + 1;
  r.I16(h.ammo);
  r.I16(h.gems);
  r.Bytes(h.keys);
  r.I16(h.health);
  r.I16(h.startBoard);
  r.I16(h.torches);
  r.I16(h.torchTicks);
  r.I16(h.energizerTicks);
  r.Skip(2);
  r.I16(h.score);
  GetName(r, kNameField, kNameField, h.worldName);
  for (auto &flag : h.flags) GetName(r, kNameField, kNameField, flag);
  r.I16(h.boardTime);
  r.Skip(2);
  r.U8(h.playedFlag);
  r.Skip(2);
  h.fontFileName = common::WorldFontName(r.here(), r.remaining());
  return r.ok();
}

int BarCellsDone(double fraction) {
  const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0;
  return static_cast<int>(std::lround(f * kBarCells));
}

// The progress display of one load or save: drawn whole at the first step,
// then only the bar's cells that change, so that a board's step costs next to
// nothing and the screen is shown only when it has something new. What it
// shows is on screen before the file work it stands for goes on.
class Progress {
 public:
  Progress(Editor &e, std::string_view message) : e_(e), message_(message) {}
  void Step(double fraction) {
    const int done = BarCellsDone(fraction);
    if (done_ < 0) {
      DrawProgress(e_, std::string(message_), fraction);
    } else if (done != done_) {
      for (int i = std::min(done, done_); i < std::max(done, done_); ++i)
        PutChar(e_, kBarRow, kBarColumn + i, i < done ? kGlyphDone : kGlyphToDo, kBarColour);
      ShowWorkPageNow(e_);
    }
    done_ = done;
  }

 private:
  Editor &e_;
  std::string_view message_;
  int done_ = -1;
};

std::string BoardName(int k) { return "Board " + std::to_string(k); }

// Where a world's bytes come from: a file read as the boards are taken (so
// that the progress display moves while a slow disk reads), or bytes read
// already (a recovery copy).
class WorldSource {
 public:
  WorldSource(pc::DosReader &file) : file_(&file) {}
  WorldSource(const std::vector<uint8_t> &bytes) : bytes_(&bytes) {}
  size_t Position() const { return file_ ? file_->position() : at_; }
  double Size() const {
    return static_cast<double>(
        std::max<size_t>(file_ ? size_t(std::max(file_->size, 0L)) : bytes_->size(), 1));
  }
  // Up to n more bytes appended to out; false when the file could not be read.
  bool Read(size_t n, std::vector<uint8_t> &out) {
    if (file_) return file_->Read(n, out);
    const size_t take = std::min(n, bytes_->size() - at_);
    out.insert(out.end(), bytes_->begin() + long(at_), bytes_->begin() + long(at_ + take));
    at_ += take;
    return true;
  }

 private:
  pc::DosReader *file_ = nullptr;
  const std::vector<uint8_t> *bytes_ = nullptr;
  size_t at_ = 0;
};

// The boards one by one, each after its step of the progress display.
bool ReadBoards(Editor &e, WorldSource &in, const std::string &fileName, LoadedWorld &w,
                Progress &progress, std::string &message) {
  w.records.reserve(static_cast<size_t>(w.boardTotal));
  w.titles.reserve(static_cast<size_t>(w.boardTotal));
  for (int k = 0; k < w.boardTotal; ++k) {
    progress.Step(static_cast<double>(in.Position()) / in.Size());
    std::vector<uint8_t> record;
    if (!in.Read(kLengthWordBytes, record)) {
      message = ReadFailure(e.machine.dos, fileName);
      return false;
    }
    if (record.size() < kLengthWordBytes) {
      message = "The file ends before board " + std::to_string(k);
      return false;
    }
    const auto length = static_cast<int16_t>(record[0] | record[1] << 8);
    if (length < 0) {
      message = BoardName(k) + ": its length is negative";
      return false;
    }
    if (!in.Read(static_cast<size_t>(length), record)) {
      message = ReadFailure(e.machine.dos, fileName);
      return false;
    }
    if (record.size() < kLengthWordBytes + static_cast<size_t>(length)) {
      message = BoardName(k) + ": the file ends inside it";
      return false;
    }
    std::string title, why;
    size_t extent = 0;
    if (!DecodeRecord(record, nullptr, title, why, extent)) {
      message = BoardName(k) + ": " + why;
      return false;
    }
    w.titles.push_back(std::move(title));
    w.records.push_back(std::move(record));
  }
  return true;
}

void TakeOver(Editor &e, LoadedWorld &w, const std::string &fileName) {
  e.header = std::move(w.header);
  e.boardTotal = w.boardTotal;
  e.worldFileName = fileName;
  for (size_t k = 0; k < e.boardStore.size(); ++k) {
    const bool used = k < w.records.size();
    e.boardSizes[k] = used ? static_cast<int32_t>(w.records[k].size()) : 0;
    e.boardTitles[k] = used ? std::move(w.titles[k]) : std::string();
    e.boardStore[k] = used ? std::move(w.records[k]) : std::vector<uint8_t>();
    e.storeCanonical[k].clear();
  }
  const int start = e.header.startBoard;
  e.currentBoardIndex = start >= 0 && start < e.boardTotal ? start : 0;
  // Every record was checked already, so this cannot fail.
  std::string why;
  InstallRecord(e, e.boardStore[static_cast<size_t>(e.currentBoardIndex)], why, true);
}

void InstallWorldFont(Editor &e, std::string &message) {
  e.font = e.standardFont;
  if (!e.header.fontFileName.empty()) {
    FontString font{};
    std::string why;
    if (ReadFontProgram(e, e.header.fontFileName, font, why))
      e.font = font;
    else
      message = "Font " + e.header.fontFileName + " could not be read; the standard font is used.";
  }
  LoadFontToAdapter(e);
}

// fileName is the file being written: a world named after its file is named
// after the file it is written to (the test world too, so that the game plays
// the test world and not the last saved one).
std::vector<uint8_t> HeaderBytes(const Editor &e, const std::string &fileName) {
  const WorldHeader &h = e.header;
  std::vector<uint8_t> out;
  out.reserve(kHeaderBytes);
  ByteWriter w(out);
  w.U8(255);
  w.U8(255);
  w.I16(static_cast<int16_t>(e.boardTotal - 1));
  w.I16(h.ammo);
  w.I16(h.gems);
  w.Bytes(h.keys);
  w.I16(h.health);
  w.I16(h.startBoard);
  w.I16(h.torches);
  w.I16(h.torchTicks);
  w.I16(h.energizerTicks);
  w.U8(':');
  w.U8(')');
  w.I16(h.score);
  std::string name = h.worldName;
  if (e.config.worldNameIsFileName == 1) name = WorldNameOf(fileName);
  PutName(w, name, kNameField);
  for (const auto &flag : h.flags) PutName(w, flag, kNameField);
  w.I16(h.boardTime);
  w.U8('4');
  w.U8('2');
  w.U8(h.playedFlag);
  w.Zeros(2);
  PutPadded(w, h.fontFileName, kFontNameField, 0);
  PutPadded(w, std::string(kIdentification), kHeaderBytes - w.size(), ' ');
  return out;
}

bool RecordFits(const std::vector<uint8_t> &record) {
  return record.size() >= kLengthWordBytes &&
         record.size() - kLengthWordBytes <= static_cast<size_t>(kMaxRecordLength);
}

bool CheckRecordFits(const std::vector<uint8_t> &record, const std::string &what,
                     std::string &message) {
  if (record.size() < kLengthWordBytes) {
    message = what + " has no record";
    return false;
  }
  if (record.size() - kLengthWordBytes > static_cast<size_t>(kMaxRecordLength)) {
    message = what + " is too large to save (" + std::to_string(record.size()) + " bytes)";
    return false;
  }
  return true;
}

}  // namespace

std::string WorldNameOf(const std::string &fileName) {
  const size_t folder = fileName.find_last_of("/\\");
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || (folder != std::string::npos && dot < folder)) return fileName;
  return fileName.substr(0, dot);
}

size_t BoardRecordBytes(const Editor &e) {
  const EditBoard &b = e.board;
  size_t runs = 1;
  int count = 1;
  for (size_t cell = 1; cell < static_cast<size_t>(kCells); ++cell) {
    if (b.elementMap[cell] != b.elementMap[cell - 1] ||
        b.colourMap[cell] != b.colourMap[cell - 1] || count == kMaxRun) {
      ++runs;
      count = 0;
    }
    ++count;
  }
  size_t stats = 0;
  for (size_t q = 1; q < static_cast<size_t>(kStatTables); ++q) {
    const StatBytes &s = b.statSlots[q];
    if (s.empty()) continue;
    stats += kStatRecordBytes;
    if (s.size() > kStatRecordBytes)
      stats += std::min<size_t>(s.size() - kStatRecordBytes, kMaxProgram);
  }
  return kLengthWordBytes + 1 + kTitleField + 3 * runs + kBoardSettingsBytes + stats;
}

bool BoardFits(size_t recordBytes) {
  return recordBytes - kLengthWordBytes <= static_cast<size_t>(kMaxBoardRecordBytes);
}

std::vector<uint8_t> EncodeRuns(const EditBoard &b) {
  std::vector<uint8_t> out;
  AppendRuns(b, out);
  return out;
}

std::vector<uint8_t> EncodeBoardRecord(Editor &e) {
  const EditBoard &b = e.board;
  const auto k = static_cast<size_t>(e.currentBoardIndex);
  size_t statBytes = 0;
  for (const StatBytes &slot : b.statSlots)
    statBytes += std::max<size_t>(slot.size(), kStatRecordBytes);
  std::vector<uint8_t> out;
  out.reserve(kLengthWordBytes + 1 + kTitleField + 3 * kCells + 86 + 2 + statBytes);
  ByteWriter w(out);
  w.U16(0);
  PutName(w, Cut(e.boardTitles[k], kTitleKept), kTitleKept);
  PutPadded(w, "", kTitleField - kTitleKept, ' ');
  AppendRuns(b, out);
  w.U8(b.maxShots);
  w.U8(b.isDark);
  w.Bytes(b.exits);
  w.U8(b.reenterWhenZapped);
  w.U8(0);  // the message is not kept
  PutPadded(w, "", kMessageAndEntry - 1, ' ');
  w.I16(b.timeLimit);
  PutPadded(w, "", kReservedBytes, ' ');
  const size_t countAt = w.size();
  w.I16(0);
  int written = 0;
  for (size_t q = 1; q < static_cast<size_t>(kStatTables); ++q) {
    if (b.statSlots[q].empty()) continue;
    WriteStat(out, b.statSlots[q]);
    ++written;
  }
  // The count says what is there, whatever statTotal claims.
  w.PatchI16(countAt, static_cast<int16_t>(written - 1));
  const size_t length = out.size() - kLengthWordBytes;
  w.PatchI16(0, length <= static_cast<size_t>(kMaxRecordLength) ? static_cast<int16_t>(length)
                                                                : kOversizeMark);
  e.boardSizes[k] = static_cast<int32_t>(out.size());
  return out;
}

bool DecodeBoardRecord(Editor &e, const std::vector<uint8_t> &record, std::string &message) {
  std::string why;
  if (!InstallRecord(e, record, why)) {
    message = "The board cannot be used: " + why;
    return false;
  }
  return true;
}

bool ReadBoardFile(Editor &e, const std::string &fileName, std::string &message) {
  std::vector<uint8_t> bytes;
  if (!e.machine.dos.ReadFile(fileName, bytes)) {
    message = ReadFailure(e.machine.dos, fileName);
    return false;
  }
  if (bytes.size() < kLengthWordBytes) {
    message = fileName + " is not a board file";
    return false;
  }
  const auto length = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
  if (length < 0 || kLengthWordBytes + static_cast<size_t>(length) > bytes.size()) {
    message = fileName + " ends before its board does";
    return false;
  }
  bytes.resize(kLengthWordBytes + static_cast<size_t>(length));
  std::string why;
  if (!InstallRecord(e, bytes, why)) {
    message = fileName + ": " + why;
    return false;
  }
  return true;
}

bool WriteBoardFile(Editor &e, const std::string &fileName, std::string &message) {
  const std::vector<uint8_t> record = EncodeBoardRecord(e);
  if (!CheckRecordFits(record, "The board", message)) return false;
  if (!e.machine.dos.ReplaceFile(fileName, record)) {
    message = SaveFailure(e.machine.dos, fileName);
    return false;
  }
  return true;
}

// How the editor would write the board of a record.
std::vector<uint8_t> CanonicalOf(Editor &e, const std::vector<uint8_t> &record) {
  EditBoard opened;
  std::string title, why;
  size_t extent = 0;
  if (!DecodeRecord(record, &opened, title, why, extent)) return {};
  const auto k = static_cast<size_t>(e.currentBoardIndex);
  std::swap(e.board, opened);
  std::swap(e.boardTitles[k], title);
  const int32_t size = e.boardSizes[k];
  std::vector<uint8_t> out = EncodeBoardRecord(e);
  std::swap(e.board, opened);
  std::swap(e.boardTitles[k], title);
  e.boardSizes[k] = size;
  return out;
}

void StoreCurrentBoard(Editor &e) {
  const auto k = static_cast<size_t>(e.currentBoardIndex);
  if (k >= e.boardStore.size()) return;
  std::vector<uint8_t> record = EncodeBoardRecord(e);
  const std::vector<uint8_t> &opened = e.openedFromStore ? e.boardStore[k] : e.openedRecord;
  if (!opened.empty() && record != opened) {
    if (e.openedCanonical.empty()) e.openedCanonical = CanonicalOf(e, opened);
    if (record == e.openedCanonical) {
      // Unchanged since it was opened: the record goes back as it came.
      if (!e.openedFromStore) e.boardStore[k] = e.openedRecord;
      e.storeCanonical[k] = e.openedCanonical;
      e.boardSizes[k] = static_cast<int32_t>(e.boardStore[k].size());
      return;
    }
  }
  e.storeCanonical[k].clear();
  e.boardStore[k] = std::move(record);
  // The store entry now holds exactly this board.
  e.openedFromStore = true;
  e.openedCanonical.clear();
}

bool OpenBoard(Editor &e, int k) {
  if (k < 0 || k >= e.boardTotal || k >= kBoardTables) return false;
  const int previous = e.currentBoardIndex;
  e.currentBoardIndex = k;
  std::string why;
  if (!InstallRecord(e, e.boardStore[static_cast<size_t>(k)], why, true)) {
    e.currentBoardIndex = previous;
    return false;
  }
  return true;
}

namespace {

// A world from its source, the progress display on the screen already.
bool LoadWorld(Editor &e, WorldSource &in, const std::string &fileName, Progress &progress,
               std::string &message) {
  std::vector<uint8_t> head;
  if (!in.Read(kHeaderBytes, head)) {
    message = ReadFailure(e.machine.dos, fileName);
    return false;
  }
  // Not a world: no message, nothing changes.
  if (head.size() < kHeaderBytes || in.Size() <= double(kHeaderBytes) || head[0] != 255 ||
      head[1] != 255)
    return false;
  LoadedWorld world;
  ByteReader r(head);
  if (!ReadHeader(r, world, message) || !ReadBoards(e, in, fileName, world, progress, message))
    return false;
  TakeOver(e, world, fileName);
  InstallWorldFont(e, message);
  return true;
}

}  // namespace

bool LoadWorldFile(Editor &e, const std::string &fileName, std::string &message) {
  message.clear();
  pc::Dos &dos = e.machine.dos;
  if (!dos.Exists(fileName)) {
    dos.lastError = pc::doserr::FileNotFound;
    message = ReadFailure(dos, fileName);
    return false;
  }
  // On screen before the file is read, however slow the disk.
  Progress progress(e, "Please wait, loading file...");
  progress.Step(0);
  pc::DosReader file;
  if (!dos.Open(fileName, file)) {
    message = ReadFailure(dos, fileName);
    return false;
  }
  WorldSource in(file);
  return LoadWorld(e, in, fileName, progress, message);
}

bool LoadWorldBytes(Editor &e, const std::vector<uint8_t> &bytes, const std::string &fileName,
                    std::string &message) {
  message.clear();
  Progress progress(e, "Please wait, loading file...");
  WorldSource in(bytes);
  return LoadWorld(e, in, fileName, progress, message);
}

bool SaveWorldFile(Editor &e, const std::string &fileName, std::string &message) {
  StoreCurrentBoard(e);
  for (int k = 0; k < e.boardTotal; ++k) {
    const auto &record = e.boardStore[static_cast<size_t>(k)];
    if (!RecordFits(record) && !CheckRecordFits(record, BoardName(k), message)) return false;
  }
  std::vector<uint8_t> bytes = HeaderBytes(e, fileName);
  size_t total = bytes.size();
  for (int k = 0; k < e.boardTotal; ++k) total += e.boardStore[static_cast<size_t>(k)].size();
  bytes.reserve(total);
  Progress progress(e, "Please wait, saving file...");
  for (int k = 0; k < e.boardTotal; ++k) {
    progress.Step(static_cast<double>(k + 1) / e.boardTotal);
    const auto &record = e.boardStore[static_cast<size_t>(k)];
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  if (!e.machine.dos.ReplaceFile(fileName, bytes)) {
    message = SaveFailure(e.machine.dos, fileName);
    return false;
  }
  return true;
}

std::vector<uint8_t> WorldFileBytes(Editor &e) {
  std::vector<uint8_t> bytes = HeaderBytes(e, e.worldFileName);
  const std::vector<uint8_t> current = EncodeBoardRecord(e);
  for (int k = 0; k < e.boardTotal; ++k) {
    const auto &record = k == e.currentBoardIndex ? current : e.boardStore[static_cast<size_t>(k)];
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

void NewEditorWorld(Editor &e) {
  e.currentBoardIndex = 0;
  ResetBoard(e.board);
  ++e.boardOpenings;
  e.openedFromStore = false;
  e.openedRecord.clear();
  e.boardTotal = 1;
  for (auto &title : e.boardTitles) title.clear();
  e.boardSizes.fill(0);
  for (auto &record : e.boardStore) record.clear();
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
  ++e.boardOpenings;
  e.openedFromStore = false;
  e.openedRecord.clear();
  e.boardTitles[static_cast<size_t>(e.currentBoardIndex)] =
      "Board" + NumberText(e.currentBoardIndex);
}

void SaveDialog(Editor &e) {
  WorkPageKeeper keep(e);
  const std::string name = AskFileName(e, "Type Filename:", e.worldFileName, ".OVV");
  if (!name.empty()) {
    const std::string previous = e.worldFileName;
    e.worldFileName = name;
    std::string message;
    if (!SaveWorldFile(e, name, message)) {
      e.worldFileName = previous;
      ShowMessage(e, message);
    }
  }
}

void DeleteSwapFiles(Editor &e) {
  for (auto &record : e.boardStore) std::vector<uint8_t>().swap(record);
  for (auto &record : e.storeCanonical) std::vector<uint8_t>().swap(record);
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

void DrawProgress(Editor &e, const std::string &message, double fraction) {
  DrawBox(e, 11, 8, 16, 53, 9, 8, 0, 1);
  DrawBox(e, 13, 10, 15, 51, 0, 8, 9, 1);
  CentreText(e, 12, message, 0x1B);
  const int done = BarCellsDone(fraction);
  for (int i = 0; i < kBarCells; ++i)
    PutChar(e, kBarRow, kBarColumn + i, i < done ? kGlyphDone : kGlyphToDo, kBarColour);
  ShowWorkPageNow(e);
}

}  // namespace editor
