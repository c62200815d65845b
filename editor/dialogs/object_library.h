#pragma once
// Ready-made objects from library files (.OVL): a description line, remark
// lines beginning with "*", then for each object a name line, a data line
// "lines,char,fore,back,xstep,ystep,cycle" and that many program lines.
#include <cstdint>
#include <string>
#include <vector>

#include "editor/state/editor.h"

namespace editor {

struct LibraryObject {
  std::string name;
  uint8_t character = 0;
  uint8_t attr = 0;  // from the foreground and background, as the pickers make it
  int16_t stepX = 0, stepY = 0, cycle = 0;
  std::vector<std::string> program;
};

constexpr size_t kMaxLibraryObjects = 256;

// The objects of a library file, at most 256. A data line short of numbers
// reads the missing ones as 0, numbers out of range are held to their field, a
// file that ends inside a program keeps the lines it has, and a program stops
// at the last whole line that keeps it within 32767 bytes.
std::vector<LibraryObject> ParseLibrary(const std::vector<uint8_t> &bytes);

// The stat text of an object: its 33-byte record (attribute, steps, cycle,
// character and program length put in; all else 0) then the program, each
// line followed by a carriage return.
StatBytes LibraryStat(const LibraryObject &object);

// The list of a library file's objects; the chosen object's stat text, or
// empty for Escape or a file that cannot be read.
StatBytes PickFromLibrary(Editor &e, const std::string &fileName);
// A library file chosen with the file picker, then one of its objects.
StatBytes PickLibraryObject(Editor &e);

}  // namespace editor
