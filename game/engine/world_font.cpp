// A world's own font, looked for beside the world as the world editor shows it.
#include "game/engine/world_font.h"

#include <cstdio>
#include <cstring>

#include "format/world_format.h"
#include "game/game.h"

namespace game {

namespace {

// The folder part of a path, with its slash; empty for a name in the current folder.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void SetFont(pc::Font& font, const uint8_t* table) {
  // Setting the same glyphs again would only redraw the whole screen.
  if (std::memcmp(font.Table().data(), table, pc::Font::kBytes) != 0) font.Set(table);
}

// Tells once per font, and only where the font would have been seen.
void Tell(Game& g, const std::string& font, const std::string& path, const std::string& what) {
  if (!g.settings.fontsTold.insert(font).second) return;
  const pc::Frontend* display = g.pc.frontend();
  if (display && !display->ShowsFont()) return;
  std::fprintf(stderr, "%s: %s, the font of %s, %s; the standard font is used\n",
               g.settings.programName.c_str(), font.c_str(), path.c_str(), what.c_str());
}

// The glyph table of the font program, or empty with what is wrong with it in why.
std::vector<uint8_t> ReadFontProgram(Game& g, const std::string& font, std::string& why) {
  pc::Dos& dos = g.pc.dos;
  const std::string found = dos.Find(font);
  if (found.empty()) {
    why = "is not in its folder";
    return {};
  }
  std::vector<uint8_t> bytes;
  if (!dos.ReadFile(found, bytes)) {
    why = "cannot be read";
    return {};
  }
  const uint8_t* table = pc::Font::ProgramTable(bytes);
  if (!table) {
    why = "is not a font program (" + std::to_string(bytes.size()) + " bytes)";
    return {};
  }
  return std::vector<uint8_t>(table, table + pc::Font::kBytes);
}

}  // namespace

void UseStandardFont(Game& g) {
  if (!g.settings.fontFromCommandLine) SetFont(g.pc.font, pc::kStandardFont);
}

void UseWorldFont(Game& g, const std::string& path, const std::vector<uint8_t>& file) {
  if (g.settings.fontFromCommandLine) return;
  // Only the header form the world editor writes names a font.
  const std::string name = format::FontNameOf(file.data(), file.size());
  if (name.empty()) {
    UseStandardFont(g);
    return;
  }
  const std::string font = FolderOf(path) + name;
  std::string why;
  const std::vector<uint8_t> table = ReadFontProgram(g, font, why);
  if (table.empty()) {
    UseStandardFont(g);
    Tell(g, font, path, why);
    return;
  }
  SetFont(g.pc.font, table.data());
}

}  // namespace game
