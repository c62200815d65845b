#include "editor/core/undo.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/file_names.h"
#include "editor/core/board_view.h"
#include "editor/core/mouse.h"
#include "editor/core/recovery.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/screen.h"
#include "editor/font/font_file.h"
#include "format/world_format.h"

namespace editor {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kStepOverhead = 128;  // bookkeeping of a step, roughly

// What the world holds besides its boards.
struct HeaderState {
  WorldHeader header;
  int boardTotal = 1;
  std::string fileName;
};

// A record's length word changes with nearly every edit; it is kept whole so
// that the bytes after it can be shared.
constexpr size_t kLengthWord = 2;

// The bytes of `from` given the bytes of `base`: its length word, and what
// lies between the head and the tail it has in common with `base`.
struct Delta {
  Bytes word;
  uint32_t head = 0, tail = 0;
  Bytes middle;
  size_t Size() const { return sizeof(Delta) + word.size() + middle.size(); }
};

Delta MakeDelta(const Bytes &from, const Bytes &base) {
  const size_t fw = std::min(kLengthWord, from.size());
  const size_t bw = std::min(kLengthWord, base.size());
  const size_t shorter = std::min(from.size() - fw, base.size() - bw);
  size_t head = 0;
  while (head < shorter && from[fw + head] == base[bw + head]) ++head;
  size_t tail = 0;
  while (tail < shorter - head && from[from.size() - 1 - tail] == base[base.size() - 1 - tail])
    ++tail;
  Delta d;
  d.word.assign(from.begin(), from.begin() + static_cast<long>(fw));
  d.head = static_cast<uint32_t>(head);
  d.tail = static_cast<uint32_t>(tail);
  d.middle.assign(from.begin() + static_cast<long>(fw + head),
                  from.end() - static_cast<long>(tail));
  return d;
}

Bytes ApplyDelta(const Delta &d, const Bytes &base) {
  const size_t bw = std::min(kLengthWord, base.size());
  Bytes out;
  out.reserve(d.word.size() + d.head + d.middle.size() + d.tail);
  out.insert(out.end(), d.word.begin(), d.word.end());
  out.insert(out.end(), base.begin() + static_cast<long>(bw),
             base.begin() + static_cast<long>(bw + d.head));
  out.insert(out.end(), d.middle.begin(), d.middle.end());
  out.insert(out.end(), base.end() - d.tail, base.end());
  return out;
}

// One board's record before and after a step, each given the other: the
// history's copy of the world holds the record the history stands at, and
// an undo or redo steps it from there.
struct BoardChange {
  int board = 0;
  Delta back;     // the record before the step, given the one after it
  Delta forward;  // the record after, given the one before
};

BoardChange MakeChange(int board, const Bytes &before, const Bytes &after) {
  return {board, MakeDelta(before, after), MakeDelta(after, before)};
}

// A board's record as a pass found it: before and after.
struct Seen {
  int board = 0;
  Bytes before, after;
};

struct Step {
  uint64_t id = 0;
  int stroke = 0;  // nonzero: steps of one mouse stroke become one
  int boardBefore = 0, boardAfter = 0;
  int cursorXBefore = 0, cursorYBefore = 0, cursorXAfter = 0, cursorYAfter = 0;
  std::vector<BoardChange> boards;
  std::vector<Seen> seen;  // while the step is being recorded
  bool headerChanged = false;
  HeaderState headerBefore, headerAfter;
  size_t bytes = 0;
};

size_t StepBytes(const Step &s) {
  size_t n = kStepOverhead;
  for (const BoardChange &c : s.boards) n += sizeof(BoardChange) + c.back.Size() + c.forward.Size();
  return n;
}

void PutText(std::string &out, const std::string &s) {
  out += std::to_string(s.size());
  out += ':';
  out += s;
}

// What a change to the header looks like in bytes. The world name follows the
// file name when the configuration says so, and the file name itself is not a
// change of the world (a save under a new name is not undone).
std::string HeaderKey(const Editor &e, const HeaderState &h) {
  const WorldHeader &w = h.header;
  std::string out;
  for (int v : {int(w.ammo), int(w.gems), int(w.health), int(w.startBoard), int(w.torches),
                int(w.torchTicks), int(w.energizerTicks), int(w.score), int(w.boardTime),
                int(w.playedFlag), h.boardTotal}) {
    out += std::to_string(v);
    out += ',';
  }
  out.append(w.keys.begin(), w.keys.end());
  if (e.config.worldNameIsFileName != 1) PutText(out, w.worldName);
  for (const std::string &f : w.flags) PutText(out, f);
  PutText(out, w.fontFileName);
  return out;
}

HeaderState CurrentHeader(const Editor &e) { return {e.header, e.boardTotal, e.worldFileName}; }

// The title a record's board gets in the editor.
std::string TitleOf(const Bytes &record) {
  if (record.size() <= format::kRecordCountSize) return {};
  return format::TitleText(record.data() + format::kRecordCountSize,
                           record.size() - format::kRecordCountSize, kTitleKept);
}

}  // namespace

// A board's record in the form it came in, with the editor's own form of it
// once figured (empty until needed). A world from another tool lays a board
// out otherwise than the editor writes it (a message, an entry, its reserved
// bytes): a step that brings the board back gives back the bytes it came with.
struct KnownForm {
  Bytes record;
  Bytes canonical;
};
// Forms kept per board: the one loaded, and a few more should loads come and go.
constexpr size_t kKnownForms = 4;

struct UndoHistory {
  // The world as the history last saw it: the current board encoded, every
  // other board as the store holds it.
  std::vector<Bytes> shadow = std::vector<Bytes>(kBoardTables);
  int shadowBoard = 0;
  HeaderState shadowHeader;
  std::string shadowHeaderKey;

  std::deque<Step> steps;
  size_t position = 0;  // steps[0..position) are done
  size_t bytes = 0;
  size_t limit = kDefaultUndoBytes;
  uint64_t nextId = 1, baseId = 0;
  bool started = false;

  // Of the pass under way.
  int cursorX = 0, cursorY = 0;
  bool replayed = false;  // an undo or redo: the pass records nothing
  int stroke = 0;

  // The records each board's store entry has held (the last kKnownForms).
  std::vector<std::deque<KnownForm>> forms = std::vector<std::deque<KnownForm>>(kBoardTables);
  // The store entry of the current board as last looked at.
  Bytes currentStored;
  int currentStoredBoard = -1;
};

namespace {

UndoHistory &History(Editor &e) {
  if (!e.undo) e.undo = std::make_shared<UndoHistory>();
  return *e.undo;
}

Bytes RecordOf(Editor &e, int k) {
  if (k == e.currentBoardIndex) return EncodeBoardRecord(e);
  if (k < e.boardTotal) return e.store.records[static_cast<size_t>(k)];
  return {};
}

// A store entry seen for the first time may be a board in the form a file
// gave it.
void NoteForm(UndoHistory &h, int k, const Bytes &stored) {
  auto &forms = h.forms[static_cast<size_t>(k)];
  if (stored.empty()) return;
  for (const KnownForm &f : forms)
    if (f.record == stored) return;
  forms.push_back({stored, {}});
  if (forms.size() > kKnownForms) forms.pop_front();
}

// The form a board came in whose editor's form is record, or nullptr when
// record is the only form known for it.
const Bytes *CameAs(UndoHistory &h, int k, const Bytes &record) {
  for (KnownForm &f : h.forms[static_cast<size_t>(k)]) {
    if (f.record == record) return nullptr;
    if (f.canonical.empty()) f.canonical = EditorsForm(f.record);
    if (f.canonical == record) return &f.record;
  }
  return nullptr;
}

// The record the current board was opened from, when it is new to the history.
void NoteOpenedForm(Editor &e, UndoHistory &h) {
  const int k = e.currentBoardIndex;
  const Bytes &opened =
      e.store.openedFromStore ? e.store.records[static_cast<size_t>(k)] : e.store.openedRecord;
  if (k == h.currentStoredBoard && opened == h.currentStored) return;
  NoteForm(h, k, opened);
  h.currentStored = opened;
  h.currentStoredBoard = k;
}

void TakeShadow(Editor &e, UndoHistory &h) {
  for (int k = 0; k < e.boardTotal; ++k) NoteForm(h, k, e.store.records[static_cast<size_t>(k)]);
  NoteOpenedForm(e, h);
  for (int k = 0; k < kBoardTables; ++k) h.shadow[static_cast<size_t>(k)] = RecordOf(e, k);
  h.shadowBoard = e.currentBoardIndex;
  h.shadowHeader = CurrentHeader(e);
  h.shadowHeaderKey = HeaderKey(e, h.shadowHeader);
}

void Start(Editor &e, UndoHistory &h) {
  if (h.started) return;
  h.started = true;
  TakeShadow(e, h);
  StartRecoveryCopy(e);
}

// A record as the editor would write it once opened: a board read from a file
// may be laid out otherwise (a message, runs cut differently) and still be
// the same board.
bool SameBoard(const Bytes &stored, const Bytes &encoded) { return EditorsForm(stored) == encoded; }

void DropOldest(UndoHistory &h) {
  h.bytes -= h.steps.front().bytes;
  h.baseId = h.steps.front().id;
  h.steps.pop_front();
  --h.position;
}

void DropRedo(UndoHistory &h) {
  while (h.steps.size() > h.position) {
    h.bytes -= h.steps.back().bytes;
    h.steps.pop_back();
  }
}

// A step of a stroke joins the step before it when that was the same stroke.
bool JoinStroke(UndoHistory &h, Step &s) {
  if (s.stroke == 0 || h.position == 0 || h.position != h.steps.size()) return false;
  Step &last = h.steps.back();
  if (last.stroke != s.stroke || s.headerChanged || last.headerChanged) return false;
  h.bytes -= last.bytes;
  for (Seen &c : s.seen) {
    auto it = std::find_if(last.boards.begin(), last.boards.end(),
                           [&](const BoardChange &l) { return l.board == c.board; });
    if (it == last.boards.end()) {
      last.boards.push_back(MakeChange(c.board, c.before, c.after));
      continue;
    }
    // The last step ended where this one began.
    const Bytes first = ApplyDelta(it->back, c.before);
    *it = MakeChange(c.board, first, c.after);
  }
  last.boardAfter = s.boardAfter;
  last.cursorXAfter = s.cursorXAfter;
  last.cursorYAfter = s.cursorYAfter;
  // The world after the step is another one now: whoever follows the world's version (the
  // recovery copy) must see it.
  last.id = h.nextId++;
  last.bytes = StepBytes(last);
  h.bytes += last.bytes;
  return true;
}

void Push(UndoHistory &h, Step s) {
  DropRedo(h);
  if (JoinStroke(h, s)) return;
  for (const Seen &c : s.seen) s.boards.push_back(MakeChange(c.board, c.before, c.after));
  s.seen.clear();
  s.id = h.nextId++;
  s.bytes = StepBytes(s);
  h.bytes += s.bytes;
  h.steps.push_back(std::move(s));
  ++h.position;
  while (h.bytes > h.limit && !h.steps.empty()) DropOldest(h);
}

// A board's record took another form without a change of the board (a board
// from a file opened: the editor writes it its own way). The steps next to
// the history's position that lead to it or from it follow the new form.
void Rebase(UndoHistory &h, int board, const Bytes &was, const Bytes &now) {
  auto touches = [board](const Step &s) {
    return std::find_if(s.boards.begin(), s.boards.end(), [board](const BoardChange &c) {
             return c.board == board;
           }) != s.boards.end();
  };
  auto change = [board](Step &s) -> BoardChange & {
    return *std::find_if(s.boards.begin(), s.boards.end(),
                         [board](const BoardChange &c) { return c.board == board; });
  };
  auto refigure = [&h](Step &s) {
    h.bytes -= s.bytes;
    s.bytes = StepBytes(s);
    h.bytes += s.bytes;
  };
  for (size_t i = h.position; i-- > 0;) {
    if (!touches(h.steps[i])) continue;
    BoardChange &c = change(h.steps[i]);
    c = MakeChange(board, ApplyDelta(c.back, was), now);
    refigure(h.steps[i]);
    break;
  }
  for (size_t i = h.position; i < h.steps.size(); ++i) {
    if (!touches(h.steps[i])) continue;
    BoardChange &c = change(h.steps[i]);
    c = MakeChange(board, now, ApplyDelta(c.forward, was));
    refigure(h.steps[i]);
    break;
  }
}

// Compares the world with the shadow; a step when something changed (the
// shadow then follows the world).
bool Observe(Editor &e, UndoHistory &h, Step &s) {
  const int current = e.currentBoardIndex;
  static const Bytes kNoBoard;
  for (int k = 0; k < kBoardTables; ++k) {
    Bytes &was = h.shadow[static_cast<size_t>(k)];
    Bytes now;
    if (k == current) {
      NoteOpenedForm(e, h);
      now = EncodeBoardRecord(e);
    } else {
      // Most boards are as they were: compared where they lie.
      const Bytes &stored = k < e.boardTotal ? e.store.records[static_cast<size_t>(k)] : kNoBoard;
      if (stored == was) continue;
      NoteForm(h, k, stored);
      now = stored;
    }
    if (now == was) continue;
    // A board opened or left may come or go back in another form (the
    // editor's own, or the one it was read in).
    const bool switched = (k == current) != (k == h.shadowBoard);
    if (switched && (SameBoard(was, now) || SameBoard(now, was))) {
      Rebase(h, k, was, now);
      was = std::move(now);
      continue;
    }
    s.seen.push_back({k, was, now});
    was = std::move(now);
  }
  HeaderState header = CurrentHeader(e);
  std::string key = HeaderKey(e, header);
  if (key != h.shadowHeaderKey || (header.fileName != h.shadowHeader.fileName && !s.seen.empty())) {
    s.headerChanged = true;
    s.headerBefore = h.shadowHeader;
    s.headerAfter = header;
  }
  h.shadowHeader = std::move(header);
  h.shadowHeaderKey = std::move(key);
  h.shadowBoard = current;
  return s.headerChanged || !s.seen.empty();
}

void InstallFont(Editor &e, const std::string &previous) {
  if (e.header.fontFileName == previous) return;
  e.font = e.standardFont;
  FontString font{};
  std::string why;
  if (!e.header.fontFileName.empty() && ReadFontProgram(e, e.header.fontFileName, font, why))
    e.font = font;
  LoadFontToAdapter(e);
}

void RestoreHeader(Editor &e, const HeaderState &to, const HeaderState &from) {
  const std::string font = e.header.fontFileName;
  e.header = to.header;
  e.boardTotal = to.boardTotal;
  if (to.fileName != from.fileName) e.worldFileName = to.fileName;
  InstallFont(e, font);
}

// Puts records into the store and opens a board with the cursor where it was.
void Replay(Editor &e, UndoHistory &h, const Step &s, bool back) {
  StoreCurrentBoard(e);
  if (s.headerChanged)
    RestoreHeader(e, back ? s.headerBefore : s.headerAfter, back ? s.headerAfter : s.headerBefore);
  for (const BoardChange &c : s.boards) {
    const auto k = static_cast<size_t>(c.board);
    Bytes record = ApplyDelta(back ? c.back : c.forward, h.shadow[k]);
    e.boardTitles[k] = TitleOf(record);
    e.store.canonical[k].clear();
    h.shadow[k] = record;
    // Back to a board as a file gave it: the store gets those bytes again.
    if (const Bytes *came = CameAs(h, c.board, record)) {
      Rebase(h, c.board, record, *came);
      e.store.canonical[k] = std::move(record);
      record = *came;
      h.shadow[k] = record;
    }
    e.boardSizes[k] = static_cast<int32_t>(record.size());
    e.store.records[k] = std::move(record);
  }
  for (size_t k = static_cast<size_t>(e.boardTotal); k < e.store.records.size(); ++k) {
    e.store.records[k].clear();
    e.store.canonical[k].clear();
    e.boardTitles[k].clear();
    e.boardSizes[k] = 0;
  }
  const int board = back ? s.boardBefore : s.boardAfter;
  if (!OpenBoard(e, board)) OpenBoard(e, 0);
  e.editing.cursorX = back ? s.cursorXBefore : s.cursorXAfter;
  e.editing.cursorY = back ? s.cursorYBefore : s.cursorYAfter;
  h.shadowBoard = e.currentBoardIndex;
  h.shadowHeader = CurrentHeader(e);
  h.shadowHeaderKey = HeaderKey(e, h.shadowHeader);
  Bytes &kept = h.shadow[static_cast<size_t>(e.currentBoardIndex)];
  Bytes encoded = EncodeBoardRecord(e);
  if (encoded != kept) {
    Rebase(h, e.currentBoardIndex, kept, encoded);
    kept = std::move(encoded);
  }
  DrawBoardView(e);
}

// What the pass did after an undo or redo (the draw mode's plot at the
// cursor) is taken back: the step undone stays undone.
void KeepReplayed(Editor &e, UndoHistory &h) {
  const Bytes &kept = h.shadow[static_cast<size_t>(e.currentBoardIndex)];
  if (e.currentBoardIndex != h.shadowBoard || EncodeBoardRecord(e) == kept) return;
  std::string why;
  DecodeBoardRecord(e, kept, why);
  DrawBoardView(e);
}

}  // namespace

pc::Key BeginCommand(Editor &e, pc::Key key) {
  UndoHistory &h = History(e);
  Start(e, h);
  h.cursorX = e.editing.cursorX;
  h.cursorY = e.editing.cursorY;
  h.replayed = false;
  h.stroke = 0;
  if (key.ascii == kUndoKey || key.ascii == kRedoKey) {
    h.replayed = true;
    if (key.ascii == kUndoKey)
      UndoChange(e);
    else
      RedoChange(e);
    return {};
  }
  if (IsPointerKey(key)) {
    const bool drawing = e.stroke.drawing;
    const pc::Key k = TakePointerEvents(e);
    if (drawing || e.stroke.drawing) h.stroke = e.stroke.count;
    return k;
  }
  return key;
}

void EndCommand(Editor &e) {
  UndoHistory &h = History(e);
  Start(e, h);
  if (h.replayed) {
    KeepReplayed(e, h);
  } else {
    Step s;
    s.stroke = h.stroke;
    s.boardBefore = h.shadowBoard;
    s.cursorXBefore = h.cursorX;
    s.cursorYBefore = h.cursorY;
    if (Observe(e, h, s)) {
      s.boardAfter = e.currentBoardIndex;
      s.cursorXAfter = e.editing.cursorX;
      s.cursorYAfter = e.editing.cursorY;
      Push(h, std::move(s));
    }
  }
  KeepRecoveryCopy(e);
}

bool UndoChange(Editor &e) {
  UndoHistory &h = History(e);
  Start(e, h);
  if (h.position == 0) return false;
  --h.position;
  Replay(e, h, h.steps[h.position], true);
  return true;
}

bool RedoChange(Editor &e) {
  UndoHistory &h = History(e);
  Start(e, h);
  if (h.position == h.steps.size()) return false;
  ++h.position;
  Replay(e, h, h.steps[h.position - 1], false);
  return true;
}

void ResetUndo(Editor &e) {
  UndoHistory &h = History(e);
  h.steps.clear();
  h.position = 0;
  h.bytes = 0;
  h.baseId = h.nextId++;
  h.started = false;
  Start(e, h);
}

void SetUndoLimit(Editor &e, size_t bytes) {
  UndoHistory &h = History(e);
  h.limit = bytes;
  while (h.bytes > h.limit && !h.steps.empty()) {
    if (h.position == 0)
      DropRedo(h);
    else
      DropOldest(h);
  }
}

UndoFigures UndoState(Editor &e) {
  UndoHistory &h = History(e);
  return {h.position, h.steps.size() - h.position, h.bytes, h.limit};
}

uint64_t WorldVersion(Editor &e) {
  UndoHistory &h = History(e);
  return h.position == 0 ? h.baseId : h.steps[h.position - 1].id;
}

// The history's bytes (carried across a test run). Every number is
// little-endian; a text is a 16-bit length and its bytes.
namespace {

using common::ByteReader;
using common::ByteWriter;

constexpr uint8_t kHistoryMagic[4] = {'U', 'N', 'D', 'O'};
constexpr uint8_t kHistoryFormat = 1;

void PutText(ByteWriter &w, const std::string &s) {
  w.U16(static_cast<uint16_t>(s.size()));
  w.Bytes(reinterpret_cast<const uint8_t *>(s.data()), s.size());
}
bool GetText(ByteReader &r, std::string &s) {
  uint16_t n = 0;
  Bytes b;
  if (!r.U16(n) || !r.Bytes(b, n)) return false;
  s.assign(b.begin(), b.end());
  return true;
}
void PutDelta(ByteWriter &w, const Delta &d) {
  w.U8(static_cast<uint8_t>(d.word.size()));
  w.Bytes(d.word.data(), d.word.size());
  w.U32(d.head);
  w.U32(d.tail);
  w.Block(d.middle);
}

bool GetDelta(ByteReader &r, Delta &d) {
  uint8_t word = 0;
  return r.U8(word) && word <= kLengthWord && r.Bytes(d.word, word) && r.U32(d.head) &&
         r.U32(d.tail) && r.Block(d.middle);
}

void PutHeader(ByteWriter &w, const HeaderState &h) {
  const WorldHeader &x = h.header;
  for (int16_t v : {x.ammo, x.gems}) w.I16(v);
  w.Bytes(x.keys);
  for (int16_t v : {x.health, x.startBoard, x.torches, x.torchTicks, x.energizerTicks, x.score})
    w.I16(v);
  PutText(w, x.worldName);
  for (const std::string &f : x.flags) PutText(w, f);
  w.I16(x.boardTime);
  w.U8(x.playedFlag);
  PutText(w, x.fontFileName);
  w.I16(static_cast<int16_t>(h.boardTotal));
  PutText(w, h.fileName);
}

// A file name the history may give the world again: one of this folder.
bool NameOfThisFolder(const std::string &name, bool emptyAllowed) {
  return name.empty() ? emptyAllowed : common::BareFileName(name) == name;
}

bool GetHeader(ByteReader &r, HeaderState &h) {
  WorldHeader &x = h.header;
  int16_t boardTotal = 0;
  bool ok = r.I16(x.ammo) && r.I16(x.gems) && r.Bytes(x.keys) && r.I16(x.health) &&
            r.I16(x.startBoard) && r.I16(x.torches) && r.I16(x.torchTicks) &&
            r.I16(x.energizerTicks) && r.I16(x.score) && GetText(r, x.worldName);
  for (std::string &f : x.flags) ok = ok && GetText(r, f);
  ok = ok && r.I16(x.boardTime) && r.U8(x.playedFlag) && GetText(r, x.fontFileName) &&
       r.I16(boardTotal) && GetText(r, h.fileName);
  h.boardTotal = boardTotal;
  return ok && boardTotal >= 1 && boardTotal <= kMaxBoards &&
         NameOfThisFolder(x.fontFileName, true) && NameOfThisFolder(h.fileName, false);
}

uint64_t Mix(uint64_t hash, const std::string &s) {
  const uint32_t n = static_cast<uint32_t>(s.size());
  hash = common::Fnv1a(hash, reinterpret_cast<const uint8_t *>(&n), sizeof n);
  return common::Fnv1a(hash, reinterpret_cast<const uint8_t *>(s.data()), s.size());
}

// The world the history stands on, as one number.
uint64_t Fingerprint(const UndoHistory &h) {
  uint64_t hash = common::kFnvStart;
  for (const Bytes &record : h.shadow) hash = Mix(hash, std::string(record.begin(), record.end()));
  hash = Mix(hash, std::to_string(h.shadowBoard));
  hash = Mix(hash, h.shadowHeaderKey);
  return Mix(hash, h.shadowHeader.fileName);
}

bool SoundCursor(int x, int y) { return x >= 1 && x <= kBoardWidth && y >= 1 && y <= kBoardHeight; }

bool GetStep(ByteReader &r, Step &s) {
  int16_t before = 0, after = 0;
  uint8_t cursor[4] = {};
  uint16_t boards = 0;
  if (!r.U64(s.id) || !r.I16(before) || !r.I16(after) || !r.Bytes(cursor, 4) || !r.U16(boards))
    return false;
  s.boardBefore = before;
  s.boardAfter = after;
  s.cursorXBefore = cursor[0];
  s.cursorYBefore = cursor[1];
  s.cursorXAfter = cursor[2];
  s.cursorYAfter = cursor[3];
  if (before < 0 || before >= kMaxBoards || after < 0 || after >= kMaxBoards ||
      !SoundCursor(s.cursorXBefore, s.cursorYBefore) ||
      !SoundCursor(s.cursorXAfter, s.cursorYAfter))
    return false;
  for (uint16_t i = 0; i < boards; ++i) {
    BoardChange c;
    uint16_t board = 0;
    if (!r.U16(board) || board >= kBoardTables || !GetDelta(r, c.back) || !GetDelta(r, c.forward))
      return false;
    c.board = board;
    for (const BoardChange &other : s.boards)
      if (other.board == c.board) return false;
    s.boards.push_back(std::move(c));
  }
  uint8_t header = 0;
  if (!r.U8(header) || header > 1) return false;
  s.headerChanged = header == 1;
  return !s.headerChanged || (GetHeader(r, s.headerBefore) && GetHeader(r, s.headerAfter));
}

// A delta taken against a record of this length stays inside it; the length
// it gives, or nothing.
std::optional<size_t> Applied(const Delta &d, size_t length) {
  const size_t word = std::min(kLengthWord, length);
  if (uint64_t{d.head} + d.tail > length - word) return std::nullopt;
  return d.word.size() + d.head + d.middle.size() + d.tail;
}

// A change taken one way and then the other comes back to the length it
// started from: from `from` by `there`, back by `back`. The length reached.
std::optional<size_t> RoundTrip(const Delta &there, const Delta &back, size_t from) {
  const std::optional<size_t> to = Applied(there, from);
  if (!to || Applied(back, *to) != from) return std::nullopt;
  return to;
}

// Every undo and redo the steps allow, in any order, reads only inside the
// records it works on: followed by length from the records as they are, back
// and forth.
bool StepsFitTheWorld(const UndoHistory &h) {
  std::vector<size_t> lengths;
  for (const Bytes &record : h.shadow) lengths.push_back(record.size());
  std::vector<size_t> back = lengths;
  for (size_t i = h.position; i-- > 0;)
    for (const BoardChange &c : h.steps[i].boards) {
      size_t &length = back[static_cast<size_t>(c.board)];
      const std::optional<size_t> before = RoundTrip(c.back, c.forward, length);
      if (!before) return false;
      length = *before;
    }
  for (size_t i = h.position; i < h.steps.size(); ++i)
    for (const BoardChange &c : h.steps[i].boards) {
      size_t &length = lengths[static_cast<size_t>(c.board)];
      const std::optional<size_t> after = RoundTrip(c.forward, c.back, length);
      if (!after) return false;
      length = *after;
    }
  return true;
}

}  // namespace

std::vector<uint8_t> UndoHistoryBytes(Editor &e) {
  UndoHistory &h = History(e);
  Start(e, h);
  Bytes out;
  ByteWriter w(out);
  w.Bytes(kHistoryMagic, sizeof kHistoryMagic);
  w.U8(kHistoryFormat);
  w.U64(Fingerprint(h));
  w.U64(h.nextId);
  w.U64(h.baseId);
  w.U32(static_cast<uint32_t>(h.position));
  w.U32(static_cast<uint32_t>(h.steps.size()));
  for (const Step &s : h.steps) {
    // A mouse stroke does not go on across a test run: no stroke is kept.
    w.U64(s.id);
    w.I16(static_cast<int16_t>(s.boardBefore));
    w.I16(static_cast<int16_t>(s.boardAfter));
    for (int v : {s.cursorXBefore, s.cursorYBefore, s.cursorXAfter, s.cursorYAfter})
      w.U8(static_cast<uint8_t>(v));
    w.U16(static_cast<uint16_t>(s.boards.size()));
    for (const BoardChange &c : s.boards) {
      w.U16(static_cast<uint16_t>(c.board));
      PutDelta(w, c.back);
      PutDelta(w, c.forward);
    }
    w.U8(s.headerChanged ? 1 : 0);
    if (s.headerChanged) {
      PutHeader(w, s.headerBefore);
      PutHeader(w, s.headerAfter);
    }
  }
  return out;
}

bool RestoreUndoHistory(Editor &e, const std::vector<uint8_t> &bytes) {
  auto fresh = std::make_shared<UndoHistory>();
  UndoHistory &h = *fresh;
  TakeShadow(e, h);
  h.started = true;
  if (e.undo) h.limit = e.undo->limit;
  ByteReader r(bytes);
  uint8_t magic[sizeof kHistoryMagic] = {}, format = 0;
  uint64_t fingerprint = 0;
  uint32_t position = 0, count = 0;
  if (!r.Bytes(magic, sizeof magic) ||
      !std::equal(std::begin(magic), std::end(magic), kHistoryMagic) || !r.U8(format) ||
      format != kHistoryFormat || !r.U64(fingerprint) || fingerprint != Fingerprint(h) ||
      !r.U64(h.nextId) || !r.U64(h.baseId) || !r.U32(position) || !r.U32(count) || position > count)
    return false;
  uint64_t lastId = h.baseId;
  for (uint32_t i = 0; i < count; ++i) {
    Step s;
    if (!GetStep(r, s) || s.id <= lastId || s.id >= h.nextId) return false;
    lastId = s.id;
    s.bytes = StepBytes(s);
    h.bytes += s.bytes;
    h.steps.push_back(std::move(s));
  }
  h.position = position;
  if (r.remaining() != 0 || !StepsFitTheWorld(h)) return false;
  while (h.bytes > h.limit && !h.steps.empty()) {
    if (h.position == 0)
      DropRedo(h);
    else
      DropOldest(h);
  }
  e.undo = std::move(fresh);
  return true;
}

}  // namespace editor
