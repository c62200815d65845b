// The editor's world and board files: a world is read board by board behind
// the progress display and handed to the world store only once every record
// has proved usable; a save writes the header and the store's records whole
// through the DOS layer's safe replace. The messages say what went wrong in
// the user's words.
#include "editor/core/world_files.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "editor/core/world_store.h"
#include "editor/dialogs/messages.h"
#include "editor/dialogs/page_keeper.h"
#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"
#include "editor/font/font_file.h"
#include "format/world_format.h"

namespace editor {

namespace {

constexpr int kBarCells = 40;
constexpr int kBarRow = 14, kBarColumn = 11;
constexpr uint8_t kBarColour = 0x08;
constexpr uint8_t kGlyphDone = 178, kGlyphToDo = 176;

std::string BoardName(int k) { return "Board " + std::to_string(k); }

bool RecordFits(const std::vector<uint8_t> &record) { return BoardFits(record.size()); }

bool CheckRecordFits(const std::vector<uint8_t> &record, const std::string &what,
                     std::string &message) {
  if (record.size() < format::kRecordCountSize) {
    message = what + " has no record";
    return false;
  }
  if (!RecordFits(record)) {
    message = what + " is too large to save (" + std::to_string(record.size()) + " bytes)";
    return false;
  }
  return true;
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
    if (!in.Read(format::kRecordCountSize, record)) {
      message = ReadFailure(e.machine.dos, fileName);
      return false;
    }
    if (record.size() < format::kRecordCountSize) {
      message = "The file ends before board " + std::to_string(k);
      return false;
    }
    const int16_t length = format::WordAt(record.data());
    if (length < 0) {
      message = BoardName(k) + ": its length is negative";
      return false;
    }
    if (!in.Read(static_cast<size_t>(length), record)) {
      message = ReadFailure(e.machine.dos, fileName);
      return false;
    }
    if (record.size() < format::kRecordCountSize + static_cast<size_t>(length)) {
      message = BoardName(k) + ": the file ends inside it";
      return false;
    }
    if (!AddBoardRecord(w, k, std::move(record), message)) return false;
  }
  return true;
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

// A world from its source, the progress display on the screen already.
bool LoadWorld(Editor &e, WorldSource &in, const std::string &fileName, Progress &progress,
               std::string &message) {
  std::vector<uint8_t> head;
  if (!in.Read(format::kWorldHeaderSize, head)) {
    message = ReadFailure(e.machine.dos, fileName);
    return false;
  }
  // Not a world: no message, nothing changes.
  if (head.size() < format::kWorldHeaderSize || in.Size() <= double(format::kWorldHeaderSize))
    return false;
  LoadedWorld world;
  if (!ReadWorldHeader(head, world, message) ||
      !ReadBoards(e, in, fileName, world, progress, message))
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
    const auto &record = e.store.records[static_cast<size_t>(k)];
    if (!RecordFits(record) && !CheckRecordFits(record, BoardName(k), message)) return false;
  }
  std::vector<uint8_t> bytes = HeaderBytes(e, fileName);
  size_t total = bytes.size();
  for (int k = 0; k < e.boardTotal; ++k) total += e.store.records[static_cast<size_t>(k)].size();
  bytes.reserve(total);
  Progress progress(e, "Please wait, saving file...");
  for (int k = 0; k < e.boardTotal; ++k) {
    progress.Step(static_cast<double>(k + 1) / e.boardTotal);
    const auto &record = e.store.records[static_cast<size_t>(k)];
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  if (!e.machine.dos.ReplaceFile(fileName, bytes)) {
    message = SaveFailure(e.machine.dos, fileName);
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
  if (bytes.size() < format::kRecordCountSize) {
    message = fileName + " is not a board file";
    return false;
  }
  const int16_t length = format::WordAt(bytes.data());
  if (length < 0 || format::kRecordCountSize + static_cast<size_t>(length) > bytes.size()) {
    message = fileName + " ends before its board does";
    return false;
  }
  bytes.resize(format::kRecordCountSize + static_cast<size_t>(length));
  std::string why;
  if (!InstallBoardRecord(e, bytes, why)) {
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

void SaveDialog(Editor &e) {
  WorkPageKeeper keep(e);
  const std::string name = AskFileName(e, "Type Filename:", e.worldFileName, ".OVV");
  if (!name.empty()) {
    const std::string previous = e.worldFileName;
    e.worldFileName = name;
    std::string message;
    if (!SaveWorldFile(e, name, message)) {
      e.worldFileName = previous;
      keep.Restore();
      ShowMessage(e, message);
    }
  }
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
