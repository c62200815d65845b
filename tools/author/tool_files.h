#pragma once
// Files as the tools read and write them: through the programs' own DOS layer, so that a name is
// found whatever its case and every file is written whole to a new temporary file of its own
// (never through a link planted beside it), flushed to disk and only then put in place.
#include <cstdint>
#include <string>
#include <vector>

namespace author {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& why);
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why);

}  // namespace author
