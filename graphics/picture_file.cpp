// The picture file: marker 0xFD, load segment and offset (unused), the image length L, then the
// image: width in bits (pixels × 8), height, and one attribute byte a pixel, row by row.
#include <algorithm>
#include <cstring>

#include "graphics/pictures.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/files.h"

namespace graphics {

namespace {

constexpr uint8_t kMarker = 0xFD;
constexpr std::size_t kHeaderSize = 7;
constexpr std::size_t kImageHeaderSize = 4;
// The most image bytes that a picture can need: one for each pixel of the screen.
constexpr std::size_t kMostImageSize =
    kImageHeaderSize + std::size_t{platform::kScreenWidth} * platform::kScreenHeight;

uint16_t Word(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

void LoadPictureFile(std::string_view fileName, std::span<uint8_t> buffer) {
  // Only what a header can ask for is read: the bytes past the image are never looked at.
  const std::vector<uint8_t> file =
      platform::ReadFilePart(fileName, 0, kHeaderSize + std::size_t{UINT16_MAX});
  if (file.size() < kHeaderSize || file[0] != kMarker)
    platform::Fail(platform::kBadFileMode, fileName);
  const std::size_t length = Word(&file[5]);
  if (file.size() < kHeaderSize + length || length > kMostImageSize) {
    platform::Fail(platform::kBadFileMode, fileName);
  }
  std::memcpy(buffer.data(), &file[kHeaderSize], std::min(length, buffer.size()));
  // An image whose pixels cannot fit its buffer would be put from memory that it does not own.
  if (buffer.size() < kImageHeaderSize ||
      kImageHeaderSize + std::size_t{Word(buffer.data())} / 8 * Word(buffer.data() + 2) >
          buffer.size()) {
    platform::Fail(platform::kBadFileMode, fileName);
  }
}

void PutPicture(int x, int y, std::span<const uint8_t> buffer, std::string_view fileName) {
  if (buffer.size() < kImageHeaderSize) platform::Fail(platform::kIllegalFunctionCall, fileName);
  const int width = Word(buffer.data()) / 8;
  const int height = Word(buffer.data() + 2);
  if (x < 0 || y < 0 || x + width - 1 >= platform::kScreenWidth ||
      y + height - 1 >= platform::kScreenHeight) {
    platform::Fail(platform::kIllegalFunctionCall, fileName);
  }
  if (kImageHeaderSize + static_cast<std::size_t>(width) * height > buffer.size()) {
    platform::Fail(platform::kBadFileMode, fileName);
  }
  const uint8_t* pixel = buffer.data() + kImageHeaderSize;
  auto& screen = platform::display::state.pixels;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      screen[(y + row) * platform::kScreenWidth + x + column] ^= *pixel++;
    }
  }
  ++platform::display::state.changes;
}

}  // namespace graphics
