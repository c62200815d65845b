#pragma once
// The object language: reading programs, flags, messages between objects, running commands.
#include <cstdint>
#include <string>

namespace game {

struct Game;

struct OopState {
  uint8_t oopChar = 0;
  std::string oopWord;  // at most 20 characters
  int16_t oopValue = -1;
};

// Reader (position by reference).
void ReadChar(Game& g, int16_t statId, int16_t& position);
void ReadWord(Game& g, int16_t statId, int16_t& position);
void ReadNumber(Game& g, int16_t statId, int16_t& position);
void SkipLine(Game& g, int16_t statId, int16_t& position);
std::string ReadRestOfLine(Game& g, int16_t statId, int16_t& position);
bool ParseDirection(Game& g, int16_t statId, int16_t& position, int16_t& stepX, int16_t& stepY);
int16_t FindLabel(Game& g, int16_t statId, const std::string& text);
bool NextTarget(Game& g, int16_t sender, int16_t& index, const std::string& name);
bool FindLabelInTargets(Game& g, int16_t sender, const std::string& text, int16_t& index, int16_t& position,
                        const std::string& prefix);
bool SendMessage(Game& g, int16_t sender, const std::string& text, bool ignoreLock);
int16_t FindFlag(Game& g, const std::string& name);
void SetFlag(Game& g, const std::string& name);
void ClearFlag(Game& g, const std::string& name);
std::string NormaliseName(const std::string& text);
void ReportError(Game& g, int16_t statId, const std::string& text);

// Runs a stat's program from its position (objects and scrolls); name is the window title.
void RunObject(Game& g, int16_t statId, int16_t& position, const std::string& name);

// Element operations of the Object.
void TickObject(Game& g, int16_t statId);
void TouchObject(Game& g, int16_t x, int16_t y, int16_t sourceStatId, int16_t& stepX, int16_t& stepY);
uint8_t DrawObject(Game& g, int16_t x, int16_t y);

}  // namespace game
