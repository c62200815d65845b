#pragma once
// The object program editor: its screen, keys and file transfer.
#include <string>
#include <string_view>

#include "editor/program/program_text.h"
#include "editor/state/editor.h"
#include "pc/keyboard.h"

namespace editor {

// Edits a stat text (33-byte record then program) in place; true when it was
// changed. The program may grow to `room` bytes (what its board has left).
bool EditProgram(Editor &e, StatBytes &statText, long room = kMaxProgramBytes);

// One key of the editor (Escape excepted, which closes it); programBytes is
// the length the screen shows.
void ProgramEditorKey(Editor &e, ProgramText &p, pc::Key key, long programBytes);
// The same, the length counted from the lines.
inline void ProgramEditorKey(Editor &e, ProgramText &p, pc::Key key) {
  ProgramEditorKey(e, p, key, p.ProgramBytes());
}

// A character chosen in the character picker as it is typed: those that
// would break a program line or the screen become "x".
uint8_t TypeableCharacter(uint8_t c);

// The frame, the program rows with the given line on the cursor row, and the
// line counter; with `editing`, the marked block and the cursor cell too.
void DrawProgramFrame(Editor &e, const ProgramText &p, int shownLine, long programBytes,
                      bool editing);
// The whole editor screen: key legend, status lights and frame.
void DrawProgramEditor(Editor &e, const ProgramText &p, long programBytes);

// Text file lines (ended by CR LF, CR or LF; a Ctrl-Z ends the file), at most
// `limit` of them.
std::vector<std::string> TextFileLines(const std::vector<uint8_t> &bytes, size_t limit);
// Inserts a text file's lines before the current line; false (after a
// message) when the file could not be read.
bool ImportProgramFile(Editor &e, ProgramText &p, const std::string &name);
// Writes the program, or only its marked block, with CR LF line ends.
bool ExportProgramFile(Editor &e, const ProgramText &p, const std::string &name, bool blockOnly);

}  // namespace editor
