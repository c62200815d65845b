// ovvicon: draws a row of text cells in the programs' own font and colours as an icon, a PNG of
// a given size or a scalable SVG, so that the desktop shows the programs as their screen does.
//
//   ovvicon OUT.png SIZE CELL...    e.g. ovvicon ovvek-48.png 48 02:1F 04:1D
//   ovvicon OUT.svg CELL...
//
// A CELL is a character code and a text attribute, both in hex. The cells are scaled by the
// largest whole number that fits the square and centred on a transparent ground. The output
// depends on nothing but the arguments, the font and the palette.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontends/common/cell_render.h"
#include "pc/dos.h"
#include "pc/font.h"

namespace {

struct Cell {
  uint8_t ch = 0, attr = 0;
};

// The cells' pixels as colour numbers 0..15, row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> colours;
};

Picture Draw(const std::vector<Cell>& cells) {
  const pc::Font font;
  Picture p{static_cast<int>(cells.size()) * frontends::kCellWidth, frontends::kCellHeight, {}};
  p.colours.resize(static_cast<size_t>(p.width * p.height));
  for (size_t c = 0; c < cells.size(); ++c) {
    const uint8_t* glyph = font.Glyph(cells[c].ch);
    const uint8_t fg = cells[c].attr & 15, bg = (cells[c].attr >> 4) & 7;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < frontends::kCellWidth; ++x)
        p.colours[static_cast<size_t>(y * p.width) + c * frontends::kCellWidth +
                  static_cast<size_t>(x)] = (glyph[y] & (0x80 >> x)) ? fg : bg;
  }
  return p;
}

// ---- PNG: an indexed image (0 transparent, 1..16 the palette), stored without compression ----

uint32_t Crc(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  const std::string typed = type + data;
  png += typed;
  Put32(png, Crc(typed));
}

// A zlib stream of stored blocks: icons are small, and this keeps the tool free of libraries.
std::string Zlib(const std::string& raw) {
  std::string z = "\x78\x01";
  size_t at = 0;
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    z += static_cast<char>(at + n == raw.size() ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  return z;
}

std::string Png(const Picture& p, int size) {
  const int scale = std::max(1, std::min(size / p.width, size / p.height));
  const int left = (size - p.width * scale) / 2, top = (size - p.height * scale) / 2;
  std::string raw;
  for (int y = 0; y < size; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < size; ++x) {
      const int px = (x - left) / scale, py = (y - top) / scale;
      const bool inside = x >= left && y >= top && px < p.width && py < p.height;
      raw += static_cast<char>(inside ? 1 + p.colours[static_cast<size_t>(py * p.width + px)] : 0);
    }
  }
  std::string header, palette(3, '\0'), alpha(1, '\0');
  Put32(header, static_cast<uint32_t>(size));
  Put32(header, static_cast<uint32_t>(size));
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit indexed, no interlace
  for (uint32_t colour : frontends::kPalette) {
    for (int shift = 16; shift >= 0; shift -= 8)
      palette += static_cast<char>((colour >> shift) & 0xFF);
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "PLTE", palette);
  Chunk(png, "tRNS", alpha);
  Chunk(png, "IDAT", Zlib(raw));
  Chunk(png, "IEND", "");
  return png;
}

// ---- SVG: one square a pixel, runs of a colour joined, in a square view box ----

std::string Hex(uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(colour & 0xFFFFFF));
  return text;
}

std::string Svg(const Picture& p) {
  const int side = std::max(p.width, p.height);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " +
      std::to_string(side) + " " + std::to_string(side) + "\" shape-rendering=\"crispEdges\">\n";
  const int left = (side - p.width) / 2, top = (side - p.height) / 2;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width;) {
      const uint8_t colour = p.colours[static_cast<size_t>(y * p.width + x)];
      int run = 1;
      while (x + run < p.width && p.colours[static_cast<size_t>(y * p.width + x + run)] == colour)
        ++run;
      svg += "<rect x=\"" + std::to_string(left + x) + "\" y=\"" + std::to_string(top + y) +
             "\" width=\"" + std::to_string(run) + "\" height=\"1\" fill=\"" +
             Hex(frontends::kPalette[colour]) + "\"/>\n";
      x += run;
    }
  }
  return svg + "</svg>\n";
}

bool ParseCell(const std::string& text, Cell& cell) {
  unsigned ch = 0, attr = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%2x:%2x%c", &ch, &attr, &end) != 2) return false;
  cell = {static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)};
  return true;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool svg = !args.empty() && EndsWith(args[0], ".svg");
  const size_t firstCell = svg ? 1 : 2;
  int size = 0;
  if (!svg && args.size() > 1) size = std::atoi(args[1].c_str());
  bool ok = args.size() > firstCell && (svg || (size >= 16 && size <= 1024));
  std::vector<Cell> cells;
  for (size_t i = firstCell; ok && i < args.size(); ++i) {
    Cell cell;
    ok = ParseCell(args[i], cell);
    cells.push_back(cell);
  }
  if (!ok) {
    std::fputs(
        "usage: ovvicon OUT.png SIZE CELL...\n       ovvicon OUT.svg CELL...\n"
        "A CELL is a character code and an attribute in hex, e.g. 02:1F.\n",
        stderr);
    return 2;
  }
  const Picture picture = Draw(cells);
  const std::string bytes = svg ? Svg(picture) : Png(picture, size);
  // Written whole beside the target and put in place, as the programs write their files.
  pc::Dos dos;
  if (!dos.ReplaceFile(args[0], std::vector<uint8_t>(bytes.begin(), bytes.end()))) {
    std::fprintf(stderr, "ovvicon: cannot write %s\n", args[0].c_str());
    return 1;
  }
  return 0;
}
