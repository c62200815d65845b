/*
 * Encodes a picture as a PNG in memory. libpng hands over its output piece by piece to Append,
 * which collects it in a PngOutput, while EncodePng feeds it one converted line of pixels at a
 * time. Any libpng error jumps back into EncodePng, which then frees libpng's structures and
 * returns nothing.
 */
#include "tools/author/png_file.h"

#include <png.h>

#include <memory>

namespace author {

namespace {

// What libpng writes into; held on the heap, as a failure returns through longjmp.
struct PngOutput {
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> row;
};

// The pointer is the one given to png_set_write_fn, so both must agree on the type PngOutput.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  out->bytes.insert(out->bytes.end(), data, data + length);
}

// Nothing to flush in memory, yet it has to be there: given a null flush function, libpng falls
// back to its own, which treats the output pointer as a FILE.
void Flush(png_structp) {}

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  auto out = std::make_unique<PngOutput>();
  out->row.resize(static_cast<size_t>(picture.width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  // setjmp returns 0 when first called; an error in a later libpng call comes back here with
  // another value and takes the cleanup branch. It must therefore stand before those calls, and
  // after png and info are set.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, out.get(), Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    const uint32_t* line = picture.pixels.data() + static_cast<size_t>(y) * picture.width;
    for (int x = 0; x < picture.width; ++x) {
      // Drops the alpha byte and writes red, green, blue: 0xFFAA5500 becomes AA 55 00.
      out->row[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(line[x] >> 16);
      out->row[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(line[x] >> 8);
      out->row[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(line[x]);
    }
    png_write_row(png, out->row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::move(out->bytes);
}

}  // namespace author
