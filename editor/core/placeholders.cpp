// Placeholders of operations still being written: each gives way to the real
// one when that is linked. This file goes once every operation exists.
#pragma GCC diagnostic ignored "-Wunused-parameter"

#include "editor/core/commands.h"
#include "editor/core/world_store.h"
#include "editor/dialogs/widgets.h"
#include "editor/font/font_file.h"

namespace editor {

// Inert definitions of the editor's operations: each ignores its arguments and either does nothing
// or returns zero, false, an empty value or the answer no. They are weak symbols, so the linker
// takes an ordinary definition of the same function instead, and the program links whichever
// operations are present. The match is by full signature: if a parameter type here differs from
// the real function's, the two are separate overloads and callers may quietly reach the empty one.
// Output parameters such as message are left untouched, so a caller sees failure without a reason.
[[gnu::weak]] uint8_t ComposeColour(int foreground, int background) {
  return 0;
}
// Neither output is written, so the caller's variables keep whatever they held before the call.
[[gnu::weak]] void SplitColour(uint8_t attr, int &foreground, int &background) {
}
[[gnu::weak]] void DrawBox(Editor &e, int top, int left, int bottom, int right,
                           uint8_t light, uint8_t corner, uint8_t dark,
                           uint8_t background) {}
[[gnu::weak]] void DrawPlainBox(Editor &e, int top, int left, int bottom,
                                int right, uint8_t attr) {}
[[gnu::weak]] void CentreText(Editor &e, int row, std::string_view text,
                              uint8_t attr) {}
[[gnu::weak]] void MenuEntry(Editor &e, int row, std::string_view key,
                             std::string_view label) {}
// The empty result is not the "\x1b" that the stat editor takes for Esc; it reads there as an
// accepted 0.
[[gnu::weak]] std::string TextField(Editor &e, int row, int col, int maxLength,
                                    std::string_view preset,
                                    std::string_view allowed, uint8_t attr) {
  return {};
}
[[gnu::weak]] char AskYesNo(Editor &e) { return 'N'; }
// 0 is a board number, not a refusal: the stat editor keeps its old value only for a negative
// result.
[[gnu::weak]] int BoardPicker(Editor &e, int start, int mode) { return 0; }
// The configuration dialog stores this result as the standard board, so an empty one means that
// none is set.
[[gnu::weak]] std::string FilePicker(Editor &e, std::string_view pattern) {
  return {};
}
[[gnu::weak]] uint8_t CharacterPicker(Editor &e, uint8_t start) { return 0; }
[[gnu::weak]] uint8_t ColourPicker(Editor &e, uint8_t start) { return 0; }
// With false and an empty message, OpenStartWorld goes on to a new world and words its own notice
// if the file exists.
[[gnu::weak]] bool LoadWorldFile(Editor &e, const std::string &fileName,
                                 std::string &message) {
  return false;
}
[[gnu::weak]] bool SaveWorldFile(Editor &e, const std::string &fileName,
                                 std::string &message) {
  return false;
}
[[gnu::weak]] std::vector<uint8_t> EncodeBoardRecord(Editor &e) { return {}; }
[[gnu::weak]] bool DecodeBoardRecord(Editor &e,
                                     const std::vector<uint8_t> &record,
                                     std::string &message) {
  return false;
}
// OpenStartWorld reports a failed standard board only when message has text, so this failure
// passes silently.
[[gnu::weak]] bool ReadBoardFile(Editor &e, const std::string &fileName,
                                 std::string &message) {
  return false;
}
[[gnu::weak]] bool WriteBoardFile(Editor &e, const std::string &fileName,
                                  std::string &message) {
  return false;
}
[[gnu::weak]] void StoreCurrentBoard(Editor &e) {}
[[gnu::weak]] bool OpenBoard(Editor &e, int k) { return false; }
[[gnu::weak]] std::vector<uint8_t> EncodeRuns(const EditBoard &b) { return {}; }
[[gnu::weak]] void NewEditorWorld(Editor &e) {}
[[gnu::weak]] void ClearCurrentBoard(Editor &e) {}
[[gnu::weak]] void SaveDialog(Editor &e) {}
[[gnu::weak]] void DeleteSwapFiles(Editor &e) {}
[[gnu::weak]] void RemoveStatAt(Editor &e, int cell) {}
[[gnu::weak]] bool AddStatAt(Editor &e, int cell, const StatBytes &bytes) {
  return false;
}
[[gnu::weak]] void DrawProgress(Editor &e, const std::string &message,
                                double fraction) {}
// StartEditor does not look at the result; it copies e.standardFont into e.font either way.
[[gnu::weak]] bool ReadStandardFont(Editor &e) { return false; }
[[gnu::weak]] bool ReadFontProgram(Editor &e, const std::string &fileName,
                                   FontString &out, std::string &message) {
  return false;
}
[[gnu::weak]] bool WriteFontProgram(Editor &e, const std::string &fileName,
                                    const FontString &font,
                                    std::string &message) {
  return false;
}
[[gnu::weak]] void LoadFontToAdapter(Editor &e) {}
[[gnu::weak]] void LoadGlyphToAdapter(Editor &e, uint8_t ch) {}
[[gnu::weak]] void SetFontVideoMode(Editor &e) {}
// startup.cpp defines this function without the weak attribute, and also ReadConfig, WriteConfig,
// ConfigDialog, InfoScreen and ExitEditor, so its versions win when both objects are linked.
[[gnu::weak]] int StartEditor(Editor &e, const std::string &commandLine) {
  return 0;
}
[[gnu::weak]] void ReadConfig(Editor &e) {}
[[gnu::weak]] void WriteConfig(Editor &e) {}
[[gnu::weak]] void ConfigDialog(Editor &e) {}
[[gnu::weak]] void InfoScreen(Editor &e) {}
[[gnu::weak]] void DrawSidebar(Editor &e) {}
[[gnu::weak]] void DrawCursor(Editor &e) {}
[[gnu::weak]] void ExitEditor(Editor &e) {}
// False ends StartEditor's loop on its first pass; true would keep that loop turning for ever.
[[gnu::weak]] bool MainLoopPass(Editor &e) { return false; }
[[gnu::weak]] uint8_t EditorGlyph(const Editor &e, int x, int y) { return 0; }
[[gnu::weak]] void DrawCell(Editor &e, int x, int y) {}
[[gnu::weak]] void DrawBlock(Editor &e, int x, int y) {}
[[gnu::weak]] void DrawBoardView(Editor &e) {}
[[gnu::weak]] void DrawBufferSlots(Editor &e) {}
[[gnu::weak]] void ItemMenu(Editor &e) {}
[[gnu::weak]] void CreatureMenu(Editor &e) {}
[[gnu::weak]] void TerrainMenu(Editor &e) {}
[[gnu::weak]] void PlotAtCursor(Editor &e) {}
[[gnu::weak]] void GrabAtCursor(Editor &e) {}
[[gnu::weak]] void MoveCursor(Editor &e, int dx, int dy) {}
[[gnu::weak]] void FloodFill(Editor &e, bool useFade) {}
[[gnu::weak]] void ReplaceAll(Editor &e) {}
[[gnu::weak]] void JumpCursor(Editor &e, int direction) {}
[[gnu::weak]] void TextEntryMode(Editor &e) {}
[[gnu::weak]] void BoardSwitcher(Editor &e) {}
[[gnu::weak]] void CleanColours(Editor &e) {}
[[gnu::weak]] void MarkCells(Editor &e, int kind) {}
[[gnu::weak]] void ColourCommand(Editor &e) {}
[[gnu::weak]] void EnterCommand(Editor &e) {}
// stat_editor.cpp holds the ordinary definition, which takes the place of this one.
[[gnu::weak]] void StatEditor(Editor &e, int x, int y) {}
[[gnu::weak]] void FadeTool(Editor &e) {}
[[gnu::weak]] void FadeCells(Editor &e,
                             const std::vector<std::pair<int, int>> &cells) {}
[[gnu::weak]] void TestRun(Editor &e) {}
[[gnu::weak]] void ResumeAfterTest(Editor &e) {}
[[gnu::weak]] void WorldInfoDialog(Editor &e) {}
[[gnu::weak]] void BoardInfoDialog(Editor &e) {}
[[gnu::weak]] void TransportMenu(Editor &e) {}
[[gnu::weak]] void ObjectLibrary(Editor &e) {}
// statText stays as it was, and the stat dialog closes after the call whatever is returned.
[[gnu::weak]] bool EditProgram(Editor &e, StatBytes &statText) { return false; }
[[gnu::weak]] void HelpViewer(Editor &e) {}
[[gnu::weak]] void FontEditor(Editor &e) {}
[[gnu::weak]] void TestMusic(Editor &e, const std::vector<std::string> &lines) {
}

} // namespace editor
