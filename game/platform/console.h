#pragma once
// Ordinary console text output on the PC's screen, as the configuration screen and the
// configuration questions use it before the game's own screen writer takes over: a text
// attribute, a window that output stays inside (and scrolls up in), a cursor, text, line ends,
// and reading one key.
//
// Coordinates are 1-based, as console windows count them: columns 1..80, rows 1..25; the cursor
// position is relative to the window's top-left cell.
#include <cstdint>
#include <string>

#include "pc/keyboard.h"

namespace game {

struct Platform;

struct ConsoleState {
  uint8_t attribute = 0x07;
  int left = 1, top = 1, right = 80, bottom = 25;  // the window, inclusive
  int cursorX = 1, cursorY = 1;                    // inside the window
};

// Text colours of the console.
namespace console_colour {
constexpr uint8_t Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6,
                  LightGrey = 7, DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11,
                  LightRed = 12, LightMagenta = 13, Yellow = 14, White = 15;
}

// Foreground colour 0..15 (bit 4 up: blink); the background stays.
void ConsoleTextColour(Platform& p, uint8_t colour);
// Background colour 0..7; the foreground stays.
void ConsoleTextBackground(Platform& p, uint8_t colour);
void ConsoleSetAttribute(Platform& p, uint8_t attribute);
uint8_t ConsoleAttribute(Platform& p);
// Output is kept inside columns left..right and rows top..bottom (clamped to the screen); the
// cursor goes to the window's top-left cell. An empty or inverted window is ignored.
void ConsoleWindow(Platform& p, int left, int top, int right, int bottom);
// Fills the window with spaces in the current attribute; the cursor goes to its top-left.
void ConsoleClear(Platform& p);
// Moves the cursor inside the window; positions outside it are ignored.
void ConsoleGotoXY(Platform& p, int x, int y);
int ConsoleWhereX(Platform& p);
int ConsoleWhereY(Platform& p);
// Writes text at the cursor in the current attribute, wrapping at the window's right edge and
// scrolling the window up a row when the text passes its bottom. Carriage return, line feed,
// backspace and bell act as on a console.
void ConsoleWrite(Platform& p, const std::string& text);
// Writes text, then a line end.
void ConsoleWriteLine(Platform& p, const std::string& text = "");
// Waits for one key (idling the machine between looks) and returns it: a character, or
// character 0 with the scan code of an extended key.
pc::Key ConsoleReadKey(Platform& p);
// True when a key is waiting.
bool ConsoleKeyPressed(Platform& p);

}  // namespace game
