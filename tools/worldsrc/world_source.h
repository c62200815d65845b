#pragma once
// The readable source form of worlds and boards, and its two directions.
//
// Decompiling any world (.OVV/.OVS) or board (.OVB) file gives text that compiles back to the
// same bytes, reserved and unused bytes included; compiling text written by hand gives a file the
// game reads. The format is described in docs/world-source.md.
#include <cstdint>
#include <string>
#include <vector>

namespace worldsrc {

enum class FileKind { World, Board };

// Text for the bytes of a world file (kind World) or a board file (kind Board). Never fails:
// whatever cannot be read as records is kept as hexadecimal bytes.
std::string Decompile(const std::vector<uint8_t>& bytes, FileKind kind);

struct CompileResult {
  bool ok = false;
  FileKind kind = FileKind::World;
  std::vector<uint8_t> bytes;
  std::string error;  // "line N: what is wrong"
};

// Bytes for a source text; the text says whether it is a world or a board.
CompileResult Compile(const std::string& text);

}  // namespace worldsrc
