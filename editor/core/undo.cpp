#include "editor/core/undo.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "editor/core/commands.h"
#include "editor/core/mouse.h"
#include "editor/core/recovery.h"
#include "editor/core/world_store.h"
#include "editor/font/font_file.h"

namespace editor {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kStepOverhead = 128;  // bookkeeping of a step, roughly
constexpr size_t kTitleAt = 2;         // the title's length byte in a record
constexpr size_t kTitleField = 50;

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

std::string TitleOf(const Bytes &record) {
  if (record.size() <= kTitleAt) return {};
  const size_t length = std::min<size_t>(
      {record[kTitleAt], kTitleField, size_t(kTitleKept), record.size() - kTitleAt - 1});
  return std::string(record.begin() + kTitleAt + 1,
                     record.begin() + static_cast<long>(kTitleAt + 1 + length));
}

}  // namespace

struct UndoHistory {
  explicit UndoHistory(pc::Machine &m) : scratch(m) {}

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

  // Boards are brought to the form the editor writes through this one.
  Editor scratch;
};

namespace {

UndoHistory &History(Editor &e) {
  if (!e.undo) e.undo = std::make_shared<UndoHistory>(e.machine);
  return *e.undo;
}

Bytes RecordOf(Editor &e, int k) {
  if (k == e.currentBoardIndex) return EncodeBoardRecord(e);
  if (k < e.boardTotal) return e.boardStore[static_cast<size_t>(k)];
  return {};
}

void TakeShadow(Editor &e, UndoHistory &h) {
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
bool SameBoard(UndoHistory &h, const Bytes &stored, const Bytes &encoded) {
  std::string why;
  h.scratch.currentBoardIndex = 0;
  if (!DecodeBoardRecord(h.scratch, stored, why)) return false;
  return EncodeBoardRecord(h.scratch) == encoded;
}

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
      now = EncodeBoardRecord(e);
    } else {
      // Most boards are as they were: compared where they lie.
      const Bytes &stored = k < e.boardTotal ? e.boardStore[static_cast<size_t>(k)] : kNoBoard;
      if (stored == was) continue;
      now = stored;
    }
    if (now == was) continue;
    // A board opened or left may come or go back in another form (the
    // editor's own, or the one it was read in).
    const bool switched = (k == current) != (k == h.shadowBoard);
    if (switched && (SameBoard(h, was, now) || SameBoard(h, now, was))) {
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
    e.boardSizes[k] = static_cast<int32_t>(record.size());
    h.shadow[k] = record;
    e.boardStore[k] = std::move(record);
    e.storeCanonical[k].clear();
  }
  for (size_t k = static_cast<size_t>(e.boardTotal); k < e.boardStore.size(); ++k) {
    e.boardStore[k].clear();
    e.storeCanonical[k].clear();
    e.boardTitles[k].clear();
    e.boardSizes[k] = 0;
  }
  const int board = back ? s.boardBefore : s.boardAfter;
  if (!OpenBoard(e, board)) OpenBoard(e, 0);
  e.cursorX = back ? s.cursorXBefore : s.cursorXAfter;
  e.cursorY = back ? s.cursorYBefore : s.cursorYAfter;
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
  h.cursorX = e.cursorX;
  h.cursorY = e.cursorY;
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
    const bool drawing = e.mouseDrawing;
    const pc::Key k = TakePointerEvents(e);
    if (drawing || e.mouseDrawing) h.stroke = e.mouseStroke;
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
      s.cursorXAfter = e.cursorX;
      s.cursorYAfter = e.cursorY;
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

}  // namespace editor
