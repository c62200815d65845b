#pragma once
// A program read the way the interpreter reads it, every line of it, without running any of it:
// the lines the interpreter would stop on with "ERR: ", and the commands that would find nothing
// to act on. The readers are the interpreter's own (words, numbers, directions, kinds, labels,
// message targets), so what is found here is what a player would meet.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct Game;

enum class ProgramProblemKind {
  BadDirection,  // a word that is no direction: the object stops with "ERR: Bad Direction"
  BadCommand,    // a word that is no command and no label of the object: "ERR: Bad Command ..."
  BadKind,       // #BECOME, #PUT, #CHANGE or #IF ANY naming no element: "ERR: Bad #PUT" and so on
  IdlePut,       // #PUT towards no neighbour (I, IDLE): "ERR: Bad #PUT"
  BadNumber,     // #CYCLE, #CHAR, #GIVE or #TAKE with a number they cannot use: nothing happens
  BadCounter,    // #GIVE or #TAKE of a counter the game does not have: nothing happens
  EmptyKind,     // a kind without an element word, which names the board's edge
  NoTarget,      // a message (a command or a "!" link), #ZAP, #RESTORE or #COPY naming no
                 // object of the board
  NoLabel,       // a message, #ZAP or #RESTORE for a label its targets lack
  ZappedLabel,   // a message for a label that stands only zapped: nothing until a #RESTORE (a
                 // label named alone stops the object with "ERR: Bad Command ..." until then)
};

struct ProgramProblem {
  ProgramProblemKind kind = ProgramProblemKind::BadCommand;
  // What the game shows after "ERR: " when it stops the object here (for a zapped label: until
  // it is restored); empty when it goes on.
  std::string gameMessage;
  int line = 0;          // 1-based line of the program
  std::string lineText;  // that line as written
  std::string word;      // the word at fault: a command, direction, element, counter, name or label
};

// Every problem of the program of stat statId of the current board, in the order of its lines.
// Names and labels are looked up among the board's stats, as a running program would. The board
// is left as it was; only the reader state and the random numbers are used up.
std::vector<ProgramProblem> CheckProgram(Game& g, int16_t statId);

}  // namespace game
