#pragma once
// The sidebar, its widgets, the title screen and the game menu.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Game;

// The values the play sidebar's counters show.
struct SidebarCounters {
  int16_t timeLimit = 0, boardTime = 0, health = 0, ammo = 0, torches = 0, gems = 0, score = 0,
          torchTicks = 0;
  uint8_t keys = 0;  // bit i: key i + 1
  bool soundEnabled = false, debugMode = false;
  uint8_t keyGlyph = 0;
  uint8_t writer = 0;  // the screen writer they were drawn with
};

// The widgets work on the values they are given. The counters may be drawn later than asked
// for (UpdateSidebarSoon): with the values of that moment, before anything else touches the
// sidebar or the screen is shown.
struct SidebarState {
  bool countersPending = false;
  SidebarCounters pending;
  // What was drawn last, and the screen's version just after: while neither has changed, drawing
  // the same counters again would change no cell.
  bool countersDrawn = false;
  SidebarCounters drawn;
  uint64_t drawnScreenVersion = 0;
};

void ClearSidebarLine(Game& g, int16_t row);
void ClearSidebar(Game& g);
void DrawSidebarFrame(Game& g);
// The world's name under "World:" on the title's sidebar, cut with a mark where it does not fit.
void WriteSidebarWorldName(Game& g, const std::string& name);
void UpdateSidebar(Game& g);
// As UpdateSidebar, for code that changes counters many times in a row (object programs): the
// values are taken now and drawn by FlushSidebar, which the caller must reach before anything
// else can draw or show the screen. UpdateSidebar and ClearSidebarLine flush first.
void UpdateSidebarSoon(Game& g);
void FlushSidebar(Game& g);
void SpeedSlider(Game& g, bool interactive, int16_t column, int16_t row, const std::string& label,
                 int16_t& value);
void CharPicker(Game& g, bool interactive, int16_t column, int16_t row, const std::string& label,
                int16_t& value);
void ChoicePicker(Game& g, bool interactive, int16_t row, const std::string& label,
                  const std::string& options, int16_t& value);
void DirectionPicker(Game& g, bool interactive, int16_t row, const std::string& label,
                     int16_t& stepX, int16_t& stepY);
// kind: 0 digits, 1 file name, 2 any.
void EditField(Game& g, int16_t column, int16_t row, uint8_t markerColour, uint8_t fieldColour,
               int16_t width, int16_t kind, std::string& text);
bool AskYesNo(Game& g, const std::string& prompt);
void AskFileName(Game& g, const std::string& prompt, const std::string& extension,
                 std::string& name, int16_t kind);
void ErrorBeep(Game& g);
bool PickWorldFile(Game& g, const std::string& extension);
void ShowAbout(Game& g);
void DebugCommand(Game& g);
void TitleMenu(Game& g);
// --play: the start world played from its current board as P on the title screen plays it, with
// no title before or after. False (after the disk error window) when the world cannot be loaded.
bool PlayStartWorld(Game& g);

}  // namespace game
