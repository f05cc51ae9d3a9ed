/*
 * Builds picture files in memory and models a 320 × 200 screen as attributes. PictureFileBytes
 * serialises a design, filled by hand or by PatternPicture; FirstDifference shows the model
 * through a palette and compares it with a screenshot. Pictures must be put on the model in the
 * order the game draws them, because PutOnBox clears what earlier calls left.
 */
#include "tests/support/picture_fixtures.h"

#include <stdexcept>

namespace testing_support {

namespace {
// Appends a word low byte first and drops bits above the sixteenth.
void PutWord(std::vector<uint8_t>& bytes, unsigned value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
}  // namespace

std::vector<uint8_t> PictureFileBytes(const PictureDesign& design) {
  std::vector<uint8_t> image;
  PutWord(image, static_cast<unsigned>(design.width * 8));
  PutWord(image, static_cast<unsigned>(design.height));
  std::vector<uint8_t> pixels = design.pixels;
  // Also cuts a longer list, so the image always has exactly width × height pixels.
  pixels.resize(static_cast<std::size_t>(design.width * design.height), 0);
  image.insert(image.end(), pixels.begin(), pixels.end());
  image.insert(image.end(), design.extra.begin(), design.extra.end());
  std::vector<uint8_t> bytes = {0xFD};
  PutWord(bytes, design.segment);
  PutWord(bytes, design.offset);
  // The counted length includes the two size words: a 20 × 16 picture without extra bytes gives
  // 324. A given length is written as it stands, even when it disagrees with the image.
  PutWord(bytes, design.lengthField >= 0 ? static_cast<unsigned>(design.lengthField)
                                         : static_cast<unsigned>(image.size()));
  bytes.insert(bytes.end(), image.begin(), image.end());
  return bytes;
}

PictureDesign PatternPicture(int width, int height, int seed) {
  PictureDesign design;
  design.width = width;
  design.height = height;
  for (int y = 0; y < height; ++y) {
    // Zero is left out because exclusive-or with it would change nothing. Seed 1 gives 2 at (0,
    // 0), and a sum of 255 wraps round to 1. The sum must not be negative.
    for (int x = 0; x < width; ++x)
      design.pixels.push_back(static_cast<uint8_t>(1 + (seed + x + 3 * y) % 255));
  }
  return design;
}

// Putting the same picture twice at one place restores what was there. Nothing is clipped, so the
// picture must fit on the screen.
void ScreenModel::Put(const Picture& picture, int x, int y) {
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      pixels[static_cast<std::size_t>((y + row) * 320 + x + column)] ^=
          picture.pixels[static_cast<std::size_t>(row * picture.width + column)];
    }
  }
}

void ScreenModel::PutOnBox(const Picture& picture, int x, int y) {
  // The box is clipped at the right and bottom edges, but the picture put afterwards is not.
  for (int row = y; row <= y + 16 && row < 200; ++row) {
    for (int column = x; column <= x + 20 && column < 320; ++column) {
      pixels[static_cast<std::size_t>(row * 320 + column)] = 0;
    }
  }
  Put(picture, x, y);
}

std::string FirstDifference(const Image& shot, const ScreenModel& model, const Palette& palette,
                            Box within, const std::vector<Box>& excluded) {
  for (int y = within.y1; y <= within.y2; ++y) {
    for (int x = within.x1; x <= within.x2; ++x) {
      bool skip = false;
      for (const Box& b : excluded) skip = skip || b.Contains(x, y);
      if (skip) continue;
      // Colours are compared, not attributes, so two attributes with the same palette colour count
      // as equal.
      if (shot.At(x, y) != palette[static_cast<std::size_t>(model.At(x, y))]) {
        return std::to_string(x) + "," + std::to_string(y) + " (attribute " +
               std::to_string(model.At(x, y)) + " expected)";
      }
    }
  }
  return {};
}

}  // namespace testing_support
