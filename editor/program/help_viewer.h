#pragma once
// The editor's help viewer: VEKTO.HLP in a scrolling window, one section at a
// time, with link lines that jump to labelled places of the file.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

// A help file in memory: its text lines (label lines removed) and its labels,
// each the name and the index of the text line that followed it.
struct HelpText {
  struct Label {
    std::string name;
    int line = 0;
  };
  std::vector<std::string> lines;
  std::vector<Label> labels;
};

// Lines end in CR LF, LF or CR. Past 2049 text lines or 1025 labels the rest is
// left out, and lines are kept to their first 255 characters.
HelpText ParseHelpText(const std::vector<uint8_t> &bytes);

// VEKTO.HLP from the editor's folder, else from `installedDir` (when not
// empty); false when neither can be read.
bool ReadHelpFile(Editor &e, const std::string &installedDir, HelpText &out);
// The installed data folder holding the help file (share/vekto); empty when there is none.
std::string InstalledHelpDir();

// The viewer on the help file of the editor's folder or of installedDir, or on
// a page that says the file is missing.
void HelpViewer(Editor &e, const std::string &installedDir);
// H: the same with the installed data folder.
void HelpViewer(Editor &e);

// Runs the viewer on a help text until Escape; the screen is left as it was.
void ShowHelp(Editor &e, const HelpText &text);

}  // namespace editor
