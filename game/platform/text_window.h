#pragma once
// Framed scrollable text windows: help files, scrolls, object messages, lists, the line editor
// and the disk error window.
#include <cstdint>
#include <string>
#include <vector>

#include "common/version.h"
#include "game/world/records.h"

namespace game {

struct Platform;

constexpr int kMaxWindowLines = 1024;
constexpr int kMaxWindowLineLength = 50;
constexpr int kMaxLinkLabelLength = 20;

struct TextWindow {
  std::vector<std::string> lines;  // each at most 50 characters; at most kMaxWindowLines
  // Beside each line, the characters past the 50 it shows when it was read from a longer one
  // (a text file, a program): they stay at its end through editing and are written with it.
  std::vector<std::string> hidden;
  // The whole lines of a text past the kMaxWindowLines the window holds, written after them.
  std::vector<std::string> linesPast;
  int16_t lineCount = 0;
  int16_t current = 1;
  std::string linkResult;  // at most 20 characters
  std::string title;       // at most 50 characters
  std::string fileName;    // at most 50 characters
  std::vector<uint8_t> savedScreen;
};

// The program-wide window area and the strings built from it.
struct WindowState {
  int16_t x = 5, y = 3, w = 50, h = 18;
  std::string innerBlank, rule, topBorder, bottomBorder, separator, sideBlank, pointerRow,
      dottedRow;
  bool cancelled = false;
  // One line telling how the last PrintWindow went (also shown in the window's title row).
  std::string printResult;
  // The program's version, printed after the order form.
  std::string versionText = common::kVersion;
};

// The label a "!" line links to: what stands between the "!" and the first ";", at most
// kMaxLinkLabelLength characters (a "-" before it names a help file instead).
std::string LinkLabel(const std::string& line);
void SetWindowArea(Platform& p, int16_t x, int16_t y, int16_t w, int16_t h);
void InitWindow(TextWindow& window);
void AddLine(TextWindow& window, const std::string& text);
// Appends a line keeping all of it: the characters past the 50 shown beside it, and a line past
// the kMaxWindowLines the window holds in linesPast.
void AddWholeLine(TextWindow& window, const std::string& text);
// Line a (1..lineCount) with the characters kept beside it.
std::string WholeLine(const TextWindow& window, int a);
// The text as it is written back: every line whole, then the lines past the window's room.
std::vector<std::string> AllLines(const TextWindow& window);
void ClearWindow(TextWindow& window);
void OpenWindow(Platform& p, TextWindow& window);
void CloseWindow(Platform& p, TextWindow& window);
void RunWindow(Platform& p, TextWindow& window, bool selectMode, bool showHints);
// True when the lines were changed (the window's text differs from the one it was given).
bool EditWindow(Platform& p, TextWindow& window);
void LoadTextFile(Platform& p, const std::string& name, TextWindow& window);
void SaveTextFile(Platform& p, const std::string& name, TextWindow& window);
void PrintWindow(Platform& p, TextWindow& window);
void ShowHelpFile(Platform& p, const std::string& name, const std::string& title);
// The lines of a stat's program text (its programLength bytes, never past its block).
void FillWindowFromProgram(const Stat& stat, TextWindow& window);
// The disk error window: true, after showing it, when the last file operation
// (p.pc.dos.lastError) failed.
bool CheckIoError(Platform& p);

// Drawing without running: one line (a may lie outside 1..lineCount: the dotted ends, the hints)
// and the visible lines around current followed by the title (for callers that show a list
// without letting the user move in it).
void DrawWindowLine(Platform& p, const TextWindow& window, int16_t a, bool showHints, bool editing);
void DrawWindowLines(Platform& p, const TextWindow& window, bool showHints, bool editing);
// Writes text centred in the title row, over the title.
void DrawWindowTitle(Platform& p, const std::string& text);

// The text PrintWindow sends to the printer: the lines as printed, the version line after the
// order form, and the closing form feed.
std::string PrintedText(Platform& p, const TextWindow& window);

}  // namespace game
