// Fixtures of the colour changer's tests: a game folder that reaches the colour changer, its
// colour records, and texts as the game's font library draws them.
#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/png_images.h"

namespace testing_support {

// A game folder made by korvell-assets, with a plain box for every start-up picture that it
// does not make yet, so that the game gets through its start-up to the main loop.
void MakeColourGameFolder(const std::filesystem::path& dir);

// The position of an editable attribute in the state file's colour list (0–42).
int ColourPosition(int attribute);

// The four records of the attribute's colour group: colour value, red, green, blue.
struct ColourRecords {
  int64_t colour, red, green, blue;  // whole numbers
  friend bool operator==(const ColourRecords&, const ColourRecords&) = default;
};
ColourRecords ReadColourRecords(const std::filesystem::path& stateFile, int attribute);
void WriteColourRecords(const std::filesystem::path& stateFile, int attribute,
                        const ColourRecords& records);
// A consistent group: the colour value composed of the three components.
ColourRecords Consistent(int red, int green, int blue);

// The pixels (x, y) that PFNTS sets for the text with the font library of dir.
std::vector<std::pair<int, int>> TextPixels(const std::filesystem::path& dir, int x, int y,
                                            int font, std::string_view text);

// Screenshot colours in test messages as "(r, g, b)".
void PrintTo(const Image::Rgb& rgb, std::ostream* os);

}  // namespace testing_support
