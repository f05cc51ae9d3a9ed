/*
 * Works out what a run should show and reads or writes the files it depends on. Picture bytes are
 * attributes, that is palette indexes: PaletteOf builds the table from the starting palette and
 * the state file, and PictureMismatches looks each byte up there before comparing it with the
 * screenshot. PredictDraw borrows the platform's global random state and puts it back, so a
 * prediction does not disturb other users of the generator.
 */
#include "tests/support/game_screen.h"

#include <cmath>
#include <stdexcept>

#include "game/game_state.h"
#include "platform/clock_random.h"
#include "platform/display.h"
#include "platform/screenshot.h"
#include "platform/starting_palette.h"
#include "state/state_file.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/state_records.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

Palette PaletteOf(const fs::path& stateFile) {
  Palette palette{};
  const auto& start = platform::StartingPalette();
  for (int a = 0; a < 256; ++a)
    palette[a] = ShownColour(start[a].red, start[a].green, start[a].blue);
  // Runs after the full starting palette is filled in, so the stored colours replace only the
  // editable attributes.
  for (std::size_t i = 0; i < state::EditableAttributes.size(); ++i) {
    const auto value =
        ReadMoneyRecord(stateFile, state::record::Colour(static_cast<int>(i))).ToWhole();
    // One number packs three 6-bit levels, red in the lowest byte, then green, then blue: 2623 is
    // 10 × 256 + 63, so red 63, green 10, blue 0.
    palette[state::EditableAttributes[i]] =
        ShownColour(static_cast<int>(value & 63), static_cast<int>((value >> 8) & 63),
                    static_cast<int>((value >> 16) & 63));
  }
  return palette;
}

Picture ReadPicture(const fs::path& file) {
  const auto bytes = ReadFileBytes(file);
  // Seven header bytes and two size words make 11, so shorter files cannot be indexed below.
  if (bytes.size() < 11 || bytes[0] != 0xFD)
    throw std::runtime_error("not a picture: " + file.string());
  Picture p;
  // The file stores eight times the width, so a word of 160 means 20 pixels.
  p.width = (bytes[7] | (bytes[8] << 8)) / 8;
  p.height = bytes[9] | (bytes[10] << 8);
  const std::size_t n = static_cast<std::size_t>(p.width) * p.height;
  // Bytes after the image are allowed and ignored; only a short image fails.
  if (bytes.size() < 11 + n) throw std::runtime_error("short picture: " + file.string());
  p.pixels.assign(bytes.begin() + 11, bytes.begin() + 11 + static_cast<std::ptrdiff_t>(n));
  return p;
}

void WritePicture(const fs::path& file, const Picture& picture) {
  PictureDesign design;
  design.width = picture.width;
  design.height = picture.height;
  design.pixels = picture.pixels;
  WriteFileBytes(file, PictureFileBytes(design));
}

// The whole area must lie within the screenshot, because Image::At does not check its coordinates.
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

// Digits are at indexes 1 to 6 and element 0 stays 0. The generator state is passed in and
// updated, so successive plays can be predicted in turn.
std::array<int, 7> PredictDraw(unsigned& generatorState, double clockAtStart, bool soundOn) {
  std::array<int, 7> digits{};
  const unsigned saved = platform::random::state;
  platform::random::state = generatorState;
  for (int i = 1; i <= 6; ++i) {
    const double clock = clockAtStart + (soundOn ? 0.5 * (i - 1) : 0);
    // The clock is cut to hundredths before seeding. The small addition keeps a product just under
    // a whole number from losing one: 0.29 × 100 comes out slightly below 29 in a double, and
    // would give 28.
    platform::Reseed(std::floor(clock * 100 + 1e-6) / 100);
    // A uniform value of 0.05 gives -0.45 and is raised to 0, 0.5 gives 4.5 and is cut to 4, and
    // 0.99 gives 9.89 and is held at 9.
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
      // The arrays count from 0 but cards and digits count from 1, so digits[0][0] is card 1,
      // digit 1.
      WriteSingleRecord(stateFile, state::record::CardDigit(korvell::DigitIndex(k + 1, i + 1)),
                        static_cast<float>(digits[k][i]));
    }
    WriteSingleRecord(stateFile, state::record::CardOn(k + 1), cardOn[k]);
  }
}

}  // namespace testing_support
