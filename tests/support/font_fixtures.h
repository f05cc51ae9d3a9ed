// Small font libraries for the font toolbox's tests, made by the asset tool's own library writer,
// and a test fixture with a fresh toolbox, a fresh display and an empty game folder.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "asset_makers/font_library.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

struct FixtureFontDesign {
  std::string face = "Fixture";
  uint16_t points = 10, pixelHeight = 8;
  uint16_t horizontalResolution = 96, verticalResolution = 72;
  uint16_t pixelWidth = 0;  // non-zero: fixed pitch, every glyph this wide
  uint8_t firstChar = 32, lastChar = 126;
  char defaultChar = '?';
  uint16_t type = 0;  // non-zero: a vector font
  uint16_t version = 0x0200;
};

// A fixture glyph: 3 to 6 columns wide (or the fixed pitch), its top row and left column set and
// a diagonal pattern that differs from code to code, so that position, turn and glyph all show.
int FixtureGlyphWidth(const FixtureFontDesign& design, int code);
bool FixtureGlyphPixel(int code, int column, int row);

asset_makers::RasterFont FixtureFont(const FixtureFontDesign& design);
std::vector<uint8_t> FixtureResource(const FixtureFontDesign& design);
// A library of the fonts in this order.
std::vector<uint8_t> FixtureLibrary(const std::vector<FixtureFontDesign>& fonts);

// Where font resource k (from 0) of a library made by FixtureLibrary starts.
std::size_t ResourceStart(const std::vector<uint8_t>& library, std::size_t k);
void PutWord(std::vector<uint8_t>& bytes, std::size_t at, uint16_t value);
void PutLong(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value);

// A name field of the toolbox's queries without the spaces that pad it.
std::string Trim(std::string_view s);
template <std::size_t N>
std::string Trim(const std::array<char, N>& field) {
  return Trim(std::string_view(field.data(), N));
}

// The number of set pixels of the screen; and of the screen outside a box (inclusive corners).
int CountLit();
int CountLitOutside(int x1, int y1, int x2, int y2);
// The smallest box around every set pixel; all −1 when none is set.
struct LitBox {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
};
LitBox LitBounds();

// Each test starts from a fresh program's toolbox, a cleared graphics screen and an empty game
// folder of its own.
class FontToolboxTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a file into the game folder.
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  TempFolder folder;
};

}  // namespace testing_support
