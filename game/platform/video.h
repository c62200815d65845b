#pragma once
// The game's screen writer and video mode.
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

struct Game;

// The text modes of the video BIOS that the game sets or finds at start.
namespace video_mode {
constexpr uint8_t Grey40 = 0, Colour40 = 1, Grey80 = 2, Colour80 = 3, Monochrome = 7;
}

// The four screen writers: cell layout by column count, attributes mapped or not.
enum class Writer : uint8_t { Colour80, Colour40, Monochrome80, Monochrome40 };

struct VideoState {
  bool initialised = false;
  uint8_t startMode = video_mode::Colour80;  // the text mode in force when the program started
  bool monochrome = false;
  int16_t columns = 80;
  uint16_t screenSegment = 0xB800;
  // InitVideo starts with the monochrome writer until a mode is set; a state that was never
  // initialised (a test's fresh game) writes attributes as they are.
  Writer writer = Writer::Colour80;
  uint8_t border = 0;
  bool cursorVisible = true;
  // The answer to the video question given before it is asked ('C' colour or 'M' monochrome,
  // from --video): the question is then not shown. 0: it is asked.
  uint8_t presetAnswer = 0;
};

// Sets up the video state from the mode in force at program start (a monochrome adapter
// reports mode 7); before anything else draws. Safe to call more than once.
void InitVideo(Game& g);

// The only screen writer of the game: 0-based column and row; the text is cut to 80
// characters and runs on into the next row.
void WriteAt(Game& g, int16_t column, int16_t row, uint8_t attribute, std::string_view text);
// How a monochrome screen shows an attribute.
uint8_t MonochromeAttribute(uint8_t attribute);
bool ChooseVideoMode(Game& g);
void SetVideoMode(Game& g, int16_t columns, uint8_t border);
void RestoreVideo(Game& g);
void ShowCursor(Game& g);
void HideCursor(Game& g);
void SetBorder(Game& g, uint8_t colour);
// Copies count cells (char, attribute interleaved) from the screen into buffer, or back.
void SaveScreenRow(Game& g, int16_t column, int16_t row, int16_t count, uint8_t* buffer,
                   bool restore);

}  // namespace game
