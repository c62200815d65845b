/*
 * Wraps a message into a box over the work page, waits for a key and puts the page back. It also
 * words failed reads and writes from the error held in the DOS object, so those texts have to be
 * built while that error still stands. Messages queued in the editor's state pass through the same
 * box later.
 */
#include "editor/dialogs/messages.h"

#include <algorithm>

#include "editor/dialogs/screen.h"
#include "editor/dialogs/widgets.h"

namespace editor {

namespace {

constexpr int kLeft = 8, kRight = 54;
// 54 - 8 - 3 = 43 characters, which leaves a blank column inside each border.
constexpr size_t kLineWidth = kRight - kLeft - 3;

// Breaks the text at spaces into lines that fit the box.
std::vector<std::string> WrapText(const std::string &text) {
  std::vector<std::string> lines;
  std::string line;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    // A word wider than a line is cut: 100 characters give lines of 43 and 43, and the last 14
    // start a line that later words can join.
    while (word.size() > kLineWidth) {
      if (!line.empty()) lines.push_back(line), line.clear();
      lines.push_back(word.substr(0, kLineWidth));
      word.erase(0, kLineWidth);
    }
    if (!line.empty() && line.size() + 1 + word.size() > kLineWidth)
      lines.push_back(line), line.clear();
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string DosFailure(const pc::Dos &dos) { return "DOS error " + std::to_string(dos.lastError); }

}  // namespace

void ShowMessage(Editor &e, const std::string &text) {
  std::vector<std::string> lines = WrapText(text);
  // Text past the fifth line is dropped. Five lines give top 9 and bottom 16, with text on rows 10
  // to 14 and the prompt on row 15.
  if (lines.size() > 5) lines.resize(5);
  const int count = static_cast<int>(lines.size());
  const int top = 11 - count / 2;
  const int bottom = top + count + 2;
  CopyPage(e, kWorkPage, kSavedPage);
  DrawBox(e, top, kLeft, bottom, kRight, 12, 6, 0, 4);
  for (int i = 0; i < count; ++i)
    CentreText(e, top + 1 + i, lines[static_cast<size_t>(i)], ComposeColour(14, 4));
  CentreText(e, bottom - 1, "Press any key", ComposeColour(15, 4));
  WaitForKey(e);
  CopyPage(e, kSavedPage, kWorkPage);
}

std::string ReadFailure(const pc::Dos &dos, const std::string &fileName) {
  if (dos.lastError == pc::doserr::FileNotFound) return fileName + " was not found";
  return fileName + " could not be read (" + DosFailure(dos) + ")";
}

std::string WriteFailure(const pc::Dos &dos, const std::string &fileName) {
  const std::string what =
      dos.lastErrorText.empty() ? fileName + " could not be written" : dos.lastErrorText;
  return what + " (" + DosFailure(dos) + ")";
}

// Judged only by whether fileName exists now, so it counts on the failed write having left an
// existing file whole.
std::string WhatWasKept(const pc::Dos &dos, const std::string &fileName) {
  return dos.Exists(fileName) ? "the old file is unchanged" : "nothing was written";
}

std::string SaveFailure(const pc::Dos &dos, const std::string &fileName) {
  return WriteFailure(dos, fileName) + "; " + WhatWasKept(dos, fileName) + ".";
}

void BoardFullBox(Editor &e) {
  ErrorBox(e, "Maximum board size of 32767 bytes reached...",
           "Move some objects to another board.");
}

void PendingMessage(Editor &e, const std::string &text) { e.messages.pending.push_back(text); }

void ShowPendingMessages(Editor &e) {
  std::vector<std::string> messages;
  // The list is emptied before the first box, so a message queued meanwhile waits for the next
  // call and cannot disturb the loop.
  messages.swap(e.messages.pending);
  for (const std::string &m : messages) ShowMessage(e, m);
}

}  // namespace editor
