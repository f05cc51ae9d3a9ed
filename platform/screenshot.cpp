/*
 * Encodes pixels with libpng into memory, then hands the finished bytes to PutWholeFile, so an
 * encoder failure is known before a file is touched. libpng reaches the output vector through its
 * io pointer.
 */
#include "platform/screenshot.h"

#include <png.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/files.h"

namespace platform {

namespace {
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// A vector has nothing to flush, but a null callback would make libpng use its own, which takes
// the io pointer for a FILE.
void NoFlush(png_structp) {}
}  // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& pixels,
                               int channels) {
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // The null test comes first because png_jmpbuf needs a live png; later libpng errors jump back
  // here with a nonzero value.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * width * channels);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              int channels) {
  const std::vector<uint8_t> bytes = EncodePng(width, height, pixels, channels);
  if (bytes.empty()) return false;
  // umask can only be read by setting it, so the old mask is put back at once; a mask of 022 gives
  // mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return PutWholeFile(path, bytes, 0666 & ~mask);
}

}  // namespace platform
