/*
 * Turns a font design into a raster font, then a font resource, then a library, each step built on
 * the one before. Glyph widths and pixels are pure functions of the character code, so a test can
 * work out the pixels it expects without reading the font back. PutWord and PutLong overwrite
 * fields of finished bytes, at places such as those ResourceStart finds. The counting functions
 * read the platform's display state, which the test fixture sets up before each test.
 */
#include "tests/support/font_fixtures.h"

#include <algorithm>

#include "graphics/fontb.h"
#include "platform/display.h"
#include "platform/files.h"

namespace testing_support {

int FixtureGlyphWidth(const FixtureFontDesign& design, int code) {
  // A fixed pitch wins over the code. Otherwise 'A' (65) has remainder 1 and is 4 columns wide,
  // and 'B' (66) is 5.
  return design.pixelWidth != 0 ? design.pixelWidth : 3 + code % 4;
}

bool FixtureGlyphPixel(int code, int column, int row) {
  // For code 65 the pixel at column 2, row 1 is set, as the sum is 68; column 1, row 1 gives 67
  // and stays clear.
  return row == 0 || column == 0 || (column + row + code) % 4 == 0;
}

asset_makers::RasterFont FixtureFont(const FixtureFontDesign& design) {
  asset_makers::RasterFont font;
  font.version = design.version;
  font.faceName = design.face;
  font.copyright = "Test fixture";
  font.type = design.type;
  font.points = design.points;
  font.horizontalResolution = design.horizontalResolution;
  font.verticalResolution = design.verticalResolution;
  // Two rows stay below the baseline, so height 8 gives ascent 6. The height must be at least 2.
  font.ascent = static_cast<uint16_t>(design.pixelHeight - 2);
  font.pixelWidth = design.pixelWidth;
  font.pixelHeight = design.pixelHeight;
  font.pitchAndFamily = design.pixelWidth != 0 ? 0x30 : 0x21;
  font.firstChar = design.firstChar;
  font.lastChar = design.lastChar;
  // Stored relative to the first character: '?' (63) in a font from 32 becomes 31. The break
  // character is relative too, so 0 is the first character.
  font.defaultChar = static_cast<uint8_t>(design.defaultChar - design.firstChar);
  font.breakChar = 0;
  // The counter is an int because a uint8_t could not pass a lastChar of 255 and the loop would
  // not end.
  for (int code = design.firstChar; code <= design.lastChar; ++code) {
    asset_makers::Glyph g;
    g.width = FixtureGlyphWidth(design, code);
    for (int r = 0; r < design.pixelHeight; ++r) {
      for (int j = 0; j < g.width; ++j) g.pixels.push_back(FixtureGlyphPixel(code, j, r) ? 1 : 0);
    }
    font.glyphs.push_back(std::move(g));
  }
  return font;
}

std::vector<uint8_t> FixtureResource(const FixtureFontDesign& design) {
  return asset_makers::FontResource(FixtureFont(design));
}

std::vector<uint8_t> FixtureLibrary(const std::vector<FixtureFontDesign>& fonts) {
  std::vector<std::vector<uint8_t>> resources;
  for (const auto& f : fonts) resources.push_back(FixtureResource(f));
  return asset_makers::FontLibrary(resources, "FIXTURE", "FONTRES 133,96,72 : Fixture");
}

// The entry holds the start as a little-endian word in alignment units, so bytes 34 12 (hex) are
// 0x1234 before the shift. An entry beyond the library throws from at().
std::size_t ResourceStart(const std::vector<uint8_t>& library, std::size_t k) {
  const std::size_t entry = asset_makers::library_layout::FontEntryAt(k);
  return static_cast<std::size_t>(library.at(entry) | library.at(entry + 1) << 8)
         << asset_makers::library_layout::kAlignmentShift;
}

// Low byte first: 0x1234 is stored as 34 12. The bytes must already exist, since at() throws
// rather than growing the vector.
void PutWord(std::vector<uint8_t>& bytes, std::size_t at, uint16_t value) {
  bytes.at(at) = static_cast<uint8_t>(value);
  bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

// The low word goes first, so 0x12345678 is stored as 78 56 34 12.
void PutLong(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
  PutWord(bytes, at, static_cast<uint16_t>(value));
  PutWord(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// Only trailing spaces go; leading ones and NUL characters stay, and a field of spaces gives an
// empty string.
std::string Trim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

int CountLit() {
  const auto& p = platform::display::state.pixels;
  return static_cast<int>(std::count_if(p.begin(), p.end(), [](uint8_t v) { return v != 0; }));
}

// The box is only compared with, never used as an index, so it may reach past the screen. With x1
// > x2 or y1 > y2 nothing is inside and every set pixel counts.
int CountLitOutside(int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
      if (!inside && platform::PixelAt(x, y) != 0) ++n;
    }
  }
  return n;
}

LitBox LitBounds() {
  LitBox box;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (platform::PixelAt(x, y) == 0) continue;
      // The first set pixel must replace all four corners, or the minimums below would stay at -1.
      if (box.x1 < 0) box = LitBox{x, y, x, y};
      box.x1 = std::min(box.x1, x);
      box.y1 = std::min(box.y1, y);
      box.x2 = std::max(box.x2, x);
      box.y2 = std::max(box.y2, y);
    }
  }
  return box;
}

void FontToolboxTest::SetUp() {
  fontb::ResetFontToolbox();
  platform::SetGraphicsMode();
  platform::SetGameFolder(folder.Path().string());
}

// The folder member still exists here and is destroyed after TearDown, so the platform's setting
// is moved off it first.
void FontToolboxTest::TearDown() {
  platform::SetGameFolder(".");
  fontb::ResetFontToolbox();
}

void FontToolboxTest::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  WriteFileBytes(folder.Path() / name, bytes);
}

}  // namespace testing_support
