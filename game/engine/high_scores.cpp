// The high-score list of a world and its file.
#include "game/engine/high_scores.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/engine/board_ops.h"
#include "game/engine/world_file.h"
#include "game/game.h"
#include "game/platform/text_window.h"
#include "game/world/file_format.h"

namespace game {

namespace {

constexpr int kEntryCount = 30;
constexpr int kNameCapacity = 50;
// A length byte, 50 bytes of name and a two-byte score make 53 bytes, and 30 of these make 1590.
constexpr int kEntryBytes = 1 + kNameCapacity + 2;
constexpr int kFileBytes = kEntryCount * kEntryBytes;  // 1590

// Only the bare world name names the file: a world file cannot point it anywhere else.
std::string HighScoreFileName(Game& g) {
  return BareWorldFileName(g.world.info.worldName.str()) + ".OH";
}

void ClearTable(HighScores& table) {
  for (auto& e : table.entries) e = HighScoreEntry{};
}

std::string RightAligned(int value, size_t width) {
  std::string s = std::to_string(value);
  // A number wider than the column is kept whole; 42 in width 5 gets three blanks in front.
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

void BuildList(Game& g, TextWindow& w) {
  InitWindow(w);
  AddLine(w, "Score  Name");
  AddLine(w,
          std::string(5, static_cast<char>(196)) + "  " + std::string(34, static_cast<char>(196)));
  for (const auto& e : g.highScores.entries)
    if (!e.name.empty()) AddLine(w, RightAligned(e.score, 5) + "  " + e.name);
}

}  // namespace

bool ParseHighScores(const std::vector<uint8_t>& bytes, HighScores& table) {
  ClearTable(table);
  if (bytes.size() != static_cast<size_t>(kFileBytes)) return false;
  // Records are read into a separate table, so a bad one halfway leaves the caller's table empty
  // rather than half filled.
  HighScores read;
  for (int i = 0; i < kEntryCount; ++i) {
    const uint8_t* p = bytes.data() + i * kEntryBytes;
    // A longer name would run into the score bytes.
    if (p[0] > kNameCapacity) return false;
    auto& e = read.entries[static_cast<size_t>(i)];
    e.name.assign(p + 1, p + 1 + p[0]);
    // The low byte comes first: 0x2C, 0x01 gives 300, and 0xFF, 0xFF gives -1, the score of an
    // unused entry.
    e.score = static_cast<int16_t>(p[1 + kNameCapacity] | (p[2 + kNameCapacity] << 8));
  }
  table = read;
  return true;
}

std::vector<uint8_t> HighScoreBytes(const HighScores& table) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kFileBytes), 0);
  for (int i = 0; i < kEntryCount; ++i) {
    uint8_t* p = bytes.data() + i * kEntryBytes;
    const auto& e = table.entries[static_cast<size_t>(i)];
    // Longer names are cut to fit, and the bytes after a shorter one stay zero.
    size_t length = std::min<size_t>(e.name.size(), kNameCapacity);
    p[0] = static_cast<uint8_t>(length);
    std::copy_n(e.name.begin(), length, p + 1);
    auto score = static_cast<uint16_t>(e.score);
    p[1 + kNameCapacity] = static_cast<uint8_t>(score & 0xFF);
    p[2 + kNameCapacity] = static_cast<uint8_t>(score >> 8);
  }
  return bytes;
}

void LoadHighScores(Game& g) {
  std::vector<uint8_t> bytes;
  if (!g.pc.dos.ReadFile(HighScoreFileName(g), bytes) || !ParseHighScores(bytes, g.highScores))
    ClearTable(g.highScores);
}

void SaveHighScores(Game& g) {
  g.pc.dos.ReplaceFile(HighScoreFileName(g), HighScoreBytes(g.highScores));
  CheckIoError(g);
}

void ShowHighScores(Game& g, int16_t current) {
  TextWindow w;
  BuildList(g, w);
  // The heading takes two lines, so a third means at least one named entry.
  if (w.lineCount > 2) {
    w.title = "High scores for " + g.world.info.worldName.str();
    w.current = std::clamp<int16_t>(current, 1, w.lineCount);
    OpenWindow(g, w);
    RunWindow(g, w, false, true);
    CloseWindow(g, w);
  }
  ClearWindow(w);
}

// The place a score takes in the table (1..30), or 0 when it does not get one.
int16_t HighScorePlace(const HighScores& table, int16_t score) {
  if (score <= 0) return 0;
  // A tie goes above the older score. Unused entries hold -1, so in an empty table a positive
  // score takes place 1.
  for (int i = 0; i < kEntryCount; ++i)
    if (table.entries[static_cast<size_t>(i)].score <= score) return static_cast<int16_t>(i + 1);
  return 0;
}

void NewHighScore(Game& g, int16_t score) {
  auto& entries = g.highScores.entries;
  int16_t place = HighScorePlace(g.highScores, score);
  if (place == 0) return;
  auto at = static_cast<size_t>(place - 1);
  // Entries from the new place on move down one and the last drops out: for place 28, indexes 27
  // and 28 move to 28 and 29. The ranges overlap, so the copy must run from the end.
  std::move_backward(entries.begin() + static_cast<long>(at), entries.end() - 1, entries.end());
  // BuildList leaves out nameless entries, so the new one needs some name to be seen while the
  // player types.
  entries[at] = HighScoreEntry{"-- You! --", score};

  TextWindow w;
  BuildList(g, w);
  w.title = "New High Score For " + g.world.info.worldName.str();
  w.current = std::clamp<int16_t>(place, 1, w.lineCount);
  OpenWindow(g, w);
  DrawWindowLines(g, w, false, false);
  std::string name;
  PromptText(g, "Congratulations!  Enter Your Name:", name);
  entries[at].name = name.substr(0, kNameCapacity);
  SaveHighScores(g);
  CloseWindow(g, w);
  DrawBoard(g);
  ClearWindow(w);
}

}  // namespace game
