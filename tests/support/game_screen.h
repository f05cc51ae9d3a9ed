// What the game's screen should show: palettes from a state file, picture files, predicted draws.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/png_images.h"

namespace testing_support {

// The palette a start-up gives: the display's starting palette with the 43 stored colours.
using Palette = std::array<Image::Rgb, 256>;
Palette PaletteOf(const fs::path& stateFile);

// A picture file's image.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // attributes, row by row
};
Picture ReadPicture(const fs::path& file);
// Writes a picture file: marker, segment, offset, length, then the image.
void WritePicture(const fs::path& file, const Picture& picture);

// The number of pixels of a w × h area at (x, y) of the screenshot whose colour differs from
// what the picture, put by exclusive-or onto black, shows through the palette.
int PictureMismatches(const Image& shot, int x, int y, const Picture& picture,
                      const Palette& palette);

// Counts the pixels of a box (inclusive corners) of the screenshot that show the colour.
int CountColour(const Image& shot, int x1, int y1, int x2, int y2, Image::Rgb colour);

// The six digits a play draws from the generator state, with the clock at the start of the
// play and the sound on (each digit's note moves the clock on by 0.5 s) or off.
std::array<int, 7> PredictDraw(unsigned& generatorState, double clockAtStart, bool soundOn);

// Sets every card digit, flag and the money of a state file.
void WriteCards(const fs::path& stateFile, const std::array<std::array<int, 6>, 4>& digits,
                const std::array<float, 4>& cardOn);

}  // namespace testing_support
