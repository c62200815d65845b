// ovvworld: turns world and board files into readable text and back.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/version.h"
#include "tools/worldsrc/world_source.h"

namespace {

const char* kUsage =
    "usage: ovvworld decompile FILE.OVV|FILE.OVS|FILE.OVB [OUT.txt]\n"
    "       ovvworld compile SOURCE.txt OUT.OVV|OUT.OVB\n"
    "       ovvworld --help | --version\n"
    "Decompiled text compiles back to the same bytes.\n";

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteAll(const std::string& path, const std::string& data) {
  const std::string temp = path + ".~tmp";
  {
    std::ofstream out(temp, std::ios::binary);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out.flush()) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool EndsWithIgnoringCase(const std::string& s, const std::string& end) {
  if (s.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[s.size() - end.size() + i])) != end[i])
      return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("ovvworld %s\n", common::kVersion);
    return 0;
  }
  if (argc < 3 || (std::string(argv[1]) != "compile" && std::string(argv[1]) != "decompile")) {
    std::fputs(kUsage, argc > 1 && std::string(argv[1]) == "--help" ? stdout : stderr);
    return argc > 1 && std::string(argv[1]) == "--help" ? 0 : 2;
  }
  const std::string mode = argv[1], in = argv[2];
  std::string data;
  if (!ReadAll(in, data)) {
    std::fprintf(stderr, "ovvworld: cannot read %s\n", in.c_str());
    return 1;
  }
  if (mode == "decompile") {
    const auto kind =
        EndsWithIgnoringCase(in, ".OVB") ? worldsrc::FileKind::Board : worldsrc::FileKind::World;
    const std::string text =
        worldsrc::Decompile(std::vector<uint8_t>(data.begin(), data.end()), kind);
    if (argc < 4) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      return 0;
    }
    if (!WriteAll(argv[3], text)) {
      std::fprintf(stderr, "ovvworld: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (argc < 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const worldsrc::CompileResult r = worldsrc::Compile(data);
  if (!r.ok) {
    std::fprintf(stderr, "%s:%s\n", in.c_str(), r.error.c_str() + 4);
    return 1;
  }
  if (!WriteAll(argv[3], std::string(r.bytes.begin(), r.bytes.end()))) {
    std::fprintf(stderr, "ovvworld: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
