#include "tests/support/game_screen.h"

#include <cmath>
#include <stdexcept>

#include "platform/clock_random.h"
#include "platform/display.h"
#include "platform/screenshot.h"

namespace testing_support {

namespace {
constexpr int kEditable[43] = {0,  4,  71, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34,
                               35, 36, 37, 38, 41, 42, 43, 44, 45, 46, 47, 48, 51, 52, 53,
                               54, 55, 56, 57, 58, 61, 62, 63, 64, 65, 66, 67, 68};
}  // namespace

Palette PaletteOf(const fs::path& stateFile) {
  Palette palette{};
  const auto& start = platform::StartingPalette();
  for (int a = 0; a < 256; ++a)
    palette[a] = ShownColour(start[a].red, start[a].green, start[a].blue);
  for (int i = 0; i < 43; ++i) {
    const auto value = ReadMoneyRecord(stateFile, 32 + 4 * i).ToWhole();
    palette[kEditable[i]] =
        ShownColour(static_cast<int>(value & 63), static_cast<int>((value >> 8) & 63),
                    static_cast<int>((value >> 16) & 63));
  }
  return palette;
}

Picture ReadPicture(const fs::path& file) {
  const auto bytes = ReadFileBytes(file);
  if (bytes.size() < 11 || bytes[0] != 0xFD)
    throw std::runtime_error("not a picture: " + file.string());
  Picture p;
  p.width = (bytes[7] | (bytes[8] << 8)) / 8;
  p.height = bytes[9] | (bytes[10] << 8);
  const std::size_t n = static_cast<std::size_t>(p.width) * p.height;
  if (bytes.size() < 11 + n) throw std::runtime_error("short picture: " + file.string());
  p.pixels.assign(bytes.begin() + 11, bytes.begin() + 11 + static_cast<std::ptrdiff_t>(n));
  return p;
}

void WritePicture(const fs::path& file, const Picture& picture) {
  const std::size_t length = 4 + picture.pixels.size();
  std::vector<uint8_t> bytes;
  bytes.reserve(7 + length);
  auto word = [&bytes](std::size_t v) {
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  bytes.push_back(0xFD);
  word(0);  // load segment
  word(0);  // load offset
  word(length);
  word(static_cast<std::size_t>(picture.width) * 8);
  word(static_cast<std::size_t>(picture.height));
  for (uint8_t p : picture.pixels) bytes.push_back(p);
  WriteFileBytes(file, bytes);
}

int PictureMismatches(const Image& shot, int x, int y, const Picture& picture,
                      const Palette& palette) {
  int mismatches = 0;
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      const uint8_t a = picture.pixels[static_cast<std::size_t>(row) * picture.width + column];
      if (!(shot.At(x + column, y + row) == palette[a])) ++mismatches;
    }
  }
  return mismatches;
}

int CountColour(const Image& shot, int x1, int y1, int x2, int y2, Image::Rgb colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) n += shot.At(x, y) == colour;
  }
  return n;
}

std::array<int, 7> PredictDraw(unsigned& generatorState, double clockAtStart, bool soundOn) {
  std::array<int, 7> digits{};
  const unsigned saved = platform::random::state;
  platform::random::state = generatorState;
  for (int i = 1; i <= 6; ++i) {
    const double clock = clockAtStart + (soundOn ? 0.5 * (i - 1) : 0);
    platform::Reseed(std::floor(clock * 100 + 1e-6) / 100);
    float r = platform::RandomUniform() * 11 - 1;
    if (r < 0) r = 0;
    if (r > 9) r = 9;
    digits[i] = static_cast<int>(r);
  }
  generatorState = platform::random::state;
  platform::random::state = saved;
  return digits;
}

void WriteCards(const fs::path& stateFile, const std::array<std::array<int, 6>, 4>& digits,
                const std::array<float, 4>& cardOn) {
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 6; ++i) {
      WriteSingleRecord(stateFile, 4 + k * 6 + i, static_cast<float>(digits[k][i]));
    }
    WriteSingleRecord(stateFile, 28 + k, cardOn[k]);
  }
}

}  // namespace testing_support
