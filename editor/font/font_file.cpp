#include "editor/font/font_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/dialogs/messages.h"
#include "editor/font/font_loader.h"

namespace editor {

namespace {

constexpr const char *kStandardFontName = "STANDARD.CHR";
// Loader block, glyph table, then one zero byte.
constexpr long kFontProgramBytes = kFontLoaderBytes + kFontBytes + 1;
static_assert(kFontProgramBytes == pc::Font::kProgramBytes);

std::string DosError(const pc::Dos &dos) { return "DOS error " + std::to_string(dos.lastError); }

}  // namespace

bool ReadStandardFont(Editor &e) {
  pc::Dos &dos = e.machine.dos;
  std::vector<uint8_t> bytes;
  // A short or unreadable file would give glyphs of filler bytes, so the
  // standard font the program carries is used instead.
  const bool usable = dos.Exists(kStandardFontName) && dos.ReadFile(kStandardFontName, bytes) &&
                      bytes.size() >= static_cast<size_t>(kFontBytes);
  if (usable)
    std::copy_n(bytes.begin(), kFontBytes, e.standardFont.begin());
  else
    std::memcpy(e.standardFont.data(), pc::kStandardFont, kFontBytes);
  e.font = e.standardFont;
  return usable;
}

bool ReadFontProgram(Editor &e, const std::string &fileName, FontString &out,
                     std::string &message) {
  pc::Dos &dos = e.machine.dos;
  if (!dos.Exists(fileName)) {
    message = fileName + " not found";
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!dos.ReadFile(fileName, bytes)) {
    message = "Cannot read " + fileName + " (" + DosError(dos) + ")";
    return false;
  }
  const uint8_t *table = pc::Font::ProgramTable(bytes);
  if (!table) {
    message = fileName + " is not a font program (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  std::copy_n(table, kFontBytes, out.begin());
  return true;
}

bool WriteFontProgram(Editor &e, const std::string &fileName, const FontString &font,
                      std::string &message) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kFontProgramBytes);
  bytes.insert(bytes.end(), kFontLoader, kFontLoader + kFontLoaderBytes);
  bytes.insert(bytes.end(), font.begin(), font.end());
  bytes.push_back(0);
  pc::Dos &dos = e.machine.dos;
  if (dos.ReplaceFile(fileName, bytes)) return true;
  message = SaveFailure(dos, fileName);
  return false;
}

const uint8_t *GlyphOf(const FontString &font, uint8_t ch) {
  return font.data() + ch * pc::Font::kHeight;
}

// The machine's font is what the window draws with, and a change of it makes
// the window draw every cell again, so a new glyph shows at the next look. The
// terminal shows characters by their code page 437 pictures and cannot show
// glyphs at all. Frames are drawn whole, so no retrace wait is needed against
// flicker.
void LoadFontToAdapter(Editor &e) {
  if (!e.session.launcherStarted) return;
  e.machine.font.Set(e.font.data());
}

void LoadGlyphToAdapter(Editor &e, uint8_t ch) {
  if (!e.session.launcherStarted) return;
  e.machine.font.SetGlyph(ch, GlyphOf(e.font, ch));
}

// The 80-column colour text mode with 14-line cells. Setting a text mode puts
// the adapter's own font back, as a mode set does; the pages keep their cells
// (the editor clears and draws them itself).
void SetFontVideoMode(Editor &e) {
  if (!e.session.launcherStarted) return;
  pc::TextScreen &screen = e.machine.screen;
  screen.columns = pc::TextScreen::kColumns;
  screen.monochrome = false;
  screen.Touch();
  e.machine.font.Reset();
}

}  // namespace editor
