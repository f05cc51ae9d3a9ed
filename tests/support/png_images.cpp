/*
 * Reads PNG files into packed RGB bytes with libpng's simplified interface, and converts 6-bit
 * palette levels with the platform's own Level8 to compare with them.
 */
#include "tests/support/png_images.h"

#include <png.h>

#include <stdexcept>
#include <string>

#include "platform/screenshot.h"

namespace testing_support {

Image ReadPng(const fs::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    throw std::runtime_error("cannot read " + file.string());
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on it; libpng converts other pixel formats to
  // this one.
  image.format = PNG_FORMAT_RGB;
  Image result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.rgb.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, as Image::At expects.
  if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    throw std::runtime_error("cannot decode " + file.string());
  }
  return result;
}

Image::Rgb ShownColour(int red6, int green6, int blue6) {
  return Image::Rgb{platform::Level8(static_cast<uint8_t>(red6)),
                    platform::Level8(static_cast<uint8_t>(green6)),
                    platform::Level8(static_cast<uint8_t>(blue6))};
}

}  // namespace testing_support
