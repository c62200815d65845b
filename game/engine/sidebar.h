#pragma once
// The sidebar, its widgets, the title screen and the game menu.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Game;

// The sidebar keeps nothing between calls; its widgets work on the values they are given.
struct SidebarState {};

void ClearSidebarLine(Game& g, int16_t row);
void ClearSidebar(Game& g);
void DrawSidebarFrame(Game& g);
void UpdateSidebar(Game& g);
void SpeedSlider(Game& g, bool interactive, int16_t column, int16_t row, const std::string& label, int16_t& value);
void CharPicker(Game& g, bool interactive, int16_t column, int16_t row, const std::string& label, int16_t& value);
void ChoicePicker(Game& g, bool interactive, int16_t row, const std::string& label, const std::string& options,
                  int16_t& value);
void DirectionPicker(Game& g, bool interactive, int16_t row, const std::string& label, int16_t& stepX,
                     int16_t& stepY);
// kind: 0 digits, 1 file name, 2 any.
void EditField(Game& g, int16_t column, int16_t row, uint8_t markerColour, uint8_t fieldColour, int16_t width,
               int16_t kind, std::string& text);
bool AskYesNo(Game& g, const std::string& prompt);
void AskFileName(Game& g, const std::string& prompt, const std::string& extension, std::string& name, int16_t kind);
void ErrorBeep(Game& g);
bool PickWorldFile(Game& g, const std::string& extension);
void ShowAbout(Game& g);
void DebugCommand(Game& g);
void TitleMenu(Game& g);

}  // namespace game
